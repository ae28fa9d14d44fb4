#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "levels/vehicles/camera_line_of_sight.h"
#include "levels/vehicles/follow_camera.h"
#include "platform/describe.h"
#include "support/test_world.h"

using engine::Vec3;
using testing_support::TestWorld;

namespace {

// A car, a camera following it, three fixed viewpoints and a wall 3 m behind the car on layer 0.
constexpr const char* kYard = R"({"objects":[
    {"name":"Car","position":[0,0,0]},
    {"name":"Wall","position":[0,1,-3],"scale":[10,10,0.2],"components":[{"type":"BoxCollider"}]},
    {"name":"Views","children":[
        {"name":"A","position":[10,5,0],"rotation":[0,90,0]},
        {"name":"B","position":[0,5,10]},
        {"name":"C","position":[-10,5,0]}]},
    {"name":"Camera","components":[{"type":"FollowCamera","target":"Car",
        "cameraSwitchView":["Views/A","Views/B","Views/C"]}]}]})";

class FollowCameraTest : public ::testing::Test {
  protected:
    FollowCameraTest() { EXPECT_TRUE(w.loadScene(kYard)); }
    FollowCamera& cam() { return *w.object("/Camera").getComponent<FollowCamera>(); }
    engine::Transform& camT() { return w.object("/Camera").transform(); }
    // The view mode, read through its registered field as scenes and scenarios see it.
    int viewMode() { return cam().typeInfo()->field("Switch")->write(&cam()).get<int>(); }
    TestWorld w;
};

TEST_F(FollowCameraTest, KeepsTheFullDistanceWhenTheMaskBlocksNothing) {
    w.frames(2);
    const Vec3 pivot(0, 1, 0);
    EXPECT_NEAR(glm::length(camT().position() - pivot), 5.0f, 1e-3f);
    EXPECT_NEAR(camT().eulerAngles().x, 20.0f, 1e-2f);
    EXPECT_NEAR(cam().AdjustLineOfSight(pivot, Vec3(0, 0, -1)), 5.0f, 1e-4f);
}

TEST_F(FollowCameraTest, StopsOnTheFirstObstacleOfTheMaskedLayers) {
    cam().lineOfSightMask = 1u << 0;
    w.frames(2);
    // The wall's near face is 2.9 m behind the pivot.
    EXPECT_NEAR(cam().AdjustLineOfSight(Vec3(0, 1, 0), Vec3(0, 0, -1)), 2.9f, 1e-2f);
    const float d = glm::length(camT().position() - Vec3(0, 1, 0));
    EXPECT_LT(d, 5.0f);
    EXPECT_GT(d, 2.9f);  // the pitched ray meets the wall a little farther up
    // Layers outside the mask do not block.
    w.object("/Wall").setLayer(3);
    w.frames(1);
    EXPECT_NEAR(cam().AdjustLineOfSight(Vec3(0, 1, 0), Vec3(0, 0, -1)), 5.0f, 1e-4f);
}

TEST_F(FollowCameraTest, TurnsTheShorterWayAcrossZero) {
    struct Case {
        float from, to;
    };
    for (const Case c : {Case{350, 10}, Case{10, 350}, Case{170, -170}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        camT().setEulerAngles(Vec3(20, c.from, 0));
        w.object("/Car").transform().setEulerAngles(Vec3(0, c.to, 0));
        w.frames(3);
        // After a few frames the yaw has moved part of the 20-degree way, never through the long arc.
        const float yaw = camT().eulerAngles().y;
        const float fromStart = std::remainder(yaw - c.from, 360.0f);
        const float toTarget = std::remainder(c.to - yaw, 360.0f);
        EXPECT_GT(std::abs(fromStart), 0.01f);
        EXPECT_LT(std::abs(fromStart) + std::abs(toTarget), 20.01f);
        w.advance(3);
        EXPECT_NEAR(std::remainder(camT().eulerAngles().y - c.to, 360.0f), 0, 0.5f);
    }
}

TEST_F(FollowCameraTest, CyclesFollowAndEachViewpoint) {
    const int presses[] = {1, 2, 3, 0, 1};
    for (int expected : presses) {
        cam().CameraSwitch();
        w.frames(1);
        EXPECT_EQ(viewMode(), expected);
    }
    // Viewpoint mode puts the camera on the viewpoint at once and turns it toward the view's rotation.
    EXPECT_NEAR(glm::length(camT().position() - Vec3(10, 5, 0)), 0, 1e-4f);
    w.advance(2);
    EXPECT_NEAR(camT().eulerAngles().y, 90.0f, 0.5f);
}

TEST_F(FollowCameraTest, WithoutViewpointsEveryPressStaysInFollowMode) {
    cam().cameraSwitchView.clear();
    for (int i = 0; i < 3; ++i) {
        cam().CameraSwitch();
        w.frames(1);
        EXPECT_NEAR(glm::length(camT().position() - Vec3(0, 1, 0)), 5.0f, 1e-3f);
    }
}

TEST_F(FollowCameraTest, RisesOverTheCarWhenAWallStandsCloseBehindItAndSettlesBackOnceItIsGone) {
    cam().lineOfSightMask = 1u << 0;
    cam().margin = 0.3f;
    cam().minDistance = 2.5f;
    // A wall 2.5 m high, its face 0.5 m behind the car.
    w.object("/Wall").transform().setPosition(Vec3(0, 1, -0.6f));
    w.object("/Wall").transform().setLocalScale(Vec3(10, 3, 0.2f));
    w.frames(2);
    const Vec3 pivot(0, 1, 0);
    // Pulled in only, the camera would stand a few centimetres behind the pivot, on the car's roof.
    const Vec3 at = camT().position();
    EXPECT_GE(glm::length(at - pivot), 2.5f);
    EXPECT_GT(camT().eulerAngles().x, 60.0f);
    EXPECT_GT(at.y, 2.5f);  // over the wall, seeing the car past its top
    EXPECT_FALSE(engine::Physics::raycast(w.world(), at, pivot - at, glm::length(pivot - at), 1u << 0));
    // Its view stays on the pivot: the camera looks along the pitch it rose to.
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(pivot - at), camT().forward())), 0, 1e-3f);

    w.object("/Wall").transform().setPosition(Vec3(0, 1, -30));
    w.frames(10);
    EXPECT_GT(camT().eulerAngles().x, 20.5f);  // it settles back at 60 degrees a second, not at once
    w.advance(2);
    EXPECT_NEAR(camT().eulerAngles().x, 20.0f, 1e-2f);
    EXPECT_NEAR(glm::length(camT().position() - pivot), 5.0f, 1e-3f);
}

