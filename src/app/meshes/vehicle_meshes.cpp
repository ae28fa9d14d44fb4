// The vehicles' bodies in the frames the levels use (x right, y up, z forward, metres, the vehicle's
// origin where its collider and wheels expect it): the car, its wheel, the bus, the boat, the
// helicopter with its rotors, and the plane. Body paint is the renderer's colour (its material
// glossy), the rest keeps its own.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/meshes/mesh_kit.h"

namespace app::meshes {

using engine::chamferedRect;

void wheelArch(MeshBuilder& b, float x, float y, float z, float radius) {
    const float side = x < 0 ? -1.0f : 1.0f;
    const Paint saved = Paint::renderer();
    std::vector<Vec3> liner;
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = glm::radians(-12.0f + 204.0f * static_cast<float>(i) / kSteps);
        liner.emplace_back(x, y + radius * std::sin(t), z + radius * std::cos(t));
    }
    b.paint(own(0.04f, 0.04f, 0.045f)).polygon(liner);
    // The flare: a lip of body paint round the liner, standing a little proud of the side.
    b.paint(Paint::renderer(0.92f));
    const float lip = x + side * 0.012f;
    for (int i = 0; i < kSteps; ++i) {
        const float t0 = glm::radians(-12.0f + 204.0f * static_cast<float>(i) / kSteps);
        const float t1 = glm::radians(-12.0f + 204.0f * static_cast<float>(i + 1) / kSteps);
        const float r0 = radius, r1 = radius + 0.07f;
        b.quad(Vec3(lip, y + r0 * std::sin(t0), z + r0 * std::cos(t0)),
               Vec3(lip, y + r1 * std::sin(t0), z + r1 * std::cos(t0)),
               Vec3(lip, y + r1 * std::sin(t1), z + r1 * std::cos(t1)),
               Vec3(lip, y + r0 * std::sin(t1), z + r0 * std::cos(t1)));
    }
    b.paint(saved);
}

