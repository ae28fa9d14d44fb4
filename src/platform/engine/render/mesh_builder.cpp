/*
 * Builds triangle meshes from polygons, boxes, lofted sections, turned profiles and extrusions,
 * collecting them in data_ until take hands them over. Shapes are broken into polygons that end in
 * face, which triangulates them and appends vertices and indices; the smooth form of lathe appends
 * its own. A vertex has a position and a fixed offset, and normals and triangulation are worked
 * out on position times nominal_ plus offset. The current paint_ goes onto each new vertex.
 * Methods that change place_ or paint_ while they work put them back before returning.
 */
#include "platform/engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>

namespace engine {

namespace {

// Newell's normal of a polygon: the sum over its edges, sound for concave and slightly warped ones.
Vec3 newell(std::span<const Vec3> p) {
    // For a flat polygon the sum is twice its area, pointing to the side from which the corners
    // run counter-clockwise: the unit square in xy gives (0, 0, 2). Corners that enclose no area
    // fall back to straight up, so the result still has unit length.
    Vec3 n(0.0f);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const float length = glm::length(n);
    return length > 1e-12f ? n / length : Vec3(0, 1, 0);
}

// Positive when the points run counter-clockwise with x to the right and y up.
float signedArea(std::span<const Vec2> p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

float cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // The corners a, b, c must run counter-clockwise. The tests are strict, so a point on the
    // border does not stop an ear from being cut.
    return cross2(b - a, p - a) > 0 && cross2(c - b, p - b) > 0 && cross2(a - c, p - c) > 0;
}

// Ear clipping: triangles (as index triples into `p`) covering a simple polygon of either order.
std::vector<std::uint32_t> triangulate(std::span<const Vec2> p) {
    std::vector<std::uint32_t> out;
    std::vector<std::uint32_t> left(p.size());
    std::iota(left.begin(), left.end(), 0u);
    // Clockwise input is walked backwards, so that below a positive turn means a convex corner.
    // The indices still refer to p as given.
    if (signedArea(p) < 0) std::reverse(left.begin(), left.end());
    // Each pass removes one point and starts the search again. A square 0, 1, 2, 3 loses corner 0
    // as triangle (3, 0, 1), and the three points left become (1, 2, 3) in the fan after the loop.
    while (left.size() > 3) {
        bool clipped = false;
        const std::size_t m = left.size();
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            const std::uint32_t ia = left[(i + m - 1) % m], ib = left[i], ic = left[(i + 1) % m];
            const Vec2 a = p[ia], b = p[ib], c = p[ic];
            const float turn = cross2(b - a, c - b);
            if (std::abs(turn) < 1e-10f) {  // a point on a straight line adds nothing
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            // The polygon bends inwards here, so the triangle would lie outside it.
            if (turn < 0) continue;
            bool ear = true;
            for (std::uint32_t other : left)
                if (other != ia && other != ib && other != ic && inside(p[other], a, b, c)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;  // not a simple polygon: close what is left as a fan
    }
    for (std::size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

// The polygon seen along its normal's largest axis, for triangulating it in two dimensions.
std::vector<Vec2> flattened(std::span<const Vec3> p, Vec3 normal) {
    const Vec3 a = glm::abs(normal);
    // Dropping the largest axis keeps the flat view from collapsing to a line. The remaining axes
    // are taken in cyclic order, yz, zx or xy, so the view is from the positive side of the
    // dropped axis.
    const int drop = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
    std::vector<Vec2> out;
    out.reserve(p.size());
    for (const Vec3& v : p) {
        if (drop == 0)
            out.emplace_back(v.y, v.z);
        else if (drop == 1)
            out.emplace_back(v.z, v.x);
        else
            out.emplace_back(v.x, v.y);
    }
    return out;
}

}  // namespace

std::vector<Vec2> chamferedRect(float halfWidth, float back, float front, float chamfer) {
    // The cut stops where two corners would meet: half width 1 and depth 1 limit a chamfer of 2 to
    // 0.5. A chamfer of 0 still gives eight points, in coinciding pairs, so rings with different
    // chamfers can be matched point by point.
    const float c = std::clamp(chamfer, 0.0f, std::min(halfWidth, 0.5f * (front - back)));
    return {{-halfWidth + c, back}, {halfWidth - c, back},   {halfWidth, back + c},   {halfWidth, front - c},
            {halfWidth - c, front}, {-halfWidth + c, front}, {-halfWidth, front - c}, {-halfWidth, back + c}};
}

// The points must already be placed, with one offset for each and a unit normal. Vertices are not
// shared with other faces, which keeps the edges between faces hard. Fewer than three points add
// nothing.
void MeshBuilder::face(std::span<const Vec3> at, std::span<const Vec3> offsets, Vec3 normal) {
    if (at.size() < 3) return;
    std::vector<Vec3> shape(at.begin(), at.end());
    for (std::size_t i = 0; i < shape.size(); ++i) shape[i] = shape[i] * nominal_ + offsets[i];
    const std::vector<std::uint32_t> tris = triangulate(flattened(shape, normal));
    // Read before the vertices are added, since the triangle indices count from this face's first
    // vertex.
    const auto base = static_cast<std::uint32_t>(data_.positions.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        data_.positions.push_back(at[i]);
        data_.offsets.push_back(offsets[i]);
        data_.normals.push_back(normal);
        data_.paints.emplace_back(paint_.rgb, paint_.w);
    }
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vec3 e = glm::cross(shape[tris[t + 1]] - shape[tris[t]], shape[tris[t + 2]] - shape[tris[t]]);
        if (glm::length(e) < 1e-9f) continue;  // a sliver where two points meet
        data_.indices.insert(data_.indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
    }
}

void MeshBuilder::polygon(std::span<const Vec3> points) {
    std::vector<Vec3> at;
    at.reserve(points.size());
    for (const Vec3& p : points) at.push_back(placed(p));
    const std::vector<Vec3> none(at.size(), Vec3(0.0f));
    std::vector<Vec3> shape(at);
    for (Vec3& v : shape) v *= nominal_;
    face(at, none, newell(shape));
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const Vec3 p[] = {a, b, c, d};
    polygon(p);
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 p[] = {a, b, c};
    polygon(p);
}

// These points are taken as they stand, without placed, so place_ does not move them.
void MeshBuilder::polygon(std::span<const MeshPoint> points) {
    std::vector<Vec3> at, offsets, shape;
    for (const MeshPoint& p : points) {
        at.push_back(p.at);
        offsets.push_back(p.offset);
        shape.push_back(p.at * nominal_ + p.offset);
    }
    face(at, offsets, newell(shape));
}

// newell takes the normal from the corner order, so reversing a face's corners would turn its
// normal into the box. The first face runs up y and then along z, which gives +x.
void MeshBuilder::box(Vec3 centre, Vec3 size) {
    const Vec3 h = size * 0.5f;
    auto c = [&](float x, float y, float z) { return centre + h * Vec3(x, y, z); };
    quad(c(1, -1, -1), c(1, 1, -1), c(1, 1, 1), c(1, -1, 1));
    quad(c(-1, -1, -1), c(-1, -1, 1), c(-1, 1, 1), c(-1, 1, -1));
    quad(c(-1, 1, -1), c(-1, 1, 1), c(1, 1, 1), c(1, 1, -1));
    quad(c(-1, -1, -1), c(1, -1, -1), c(1, -1, 1), c(-1, -1, 1));
    quad(c(-1, -1, 1), c(1, -1, 1), c(1, 1, 1), c(-1, 1, 1));
    quad(c(-1, -1, -1), c(-1, 1, -1), c(1, 1, -1), c(1, -1, -1));
}

void MeshBuilder::stretchBox(MeshPoint lo, MeshPoint hi) {
    auto corner = [&](int ix, int iy, int iz) {
        return MeshPoint{Vec3(ix ? hi.at.x : lo.at.x, iy ? hi.at.y : lo.at.y, iz ? hi.at.z : lo.at.z),
                         Vec3(ix ? hi.offset.x : lo.offset.x, iy ? hi.offset.y : lo.offset.y,
                              iz ? hi.offset.z : lo.offset.z)};
    };
    // Each face as its corners in turn, so its normal points out of the box.
    const int faces[6][4][3] = {
        {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        MeshPoint p[4];
        for (int i = 0; i < 4; ++i) p[i] = corner(f[i][0], f[i][1], f[i][2]);
        polygon(p);
    }
}

void MeshBuilder::bevelBox(Vec3 centre, Vec3 size, float bevel) {
    // At most a third of the smallest side, so the four heights stay in order and the inset rings
    // keep some width: a cube of side 3 allows a bevel of 1.
    const float b = std::clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) / 3.0f);
    const Vec3 h = size * 0.5f;
    const float y0 = centre.y - h.y, y1 = centre.y + h.y;
    auto ring = [&](float inset, float chamfer) {
        std::vector<Vec2> r = chamferedRect(h.x - inset, -h.z + inset, h.z - inset, chamfer);
        for (Vec2& p : r) p += Vec2(centre.x, centre.z);
        return r;
    };
    // The end rings are inset with square corners and the middle ones full size with cut corners.
    // All have eight points, so each cut corner closes to a point at the top and bottom.
    const LoftSection sections[] = {
        {y0, ring(b, 0)}, {y0 + b, ring(0, b)}, {y1 - b, ring(0, b)}, {y1, ring(b, 0)}};
    loft(sections, true, true);
}

// Sections are joined in the order given, the first being the bottom, and point k of one ring
// meets point k of the next. Their rings should therefore start at matching points and run the
// same way round, since the direction is read from the first ring alone. facePaint gets the band
// and the edge index, and no value means the current paint.
void MeshBuilder::loft(std::span<const LoftSection> sections, bool capBottom, bool capTop,
                       const std::function<std::optional<Paint>(int, int)>& facePaint) {
    if (sections.size() < 2) return;
    const Paint base = paint_;
    // Normals need the inverse transpose to stay at right angles to the surface when place_ scales
    // unevenly, so place_ must be invertible.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place_)));
    const float order = signedArea(sections.front().ring) < 0 ? -1.0f : 1.0f;
    const std::vector<Vec3> none(4, Vec3(0.0f));
    for (std::size_t band = 0; band + 1 < sections.size(); ++band) {
        const LoftSection &lo = sections[band], &hi = sections[band + 1];
        const std::size_t n = std::min(lo.ring.size(), hi.ring.size());
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t j = (k + 1) % n;
            const Vec3 quadAt[] = {placed(lo.point(k)), placed(lo.point(j)), placed(hi.point(j)),
                                   placed(hi.point(k))};
            Vec2 edge = lo.ring[j] - lo.ring[k];
            // Where two points of the lower ring coincide, as at a bevelled box's corners, the
            // upper edge gives the direction. If both edges have no length there is no face to
            // add.
            if (glm::length(edge) < 1e-6f) edge = hi.ring[j] - hi.ring[k];
            if (glm::length(edge) < 1e-6f) continue;
            const Vec3 outward = glm::normalize(turn * (order * Vec3(edge.y, 0, -edge.x)));
            std::vector<Vec3> shape(std::begin(quadAt), std::end(quadAt));
            for (Vec3& v : shape) v *= nominal_;
            Vec3 normal = newell(shape);
            // outward is level and only decides the sign; the slope comes from the face itself.
            // The triangles do not change with it, as flattened looks at the normal's size along
            // each axis and not its sign.
            if (glm::dot(normal, outward) < 0) normal = -normal;
            paint_ = base;
            if (facePaint)
                if (auto p = facePaint(static_cast<int>(band), static_cast<int>(k))) paint_ = *p;
            face(quadAt, none, normal);
        }
    }
    // The caps take the paint that was current on entry, not that of the last side face.
    paint_ = base;
    auto cap = [&](const LoftSection& s, float up) {
        std::vector<Vec3> at;
        for (std::size_t k = 0; k < s.ring.size(); ++k) at.push_back(placed(s.point(k)));
        std::vector<Vec3> shape(at);
        for (Vec3& v : shape) v *= nominal_;
        Vec3 normal = newell(shape);
        if (glm::dot(normal, turn * Vec3(0, up, 0)) < 0) normal = -normal;
        face(at, std::vector<Vec3>(at.size(), Vec3(0.0f)), normal);
    };
    if (capBottom) cap(sections.front(), -1.0f);
    if (capTop) cap(sections.back(), 1.0f);
}

// The profile holds (radius, height) points turned about y. It has to run from the bottom up along
// the outside, because the normal is taken to the right of its direction: going straight up, (0,
// 1), gives (1, 0), away from the axis. Run the other way, the normals would point inwards.
void MeshBuilder::lathe(std::span<const Vec2> profile, int segments, bool smooth) {
    segments = std::max(segments, 3);
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place_)));
    for (std::size_t band = 0; band + 1 < profile.size(); ++band) {
        const Vec2 a = profile[band], b = profile[band + 1];
        const Vec2 d = b - a;
        if (glm::length(d) < 1e-7f) continue;
        const Vec2 n = glm::normalize(Vec2(d.y, -d.x));  // (radial, up) out of the solid
        for (int s = 0; s < segments; ++s) {
            const float t0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float t1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
            const Vec3 at[] = {placed(Vec3(a.x * std::cos(t0), a.y, a.x * std::sin(t0))),
                               placed(Vec3(b.x * std::cos(t0), b.y, b.x * std::sin(t0))),
                               placed(Vec3(b.x * std::cos(t1), b.y, b.x * std::sin(t1))),
                               placed(Vec3(a.x * std::cos(t1), a.y, a.x * std::sin(t1)))};
            const float mid = 0.5f * (t0 + t1);
            const Vec3 outward = glm::normalize(turn * Vec3(n.x * std::cos(mid), n.y, n.x * std::sin(mid)));
            if (!smooth) {
                // The flat form gives the whole facet the direction at its middle angle.
                face(at, std::vector<Vec3>(4, Vec3(0.0f)), outward);
                continue;
            }
            // Shared normals round the band: each edge of it takes the direction at its own angle.
            const auto start = static_cast<std::uint32_t>(data_.positions.size());
            // One normal per corner is needed here, which face cannot give. Neighbouring segments
            // agree along their common edge, while bands keep their own slope, so a cylinder's rim
            // stays sharp.
            const float angles[] = {t0, t0, t1, t1};
            for (int i = 0; i < 4; ++i) {
                data_.positions.push_back(at[i]);
                data_.offsets.emplace_back(0.0f);
                data_.normals.push_back(
                    glm::normalize(turn * Vec3(n.x * std::cos(angles[i]), n.y, n.x * std::sin(angles[i]))));
                data_.paints.emplace_back(paint_.rgb, paint_.w);
            }
            // On the axis two corners of the quad fall together and one of its triangles has no
            // area. A band starting there drops the first triangle, a band ending there the
            // second.
            const bool top = b.x < 1e-6f, bottom = a.x < 1e-6f;
            if (!bottom) data_.indices.insert(data_.indices.end(), {start, start + 1, start + 3});
            if (!top) data_.indices.insert(data_.indices.end(), {start + 1, start + 2, start + 3});
        }
    }
}

