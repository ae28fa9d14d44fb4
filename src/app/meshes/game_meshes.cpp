/*
 * Joins the five families' recipe lists into one, in the order they are named, moving the recipes
 * out of each temporary list instead of copying them.
 */
#include "app/meshes/game_meshes.h"

#include "app/meshes/mesh_kit.h"

namespace app {

std::vector<engine::MeshRecipe> gameMeshes() {
    std::vector<engine::MeshRecipe> all;
    for (auto family : {meshes::vehicleMeshes, meshes::peopleMeshes, meshes::buildingMeshes,
                        meshes::streetMeshes, meshes::sceneryMeshes}) {
        std::vector<engine::MeshRecipe> some = family();
        all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
    }
    return all;
}

}  // namespace app
