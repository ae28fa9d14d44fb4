// What lies beyond a level's edge and the life over it: the plain or the sea to the horizon with hills
// and woods or a distant city's skyline on it, and a gull with its wings apart (they flap).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>

#include "app/meshes/mesh_kit.h"

namespace app::meshes {

namespace {

// A repeatable dice in 0..1 from a whole number.
float dice(int i) {
    auto h = static_cast<std::uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// What lies round a level's ground, for a renderer on the ground's own box (any size: the points
// stand on the box's top edge, `at`, and reach out from it in metres, `offset`): the plain running on
// to the horizon in the ground's colour and material (grass, or the sea), and hills with woods on
// them or a distant city's skyline beyond it, or nothing but the open sea. The fog hides where it ends.
constexpr int kPerSide = 12;
constexpr int kAround = 4 * kPerSide;
constexpr float kHorizon = 2500.0f;

// The k-th point round the box's top edge, corners included, and the way out from it.
struct EdgePoint {
    Vec3 at, out;
};
EdgePoint edgePoint(int k) {
    const int side = (k / kPerSide) % 4;
    const float f = static_cast<float>(k % kPerSide) / kPerSide - 0.5f;
    const Vec3 at = side == 0   ? Vec3(f, 0.5f, 0.5f)
                    : side == 1 ? Vec3(0.5f, 0.5f, -f)
                    : side == 2 ? Vec3(-f, 0.5f, -0.5f)
                                : Vec3(-0.5f, 0.5f, f);
    return {at, glm::normalize(Vec3(at.x, 0, at.z))};
}

MeshPoint outFrom(int k, float distance, float height) {
    const EdgePoint e = edgePoint(k);
    return {e.at, e.out * distance + Vec3(0, height, 0)};
}

void plain(MeshBuilder& b) {
    b.paint(Paint::renderer());
    for (int k = 0; k < kAround; ++k) {
        const MeshPoint quad[] = {outFrom(k, 0, -0.03f), outFrom(k + 1, 0, -0.03f),
                                  outFrom(k + 1, kHorizon, -0.03f), outFrom(k, kHorizon, -0.03f)};
        b.polygon(quad);
    }
}

// A verge of conifers 5 to 9 m high just beyond the wall, two to each stretch of the edge, so the
// level's edge is a line of trees over the wall rather than the wall against the sky.
void verge(MeshBuilder& b) {
    for (int k = 0; k < kAround; ++k) {
        const EdgePoint from = edgePoint(k), to = edgePoint(k + 1);
        const int side = (k / kPerSide) % 4;
        const Vec3 out = side == 0   ? Vec3(0, 0, 1)
                         : side == 1 ? Vec3(1, 0, 0)
                         : side == 2 ? Vec3(0, 0, -1)
                                     : Vec3(-1, 0, 0);
        for (int t = 0; t < 2; ++t) {
            const int n = k * 2 + t;
            const float f = (static_cast<float>(t) + 0.2f + 0.6f * dice(n * 7 + 1)) / 2.0f;
            const Vec3 at = from.at + (to.at - from.at) * f;
            const Vec3 foot = out * (7.0f + 14.0f * dice(n * 3 + 2)) + Vec3(0, -0.5f, 0);
            const float h = 5.0f + 4.0f * dice(n * 5 + 3), half = h * 0.28f;
            b.paint(own(0.12f, 0.27f + 0.08f * dice(n), 0.14f, SurfaceMaterial::Foliage));
            const MeshPoint tip{at, foot + Vec3(0, h, 0)};
            const MeshPoint base[] = {{at, foot + Vec3(-half, 0.6f, -half)},
                                      {at, foot + Vec3(half, 0.6f, -half)},
                                      {at, foot + Vec3(half, 0.6f, half)},
                                      {at, foot + Vec3(-half, 0.6f, half)}};
            for (int s = 0; s < 4; ++s) {
                const MeshPoint face[] = {base[s], base[(s + 1) % 4], tip};
                b.polygon(face);
            }
        }
    }
}

// Hills from 120 m beyond the edge to 420 m, up to 70 m high: their height goes round in waves of
// several lengths, so no two stretches look alike; conifers 4 to 9 m high stand in woods on the slopes.
void hills(MeshBuilder& b) {
    constexpr int kOut = 4;
    const float distances[kOut + 1] = {120.0f, 170.0f, 240.0f, 330.0f, 420.0f};
    const float shape[kOut + 1] = {0.0f, 0.45f, 0.9f, 0.75f, 0.4f};
    auto height = [&](int k, int r) {
        const float t = glm::two_pi<float>() * static_cast<float>(k % kAround) / kAround;
        const float wave = 0.55f + 0.22f * std::sin(3.0f * t + 0.7f) + 0.14f * std::sin(7.0f * t + 2.1f) +
                           0.09f * std::sin(13.0f * t + 0.3f);
        return 70.0f * shape[r] * std::clamp(wave + 0.12f * (dice(k % kAround * 7 + r) - 0.5f), 0.1f, 1.0f);
    };
    auto point = [&](int k, int r) { return outFrom(k, distances[r], height(k, r)); };
    for (int k = 0; k < kAround; ++k) {
        for (int r = 0; r < kOut; ++r) {
            const float shade =
                0.85f + 0.2f * (height(k, r) + height(k, r + 1)) / 140.0f + 0.08f * (dice(k * 13 + r) - 0.5f);
            b.paint(own(0.3f * shade, 0.46f * shade, 0.27f * shade, SurfaceMaterial::Grass));
            const MeshPoint quad[] = {point(k, r), point(k + 1, r), point(k + 1, r + 1), point(k, r + 1)};
            b.polygon(quad);
        }
    }
    for (int w = 0; w < 40; ++w) {
        const int k = static_cast<int>(dice(w * 31 + 5) * kAround);
        const int r = 1 + static_cast<int>(dice(w * 17 + 2) * 2.0f);
        const MeshPoint at = point(k, r);
        for (int t = 0; t < 3; ++t) {
            const float h = 4.0f + 5.0f * dice(w * 5 + t), half = h * 0.3f;
            const Vec3 step(8.0f * (dice(w * 3 + t) - 0.5f), -1.0f, 8.0f * (dice(w * 11 + t) - 0.5f));
            b.paint(own(0.12f, 0.26f + 0.08f * dice(w + t), 0.14f));
            const MeshPoint tip{at.at, at.offset + step + Vec3(0, h, 0)};
            const MeshPoint base[] = {{at.at, at.offset + step + Vec3(-half, 0, -half)},
                                      {at.at, at.offset + step + Vec3(half, 0, -half)},
                                      {at.at, at.offset + step + Vec3(half, 0, half)},
                                      {at.at, at.offset + step + Vec3(-half, 0, half)}};
            for (int s = 0; s < 4; ++s) {
                const MeshPoint side[] = {base[s], base[(s + 1) % 4], tip};
                b.polygon(side);
            }
        }
    }
}

// A distant city round the level: blocks 20 to 45 m wide and 25 to 140 m tall from 220 to 380 m
// beyond the edge, in hazy greys and blues, a mast on some of the tallest.
void skyline(MeshBuilder& b) {
    constexpr int kBlocks = 3 * kAround / 2;
    for (int n = 0; n < kBlocks; ++n) {
        const EdgePoint e = edgePoint(n * 2 / 3);
        const Vec3 across(e.out.z, 0.0f, -e.out.x);
        const float w = 20.0f + 25.0f * dice(n * 3 + 1), d = 20.0f + 20.0f * dice(n * 5 + 2);
        const float h = 25.0f + 100.0f * dice(n * 7 + 3) * dice(n * 11 + 4) + 15.0f * dice(n * 13);
        const Vec3 centre =
            e.out * (220.0f + 160.0f * dice(n * 17)) + across * (30.0f * (dice(n * 29) - 0.5f));
        const float tone = 0.85f + 0.25f * dice(n * 19);
        b.paint(own(0.55f * tone, 0.6f * tone, 0.68f * tone));
        auto corner = [&](float sx, float sy, float sz) {
            return MeshPoint{e.at, centre + across * (sx * w * 0.5f) + e.out * (sz * d * 0.5f) +
                                       Vec3(0, sy * h - 1.0f, 0)};
        };
        const MeshPoint faces[5][4] = {
            {corner(-1, 0, -1), corner(1, 0, -1), corner(1, 1, -1), corner(-1, 1, -1)},
            {corner(1, 0, 1), corner(-1, 0, 1), corner(-1, 1, 1), corner(1, 1, 1)},
            {corner(1, 0, -1), corner(1, 0, 1), corner(1, 1, 1), corner(1, 1, -1)},
            {corner(-1, 0, 1), corner(-1, 0, -1), corner(-1, 1, -1), corner(-1, 1, 1)},
            {corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)},
        };
        for (const auto& f : faces) b.polygon(f);
        if (h > 90.0f) {
            b.paint(own(0.45f, 0.48f, 0.52f));
            b.stretchBox({e.at, centre + Vec3(-0.8f, h - 1.0f, -0.8f)},
                         {e.at, centre + Vec3(0.8f, h + 18.0f, 0.8f)});
        }
    }
}

// The plain round a ground's or a sea's box and what stands on it beyond the edge: on land the verge's
// trees, then the hills or the city (the far shore's hills alone round a sea, or nothing).
MeshData around(void (*beyond)(MeshBuilder&), bool land = true) {
    MeshBuilder b;
    b.nominalSize(Vec3(200.0f, 1.0f, 400.0f));
    plain(b);
    if (land) verge(b);
    if (beyond) beyond(b);
    return b.take();
}

// A gull's body 0.6 m long, white with a grey back, a yellow beak and a dark tail's tip.
MeshData gull() {
    MeshBuilder b;
    b.paint(kWhite).ellipsoid(Vec3(0), Vec3(0.11f, 0.1f, 0.3f), 8, 4);
    b.ellipsoid(Vec3(0, 0.06f, 0.27f), Vec3(0.07f, 0.07f, 0.08f), 6, 3);
    b.paint(own(0.95f, 0.75f, 0.2f)).box(Vec3(0, 0.05f, 0.37f), Vec3(0.03f, 0.03f, 0.08f));
    b.paint(own(0.55f, 0.57f, 0.6f));
    const Vec3 tail[] = {Vec3(-0.1f, 0.02f, -0.22f), Vec3(0.1f, 0.02f, -0.22f), Vec3(0.06f, 0.02f, -0.42f),
                         Vec3(-0.06f, 0.02f, -0.42f)};
    b.polygon(tail);
    return b.take();
}

// A gull's wing reaching 0.75 m along +x from its shoulder (a mirrored object makes the other),
// grey above with a black tip.
MeshData gullWing() {
    MeshBuilder b;
    b.paint(own(0.62f, 0.64f, 0.68f));
    const Vec3 inner[] = {Vec3(0, 0, 0.12f), Vec3(0.45f, 0.02f, 0.06f), Vec3(0.45f, 0.02f, -0.12f),
                          Vec3(0, 0, -0.1f)};
    b.polygon(inner);
    b.paint(own(0.1f, 0.1f, 0.12f));
    const Vec3 tip[] = {Vec3(0.45f, 0.02f, 0.06f), Vec3(0.75f, 0.0f, -0.06f), Vec3(0.45f, 0.02f, -0.12f)};
    b.polygon(tip);
    return b.take();
}

}  // namespace

std::vector<engine::MeshRecipe> sceneryMeshes() {
    return {{"Countryside", [] { return around(hills); }},
            {"Outskirts", [] { return around(skyline); }},
            {"FarShore", [] { return around(hills, false); }},
            {"OpenSea", [] { return around(nullptr, false); }},
            {"Gull", gull},
            {"GullWing", gullWing}};
}

}  // namespace app::meshes
