// The levels' cameras keep the player's vehicle in sight: the play camera of a vehicle backed up to a
// wall stays inside the course, out of every solid and off the vehicle's roof, with nothing between it
// and the vehicle; the intros show what they are about; and aiming on foot the figure's head stays out
// of the narrowed view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "levels/player/weapon.h"
#include "levels/vehicles/helicopter/helicopter_controller.h"
#include "platform/input.h"
#include "support/level_play.h"
#include "support/test_world.h"

using engine::Vec3;
using testing_support::TestWorld;

namespace {

constexpr float kAspect = 16.0f / 9.0f;

// Whether `p` lies inside a solid box collider below `o` (triggers and `skip`'s own colliders aside).
bool inSolid(const engine::SceneObject& o, const engine::SceneObject& skip, const Vec3& p) {
    if (!o.activeInHierarchy() || &o == &skip) return false;
    for (const auto& c : o.components()) {
        const auto* box = dynamic_cast<const engine::BoxCollider*>(c.get());
        if (!box || !box->enabled() || box->isTrigger()) continue;
        const engine::Transform& t = o.transform();
        const Vec3 local = glm::inverse(t.rotation()) * (p - t.position()) / t.lossyScale() - box->center();
        if (glm::all(glm::lessThan(glm::abs(local), box->size() * 0.5f))) return true;
    }
    return std::any_of(o.children().begin(), o.children().end(),
                       [&](const auto& ch) { return inSolid(*ch, skip, p); });
}

// Whether `p` is in the picture of the camera on `cam` (16:9), and how far off its edge it lies, in
// degrees (negative: inside).
float outsideView(const engine::SceneObject& cam, const Vec3& p) {
    const auto* camera = cam.getComponent<engine::Camera>();
    const Vec3 local = glm::inverse(cam.transform().rotation()) * (p - cam.transform().position());
    if (local.z <= 0) return 180;
    const float halfV = camera->fieldOfView * 0.5f;
    const float halfH = glm::degrees(std::atan(std::tan(glm::radians(halfV)) * kAspect));
    return std::max(glm::degrees(std::atan2(std::abs(local.x), local.z)) - halfH,
                    glm::degrees(std::atan2(std::abs(local.y), local.z)) - halfV);
}

// The name of the first solid on the layers that block the cameras' sight between `eye` and the
// subject `p` (short of the subject's own colliders), or empty.
std::string blocking(engine::World& w, const Vec3& eye, const Vec3& p, const engine::SceneObject& subject) {
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(w, eye, p - eye, hit, glm::length(p - eye), 1u << 0,
                                  engine::TriggerQuery::Ignore))
        return "";
    for (const engine::SceneObject* o = hit.object(); o; o = o->parent())
        if (o == &subject) return "";
    return hit.object()->name();
}

struct Backed {
    const char* name;
    int level;
    const char* vehicle;
    /// The camera that shows it (below the level's root).
    const char* camera;
    /// Where the vehicle stands (level-local x, z; world y), its heading, and the nearest its
    /// camera may come to its origin.
    float x, y, z, yaw, nearest;
};

void PrintTo(const Backed& c, std::ostream* os) {
    *os << c.name;
}

class BackedUp : public ::testing::TestWithParam<Backed> {};

TEST_P(BackedUp, TheCameraStaysInsideInFrontOfTheWallAndSeesTheVehicle) {
    const Backed& c = GetParam();
    TestWorld w;
    testing_support::openLevel(w, c.level);
    testing_support::takeTheWheel(w, c.level);
    const std::string root = testing_support::levelRoot(c.level);
    engine::SceneObject& level = w.object(root);
    engine::SceneObject& vehicle = w.object(root + "/" + c.vehicle);
    const Vec3 at = level.transform().position() + Vec3(c.x, c.y, c.z);
    vehicle.transform().setPosition(at);
    vehicle.transform().setEulerAngles(Vec3(0, c.yaw, 0));
    if (auto* heli = vehicle.getComponent<HelicopterController>()) {
        // Hovering, with the rig already behind it.
        heli->setEngineForce(9.81f / (1 - at.y / heli->EffectiveHeight));
        w.object(root + "/PlayerCamera").transform().setPosition(at);
        w.object(root + "/PlayerCamera").transform().setEulerAngles(Vec3(0, c.yaw, 0));
    }
    w.advance(1.5);
    const engine::SceneObject& cam = w.object(root + "/" + c.camera);
    const Vec3 eye = cam.transform().position();
    const Vec3 target = vehicle.transform().position() + Vec3(0, 1, 0);
    EXPECT_FALSE(inSolid(level, vehicle, eye)) << "the camera stands in a wall at " << eye.x << ", " << eye.z;
    const engine::Transform& field = w.object(root + "/Ground/Field").transform();
    const Vec3 half = field.lossyScale() * 0.5f - Vec3(0.5f);  // the walls' inner faces
    EXPECT_LT(std::abs(eye.x - field.position().x), half.x) << "outside the course";
    EXPECT_LT(std::abs(eye.z - field.position().z), half.z) << "outside the course";
    EXPECT_GE(glm::length(eye - vehicle.transform().position()), c.nearest) << "on the vehicle";
    EXPECT_EQ(blocking(w.world(), eye, target, vehicle), "") << "stands between the camera and the vehicle";
    EXPECT_LT(outsideView(cam, target), 0) << "the vehicle is out of the picture";
}