namespace {

// A glasshouse ring of twelve points: the chamfered corners are the pillars at the back (C) and the
// front (A), `pillar` the z of the middle (B) pillar on each side.
std::vector<Vec2> cabinRing(float hw, float back, float front, float c, float pillar) {
    return {{-hw + c, back},      {hw - c, back},        {hw, back + c},        {hw, pillar - 0.06f},
            {hw, pillar + 0.06f}, {hw, front - c},       {hw - c, front},       {-hw + c, front},
            {-hw, front - c},     {-hw, pillar + 0.06f}, {-hw, pillar - 0.06f}, {-hw, back + c}};
}

// The glasshouse's faces: windows on the even edges, pillars (body paint) on the odd ones.
std::optional<Paint> glassOrPillar(int, int edge) {
    return edge % 2 == 0 ? kGlass : Paint::renderer();
}

// A car 4.2 m long and 1.74 m wide (inside its 1.8 m collider), its wheels' centres 0.35 m below its
// origin at z ±1.3: a wedge-shaped tub with a bonnet sloping to the front, a glasshouse with its
// pillars, bumpers, grille, lamps, plates and wheel arches; a police car has its light bar on the roof.
MeshData car(bool lightBar) {
    MeshBuilder b;
    const float hw = 0.87f;
    // The bonnet drops towards the front: ring points 3 to 6 lie at the front end.
    const std::vector<float> bonnet = {0, 0, 0, -0.06f, -0.09f, -0.09f, -0.06f, 0};
    const std::vector<float> bonnetTop = {0, 0, 0, -0.1f, -0.13f, -0.13f, -0.1f, 0};
    const LoftSection body[] = {
        {-0.45f, chamferedRect(0.8f, -1.98f, 1.98f, 0.22f)},
        {-0.3f, chamferedRect(hw, -2.07f, 2.07f, 0.26f)},
        {0.02f, chamferedRect(hw, -2.08f, 2.08f, 0.26f)},
        {0.18f, chamferedRect(hw - 0.03f, -2.05f, 2.0f, 0.24f), bonnet},
        {0.27f, chamferedRect(hw - 0.1f, -1.97f, 1.84f, 0.2f), bonnetTop},
    };
    b.paint(Paint::renderer());
    b.loft(body, true, true, [](int band, int) -> std::optional<Paint> {
        if (band == 0) return kTrim;
        return std::nullopt;
    });
    const LoftSection cabin[] = {{0.14f, cabinRing(0.8f, -1.66f, 0.86f, 0.14f, -0.38f)},
                                 {0.8f, cabinRing(0.66f, -1.2f, -0.12f, 0.1f, -0.62f)}};
    b.loft(cabin, false, true, glassOrPillar);
    // Bumpers, grille, lamps and plates at both ends.
    b.paint(kTrim);
    b.bevelBox(Vec3(0, -0.27f, 2.04f), Vec3(1.66f, 0.16f, 0.12f), 0.04f);
    b.bevelBox(Vec3(0, -0.27f, -2.04f), Vec3(1.66f, 0.16f, 0.12f), 0.04f);
    b.box(Vec3(0, -0.06f, 2.075f), Vec3(0.52f, 0.13f, 0.03f));
    b.paint(kHeadlight);
    for (const float x : {-0.42f, 0.42f}) b.box(Vec3(x, 0.07f, 2.07f), Vec3(0.3f, 0.1f, 0.04f));
    b.paint(kTaillight);
    for (const float x : {-0.48f, 0.48f}) b.box(Vec3(x, 0.08f, -2.075f), Vec3(0.26f, 0.12f, 0.04f));
    b.paint(kPlate);
    b.box(Vec3(0, -0.15f, 2.085f), Vec3(0.4f, 0.1f, 0.02f));
    b.box(Vec3(0, -0.1f, -2.085f), Vec3(0.4f, 0.1f, 0.02f));
    // Door lines and mirrors on both sides, and the arches over the wheels.
    for (const float side : {-1.0f, 1.0f}) {
        b.paint(own(0.08f, 0.08f, 0.09f));
        for (const float z : {0.72f, -0.5f})
            b.box(Vec3(side * (hw + 0.002f), -0.1f, z), Vec3(0.006f, 0.5f, 0.02f));
        b.paint(Paint::renderer());
        b.bevelBox(Vec3(side * 0.83f, 0.33f, 0.7f), Vec3(0.12f, 0.1f, 0.16f), 0.02f);
        for (const float z : {-1.3f, 1.3f}) wheelArch(b, side * (hw + 0.004f), -0.35f, z, 0.41f);
    }
    if (lightBar) {
        b.paint(kTrim).bevelBox(Vec3(0, 0.83f, -0.62f), Vec3(1.0f, 0.06f, 0.26f), 0.02f);
        b.paint(own(0.15f, 0.35f, 1.0f, SurfaceMaterial::Lamp));
        b.bevelBox(Vec3(-0.27f, 0.9f, -0.62f), Vec3(0.42f, 0.1f, 0.22f), 0.02f);
        b.paint(own(1.0f, 0.15f, 0.1f, SurfaceMaterial::Lamp));
        b.bevelBox(Vec3(0.27f, 0.9f, -0.62f), Vec3(0.42f, 0.1f, 0.22f), 0.02f);
    }
    return b.take();
}

// A parked car's wheels stand 0.2 m higher under its origin than a driven one's (its body rides on
// no suspension): the same car, raised to meet them.
MeshData parked(MeshData m) {
    for (Vec3& p : m.positions) p.y += 0.2f;
    return m;
}

// A wheel of radius 0.5 and 0.3 wide across x (its object scales it): a rounded tyre round a dished
// rim with five spokes, alike on both faces so it serves either side.
MeshData wheel() {
    MeshBuilder b;
    // The lathe turns round y; the wheel's axle is x.
    b.place(glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), Vec3(0, 0, 1)));
    const Vec2 tyre[] = {{0.3f, -0.13f}, {0.43f, -0.15f}, {0.5f, -0.1f},
                         {0.5f, 0.1f},   {0.43f, 0.15f},  {0.3f, 0.13f}};
    b.paint(kTyre).lathe(tyre, 12, true);
    const Vec2 rimOut[] = {{0.3f, 0.13f}, {0.12f, 0.1f}, {0.0f, 0.11f}};
    const Vec2 rimIn[] = {{0.0f, -0.11f}, {0.12f, -0.1f}, {0.3f, -0.13f}};
    b.paint(kRim).lathe(rimOut, 12, false);
    b.lathe(rimIn, 12, false);
    // Five spokes through the rim, standing out on both faces.
    b.unplaced().paint(own(0.42f, 0.43f, 0.46f));
    for (int k = 0; k < 5; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 5.0f;
        b.place(glm::rotate(glm::mat4(1.0f), a, Vec3(1, 0, 0)));
        b.box(Vec3(0, 0.17f, 0), Vec3(0.27f, 0.22f, 0.06f));
    }
    return b.unplaced().take();
}

