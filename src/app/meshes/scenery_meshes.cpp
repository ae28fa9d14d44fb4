// What lies beyond a level's edge and the life over it: a ring of hills with woods on them, the
// skyline of a distant city, and a gull with its wings apart (they flap).
#include <cmath>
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

// Hills round the level: a ring from radius 1 to 1.5 of the object's scale (x, z), as high as its y
// scale at the tallest, rising from the plain at the inner edge; the height goes round in waves of
// several lengths, so no two stretches look alike. Conifers stand in woods on the slopes, 3 to 7 m
// high whatever the ring's scale.
MeshData hills() {
    MeshBuilder b;
    b.nominalSize(Vec3(900.0f, 70.0f, 900.0f));
    constexpr int kAround = 56, kOut = 5;
    const float radii[kOut + 1] = {1.0f, 1.06f, 1.14f, 1.24f, 1.36f, 1.5f};
    const float shape[kOut + 1] = {0.0f, 0.22f, 0.55f, 0.85f, 0.7f, 0.35f};
    auto height = [&](int a, int r) {
        const float t = glm::two_pi<float>() * static_cast<float>(a % kAround) / kAround;
        const float wave = 0.55f + 0.22f * std::sin(3.0f * t + 0.7f) + 0.14f * std::sin(7.0f * t + 2.1f) +
                           0.09f * std::sin(13.0f * t + 0.3f) + 0.07f * std::sin(23.0f * t + 1.3f);
        return shape[r] * std::clamp(wave + 0.12f * (dice(a % kAround * 7 + r) - 0.5f), 0.1f, 1.0f);
    };
    auto point = [&](int a, int r) {
        const float t = glm::two_pi<float>() * static_cast<float>(a) / kAround;
        return Vec3(radii[r] * std::sin(t), height(a, r), radii[r] * std::cos(t));
    };
    for (int a = 0; a < kAround; ++a) {
        for (int r = 0; r < kOut; ++r) {
            const float shade =
                0.8f + 0.3f * (height(a, r) + height(a, r + 1)) * 0.5f + 0.08f * (dice(a * 13 + r) - 0.5f);
            b.paint(Paint::tinted(shade, SurfaceMaterial::Plain));
            b.quad(point(a, r), point(a + 1, r), point(a + 1, r + 1), point(a, r + 1));
        }
    }
    // Woods: clumps of conifers on the slopes facing the level.
    for (int k = 0; k < 70; ++k) {
        const int a = static_cast<int>(dice(k * 31 + 5) * kAround);
        const int r = 1 + static_cast<int>(dice(k * 17 + 2) * 2.0f);
        const Vec3 at = point(a, r) * 0.5f + point(a + 1, r + 1) * 0.5f;
        for (int t = 0; t < 3; ++t) {
            const float h = 3.0f + 4.0f * dice(k * 5 + t), w = h * 0.32f;
            const Vec3 step(6.0f * (dice(k * 3 + t) - 0.5f), 0.0f, 6.0f * (dice(k * 11 + t) - 0.5f));
            b.paint(own(0.12f, 0.26f + 0.08f * dice(k + t), 0.14f));
            const MeshPoint tip{at, step + Vec3(0, h, 0)};
            const MeshPoint base[] = {{at, step + Vec3(-w, -0.5f, -w)},
                                      {at, step + Vec3(w, -0.5f, -w)},
                                      {at, step + Vec3(w, -0.5f, w)},
                                      {at, step + Vec3(-w, -0.5f, w)}};
            for (int s = 0; s < 4; ++s) {
                const MeshPoint side[] = {base[s], base[(s + 1) % 4], tip};
                b.polygon(side);
            }
        }
    }
    return b.take();
}

// A distant city's skyline: blocks 15 to 40 m wide and 20 to 110 m tall along an arc of 110 degrees
// at radius 1 of the object's scale (x, z; y unscaled), facing its centre, in hazy greys and blues.
MeshData skyline() {
    MeshBuilder b;
    b.nominalSize(Vec3(1000.0f, 1.0f, 1000.0f));
    constexpr int kBlocks = 70;
    for (int k = 0; k < kBlocks; ++k) {
        const float t = glm::radians(-55.0f + 110.0f * (static_cast<float>(k) + dice(k) * 0.6f) / kBlocks);
        const Vec3 at(std::sin(t), 0.0f, std::cos(t));
        const Vec3 across(std::cos(t), 0.0f, -std::sin(t)), out(std::sin(t), 0.0f, std::cos(t));
        const float w = 15.0f + 25.0f * dice(k * 3 + 1), d = 15.0f + 20.0f * dice(k * 5 + 2);
        const float h = 20.0f + 90.0f * dice(k * 7 + 3) * dice(k * 11 + 4) + 15.0f * dice(k * 13);
        const Vec3 shift = out * (40.0f * dice(k * 17));
        const float tone = 0.85f + 0.25f * dice(k * 19);
        b.paint(own(0.55f * tone, 0.6f * tone, 0.68f * tone));
        auto corner = [&](float sx, float sy, float sz) {
            return MeshPoint{at,
                             shift + across * (sx * w * 0.5f) + out * (sz * d * 0.5f) + Vec3(0, sy * h, 0)};
        };
        const MeshPoint faces[5][4] = {
            {corner(-1, 0, -1), corner(1, 0, -1), corner(1, 1, -1), corner(-1, 1, -1)},
            {corner(1, 0, 1), corner(-1, 0, 1), corner(-1, 1, 1), corner(1, 1, 1)},
            {corner(1, 0, -1), corner(1, 0, 1), corner(1, 1, 1), corner(1, 1, -1)},
            {corner(-1, 0, 1), corner(-1, 0, -1), corner(-1, 1, -1), corner(-1, 1, 1)},
            {corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)},
        };
        for (const auto& f : faces) b.polygon(f);
        if (dice(k * 23) > 0.7f) {  // a mast on the tallest
            b.paint(own(0.45f, 0.48f, 0.52f));
            const MeshPoint lo{at, shift + Vec3(-0.6f, h, -0.6f)},
                hi{at, shift + Vec3(0.6f, h + 14.0f, 0.6f)};
            b.stretchBox(lo, hi);
        }
    }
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
    return {{"Hills", hills}, {"Skyline", skyline}, {"Gull", gull}, {"GullWing", gullWing}};
}

}  // namespace app::meshes
