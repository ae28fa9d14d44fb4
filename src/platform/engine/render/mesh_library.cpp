/*
 * Turns mesh names into checked geometry. The constructor stores the recipes and declares their
 * names as assets without running them; a later request by name walks the same list, runs the
 * matching recipe and hands its output to the check, which passes the data through or returns an
 * error for the first problem it meets. Results are not kept, so asking twice builds twice.
 */
#include "platform/engine/render/mesh_library.h"

#include <cmath>

namespace engine {

namespace {

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The highest SurfaceMaterial a vertex may name.
constexpr int kLastMaterial = static_cast<int>(SurfaceMaterial::Foliage);

}  // namespace

// The loop reads the member because the parameter has already been moved from.
MeshLibrary::MeshLibrary(World& world, std::vector<MeshRecipe> recipes) : recipes_(std::move(recipes)) {
    for (const MeshRecipe& r : recipes_) world.assets().addBuiltin("mesh", r.name);
}

bool MeshLibrary::has(std::string_view name) const {
    for (const MeshRecipe& r : recipes_)
        if (r.name == name) return true;
    return false;
}

Result<MeshData> MeshLibrary::make(std::string_view name) const {
    // If two recipes share a name, the earlier one wins.
    for (const MeshRecipe& r : recipes_)
        if (r.name == name) return checkedMesh(name, r.make());
    return Error{"mesh:" + std::string(name) + ": no such mesh"};
}

// The order of the tests matters: list sizes are compared with the vertex count first, so the
// per-vertex loop can index each non-empty list without running past its end.
Result<MeshData> checkedMesh(std::string_view name, MeshData data) {
    const std::string at = "mesh:" + std::string(name) + ": ";
    const std::size_t n = data.positions.size();
    if (n == 0 || data.indices.empty()) return Error{at + "it has no triangles"};
    if (n > kMaxMeshVertices)
        return Error{at + std::to_string(n) + " vertices, more than " + std::to_string(kMaxMeshVertices)};
    // triangles() divides by 3 and drops the remainder, so 7 indices would otherwise pass as 2
    // triangles.
    if (data.indices.size() % 3 != 0) return Error{at + "its index count is not a whole number of triangles"};
    if (data.triangles() > kMaxMeshTriangles)
        return Error{at + std::to_string(data.triangles()) + " triangles, more than " +
                     std::to_string(kMaxMeshTriangles)};
    if (data.normals.size() != n)
        return Error{at + "it has a normal for " + std::to_string(data.normals.size()) + " of its " +
                     std::to_string(n) + " vertices"};
    if (!data.offsets.empty() && data.offsets.size() != n)
        return Error{at + "it has an offset for " + std::to_string(data.offsets.size()) + " of its " +
                     std::to_string(n) + " vertices"};
    if (!data.paints.empty() && data.paints.size() != n)
        return Error{at + "it has a paint for " + std::to_string(data.paints.size()) + " of its " +
                     std::to_string(n) + " vertices"};
    for (std::size_t i = 0; i < data.indices.size(); ++i)
        if (data.indices[i] >= n)
            return Error{at + "index " + std::to_string(i) + " names vertex " +
                         std::to_string(data.indices[i]) + " of " + std::to_string(n)};
    for (std::size_t i = 0; i < n; ++i) {
        const bool offsetOk = data.offsets.empty() || finite(data.offsets[i]);
        const bool paintOk =
            data.paints.empty() || (finite(Vec3(data.paints[i])) && std::isfinite(data.paints[i].w));
        if (!finite(data.positions[i]) || !finite(data.normals[i]) || !offsetOk || !paintOk)
            return Error{at + "vertex " + std::to_string(i) + " holds a number that is not finite"};
        if (data.paints.empty()) continue;
        const float w = data.paints[i].w;
        // Undoes Paint's packing: 3 gives material 3, -1 gives 0 because it names no material, and
        // -5 gives -2 + 5 = 3. The cut at -1.5 lies midway between -1 and -2.
        const long material = w >= 0 ? std::lround(w) : (w > -1.5f ? 0 : std::lround(-2.0f - w));
        if (material > kLastMaterial)
            return Error{at + "vertex " + std::to_string(i) + " names material " + std::to_string(material) +
                         ", which the renderer does not have"};
    }
    return data;
}

}  // namespace engine