// A bus 11 m long and 2.5 m wide, its wheels' centres 0.35 m below its origin at z ±3.25: a bevelled
// box with a band of windows, the windscreen, the door, a white roof with its air-conditioning, a
// stripe, bumpers, lamps, the destination sign and wheel arches.
MeshData bus() {
    MeshBuilder b;
    const float hw = 1.22f;
    auto ring = [&](float inset) { return chamferedRect(hw - inset, -5.46f + inset, 5.46f - inset, 0.3f); };
    const LoftSection body[] = {{-0.55f, ring(0.05f)}, {-0.4f, ring(0)}, {0.75f, ring(0)},
                                {0.95f, ring(0)},      {1.05f, ring(0)}, {2.2f, ring(0)},
                                {2.45f, ring(0.06f)}};
    b.paint(Paint::renderer());
    b.loft(body, true, true, [](int band, int edge) -> std::optional<Paint> {
        if (band == 0) return kTrim;
        if (band == 2) return kWhite;                                      // the stripe
        if (band == 4) return edge % 2 == 0 ? kGlass : Paint::renderer();  // windows, corner pillars
        return std::nullopt;
    });
    b.paint(kWhite);
    b.bevelBox(Vec3(0, 2.52f, 0), Vec3(2.3f, 0.16f, 10.6f), 0.05f);
    b.bevelBox(Vec3(0, 2.72f, -2.0f), Vec3(1.4f, 0.3f, 2.4f), 0.08f);
    // Pillars between the side windows.
    b.paint(Paint::renderer());
    for (const float side : {-1.0f, 1.0f})
        for (int k = -3; k <= 3; ++k)
            b.box(Vec3(side * (hw + 0.004f), 1.62f, 1.35f * static_cast<float>(k)),
                  Vec3(0.01f, 1.16f, 0.12f));
    b.paint(kGlass);
    b.box(Vec3(hw + 0.006f, 0.75f, 3.9f), Vec3(0.01f, 2.3f, 1.1f));  // the door
    b.paint(kTrim);
    b.box(Vec3(hw + 0.012f, 0.75f, 3.9f), Vec3(0.006f, 2.3f, 0.04f));
    b.bevelBox(Vec3(0, -0.42f, 5.42f), Vec3(2.4f, 0.26f, 0.12f), 0.04f);
    b.bevelBox(Vec3(0, -0.42f, -5.42f), Vec3(2.4f, 0.26f, 0.12f), 0.04f);
    b.paint(own(1.0f, 0.7f, 0.2f, SurfaceMaterial::Lamp));
    b.box(Vec3(0, 2.05f, 5.465f), Vec3(1.5f, 0.24f, 0.03f));
    b.paint(kHeadlight);
    for (const float x : {-0.9f, 0.9f}) b.box(Vec3(x, -0.1f, 5.465f), Vec3(0.34f, 0.16f, 0.03f));
    b.paint(kTaillight);
    for (const float x : {-0.95f, 0.95f}) b.box(Vec3(x, 0.1f, -5.465f), Vec3(0.2f, 0.4f, 0.03f));
    b.paint(kGlass);
    b.box(Vec3(0, 0.68f, 5.465f), Vec3(2.0f, 0.74f, 0.02f));  // the windscreen's lower half
    for (const float side : {-1.0f, 1.0f})
        for (const float z : {-3.25f, 3.25f}) wheelArch(b, side * (hw + 0.006f), -0.35f, z, 0.58f);
    return b.take();
}

