// The game's named meshes: each is made whole and passes the library's checks at a model's size, and
// the vehicles' bodies stay inside the colliders the physics sees, so nothing that shows passes into a
// wall the collider stops at.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/meshes/game_meshes.h"

namespace {

// A model is a few hundred triangles; the hills round a level, the largest, about 1,400.
constexpr std::size_t kMostTriangles = 1500;

TEST(GameMeshes, EachIsMadeWholeAtAModelsSize) {
    std::set<std::string> names;
    for (const engine::MeshRecipe& r : app::gameMeshes()) {
        EXPECT_TRUE(names.insert(r.name).second) << r.name << " is made twice";
        auto made = engine::checkedMesh(r.name, r.make());
        ASSERT_TRUE(made.ok()) << made.error();
        EXPECT_LE(made->triangles(), kMostTriangles) << r.name;
        EXPECT_GE(made->triangles(), 2u) << r.name;
    }
    EXPECT_GE(names.size(), 25u);
}

engine::MeshData meshNamed(const std::string& name) {
    for (const engine::MeshRecipe& r : app::gameMeshes())
        if (r.name == name) return r.make();
    ADD_FAILURE() << "no mesh " << name;
    return {};
}

TEST(GameMeshes, VehicleBodiesStayInsideTheirColliders) {
    // (mesh, half the collider's width and length, from scripts/levels/make_level_scenes.py)
    const struct {
        const char* name;
        float halfWidth, halfLength;
    } bodies[] = {
        {"Car", 0.9f, 2.1f}, {"ParkedCar", 0.9f, 2.1f}, {"PoliceCar", 0.9f, 2.1f}, {"Bus", 1.25f, 5.5f}};
    for (const auto& body : bodies) {
        const engine::MeshData m = meshNamed(body.name);
        for (const engine::Vec3& p : m.positions) {
            EXPECT_LE(std::abs(p.x), body.halfWidth + 1e-4f) << body.name;
            EXPECT_LE(std::abs(p.z), body.halfLength + 1e-4f) << body.name;
        }
    }
}

}  // namespace
