/*
 * Checks how CarControls passes the held input axes to the vehicles in a small physics scene. A
 * test holds axes, steps one frame so the controls can read them, then compares the inputs on each
 * car. The three cars differ in their aiDriven and canControl settings, which decide whether a car
 * receives anything.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "levels/vehicles/car_controls.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/vehicle.h"
#include "support/test_world.h"

using testing_support::TestWorld;
using vehicle::VehicleController;

namespace {

// Three cars on the ground (a player's, an AI-driven one, one that cannot be controlled) and the controls.
constexpr const char* kCars = R"({"objects":[
    {"name":"Ground","scale":[40,1,40],"components":[{"type":"MeshCollider","mesh":"plane"}]},
    {"name":"Player","position":[0,1,0],"components":[{"type":"RigidBody","mass":1200},
        {"type":"BoxCollider","size":[1.8,0.7,4.2]},{"type":"VehicleController"}]},
    {"name":"Robot","position":[10,1,0],"components":[{"type":"RigidBody","mass":1200},
        {"type":"BoxCollider","size":[1.8,0.7,4.2]},{"type":"VehicleController","aiDriven":true}]},
    {"name":"Parked","position":[20,1,0],"components":[{"type":"RigidBody","mass":1200},
        {"type":"BoxCollider","size":[1.8,0.7,4.2]},{"type":"VehicleController","canControl":false}]},
    {"name":"Controls","components":[{"type":"CarControls","steer":"Steer","gas_brake":"Throttle",
        "handbrake":"Handbrake"}]}]})";

// GoogleTest builds a new fixture for each test, so held axes and disabled cars do not carry over.
// The constructor uses EXPECT_TRUE because the fatal ASSERT macros cannot be used in one.
class CarControlsTest : public ::testing::Test {
  protected:
    CarControlsTest() { EXPECT_TRUE(w.loadScene(kCars)); }
    VehicleController& car(const char* name) {
        return *w.object(std::string("/") + name).getComponent<VehicleController>();
    }
    CarControls& controls() { return *w.object("/Controls").getComponent<CarControls>(); }
    void hold(const char* axis, float v) { input::inputOf(w.world())->holdAxis(axis, v); }
    TestWorld w;
};

TEST_F(CarControlsTest, OneAxisGivesGasOrBrake) {
    struct Case {
        float axis, gas, brake;
    };
    // Gas is the axis with its sign kept, and brake is its negative part turned positive: -0.5
    // gives gas -0.5 and brake 0.5, while 0.5 gives brake 0.
    for (const Case c : {Case{-0.5f, -0.5f, 0.5f}, Case{0.5f, 0.5f, 0}, Case{-1, -1, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.axis);
        hold("Throttle", c.axis);
        w.frames(1);
        EXPECT_FLOAT_EQ(car("Player").gasInput, c.gas);
        EXPECT_FLOAT_EQ(car("Player").brakeInput, c.brake);
    }
}

TEST_F(CarControlsTest, SteerHandbrakeAndBoostReachThePlayersCar) {
    hold("Steer", -0.75f);
    hold("Handbrake", 1);
    w.frames(1);
    EXPECT_FLOAT_EQ(car("Player").steerInput, -0.75f);
    EXPECT_FLOAT_EQ(car("Player").handbrakeInput, 1);
    EXPECT_FLOAT_EQ(car("Player").boostInput, 1);
}

TEST_F(CarControlsTest, SkipsAiDrivenAndUncontrollableVehicles) {
    // A value that is neither 0 nor the held 1 shows that the car was left alone, not reset or
    // driven.
    car("Robot").gasInput = 0.25f;
    hold("Throttle", 1);
    hold("Steer", 1);
    w.frames(1);
    // Cars that get no input are still in the list, so they are passed over when inputs are
    // written, not when vehicles are collected.
    EXPECT_EQ(controls().carControllers.size(), 3u);
    EXPECT_FLOAT_EQ(car("Player").gasInput, 1);
    EXPECT_FLOAT_EQ(car("Robot").gasInput, 0.25f);
    EXPECT_FLOAT_EQ(car("Robot").steerInput, 0);
    EXPECT_FLOAT_EQ(car("Parked").gasInput, 0);
    EXPECT_FLOAT_EQ(car("Parked").steerInput, 0);
}

TEST_F(CarControlsTest, FindsAPlayerCarEnabledLaterAndSetsItsInstanceOnTheFirstFrame) {
    w.object("/Player").setActive(false);
    w.frames(1);
    EXPECT_EQ(CarControls::instance.get(), &controls());
    controls().GetVehicles();
    EXPECT_EQ(controls().carControllers.size(), 2u);
    // Enabling the car brings the list back to three without another call to GetVehicles.
    w.object("/Player").setActive(true);
    EXPECT_EQ(controls().carControllers.size(), 3u);
    hold("Throttle", 0.5f);
    w.frames(1);
    EXPECT_FLOAT_EQ(car("Player").gasInput, 0.5f);
}

TEST_F(CarControlsTest, WithNoVehiclesItStillReadsTheAxes) {
    for (const char* name : {"Player", "Robot", "Parked"}) w.object(std::string("/") + name).setActive(false);
    controls().GetVehicles();
    hold("Throttle", -0.5f);
    w.frames(1);
    EXPECT_TRUE(controls().carControllers.empty());
    // With no car to read the result from, the brake value is taken from the controls' own
    // registered field.
    const auto* brake = controls().typeInfo()->field("brakeInput");
    EXPECT_FLOAT_EQ(brake->write(&controls()).get<float>(), 0.5f);
}

}  // namespace