// A motor boat 8 m long and 3 m wide afloat with its origin at the waterline: a hull with a pointed bow
// (dark below the water, the renderer's white above, a red boot stripe), a wooden deck inside a
// gunwale, the deckhouse with its windows and roof, a mast with its lamp and rails along the sides.
MeshData boat() {
    MeshBuilder b;
    auto ring = [](float hw, float stern, float tip) {
        const float shoulder = tip - 2.2f;
        return std::vector<Vec2>{{-hw, stern},
                                 {hw, stern},
                                 {hw, shoulder},
                                 {hw * 0.72f, shoulder + 1.1f},
                                 {hw * 0.32f, tip - 0.45f},
                                 {0.0f, tip},
                                 {-hw * 0.32f, tip - 0.45f},
                                 {-hw * 0.72f, shoulder + 1.1f},
                                 {-hw, shoulder}};
    };
    const std::vector<float> sheer = {0.1f, 0.1f, 0, 0.05f, 0.14f, 0.22f, 0.14f, 0.05f, 0};
    const LoftSection hull[] = {{-0.62f, ring(0.55f, -3.5f, 3.9f)},
                                {-0.25f, ring(1.3f, -3.95f, 4.8f)},
                                {-0.05f, ring(1.42f, -3.98f, 5.0f)},
                                {0.05f, ring(1.45f, -4.0f, 5.05f)},
                                {0.62f, ring(1.5f, -4.0f, 5.2f), sheer}};
    b.paint(Paint::renderer());
    b.loft(hull, true, false, [](int band, int) -> std::optional<Paint> {
        if (band <= 1) return own(0.16f, 0.2f, 0.42f);
        if (band == 2) return own(0.75f, 0.12f, 0.1f);
        return std::nullopt;
    });
    // The deck a hand below the hull's open top: the hull's inside above it is the gunwale.
    b.paint(kWood);
    std::vector<Vec3> planks;
    for (const Vec2& p : ring(1.49f, -3.99f, 5.16f)) planks.emplace_back(p.x, 0.54f, p.y);
    b.polygon(planks);
    // The deckhouse, its windows and roof.
    b.paint(own(0.8f, 0.2f, 0.2f));
    b.bevelBox(Vec3(0, 1.1f, -1.0f), Vec3(2.1f, 1.2f, 3.0f), 0.08f);
    b.paint(kGlass);
    b.box(Vec3(0, 1.3f, -1.0f), Vec3(2.12f, 0.42f, 2.6f));
    b.box(Vec3(0, 1.3f, 0.51f), Vec3(1.7f, 0.42f, 0.02f));
    b.paint(kWhite);
    b.bevelBox(Vec3(0, 1.76f, -1.1f), Vec3(2.4f, 0.12f, 3.4f), 0.04f);
    b.paint(kTrim);
    b.cylinder(Vec3(0, 1.8f, -1.8f), Vec3(0, 3.0f, -1.8f), 0.05f, 6);
    b.box(Vec3(0, 2.6f, -1.8f), Vec3(0.9f, 0.05f, 0.08f));
    b.paint(kHeadlight);
    b.box(Vec3(0, 3.05f, -1.8f), Vec3(0.14f, 0.14f, 0.14f));
    // Rails along the foredeck.
    b.paint(own(0.8f, 0.8f, 0.82f, SurfaceMaterial::Gloss));
    for (const float side : {-1.0f, 1.0f}) {
        b.box(Vec3(side * 1.3f, 1.0f, 1.8f), Vec3(0.04f, 0.04f, 2.4f));
        for (const float z : {0.8f, 1.8f, 2.8f}) b.box(Vec3(side * 1.3f, 0.8f, z), Vec3(0.04f, 0.4f, 0.04f));
    }
    return b.take();
}