TEST_F(FollowCameraTest, KeepsItsMarginBeforeTheWallItStopsAt) {
    cam().lineOfSightMask = 1u << 0;
    cam().margin = 0.3f;
    w.frames(2);
    // The pitched ray meets the wall's face (z = -2.9) about 3.09 m back; the camera keeps 0.3 m of it.
    const float hit = 2.9f / std::cos(20.0f * engine::math::kDeg2Rad);
    EXPECT_NEAR(glm::length(camT().position() - Vec3(0, 1, 0)), hit - 0.3f, 1e-2f);
}

// A bus with its own collider and a seat volume round it (a trigger reaching past the camera's line),
// both on layer 0, and nothing else in the way.
constexpr const char* kBus = R"({"objects":[
    {"name":"Bus","position":[0,0,0],"components":[{"type":"BoxCollider","center":[0,1.2,0],"size":[2.5,2.6,11]}],
     "children":[{"name":"SeatZone","components":[
        {"type":"BoxCollider","center":[0,1.2,0],"size":[12,3,13],"isTrigger":true}]}]},
    {"name":"Camera","components":[{"type":"FollowCamera","target":"Bus","distance":9,"height":2,
        "lineOfSightMask":1,"margin":0.3,"minDistance":4.5}]}]})";

TEST(FollowCameraSight, NeitherTheVehiclesOwnCollidersNorATriggerRoundItRaiseTheCamera) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(kBus));
    w.frames(2);
    const engine::Transform& cam = w.object("/Camera").transform();
    EXPECT_NEAR(cam.eulerAngles().x, 20.0f, 1e-2f);
    EXPECT_NEAR(glm::length(cam.position() - Vec3(0, 2, 0)), 9.0f, 1e-3f);
}

// A rig carrying its camera 7 m up and 17 m behind, following a target with a wall between them.
constexpr const char* kRig = R"({"objects":[
    {"name":"Heli","position":[0,10,0]},
    {"name":"Tower","position":[0,10,-8],"scale":[20,40,2],"components":[{"type":"BoxCollider"}]},
    {"name":"Rig","position":[0,10,0],"children":[
        {"name":"Camera","position":[0,7,-17],"rotation":[16,0,0],"components":[
            {"type":"CameraLineOfSight","target":"Heli","height":1.5}]}]}]})";

TEST(CameraLineOfSight, PullsTheRigsCameraInBeforeAWallAndGivesItsPlaceBackOnceClear) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(kRig));
    w.frames(2);
    engine::Transform& cam = w.object("/Rig/Camera").transform();
    const Vec3 from(0, 11.5f, 0);
    // The wall's near face is 7 m behind the heli; along the line to the camera that is 7/17 of the way.
    const Vec3 way = Vec3(0, 17, -17) - Vec3(0, 11.5f, 0);
    EXPECT_NEAR(cam.position().z, -7 + 0.3f * 17 / glm::length(way), 0.05f);
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(cam.position() - from), glm::normalize(way))), 0,
                1e-3f);
    w.object("/Tower").setActive(false);
    w.frames(1);
    EXPECT_NEAR(glm::length(cam.position() - Vec3(0, 17, -17)), 0, 1e-4f);
}

}  // namespace
