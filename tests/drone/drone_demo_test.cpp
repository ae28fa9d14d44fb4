/*
 * Drives the drone demo's control panel through a fake GUI and checks how the drone and the chase
 * cameras respond, then tests the follow camera and the walking robot in scenes of their own. A
 * pass names a toolbar label; the fake GUI returns that label's index, the panel compares it with
 * its last selection and commands the drone or switches cameras. These effects are read straight
 * after the pass with no frame in between. The camera and robot tests run frames instead, since
 * their scripts work from the frame's time.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "drone/drone_demo.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "support/drone_fixture.h"

using engine::GuiRect;
using engine::Json;
using engine::Vec3;
using testing_support::DroneWorld;

namespace {

// A GUI pass that presses the toolbar entry labelled `press` and remembers every rectangle drawn.
class RecordingGui : public engine::Gui {
  public:
    // Label to press in the next pass. Each toolbar looks for it separately, so a label found in
    // one toolbar leaves the other's selection alone.
    std::string press;
    // Grows by one entry for each toolbar drawn and is not cleared between passes.
    std::vector<GuiRect> areas;
    int toolbar(const GuiRect& area, int selected, const std::vector<std::string>& labels) override {
        areas.push_back(area);
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == press) return static_cast<int>(i);
        // With no matching label the current selection is handed back, which the panel takes as no
        // click.
        return selected;
    }
    void label(const GuiRect&, const std::string&) override {}
    bool button(const GuiRect&, const std::string&) override { return false; }
};

// SaucerCam starts inactive and OrboCam active, so the camera test sees each of them change state.
// The saucer and Orbo stand at different heights from the drone, which shows whose height the
// follow target takes.
const char* kDemo = R"({"objects":[
    {"name":"WP1","position":[0,2,0],"components":[{"type":"DroneWaypointScript","waypointList":["WP2"]}]},
    {"name":"WP2","position":[20,2,0],"components":[{"type":"DroneWaypointScript","waypointList":["WP1"]}]},
    {"name":"Drone","position":[0,2,0],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Maintain","nextWaypoint":"WP1","userFollowMode":"Direct"}]},
    {"name":"Saucer","position":[10,3,5]},
    {"name":"Orbo","position":[-5,0,8],"components":[{"type":"Animator"},{"type":"WalkingRobotScript"}]},
    {"name":"SaucerCam","active":false},
    {"name":"OrboCam"},
    {"name":"PanelCamera","components":[{"type":"Camera"},{"type":"SampleSceneGUI","theDrone":"Drone",
        "saucerDrone":"Saucer","Orbo":"Orbo","saucerCam":"SaucerCam","OrboCam":"OrboCam"}]}]})";

class Demo : public ::testing::Test {
  protected:
    Demo() {
        EXPECT_TRUE(w.loadScene(kDemo));
        // One frame is run before any pass so that the drone has chosen its strategies by the time
        // a button commands it.
        w->runFrame(1.0 / 60);
        panel = w.object("/PanelCamera").getComponent<SampleSceneGUI>();
        drone = w.object("/Drone").getComponent<FlyingDroneScript>();
    }
    void pass(const std::string& press = "") {
        gui.press = press;
        w->runGuiPass(gui);
    }
    Json field(const engine::Component& c, const std::string& name) {
        // Reads through the type's registration, which gives modes by name. The name must be
        // registered, as the result of the lookup is used unchecked.
        return c.typeInfo()->field(name)->write(&c);
    }
    DroneWorld w;
    RecordingGui gui;
    SampleSceneGUI* panel;
    FlyingDroneScript* drone;
};

}  // namespace

TEST_F(Demo, TheToolbarsStandWhereTheCameraRectangleOf1280By720PutsThem) {
    // Set before the pass because the panel lays out its toolbars from the screen size.
    w->app().setScreenSize(1280, 720);
    pass();
    ASSERT_EQ(gui.areas.size(), 2u);
    const GuiRect mode = gui.areas[0], cam = gui.areas[1];
    // The mode toolbar is drawn first and the camera toolbar second. 1250 is the width less 30,
    // and 680 is the height less 40.
    EXPECT_EQ(std::vector<float>({mode.x, mode.y, mode.width, mode.height}),
              std::vector<float>({10, 10, 1250, 20}));
    EXPECT_EQ(std::vector<float>({cam.x, cam.y, cam.width, cam.height}),
              std::vector<float>({100, 680, 590, 20}));
    EXPECT_EQ(field(*panel, "toolbarRect"), Json::parse("[10, 10, 1250, 20]"));
    EXPECT_EQ(field(*panel, "camToolbarRect"), Json::parse("[100, 680, 590, 20]"));
    EXPECT_FALSE(panel->changed) << "nothing selected yet";
    // -1 stands for no selection, so the first press of any button counts as a change.
    EXPECT_EQ(panel->toolbarInt, -1);
}

TEST_F(Demo, FollowSaucerThenFollowOrboSwitchesTheFolloweeAndFollowsAgain) {
    pass("Follow Saucer");
    EXPECT_TRUE(panel->changed);
    EXPECT_EQ(panel->toolbarInt, 4);
    EXPECT_EQ(drone->followee.get(), &w.object("/Saucer"));
    EXPECT_EQ(field(*drone, "curMode"), "Follow");
    // x and z come from the saucer at (10, 3, 5), but the height of 2 is the drone's own. Orbo
    // below, at height 0, gives the same 2.
    EXPECT_EQ(DroneTestAccess::target(*drone), Vec3(10, 2, 5));
    pass();
    EXPECT_FALSE(panel->changed) << "the same selection again is no change";
    pass("Follow Orbo");
    EXPECT_EQ(panel->toolbarInt, 5);
    EXPECT_EQ(drone->followee.get(), &w.object("/Orbo"));
    EXPECT_EQ(DroneTestAccess::target(*drone), Vec3(-5, 2, 8)) << "the follow set-up ran again";
}

TEST_F(Demo, AConstrainedFollowWithoutAWaypointFallsBackButTheButtonStaysSelected) {
    // Takes away the waypoint that constrained following needs, so the command cannot be carried
    // out.
    drone->nextWaypoint = nullptr;
    drone->userFollowMode = DroneFollowMode::Constrained;
    pass("Follow Orbo");
    // The panel keeps its selection even though the drone has refused the mode, so the two
    // disagree from here on.
    EXPECT_EQ(panel->toolbarInt, 5);
    EXPECT_EQ(field(*drone, "curMode"), "Maintain");
    EXPECT_TRUE(w.logged("Error:  nextWaypoint must be set in the Inspector."));
}

TEST_F(Demo, TheModeButtonsCommandTheDrone) {
    const std::pair<const char*, const char*> rows[] = {
        {"Hover", "Hover"}, {"Manual", "Manual"}, {"Patrol", "Patrol"}, {"Land", "Land"}};
    for (const auto& [button, mode] : rows) {
        // The rows share one drone, so each command is given from the mode the previous one left
        // behind.
        pass(button);
        EXPECT_EQ(field(*drone, "curMode"), mode) << button;
    }
}

TEST_F(Demo, TheCameraToolbarSwitchesTheChaseCameras) {
    struct Row {
        const char* button;
        bool saucer, orbo;
    };
    for (const Row& r :
         {Row{"Saucer Cam", true, false}, Row{"Orbo Cam", false, true}, Row{"No Cam", false, false}}) {
        pass(r.button);
        // Each row presses a different entry from the one before it, so each pass has to report a
        // change.
        EXPECT_TRUE(panel->camChanged) << r.button;
        EXPECT_EQ(w.object("/SaucerCam").activeSelf(), r.saucer) << r.button;
        EXPECT_EQ(w.object("/OrboCam").activeSelf(), r.orbo) << r.button;
    }
}

TEST_F(Demo, TheRobotsAnimatorTakesDirectionAndSpeedFromTheAxes) {
    input::inputOf(w.world())->holdAxis("Horizontal", -0.5f);
    input::inputOf(w.world())->holdAxis("Vertical", 0.75f);
    // The axes are held first, and the frame is as long as a physics step so that a fixed update
    // takes place in it.
    w->runFrame(w->time().physicsDelta());
    const auto* anim = w.object("/Orbo").getComponent<engine::Animator>();
    // Exact comparison works because -0.5 and 0.75 have exact float values and are passed on
    // unscaled.
    EXPECT_EQ(anim->getFloat("Direction"), -0.5f);
    EXPECT_EQ(anim->getFloat("Speed"), 0.75f);
}

TEST(DroneCamera, TrailsBehindAndAboveAndSnapsWhenDampingTimesTheStepPassesOne) {
    DroneWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Target","position":[0,5,0],"rotation":[0,90,0]},
        {"name":"Cam","position":[0,0,0],"components":[{"type":"DroneCameraScript","target":"Target",
         "height":2,"distance":4,"damping":10}]},
        {"name":"Snap","position":[0,0,0],"components":[{"type":"DroneCameraScript","target":"Target",
         "height":2,"distance":4,"damping":80}]}]})"));
    w->runFrame(w->time().physicsDelta());
    // The target at (0, 5, 0) faces +x after its quarter turn: 4 behind is x = -4, and 2 above is
    // y = 7.
    const Vec3 desired(-4, 7, 0);  // facing +x: behind is -x
    const Vec3 cam = w.object("/Cam").transform().position();
    // Damping 10 * 0.02 s = 0.2. Starting at the origin, the camera reaches (-0.8, 1.4, 0).
    EXPECT_NEAR(glm::distance(cam, desired * 0.2f), 0, 1e-4f) << "a fifth of the gap at a 0.02 s step";
    // 80 * 0.02 = 1.6 would overshoot, so the fraction is held at 1 and the camera lands on the
    // spot.
    EXPECT_NEAR(glm::distance(w.object("/Snap").transform().position(), desired), 0, 1e-4f);
    const Vec3 f = w.object("/Snap").transform().forward();
    EXPECT_NEAR(glm::dot(f, glm::normalize(Vec3(0, 5, 0) - desired)), 1, 1e-4f) << "it looks at the target";
}

TEST(RobotWalk, SpeedWalksItForwardAndDirectionTurnsIt) {
    DroneWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Robot","components":[{"type":"Animator"},
        {"type":"RobotWalkAnimator","walkSpeed":2,"turnSpeed":90,"leftLeg":"Robot/LegL"}],
        "children":[{"name":"LegL"}]}]})"));
    auto* anim = w.object("/Robot").getComponent<engine::Animator>();
    // The robot has no script that feeds the animator from the axes, so the parameters set here
    // stay as they are.
    anim->setFloat("Speed", 1);
    w.advance(1.0);
    // Speed 1 * walkSpeed 2 * 1 s = 2 units along +z, with some slack for whole frames.
    EXPECT_NEAR(w.object("/Robot").transform().position().z, 2, 0.1f);
    EXPECT_NE(w.object("/Robot/LegL").transform().localRotation(), engine::Quat(1, 0, 0, 0))
        << "the legs swing";
    // Walking is stopped first so that the second part turns on the spot: 1 * 90 degrees per
    // second for 1 s.
    anim->setFloat("Speed", 0);
    anim->setFloat("Direction", 1);
    w.advance(1.0);
    EXPECT_NEAR(w.object("/Robot").transform().localEulerAngles().y, 90, 3);
}
