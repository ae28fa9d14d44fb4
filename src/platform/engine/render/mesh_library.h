#pragma once
// The named meshes a MeshRenderer's `model` draws ("mesh:Car"): recipes the game gives the world,
// built only by a face that draws them (the window), and checked when they are.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/meshes.h"
#include "platform/engine/result.h"
#include "platform/engine/world.h"

namespace engine {

/// How a named mesh is made: a name and the function that makes it.
struct MeshRecipe {
    std::string name;
    std::function<MeshData()> make;
};

/// Bounds on one named mesh: each is drawn as one instanced draw, so it stays a model, not a level.
inline constexpr std::size_t kMaxMeshVertices = 65536;
inline constexpr std::size_t kMaxMeshTriangles = 32768;

/// Holds the world's mesh recipes and declares each as the built-in asset "mesh:NAME", so scenes can
/// name them headless too; nothing is made until a renderer asks.
class MeshLibrary : public EngineModule {
  public:
    MeshLibrary(World& world, std::vector<MeshRecipe> recipes);
    bool has(std::string_view name) const;
    /// Makes the named mesh and checks it: vertices and triangles within the bounds, every index a
    /// vertex, the per-vertex lists whole, every number finite, every material one the renderer has.
    Result<MeshData> make(std::string_view name) const;
    const std::vector<MeshRecipe>& recipes() const { return recipes_; }

  private:
    std::vector<MeshRecipe> recipes_;
};

/// The check `make` applies, for a mesh from anywhere: an error line "mesh:NAME: what is wrong".
Result<MeshData> checkedMesh(std::string_view name, MeshData data);

}  // namespace engine
