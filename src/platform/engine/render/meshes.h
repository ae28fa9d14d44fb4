#pragma once
// Triangle meshes of the primitive shapes, built on the CPU (the GPU copies them once).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render/components.h"

namespace engine {

/// An indexed triangle list with one normal per vertex.
struct MeshData {
    /// In object units: scaled with the object.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
    /// Per vertex, or empty for none: metres along the object's axes added after its scale, so a ledge
    /// 0.3 m deep stays 0.3 m deep on a building of any size.
    std::vector<Vec3> offsets;
    /// Per vertex, or empty for all (1, 1, 1, -1): rgb and w, where w from 0 is a material of the
    /// vertex's own in its colour rgb, -1 the renderer's material and colour times rgb, and -2 - m the
    /// renderer's colour times rgb in material m (see Paint in mesh_builder.h).
    std::vector<Vec4> paints;

    std::size_t triangles() const { return indices.size() / 3; }
};

/// The mesh of a primitive shape, in the sizes documented at PrimitiveMesh; `segments` is the number
/// of slices around round shapes (at least 3).
MeshData buildPrimitive(PrimitiveMesh shape, int segments = 24);

}  // namespace engine