void MeshBuilder::ellipsoid(Vec3 centre, Vec3 radii, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<Vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float t =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The profile climbs from the lower pole to the upper, as lathe expects, with the poles
        // set exactly on the axis.
        profile.emplace_back(r == 0 || r == rings ? 0.0f : std::cos(t), std::sin(t));
    }
    const glm::mat4 saved = place_;
    // A unit sphere is scaled, then moved, then placed as before. The radii must not be zero,
    // because lathe inverts this matrix.
    place_ = saved * glm::scale(glm::translate(glm::mat4(1.0f), centre), radii);
    lathe(profile, segments, true);
    place_ = saved;
}

// Turns a unit cylinder, closed at both ends, in a frame whose y axis runs from a to b. Ends that
// coincide give no direction, so nothing is added.
void MeshBuilder::cylinder(Vec3 a, Vec3 b, float radius, int segments) {
    const Vec3 axis = b - a;
    const float length = glm::length(axis);
    if (length < 1e-6f) return;
    const Vec3 up = axis / length;
    // The cross product with y vanishes for an axis close to vertical, so x is used there instead.
    const Vec3 side = std::abs(up.y) > 0.99f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(up, Vec3(0, 1, 0)));
    const Vec3 third = glm::cross(side, up);
    glm::mat4 frame(1.0f);
    frame[0] = glm::vec4(side * radius, 0);
    frame[1] = glm::vec4(up * length, 0);
    frame[2] = glm::vec4(third * radius, 0);
    frame[3] = glm::vec4(a, 1);
    const glm::mat4 saved = place_;
    place_ = saved * frame;
    const Vec2 profile[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    lathe(profile, segments, true);
    place_ = saved;
}

