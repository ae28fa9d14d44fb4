// People in parts that their clips move (scripts/levels/figures.py): each part centred where the
// figure's part sits, clothes and skin in the renderer's colour, shoes, eyes and hair their own.
// A figure about 1.8 m tall: hips at 0.95 m, the torso's middle 0.3 m above them, the head 0.67 m
// above them; arms hang 0.62 m from the shoulder to the hand, legs 0.88 m from the hip to the sole.
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/meshes/mesh_kit.h"

namespace app::meshes {

using engine::chamferedRect;

namespace {

constexpr int kLimbSides = 8;

// A ring round the body's middle: `hw` half as wide as it is across x, `hd` half as deep.
std::vector<Vec2> bodyRing(float hw, float hd) {
    return chamferedRect(hw, -hd, hd, std::min(hw, hd) * 0.55f);
}

// The chest from the waist up to the shoulders, centred on the torso's middle.
MeshData torso() {
    MeshBuilder b;
    const LoftSection rings[] = {{-0.28f, bodyRing(0.17f, 0.11f)},
                                 {-0.05f, bodyRing(0.185f, 0.12f)},
                                 {0.14f, bodyRing(0.215f, 0.13f)},
                                 {0.25f, bodyRing(0.23f, 0.115f)},
                                 {0.3f, bodyRing(0.12f, 0.08f)}};
    b.paint(Paint::renderer()).loft(rings, true, true);
    // A collar and a row of buttons in a darker shade of the shirt.
    b.paint(Paint::renderer(0.7f));
    b.box(Vec3(0, 0.27f, 0.07f), Vec3(0.14f, 0.04f, 0.04f));
    for (const float y : {0.12f, 0.0f, -0.12f}) b.box(Vec3(0, y, 0.128f), Vec3(0.02f, 0.02f, 0.01f));
    return b.take();
}

// The hips with a belt, centred on the pelvis.
MeshData hips() {
    MeshBuilder b;
    const LoftSection rings[] = {
        {-0.11f, bodyRing(0.18f, 0.115f)}, {0.06f, bodyRing(0.18f, 0.12f)}, {0.1f, bodyRing(0.172f, 0.112f)}};
    b.paint(Paint::renderer()).loft(rings, true, true, [](int band, int) -> std::optional<Paint> {
        if (band == 1) return own(0.12f, 0.09f, 0.07f);
        return std::nullopt;
    });
    b.paint(own(0.7f, 0.62f, 0.3f, SurfaceMaterial::Gloss))
        .box(Vec3(0, 0.08f, 0.12f), Vec3(0.05f, 0.035f, 0.01f));
    return b.take();
}

// A head with its neck, eyes, nose and ears in the renderer's colour (the skin); `hair` adds its own.
enum class Hair { Short, Long, Helmet };

MeshData head(Hair hair) {
    MeshBuilder b;
    b.paint(Paint::renderer());
    b.ellipsoid(Vec3(0), Vec3(0.112f, 0.132f, 0.12f), 10, 6);
    b.cylinder(Vec3(0, -0.2f, -0.01f), Vec3(0, -0.08f, -0.01f), 0.055f, 8);
    for (const float x : {-0.11f, 0.11f})
        b.ellipsoid(Vec3(x, 0.0f, -0.005f), Vec3(0.02f, 0.035f, 0.025f), 6, 3);
    b.paint(Paint::renderer(0.93f)).box(Vec3(0, -0.015f, 0.125f), Vec3(0.03f, 0.055f, 0.04f));
    b.paint(kEye);
    for (const float x : {-0.043f, 0.043f}) b.box(Vec3(x, 0.022f, 0.108f), Vec3(0.032f, 0.022f, 0.012f));
    b.paint(own(0.45f, 0.2f, 0.18f)).box(Vec3(0, -0.07f, 0.108f), Vec3(0.045f, 0.012f, 0.01f));
    // The hair or helmet: the top of a larger ellipsoid, tipped back so it reaches lower behind.
    std::vector<Vec2> cap;
    for (int r = 0; r <= 4; ++r) {
        const float t = -0.35f + (glm::half_pi<float>() + 0.35f) * static_cast<float>(r) / 4.0f;
        cap.emplace_back(r == 4 ? 0.0f : std::cos(t), std::sin(t));
    }
    const Vec3 size = hair == Hair::Helmet ? Vec3(0.14f, 0.13f, 0.15f) : Vec3(0.122f, 0.115f, 0.13f);
    const Paint colour = hair == Hair::Helmet ? own(0.24f, 0.28f, 0.16f)
                         : hair == Hair::Long ? own(0.55f, 0.36f, 0.18f)
                                              : own(0.22f, 0.14f, 0.08f);
    b.paint(colour);
    b.place(glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(0, 0.035f, -0.012f)), -0.3f, Vec3(1, 0, 0)), size));
    b.lathe(cap, 10, true);
    b.unplaced();
    if (hair == Hair::Long) b.bevelBox(Vec3(0, -0.06f, -0.09f), Vec3(0.22f, 0.22f, 0.06f), 0.02f);
    if (hair == Hair::Helmet) b.cylinder(Vec3(0, 0.01f, -0.01f), Vec3(0, 0.02f, -0.01f), 0.165f, 10);
    return b.take();
}

// An arm hanging from its shoulder's pivot: the sleeve to the wrist (the renderer's colour) and the hand.
MeshData arm() {
    MeshBuilder b;
    b.place(glm::rotate(glm::mat4(1.0f), glm::pi<float>(), Vec3(1, 0, 0)));  // the lathe's +y hangs down
    const Vec2 sleeve[] = {{0.0f, -0.06f}, {0.055f, -0.04f}, {0.065f, 0.0f},  {0.058f, 0.15f},
                           {0.05f, 0.3f},  {0.045f, 0.45f},  {0.038f, 0.56f}, {0.0f, 0.57f}};
    b.paint(Paint::renderer()).lathe(sleeve, kLimbSides, true);
    b.unplaced();
    b.paint(kSkin).ellipsoid(Vec3(0, -0.62f, 0.005f), Vec3(0.04f, 0.06f, 0.032f), 6, 4);
    return b.take();
}

// A leg from its hip's pivot: the trouser leg to the ankle and the shoe, its toe forward.
MeshData leg() {
    MeshBuilder b;
    b.place(glm::rotate(glm::mat4(1.0f), glm::pi<float>(), Vec3(1, 0, 0)));
    const Vec2 trouser[] = {{0.0f, -0.04f}, {0.085f, -0.02f}, {0.088f, 0.1f}, {0.07f, 0.42f},
                            {0.062f, 0.6f}, {0.052f, 0.8f},   {0.0f, 0.81f}};
    b.paint(Paint::renderer()).lathe(trouser, kLimbSides, true);
    b.unplaced();
    b.paint(kShoe).bevelBox(Vec3(0, -0.84f, 0.045f), Vec3(0.11f, 0.08f, 0.27f), 0.025f);
    return b.take();
}

}  // namespace

std::vector<engine::MeshRecipe> peopleMeshes() {
    return {{"PersonTorso", torso},
            {"PersonHips", hips},
            {"PersonHead", [] { return head(Hair::Short); }},
            {"PersonHeadLong", [] { return head(Hair::Long); }},
            {"PersonHeadHelmet", [] { return head(Hair::Helmet); }},
            {"PersonArm", arm},
            {"PersonLeg", leg}};
}

}  // namespace app::meshes