// The helicopter without its rotors, on its skids at its origin: a rounded cabin with a glass nose and
// side windows, the tail boom narrowing to the fin and the stabiliser, the engine cowling and mast,
// skids on struts.
MeshData helicopter() {
    MeshBuilder b;
    const LoftSection cabin[] = {{0.45f, chamferedRect(0.7f, -1.7f, 1.4f, 0.45f)},
                                 {0.75f, chamferedRect(1.05f, -2.0f, 2.0f, 0.7f)},
                                 {1.5f, chamferedRect(1.1f, -2.0f, 2.1f, 0.75f)},
                                 {1.95f, chamferedRect(0.95f, -1.8f, 1.5f, 0.6f)},
                                 {2.15f, chamferedRect(0.6f, -1.4f, 0.6f, 0.3f)}};
    b.paint(Paint::renderer());
    b.loft(cabin, true, true, [](int band, int edge) -> std::optional<Paint> {
        // The nose (the front and its corners) is glass from the floor up; the sides' windows.
        if (band >= 1 && band <= 2 && (edge == 3 || edge == 4 || edge == 5)) return kGlass;
        if (band == 2 && (edge == 2 || edge == 6)) return kGlass;
        return std::nullopt;
    });
    b.bevelBox(Vec3(0, 2.1f, -0.6f), Vec3(1.0f, 0.24f, 1.8f), 0.08f);
    // The tail boom, tapering to the fin: a loft up y turned to run along -z (a ring's z the height).
    const LoftSection tail[] = {{0, chamferedRect(0.32f, -0.3f, 0.3f, 0.1f)},
                                {4.4f, chamferedRect(0.16f, -0.15f, 0.15f, 0.05f)}};
    b.place(glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(0, 1.7f, -1.8f)), -glm::half_pi<float>(),
                        Vec3(1, 0, 0)));
    b.loft(tail, true, true);
    b.unplaced();
    b.box(Vec3(0, 2.3f, -6.05f), Vec3(0.1f, 1.3f, 0.7f));
    b.box(Vec3(0, 1.72f, -5.55f), Vec3(1.8f, 0.07f, 0.45f));
    b.paint(kTrim);
    b.cylinder(Vec3(0, 2.2f, 0), Vec3(0, 2.33f, 0), 0.12f, 8);
    for (const float side : {-1.0f, 1.0f}) {
        b.bevelBox(Vec3(side * 1.0f, 0.08f, 0), Vec3(0.12f, 0.12f, 4.0f), 0.03f);
        for (const float z : {1.2f, -1.2f}) b.box(Vec3(side * 0.92f, 0.36f, z), Vec3(0.07f, 0.5f, 0.07f));
    }
    return b.take();
}

// A rotor's two crossed blades and hub (the disc they sweep is drawn apart, translucent), spanning
// 1 m across: the rotor's object scales it to its span; it turns about y.
MeshData rotor() {
    MeshBuilder b;
    b.paint(Paint::renderer());
    b.bevelBox(Vec3(0), Vec3(1.0f, 0.013f, 0.045f), 0.004f);
    b.bevelBox(Vec3(0), Vec3(0.045f, 0.013f, 1.0f), 0.004f);
    b.paint(kTrim);
    b.cylinder(Vec3(0, -0.02f, 0), Vec3(0, 0.02f, 0), 0.04f, 8);
    return b.take();
}