// Profile points are (z, y), so p.x becomes the depth and p.y the height. Either order round the
// profile works, as order turns the side normals outwards. sidePaint gets the index of the point
// where the edge starts.
void MeshBuilder::extrudeX(std::span<const Vec2> profile, float x0, float x1,
                           const std::function<std::optional<Paint>(int)>& sidePaint) {
    if (profile.size() < 3) return;
    const Paint base = paint_;
    const float order = signedArea(profile) < 0 ? -1.0f : 1.0f;
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place_)));
    const std::vector<Vec3> none(4, Vec3(0.0f));
    for (std::size_t k = 0; k < profile.size(); ++k) {
        const Vec2 p = profile[k], q = profile[(k + 1) % profile.size()];
        const Vec2 d = q - p;
        if (glm::length(d) < 1e-7f) continue;
        const Vec3 at[] = {placed(Vec3(x0, p.y, p.x)), placed(Vec3(x0, q.y, q.x)), placed(Vec3(x1, q.y, q.x)),
                           placed(Vec3(x1, p.y, p.x))};
        paint_ = base;
        if (sidePaint)
            if (auto s = sidePaint(static_cast<int>(k))) paint_ = *s;
        face(at, none, glm::normalize(turn * (order * Vec3(0, -d.x, d.y))));
    }
    paint_ = base;
    for (const float x : {x0, x1}) {
        std::vector<Vec3> at;
        for (const Vec2& p : profile) at.push_back(placed(Vec3(x, p.y, p.x)));
        // The end with the larger x faces +x, whichever argument it came from: with x0 = 2 and x1
        // = -2, the cap at -2 gets -1 and the cap at 2 gets +1.
        const float side = (x == x1) == (x1 > x0) ? 1.0f : -1.0f;
        face(at, std::vector<Vec3>(at.size(), Vec3(0.0f)), glm::normalize(turn * Vec3(side, 0, 0)));
    }
}

MeshData MeshBuilder::take() {
    MeshData out = std::move(data_);
    // Starting from empty data lets the builder be used again with indices from 0; place_, paint_
    // and nominal_ carry over.
    data_ = MeshData{};
    return out;
}

}  // namespace engine
