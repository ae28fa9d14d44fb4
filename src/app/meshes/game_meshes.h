#pragma once
// The game's named meshes, made in code (src/app/meshes): vehicles, people, buildings, street furniture
// and the scenery beyond the levels' edges. Scenes draw them as "mesh:NAME" on a MeshRenderer's `model`.
#include <vector>

#include "platform/engine/render/mesh_library.h"

namespace app {

/// Every named mesh of the game, for the mesh library of a world.
std::vector<engine::MeshRecipe> gameMeshes();

}  // namespace app
