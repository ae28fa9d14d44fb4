// Street furniture standing on its origin, facing +z: a street lamp whose arm reaches over the road,
// two kinds of tree, a fence panel, a traffic cone, a bench and a litter bin.
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/meshes/mesh_kit.h"

namespace app::meshes {

namespace {

const Paint kPole = own(0.3f, 0.32f, 0.34f, SurfaceMaterial::Gloss);
const Paint kBark = own(0.36f, 0.25f, 0.16f);

// A lamp 6 m high: a base, a tapering pole, an arm reaching 1.6 m forward and the lamp's head,
// shining downward.
MeshData streetLamp() {
    MeshBuilder b;
    b.paint(kPole);
    const Vec2 pole[] = {{0.16f, 0.0f}, {0.16f, 0.5f}, {0.09f, 0.6f}, {0.06f, 6.0f}, {0.0f, 6.05f}};
    b.lathe(pole, 8, true);
    b.bevelBox(Vec3(0, 5.95f, 0.75f), Vec3(0.08f, 0.08f, 1.6f), 0.02f);
    b.bevelBox(Vec3(0, 5.88f, 1.6f), Vec3(0.32f, 0.16f, 0.62f), 0.04f);
    b.paint(own(1.0f, 0.95f, 0.8f, SurfaceMaterial::Lamp));
    b.box(Vec3(0, 5.79f, 1.6f), Vec3(0.24f, 0.02f, 0.5f));
    return b.take();
}

// A broad-leaved tree about 6 m high: a trunk forking into three clumps of leaves.
MeshData tree() {
    MeshBuilder b;
    b.paint(kBark);
    const Vec2 trunk[] = {{0.22f, 0.0f}, {0.16f, 0.4f}, {0.13f, 2.6f}, {0.0f, 3.2f}};
    b.lathe(trunk, 7, true);
    b.cylinder(Vec3(0, 2.2f, 0), Vec3(0.7f, 3.4f, 0.3f), 0.07f, 5);
    b.cylinder(Vec3(0, 2.3f, 0), Vec3(-0.6f, 3.3f, -0.4f), 0.07f, 5);
    b.paint(own(0.26f, 0.44f, 0.2f, SurfaceMaterial::Foliage))
        .ellipsoid(Vec3(0, 4.2f, 0), Vec3(1.7f, 1.5f, 1.7f), 9, 5);
    b.paint(own(0.3f, 0.5f, 0.22f, SurfaceMaterial::Foliage))
        .ellipsoid(Vec3(0.9f, 3.6f, 0.4f), Vec3(1.1f, 1.0f, 1.1f), 8, 4);
    b.paint(own(0.22f, 0.4f, 0.18f, SurfaceMaterial::Foliage))
        .ellipsoid(Vec3(-0.8f, 3.5f, -0.5f), Vec3(1.1f, 1.0f, 1.0f), 8, 4);
    return b.take();
}

// A conifer about 7 m high: a trunk under three stacked cones of needles.
MeshData conifer() {
    MeshBuilder b;
    b.paint(kBark);
    const Vec2 trunk[] = {{0.17f, 0.0f}, {0.12f, 1.6f}, {0.0f, 2.0f}};
    b.lathe(trunk, 6, true);
    const float shades[] = {0.8f, 0.9f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        const float y = 1.2f + 1.7f * static_cast<float>(k), r = 1.7f - 0.45f * static_cast<float>(k);
        const Vec2 cone[] = {{0.0f, y}, {r, y + 0.2f}, {0.0f, y + 2.6f - 0.3f * static_cast<float>(k)}};
        b.paint(own(0.14f * shades[k], 0.32f * shades[k], 0.18f * shades[k], SurfaceMaterial::Foliage));
        b.lathe(cone, 9, false);
    }
    return b.take();
}

// A fence panel 2.5 m long across x: two posts, two rails and pickets (the renderer's colour).
MeshData fence() {
    MeshBuilder b;
    b.paint(Paint::renderer(0.85f));
    for (const float x : {-1.2f, 1.2f}) b.bevelBox(Vec3(x, 0.6f, 0), Vec3(0.1f, 1.2f, 0.1f), 0.02f);
    b.paint(Paint::renderer());
    for (const float y : {0.35f, 0.85f}) b.box(Vec3(0, y, -0.05f), Vec3(2.4f, 0.08f, 0.03f));
    for (int k = 0; k < 9; ++k) {
        const float x = -1.0f + 0.25f * static_cast<float>(k);
        const Vec3 p[] = {Vec3(x - 0.04f, 0.1f, 0), Vec3(x + 0.04f, 0.1f, 0), Vec3(x + 0.04f, 1.0f, 0),
                          Vec3(x, 1.06f, 0), Vec3(x - 0.04f, 1.0f, 0)};
        b.polygon(p);
    }
    return b.take();
}

// A traffic cone 0.7 m high on its square foot, orange with white bands.
MeshData cone() {
    MeshBuilder b;
    b.paint(own(0.15f, 0.15f, 0.16f)).box(Vec3(0, 0.02f, 0), Vec3(0.4f, 0.04f, 0.4f));
    const Vec2 bands[][2] = {{{0.16f, 0.04f}, {0.12f, 0.25f}},
                             {{0.12f, 0.25f}, {0.1f, 0.36f}},
                             {{0.1f, 0.36f}, {0.075f, 0.48f}},
                             {{0.075f, 0.48f}, {0.06f, 0.55f}},
                             {{0.06f, 0.55f}, {0.0f, 0.72f}}};
    for (int k = 0; k < 5; ++k) {
        b.paint(k % 2 == 1 ? kWhite : own(0.98f, 0.42f, 0.08f));
        b.lathe(bands[k], 10, true);
    }
    return b.take();
}

// A park bench 1.8 m long: wooden slats for the seat and the back on iron legs.
MeshData bench() {
    MeshBuilder b;
    b.paint(kWood);
    for (int k = 0; k < 3; ++k)
        b.box(Vec3(0, 0.45f, -0.12f + 0.13f * static_cast<float>(k)), Vec3(1.8f, 0.04f, 0.1f));
    for (int k = 0; k < 2; ++k)
        b.box(Vec3(0, 0.62f + 0.16f * static_cast<float>(k), -0.22f - 0.03f * static_cast<float>(k)),
              Vec3(1.8f, 0.1f, 0.035f));
    b.paint(own(0.12f, 0.13f, 0.12f, SurfaceMaterial::Gloss));
    for (const float x : {-0.75f, 0.75f}) {
        b.box(Vec3(x, 0.22f, -0.15f), Vec3(0.06f, 0.44f, 0.05f));
        b.box(Vec3(x, 0.22f, 0.15f), Vec3(0.06f, 0.44f, 0.05f));
        b.box(Vec3(x, 0.45f, 0), Vec3(0.06f, 0.04f, 0.45f));
        b.box(Vec3(x, 0.62f, -0.24f), Vec3(0.06f, 0.4f, 0.04f));
    }
    return b.take();
}

// A litter bin on a post.
MeshData bin() {
    MeshBuilder b;
    b.paint(kPole).cylinder(Vec3(0, 0, 0), Vec3(0, 0.5f, 0), 0.04f, 6);
    const Vec2 body[] = {{0.0f, 0.45f}, {0.2f, 0.45f}, {0.22f, 0.95f}, {0.19f, 0.97f}, {0.0f, 0.97f}};
    b.paint(own(0.18f, 0.35f, 0.22f, SurfaceMaterial::Gloss)).lathe(body, 10, false);
    return b.take();
}

}  // namespace

std::vector<engine::MeshRecipe> streetMeshes() {
    return {
        {"StreetLamp", streetLamp}, {"Tree", tree}, {"Conifer", conifer}, {"Fence", fence}, {"Cone", cone},
        {"Bench", bench},           {"Bin", bin}};
}

}  // namespace app::meshes