const Backed kBacked[] = {
    {"car_backed_to_the_boundary", 1, "Car", "PlayerCamera", 0, 0.6f, 1156.5f, 180, 3.5f},
    {"car_backed_to_a_building", 1, "Car", "PlayerCamera", -7.7f, 0.6f, 600, 90, 3.5f},
    {"car_backed_to_a_block", 2, "Car", "PlayerCamera", 4.6f, 0.6f, 60, 270, 3.5f},
    {"bus_backed_to_a_building", 8, "Bus", "PlayerCamera", -5, 0.8f, 300, 90, 5},
    {"heli_backed_to_a_tower", 7, "Heli", "PlayerCamera/Camera", 12, 15, 64, 0, 7},
    {"heli_backed_to_the_boundary", 7, "Heli", "PlayerCamera/Camera", 0, 15, 1935, 180, 4},
};

INSTANTIATE_TEST_SUITE_P(Levels, BackedUp, ::testing::ValuesIn(kBacked),
                         [](const auto& info) { return std::string(info.param.name); });

struct Intro {
    const char* name;
    int level;
    /// The intro's camera and what it shows (below the level's root), and when.
    const char* camera;
    const char* subject;
    float from, to;
};

void PrintTo(const Intro& c, std::ostream* os) {
    *os << c.name;
}

class Intros : public ::testing::TestWithParam<Intro> {};

TEST_P(Intros, FrameTheirSubjectFromOutsideEverySolid) {
    const Intro& c = GetParam();
    TestWorld w;
    testing_support::openLevel(w, c.level);
    const std::string root = testing_support::levelRoot(c.level);
    engine::SceneObject& level = w.object(root);
    engine::SceneObject& subject = w.object(root + "/" + c.subject);
    engine::SceneObject& cam = w.object(root + "/" + c.camera);
    for (int frame = 0; frame < static_cast<int>(c.to * 60); ++frame) {
        w.frames(1);
        if (!cam.activeInHierarchy()) break;
        const float t = static_cast<float>(frame + 1) / 60;
        const Vec3 eye = cam.transform().position();
        ASSERT_FALSE(inSolid(level, level, eye)) << "at " << t << " s the camera is in a wall";
        if (t < c.from) continue;
        const Vec3 p = subject.transform().position() + Vec3(0, 1, 0);
        ASSERT_LT(outsideView(cam, p), 0) << "at " << t << " s " << c.subject << " is out of the picture";
        ASSERT_EQ(blocking(w.world(), eye, p, subject), "") << "at " << t << " s hides " << c.subject;
    }
}

const Intro kIntros[] = {
    {"level2_the_car_and_the_chase", 2, "Intro/AnimationCamera", "Car", 0, 6},
    {"level3_the_truck_parking", 3, "AnmationCamera", "StartAnimation", 0, 6},
    {"level4_the_flight_down_to_the_car", 4, "StatingAnimation/FlyoverCamera", "Car", 8, 10},
};

INSTANTIATE_TEST_SUITE_P(Levels, Intros, ::testing::ValuesIn(kIntros),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AimingOnFoot, KeepsTheHeadOutOfTheNarrowedView) {
    TestWorld w;
    testing_support::openLevel(w, 1);
    w.frames(5);
    w->findObjectOfType<Weapon>()->ToggleAim();
    w.advance(1);
    const engine::SceneObject& cam = w.object("/Levels/Level1/FootCamera");
    ASSERT_NEAR(cam.getComponent<engine::Camera>()->fieldOfView, 35, 0.5f);
    const engine::Transform& head = w.object("/Levels/Level1/Player/Body/Torso/Head").transform();
    // The skull's edge, a little over 0.13 m from its middle.
    const float away = glm::length(head.position() - cam.transform().position());
    const float edge = glm::degrees(std::asin(std::min(1.0f, 0.14f / away)));
    EXPECT_GT(outsideView(cam, head.position()), edge);
}

}  // namespace