// A light aircraft 8 m long with an 11 m wing, its origin at the middle of the fuselage: a rounded
// fuselage narrowing to the tail, the cockpit's glass, a high wing, tailplane and a fin (red), the
// propeller at the nose and fixed wheels.
MeshData plane() {
    MeshBuilder b;
    const LoftSection fuselage[] = {{0, chamferedRect(0.32f, -0.32f, 0.32f, 0.14f)},
                                    {0, chamferedRect(0.66f, -0.62f, 0.66f, 0.28f)},
                                    {0, chamferedRect(0.68f, -0.62f, 0.74f, 0.28f)},
                                    {0, chamferedRect(0.48f, -0.45f, 0.6f, 0.2f)},
                                    {0, chamferedRect(0.14f, -0.1f, 0.3f, 0.06f)}};
    // The fuselage's sections stand along z: the loft runs up y, turned to lie along -z from the nose
    // (a ring's z becomes the height).
    std::vector<LoftSection> along(std::begin(fuselage), std::end(fuselage));
    const float stations[] = {0, 0.6f, 2.6f, 4.6f, 8.0f};
    for (std::size_t i = 0; i < along.size(); ++i) along[i].y = stations[i];
    b.paint(Paint::renderer());
    b.place(glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(0, 0, 4.0f)), -glm::half_pi<float>(),
                        Vec3(1, 0, 0)));
    b.loft(along, true, true, [](int band, int edge) -> std::optional<Paint> {
        // The cockpit's windscreen and roof windows behind the engine.
        if (band == 1 && edge >= 3 && edge <= 5) return kGlass;
        return std::nullopt;
    });
    b.unplaced();
    // The wing and the tail surfaces: thin tapered slabs.
    const Vec2 wing[] = {{-0.6f, 0.55f}, {1.2f, 0.55f}, {1.2f, 0.7f}, {-0.6f, 0.68f}};
    b.extrudeX(wing, -5.5f, 5.5f);
    const Vec2 tailplane[] = {{-3.95f, 0.15f}, {-3.1f, 0.15f}, {-3.1f, 0.24f}, {-3.95f, 0.22f}};
    b.extrudeX(tailplane, -2.0f, 2.0f);
    b.paint(own(0.8f, 0.1f, 0.1f, SurfaceMaterial::Gloss));
    const Vec2 fin[] = {{-4.0f, 0.2f}, {-3.0f, 0.25f}, {-3.7f, 1.7f}, {-4.1f, 1.75f}};
    b.extrudeX(fin, -0.06f, 0.06f);
    // Propeller, spinner and the fixed wheels under the wing.
    b.paint(kTrim);
    b.box(Vec3(0, 0, 4.08f), Vec3(0.12f, 2.0f, 0.05f));
    b.box(Vec3(0, 0, 4.08f), Vec3(1.2f, 0.12f, 0.05f));
    b.paint(kWhite);
    b.ellipsoid(Vec3(0, 0, 4.12f), Vec3(0.18f, 0.18f, 0.22f), 8, 4);
    for (const float x : {-0.9f, 0.9f}) {
        b.paint(kTrim).box(Vec3(x * 0.75f, -0.48f, 1.2f), Vec3(0.06f, 0.36f, 0.08f));
        b.paint(kTyre).cylinder(Vec3(x - 0.07f, -0.5f, 1.2f), Vec3(x + 0.07f, -0.5f, 1.2f), 0.18f, 10);
    }
    return b.take();
}

}  // namespace

std::vector<engine::MeshRecipe> vehicleMeshes() {
    return {{"Car", [] { return car(false); }},
            {"ParkedCar", [] { return parked(car(false)); }},
            {"PoliceCar", [] { return parked(car(true)); }},
            {"Wheel", wheel},
            {"Bus", bus},
            {"Boat", boat},
            {"Helicopter", helicopter},
            {"Rotor", rotor},
            {"Plane", plane}};
}

}  // namespace app::meshes
