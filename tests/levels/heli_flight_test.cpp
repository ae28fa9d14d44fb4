/*
 * Tests how the helicopter controller turns key codes into engine force, rotor speed, axis input,
 * tilt and lift. The shared scene wires a key panel, two rotors and a HUD label to one rigid body
 * over a ground box. Several tests call OnKeyPressed directly and read the result at once; another
 * goes from the keyboard through the panel. While frames run, the panel makes its own calls, and
 * those without keys pull the axes back to centre.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "levels/vehicles/helicopter/control_panel.h"
#include "levels/vehicles/helicopter/heli_rotor_controller.h"
#include "levels/vehicles/helicopter/helicopter_controller.h"
#include "levels/vehicles/helicopter/ui_game_controller.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "support/test_world.h"

using engine::Vec3;
using testing_support::TestWorld;

namespace {

// A helicopter body with its two rotors, a key panel, a HUD read-out, and a ground box under it.
constexpr const char* kYard = R"({"objects":[
    {"name":"Ground","position":[0,-0.5,0],"scale":[40,1,40],"components":[{"type":"BoxCollider"}]},
    {"name":"Panel","components":[{"type":"ControlPanel"}]},
    {"name":"Hud","components":[{"type":"UIGameController","EngineForceView":"Hud/Engine"}],
     "children":[{"name":"Engine","components":[{"type":"TextLabel"}]}]},
    {"name":"Heli","position":[0,0.5,0],"components":[
        {"type":"RigidBody","mass":1000},
        {"type":"BoxCollider"},
        {"type":"HelicopterController","ControlPanel":"Panel","HelicopterModel":"Heli",
         "MainRotorController":"Heli/Main","SubRotorController":"Heli/Tail"}],
     "children":[{"name":"Main","components":[{"type":"HeliRotorController","RotateAxis":"Y"}]},
                 {"name":"Tail","components":[{"type":"HeliRotorController"}]}]}]})";

using Keys = std::vector<PressedKeyCode>;

class HeliFlightTest : public ::testing::Test {
  protected:
    HeliFlightTest() { EXPECT_TRUE(w.loadScene(kYard)); }
    HelicopterController& heli() { return *w.object("/Heli").getComponent<HelicopterController>(); }
    HeliRotorController& rotor(const char* name) {
        return *w.object(std::string("/Heli/") + name).getComponent<HeliRotorController>();
    }
    engine::RigidBody& body() { return *w.object("/Heli").getComponent<engine::RigidBody>(); }
    std::string readout() { return w.object("/Hud/Engine").getComponent<engine::TextLabel>()->text; }
    // Goes past the panel, so the number of steps is exact and no time passes between them.
    void press(const Keys& keys, int steps) {
        for (int i = 0; i < steps; ++i) heli().OnKeyPressed(keys);
    }
    // Takes the body off the ground without a contact event, as if it had lifted off.
    void airborne() {
        body().setUseGravity(false);
        w.object("/Heli").transform().setPosition(Vec3(0, 20, 0));
        w.frames(2);
        heli().IsOnGround = false;
    }
    // How far one OnKeyPressed call moves an input axis.
    float dt() { return w->time().physicsDelta(); }
    TestWorld w;
};

TEST_F(HeliFlightTest, EngineKeysStepTheForceAndSpinTheRotors) {
    w.frames(1);
    EXPECT_EQ(readout(), "");  // nothing written until the engine force first changes
    // Thirty steps of 0.1 make 3.0, and the rotors turn at 80 and 40 times the force: 240 and 120.
    press({PressedKeyCode::SpeedUpPressed}, 30);
    EXPECT_NEAR(heli().EngineForce(), 3.0f, 1e-4f);
    EXPECT_NEAR(rotor("Main").RotarSpeed(), 240.0f, 1e-2f);
    EXPECT_NEAR(rotor("Tail").RotarSpeed(), 120.0f, 1e-2f);
    EXPECT_EQ(readout(), "Engine value [ 2 ] ");  // 2.9999… truncates toward zero
    heli().setEngineForce(2.95f);
    EXPECT_EQ(readout(), "Engine value [ 2 ] ");
    // At 50 the main rotor's factor of 80 would give 4000, so 3000 is its ceiling; the tail's 40
    // times 50 is 2000.
    heli().setEngineForce(50);
    EXPECT_FLOAT_EQ(rotor("Main").RotarSpeed(), 3000.0f);
    EXPECT_FLOAT_EQ(rotor("Tail").RotarSpeed(), 2000.0f);
    EXPECT_EQ(readout(), "Engine value [ 50 ] ");
}

TEST_F(HeliFlightTest, SpeedDownNeverGoesBelowZero) {
    heli().setEngineForce(0.05f);
    press({PressedKeyCode::SpeedDownPressed}, 1);
    EXPECT_EQ(heli().EngineForce(), 0.0f);
    press({PressedKeyCode::SpeedDownPressed}, 3);
    EXPECT_EQ(heli().EngineForce(), 0.0f);
    EXPECT_FLOAT_EQ(rotor("Main").RotarSpeed(), 0.0f);
}

TEST_F(HeliFlightTest, DirectionKeysActOnlyInTheAirAndAxesReturnToCentre) {
    const Keys all = {PressedKeyCode::ForwardPressed, PressedKeyCode::RightPressed,
                      PressedKeyCode::TurnLeftPressed};
    // IsOnGround starts true, so these ten steps must leave both axes at zero.
    press(all, 10);
    EXPECT_EQ(heli().input(), engine::Vec2(0, 0));
    airborne();
    press(all, 10);
    EXPECT_NEAR(heli().input().y, 10 * dt(), 1e-5f);
    EXPECT_NEAR(heli().input().x, 10 * dt(), 1e-5f);
    // An opposite key replaces the drift to centre instead of adding to it: three steps take 10
    // down to 7, not to 4.
    press({PressedKeyCode::BackPressed, PressedKeyCode::LeftPressed}, 3);
    EXPECT_NEAR(heli().input().y, 7 * dt(), 1e-5f);
    press({}, 4);
    EXPECT_NEAR(heli().input().y, 3 * dt(), 1e-5f);
    EXPECT_NEAR(heli().input().x, 3 * dt(), 1e-5f);
    press({PressedKeyCode::ForwardPressed}, 200);
    EXPECT_FLOAT_EQ(heli().input().y, 1.0f);
}

TEST_F(HeliFlightTest, HeldKeysReachTheControllerThroughThePanel) {
    w.frames(1);
    input::inputOf(w.world())->setKey(' ', true);
    w.advance(0.5);
    EXPECT_GT(heli().EngineForce(), 2.0f);
    input::inputOf(w.world())->setKey(' ', false);
    // Lets the release get through before the force is read. From then on it must hold, since
    // without keys only the axes fall back.
    w.frames(2);
    const float held = heli().EngineForce();
    w.advance(0.5);
    EXPECT_FLOAT_EQ(heli().EngineForce(), held);
}

TEST_F(HeliFlightTest, LiftFallsToNothingAtTheEffectiveHeight) {
    struct Case {
        float height;
        bool rises;
    };
    // Lift scales with 1 - height / EffectiveHeight: 0.8 at 20, while 150 would give -0.5. The
    // zero speed expected there shows that lift stops at nothing and does not push down.
    for (const Case c : {Case{20, true}, Case{150, false}}) {
        airborne();
        w.object("/Heli").transform().setPosition(Vec3(0, c.height, 0));
        // On the second pass airborne() runs two frames with the force of 30 still set, so the
        // speed left from the first climb is cleared here.
        body().setVelocity(Vec3(0, 0, 0));
        heli().setEngineForce(30);
        w.advance(0.5);
        if (c.rises)
            EXPECT_GT(body().velocity().y, 1.0f) << c.height;
        else
            EXPECT_NEAR(body().velocity().y, 0.0f, 1e-4f) << c.height;
    }
}

TEST_F(HeliFlightTest, BackwardInputTiltsBackWithoutThrust) {
    airborne();
    press({PressedKeyCode::BackPressed}, 60);
    // The tilt aims at input times ForwardTiltForce, -1 * 20 = -20, so the input must first be at
    // its end.
    ASSERT_FLOAT_EQ(heli().input().y, -1.0f);
    for (int i = 0; i < 100; ++i) heli().TiltProcess();
    // lerp by dt each step: the pitch has come most of the way toward −20 degrees.
    EXPECT_LT(heli().tilt().y, -15.0f);
    const Vec3 before = body().velocity();
    heli().MoveProcess();
    w.frames(1);
    EXPECT_NEAR(body().velocity().z, before.z, 1e-3f);
}

// The body rests across two separate boxes. Moving B away ends one contact while A is still under
// it, and that alone clears the flag, which does not count contacts.
TEST_F(HeliFlightTest, LeavingOneOfTwoContactsClearsTheGroundFlag) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"A","position":[-1,-0.5,0],"scale":[1.5,1,3],"components":[{"type":"BoxCollider"}]},
        {"name":"B","position":[1,-0.5,0],"scale":[1.5,1,3],"components":[{"type":"BoxCollider"}]},
        {"name":"Heli","position":[0,0.55,0],"scale":[3,1,1],"components":[
            {"type":"RigidBody","mass":100},{"type":"BoxCollider"},{"type":"HelicopterController"}]}]})"));
    w.advance(0.5);
    HelicopterController& h = *w.object("/Heli").getComponent<HelicopterController>();
    EXPECT_TRUE(h.IsOnGround);
    w.object("/B").transform().setPosition(Vec3(30, -0.5, 0));
    w.frames(3);
    EXPECT_FALSE(h.IsOnGround);
}

TEST_F(HeliFlightTest, RotorSpinsAboutItsAxisFromItsFirstAngles) {
    // Set before the first frame so that the rotor starts from these angles; the 30 and 10 must
    // survive the spin.
    w.object("/Heli/Tail").transform().setLocalEulerAngles(Vec3(0, 30, 10));
    HeliRotorController& tail = rotor("Tail");
    w.frames(1);
    tail.setRotarSpeed(90);
    w.advance(1.0);
    // The expected pose is built from the angle actually reached, so the 2-degree allowance for
    // timing does not loosen the pose check. With no axis named in kYard, the tail turns about X.
    const float degree = tail.typeInfo()->field("rotateDegree")->write(&tail).get<float>();
    EXPECT_NEAR(degree, 90.0f, 2.0f);
    const engine::Quat expected = engine::math::fromEuler(Vec3(degree, 30, 10));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(w.object("/Heli/Tail").transform().localRotation(), expected)), 1.0f,
                1e-5f);
    tail.setRotarSpeed(-5);
    EXPECT_EQ(tail.RotarSpeed(), 0.0f);
}

}  // namespace
