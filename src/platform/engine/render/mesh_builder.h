#pragma once
// Shapes for low-poly models made in code: flat-shaded faces (each face its own vertices and normal),
// in parts with their own paint, placed by a matrix, and stretchable points whose offsets stay in
// metres whatever the object's scale.
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/engine/render/meshes.h"

namespace engine {

/// How a face is coloured: the renderer's colour (times `rgb`) in the renderer's material or another,
/// or a colour and material of its own. Stored in a vertex's paint as (rgb, w): w from 0 a material of
/// its own; -1 the renderer's colour times rgb in the renderer's material; -2 - m the renderer's colour
/// times rgb in material m.
struct Paint {
    Vec3 rgb{1.0f};
    float w = -1.0f;
    /// The renderer's colour and material, `shade` times as bright.
    static Paint renderer(float shade = 1.0f) { return {Vec3(shade), -1.0f}; }
    /// The renderer's colour, `shade` times as bright, in material `m`.
    static Paint tinted(float shade, SurfaceMaterial m) {
        return {Vec3(shade), -2.0f - static_cast<float>(m)};
    }
    static Paint of(Vec3 rgb, SurfaceMaterial m = SurfaceMaterial::Plain) {
        return {rgb, static_cast<float>(m)};
    }
};

/// A point of a stretchable mesh: `at` in object units (scaled with the object), `offset` in metres
/// along the object's axes.
struct MeshPoint {
    Vec3 at{0.0f};
    Vec3 offset{0.0f};
};

/// One horizontal section of a loft: a closed ring of (x, z) points, in either turning order.
struct LoftSection {
    LoftSection() = default;
    LoftSection(float y, std::vector<Vec2> ring, std::vector<float> rise = {})
        : y(y), ring(std::move(ring)), rise(std::move(rise)) {}
    float y = 0;
    std::vector<Vec2> ring;
    /// Empty, or a height per ring point added to y (a bonnet sloping down to the front).
    std::vector<float> rise;
    Vec3 point(std::size_t k) const { return {ring[k].x, y + (k < rise.size() ? rise[k] : 0.0f), ring[k].y}; }
};

class MeshBuilder {
  public:
    /// Faces added from here on take `p`.
    MeshBuilder& paint(Paint p) {
        paint_ = p;
        return *this;
    }
    /// Parts added from here on are placed by `m` (from the part's frame into the object's).
    MeshBuilder& place(const glm::mat4& m) {
        place_ = m;
        return *this;
    }
    MeshBuilder& unplaced() { return place(glm::mat4(1.0f)); }
    /// The object size the normals of stretched faces are worked out at (a typical one).
    MeshBuilder& nominalSize(Vec3 size) {
        nominal_ = size;
        return *this;
    }

    /// A flat polygon (concave ones too), one normal, which follows the points' turning order: the shading
    /// lights a face from the side it is seen from, so the order matters only to a mesh's tests.
    void polygon(std::span<const Vec3> points);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    void triangle(Vec3 a, Vec3 b, Vec3 c);
    /// A polygon of stretchable points (not placed).
    void polygon(std::span<const MeshPoint> points);
    /// An axis-aligned box.
    void box(Vec3 centre, Vec3 size);
    /// A box with every edge and corner cut back by `bevel` (at most a third of its smallest side).
    void bevelBox(Vec3 centre, Vec3 size, float bevel);
    /// A box from the stretchable corner `lo` to `hi` (each axis takes lo's or hi's `at` and offset).
    void stretchBox(MeshPoint lo, MeshPoint hi);
    /// The skin between horizontal sections from the lowest up (each ring with as many points), with
    /// the lowest and highest closed if asked. `facePaint(band, edge)` may paint single faces (a band is
    /// the skin between section band and band + 1; edge k runs from ring point k to k + 1).
    void loft(std::span<const LoftSection> sections, bool capBottom, bool capTop,
              const std::function<std::optional<Paint>(int band, int edge)>& facePaint = {});
    /// A solid of revolution round y from (radius, y) pairs, bottom to top, `segments` round; a radius
    /// of 0 closes the end. `smooth` shares normals round it (a rounded look at few faces).
    void lathe(std::span<const Vec2> profile, int segments, bool smooth = true);
    /// An ellipsoid of `radii` round `centre`.
    void ellipsoid(Vec3 centre, Vec3 radii, int segments, int rings);
    /// A cylinder of `radius` from `a` to `b`, `segments` round, with both ends closed.
    void cylinder(Vec3 a, Vec3 b, float radius, int segments);
    /// A polygon in the zy plane ((z, y) pairs in either turning order; concave ones too)
    /// extruded from x0 to x1. `sidePaint(edge)` may paint the faces along single edges.
    void extrudeX(std::span<const Vec2> profile, float x0, float x1,
                  const std::function<std::optional<Paint>(int edge)>& sidePaint = {});

    std::size_t triangles() const { return data_.indices.size() / 3; }
    MeshData take();

  private:
    void face(std::span<const Vec3> at, std::span<const Vec3> offsets, Vec3 normal);
    Vec3 placed(Vec3 p) const { return Vec3(place_ * glm::vec4(p, 1.0f)); }

    MeshData data_;
    Paint paint_;
    glm::mat4 place_{1.0f};
    Vec3 nominal_{1.0f};
};

/// The corners of a rectangle with its corners cut by `chamfer`: x from -halfWidth to halfWidth, z from
/// back to front (a loft section's ring).
std::vector<Vec2> chamferedRect(float halfWidth, float back, float front, float chamfer);

}  // namespace engine
