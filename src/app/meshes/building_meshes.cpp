// Buildings for boxes of any size: the shell fills the unit box its object scales (so the collider's
// box and the walls agree), and the parts that must keep their size (plinths, ledges, cornices,
// parapets, doors, canopies, plant on the roof, a setback top floor, a pitched roof) are stretchable
// points whose offsets stay in metres. The walls take the renderer's colour and facade material
// (Building, Brick, Office: rows of windows and shops that vary by building).
#include <cmath>

#include "app/meshes/mesh_kit.h"

namespace app::meshes {

namespace {

// A point on the box at `at` (each axis -0.5 to 0.5), moved `offset` metres.
MeshPoint pt(Vec3 at, Vec3 offset = Vec3(0.0f)) {
    return {at, offset};
}

// A typical building, for the normals of faces whose slope depends on its size.
constexpr Vec3 kNominal{14.0f, 12.0f, 14.0f};

// The four walls from `bottom` to `top` (each a height anchor and an offset in metres) and,
// with `roof`, the flat roof over them in its own colour.
void shell(MeshBuilder& b, float top, float topOffset, bool roof) {
    b.paint(Paint::renderer());
    const float lo = -0.5f, hi = 0.5f;
    auto p = [&](float x, float y, float z) {
        return pt(Vec3(x, y, z), Vec3(0, y > 0 ? topOffset : 0.0f, 0));
    };
    const float yTop = top;
    const MeshPoint walls[4][4] = {
        {p(lo, lo, hi), p(hi, lo, hi), p(hi, yTop, hi), p(lo, yTop, hi)},
        {p(hi, lo, lo), p(lo, lo, lo), p(lo, yTop, lo), p(hi, yTop, lo)},
        {p(hi, lo, hi), p(hi, lo, lo), p(hi, yTop, lo), p(hi, yTop, hi)},
        {p(lo, lo, lo), p(lo, lo, hi), p(lo, yTop, hi), p(lo, yTop, lo)},
    };
    for (const auto& w : walls) b.polygon(w);
    if (roof) {
        b.paint(own(0.36f, 0.35f, 0.34f));
        const MeshPoint r[] = {p(lo, yTop, lo), p(lo, yTop, hi), p(hi, yTop, hi), p(hi, yTop, lo)};
        b.polygon(r);
    }
}

// A band round the building from height `y` (an anchor and an offset) `height` metres tall, standing
// `out` metres proud of the walls.
void band(MeshBuilder& b, float y, float yOffset, float height, float out) {
    b.stretchBox(pt(Vec3(-0.5f, y, -0.5f), Vec3(-out, yOffset, -out)),
                 pt(Vec3(0.5f, y, 0.5f), Vec3(out, yOffset + height, out)));
}

// A parapet round the roof's edge, `height` metres high and 0.3 m thick.
void parapet(MeshBuilder& b, float height) {
    const float t = 0.3f;
    b.stretchBox(pt(Vec3(-0.5f, 0.5f, 0.5f), Vec3(-0.05f, 0, -t)),
                 pt(Vec3(0.5f, 0.5f, 0.5f), Vec3(0.05f, height, 0.05f)));
    b.stretchBox(pt(Vec3(-0.5f, 0.5f, -0.5f), Vec3(-0.05f, 0, -0.05f)),
                 pt(Vec3(0.5f, 0.5f, -0.5f), Vec3(0.05f, height, t)));
    b.stretchBox(pt(Vec3(0.5f, 0.5f, -0.5f), Vec3(-t, 0, t)),
                 pt(Vec3(0.5f, 0.5f, 0.5f), Vec3(0.05f, height, -t)));
    b.stretchBox(pt(Vec3(-0.5f, 0.5f, -0.5f), Vec3(-0.05f, 0, t)),
                 pt(Vec3(-0.5f, 0.5f, 0.5f), Vec3(t, height, -t)));
}

// A door in the middle of each wall at the foot, under a small canopy.
void doors(MeshBuilder& b) {
    const Vec3 faces[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (const Vec3& n : faces) {
        const Vec3 at = Vec3(n.x * 0.5f, -0.5f, n.z * 0.5f);
        const Vec3 across = Vec3(std::abs(n.z), 0, std::abs(n.x));
        b.paint(own(0.28f, 0.2f, 0.14f));
        b.stretchBox(pt(at, -across * 0.6f - n * 0.02f),
                     pt(at, across * 0.6f + Vec3(0, 2.3f, 0) + n * 0.05f));
        b.paint(own(0.75f, 0.75f, 0.72f));
        b.stretchBox(pt(at, -across * 0.8f + Vec3(0, 2.3f, 0) + n * 0.05f),
                     pt(at, across * 0.8f + Vec3(0, 2.42f, 0) + n * 0.06f));
        b.paint(own(0.3f, 0.32f, 0.34f));
        b.stretchBox(pt(at, -across * 0.9f + Vec3(0, 2.55f, 0)),
                     pt(at, across * 0.9f + Vec3(0, 2.68f, 0) + n * 0.9f));
    }
}

// Plant on a flat roof: air-conditioning boxes, a stair's housing and a water tank on legs, placed
// at shares of the roof so they stay on it whatever its size.
void roofPlant(MeshBuilder& b, float y, float yOffset) {
    b.paint(own(0.62f, 0.63f, 0.64f));
    b.stretchBox(pt(Vec3(-0.22f, y, 0.18f), Vec3(-1.0f, yOffset, -0.7f)),
                 pt(Vec3(-0.22f, y, 0.18f), Vec3(1.0f, yOffset + 1.0f, 0.7f)));
    b.stretchBox(pt(Vec3(0.25f, y, 0.2f), Vec3(-0.6f, yOffset, -0.6f)),
                 pt(Vec3(0.25f, y, 0.2f), Vec3(0.6f, yOffset + 0.8f, 0.6f)));
    b.paint(Paint::tinted(0.8f, SurfaceMaterial::Plain));
    b.stretchBox(pt(Vec3(0.1f, y, -0.2f), Vec3(-1.4f, yOffset, -1.2f)),
                 pt(Vec3(0.1f, y, -0.2f), Vec3(1.4f, yOffset + 2.6f, 1.2f)));
    b.paint(own(0.45f, 0.32f, 0.22f));
    b.stretchBox(pt(Vec3(-0.25f, y, -0.25f), Vec3(-0.9f, yOffset + 1.2f, -0.9f)),
                 pt(Vec3(-0.25f, y, -0.25f), Vec3(0.9f, yOffset + 2.8f, 0.9f)));
    b.paint(kTrim);
    for (const float dx : {-0.7f, 0.7f})
        for (const float dz : {-0.7f, 0.7f})
            b.stretchBox(pt(Vec3(-0.25f, y, -0.25f), Vec3(dx - 0.06f, yOffset, dz - 0.06f)),
                         pt(Vec3(-0.25f, y, -0.25f), Vec3(dx + 0.06f, yOffset + 1.2f, dz + 0.06f)));
}

// A block of flats or shops: plinth, ledge over the ground floor, cornice and parapet, doors, plant.
MeshData block() {
    MeshBuilder b;
    b.nominalSize(kNominal);
    shell(b, 0.5f, 0, true);
    b.paint(own(0.5f, 0.49f, 0.47f));
    band(b, -0.5f, 0, 0.6f, 0.08f);
    b.paint(Paint::tinted(0.78f, SurfaceMaterial::Plain));
    band(b, -0.5f, 3.55f, 0.18f, 0.12f);
    b.paint(Paint::tinted(1.15f, SurfaceMaterial::Plain));
    band(b, 0.5f, -0.45f, 0.45f, 0.2f);
    b.paint(Paint::tinted(0.85f, SurfaceMaterial::Plain));
    parapet(b, 0.7f);
    doors(b);
    roofPlant(b, 0.5f, 0);
    return b.take();
}

// A tower whose top floor stands back 2.5 m behind a terrace, with a crown and a mast.
MeshData tower() {
    MeshBuilder b;
    b.nominalSize(kNominal);
    shell(b, 0.5f, -3.6f, true);
    b.paint(own(0.5f, 0.49f, 0.47f));
    band(b, -0.5f, 0, 0.8f, 0.1f);
    b.paint(Paint::tinted(1.12f, SurfaceMaterial::Plain));
    band(b, 0.5f, -3.9f, 0.3f, 0.15f);
    // The top floor, set back, in the walls' own material so its windows carry on.
    b.paint(Paint::renderer(0.95f));
    b.stretchBox(pt(Vec3(-0.5f, 0.5f, -0.5f), Vec3(2.5f, -3.6f, 2.5f)),
                 pt(Vec3(0.5f, 0.5f, 0.5f), Vec3(-2.5f, 0, -2.5f)));
    b.paint(Paint::tinted(1.1f, SurfaceMaterial::Plain));
    b.stretchBox(pt(Vec3(-0.5f, 0.5f, -0.5f), Vec3(2.3f, 0, 2.3f)),
                 pt(Vec3(0.5f, 0.5f, 0.5f), Vec3(-2.3f, 0.35f, -2.3f)));
    b.paint(kMetal);
    b.stretchBox(pt(Vec3(0.2f, 0.5f, 0.1f), Vec3(-0.08f, 0.35f, -0.08f)),
                 pt(Vec3(0.2f, 0.5f, 0.1f), Vec3(0.08f, 5.0f, 0.08f)));
    b.paint(own(0.9f, 0.15f, 0.1f, SurfaceMaterial::Lamp));
    b.stretchBox(pt(Vec3(0.2f, 0.5f, 0.1f), Vec3(-0.15f, 5.0f, -0.15f)),
                 pt(Vec3(0.2f, 0.5f, 0.1f), Vec3(0.15f, 5.3f, 0.15f)));
    doors(b);
    return b.take();
}

// A house: walls under a pitched roof whose ridge runs along x, 2.6 m high with eaves 0.4 m out.
MeshData house() {
    MeshBuilder b;
    b.nominalSize(Vec3(10.0f, 7.0f, 8.0f));
    shell(b, 0.5f, 0, false);
    b.paint(own(0.5f, 0.49f, 0.47f));
    band(b, -0.5f, 0, 0.5f, 0.06f);
    const float rise = 2.6f, eave = 0.4f;
    // The gables under the roof, in the walls' colour.
    b.paint(Paint::tinted(1.0f, SurfaceMaterial::Plain));
    for (const float x : {-0.5f, 0.5f}) {
        const MeshPoint gable[] = {pt(Vec3(x, 0.5f, -0.5f)), pt(Vec3(x, 0.5f, 0.5f)),
                                   pt(Vec3(x, 0.5f, 0), Vec3(0, rise, 0))};
        b.polygon(gable);
    }
    b.paint(own(0.62f, 0.26f, 0.18f, SurfaceMaterial::Roof));
    for (const float side : {-1.0f, 1.0f}) {
        const float z = 0.5f * side;
        const MeshPoint slope[] = {pt(Vec3(-0.5f, 0.5f, z), Vec3(-eave, -0.3f, side * eave)),
                                   pt(Vec3(0.5f, 0.5f, z), Vec3(eave, -0.3f, side * eave)),
                                   pt(Vec3(0.5f, 0.5f, 0), Vec3(eave, rise, 0)),
                                   pt(Vec3(-0.5f, 0.5f, 0), Vec3(-eave, rise, 0))};
        b.polygon(slope);
    }
    b.paint(own(0.55f, 0.3f, 0.25f));
    b.stretchBox(pt(Vec3(0.25f, 0.5f, 0.0f), Vec3(-0.35f, 0.8f, 0.6f)),
                 pt(Vec3(0.25f, 0.5f, 0.0f), Vec3(0.35f, rise + 0.9f, 1.2f)));
    doors(b);
    return b.take();
}

// The levels' boundary wall: a stretched slab with a plinth and a coping along its top.
MeshData wall() {
    MeshBuilder b;
    b.nominalSize(Vec3(100.0f, 2.0f, 1.0f));
    shell(b, 0.5f, 0, false);
    b.paint(own(0.66f, 0.64f, 0.6f));
    band(b, 0.5f, -0.05f, 0.15f, 0.08f);
    b.paint(Paint::tinted(0.7f, SurfaceMaterial::Plain));
    band(b, -0.5f, 0, 0.3f, 0.05f);
    return b.take();
}

}  // namespace

std::vector<engine::MeshRecipe> buildingMeshes() {
    return {{"BuildingBlock", block}, {"BuildingTower", tower}, {"BuildingHouse", house}, {"Wall", wall}};
}

}  // namespace app::meshes
