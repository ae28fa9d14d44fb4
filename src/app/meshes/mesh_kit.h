#pragma once
// What the game's mesh recipes share: the builder, the paints of parts that keep their own colour
// (glass, tyres, lamps, skin) and the families' recipe lists.
#include <vector>

#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/mesh_library.h"

namespace app::meshes {

using engine::LoftSection;
using engine::MeshBuilder;
using engine::MeshData;
using engine::MeshPoint;
using engine::Paint;
using engine::SurfaceMaterial;
using engine::Vec2;
using engine::Vec3;

inline Paint own(float r, float g, float b, SurfaceMaterial m = SurfaceMaterial::Plain) {
    return Paint::of(Vec3(r, g, b), m);
}

inline const Paint kGlass = own(0.16f, 0.2f, 0.26f, SurfaceMaterial::Glass);
inline const Paint kTrim = own(0.13f, 0.13f, 0.14f);
inline const Paint kTyre = own(0.07f, 0.07f, 0.08f);
inline const Paint kRim = own(0.72f, 0.73f, 0.76f, SurfaceMaterial::Gloss);
inline const Paint kHeadlight = own(1.0f, 0.96f, 0.78f, SurfaceMaterial::Lamp);
inline const Paint kTaillight = own(0.9f, 0.08f, 0.06f, SurfaceMaterial::Lamp);
inline const Paint kPlate = own(0.92f, 0.92f, 0.88f);
inline const Paint kWhite = own(0.93f, 0.93f, 0.94f);
inline const Paint kSkin = own(0.9f, 0.72f, 0.58f);
inline const Paint kShoe = own(0.1f, 0.09f, 0.08f);
inline const Paint kEye = own(0.06f, 0.06f, 0.08f);
inline const Paint kWood = own(0.58f, 0.43f, 0.28f);
inline const Paint kMetal = own(0.34f, 0.35f, 0.37f, SurfaceMaterial::Gloss);

/// A wheel's dark arch liner and the flare round it, on the side of a body at `x` (its sign the side),
/// centred on the wheel at (y, z).
void wheelArch(MeshBuilder& b, float x, float y, float z, float radius);

std::vector<engine::MeshRecipe> vehicleMeshes();
std::vector<engine::MeshRecipe> peopleMeshes();
std::vector<engine::MeshRecipe> buildingMeshes();
std::vector<engine::MeshRecipe> streetMeshes();
std::vector<engine::MeshRecipe> sceneryMeshes();

}  // namespace app::meshes
