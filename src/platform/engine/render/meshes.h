#pragma once
// Triangle meshes of the primitive shapes, built on the CPU (the GPU copies them once).
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render/components.h"

namespace engine {

/// An indexed triangle list with one normal per vertex.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
};

/// The mesh of a primitive shape, in the sizes documented at PrimitiveMesh; `segments` is the number
/// of slices around round shapes (at least 3).
MeshData buildPrimitive(PrimitiveMesh shape, int segments = 24);

}  // namespace engine
