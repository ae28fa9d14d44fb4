/*
 * Builds the primitive shapes as indexed triangles, appending to one MeshData per shape. Flat
 * shapes are put together from quads; round ones describe an outline from bottom to top as profile
 * points, which is swept around y, and the cylinder closes its ends with separate discs. The
 * helpers take the current vertex count as the base for their indices before they push anything,
 * which is what lets several pieces share one mesh.
 */
#include "platform/engine/render/meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// The corners must run round the outline, since both triangles share the a-c diagonal. Four new
// vertices per quad keep the normal flat instead of shared with neighbouring faces.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = side;
            // The two other axes span the face. For axis 0 and side 1, n is (1, 0, 0), u is (0,
            // 0.5, 0) and v is (0, 0, 0.5), so the first corner is (0.5, -0.5, -0.5).
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            addQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

MeshData plane() {
    MeshData m;
    addQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    return m;
}

// A surface of revolution around y: rings of (radius, y, normal radial part, normal y) profiles.
struct ProfilePoint {
    float radius, y, nr, ny;
};

void addRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // Each ring repeats its first point at the end, so 24 segments take 25 vertices and the index
    // arithmetic needs no wrap at the seam.
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            m.positions.emplace_back(p.radius * cx, p.y, p.radius * sz);
            m.normals.push_back(glm::normalize(Vec3(p.nr * cx, p.ny, p.nr * sz)));
        }
    }
    // Written as r + 1 < size because size - 1 would wrap round to a huge unsigned number for an
    // empty profile.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // i0 and i1 are neighbours on the lower ring, i2 and i3 the points above them. With
            // base 0 and 25 vertices a ring, r = 1 and s = 2 give 27, 28, 52 and 53.
            const std::uint32_t i0 = base + r * ring + s, i1 = i0 + 1, i2 = i0 + ring, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

// The disc has its own rim vertices, although the side has points in the same places, because
// their normals point along y and the edge must stay hard.
void addDisc(MeshData& m, float y, float radius, float ny, int segments) {
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    m.positions.emplace_back(0, y, 0);
    m.normals.emplace_back(0, ny, 0);
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        m.positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
        m.normals.emplace_back(0, ny, 0);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// A hemisphere cap of `radius` centred at y = `centreY`, towards +y (dir 1) or -y (dir -1).
std::vector<ProfilePoint> capProfile(float radius, float centreY, float dir, int rings) {
    std::vector<ProfilePoint> out;
    for (int r = 0; r <= rings; ++r) {
        // Runs from the equator (t = 0) to the pole, whichever way dir points, so a downward cap
        // comes out top to bottom.
        const float t = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        out.push_back(
            {radius * std::cos(t), centreY + dir * radius * std::sin(t), std::cos(t), dir * std::sin(t)});
    }
    return out;
}

MeshData sphere(int segments) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    // At least two bands, because with one the profile would hold just the two poles, both of
    // radius about 0, and the sphere would collapse to a line.
    const int rings = std::max(segments / 2, 2);
    for (int r = 0; r <= rings; ++r) {
        const float t =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t)});
    }
    addRevolution(m, profile, segments);
    return m;
}

MeshData cylinder(int segments) {
    MeshData m;
    addRevolution(m, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, segments);
    addDisc(m, 1.0f, 0.5f, 1.0f, segments);
    addDisc(m, -1.0f, 0.5f, -1.0f, segments);
    return m;
}

MeshData capsule(int segments) {
    MeshData m;
    const int rings = std::max(segments / 4, 2);
    std::vector<ProfilePoint> bottom = capProfile(0.5f, -0.5f, -1.0f, rings);
    // Reversed to run from pole to equator, so the joined profile climbs steadily from y = -1 to y
    // = 1. The band between the two equators, at -0.5 and 0.5, becomes the straight side without
    // extra code.
    std::reverse(bottom.begin(), bottom.end());
    std::vector<ProfilePoint> profile = bottom;
    const std::vector<ProfilePoint> top = capProfile(0.5f, 0.5f, 1.0f, rings);
    profile.insert(profile.end(), top.begin(), top.end());
    addRevolution(m, profile, segments);
    return m;
}

}  // namespace

MeshData buildPrimitive(PrimitiveMesh shape, int segments) {
    // Clamped before any builder runs: the sweeps divide by segments, and fewer than 3 slices
    // enclose no volume.
    segments = std::max(segments, 3);
    switch (shape) {
        case PrimitiveMesh::Box:
            return box();
        case PrimitiveMesh::Sphere:
            return sphere(segments);
        case PrimitiveMesh::Cylinder:
            return cylinder(segments);
        case PrimitiveMesh::Capsule:
            return capsule(segments);
        case PrimitiveMesh::Plane:
            return plane();
    }
    // Reached only by a value outside the enum's cases.
    return box();
}

}  // namespace engine
