#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle.h"
#include "support/test_world.h"

using engine::Vec3;
using testing_support::TestWorld;
using vehicle::VehicleController;

namespace {

// A car on a 400 m square of flat ground, facing +z.
constexpr const char* kFlatGround = R"({"objects":[
    {"name":"Ground","scale":[40,1,40],"components":[{"type":"MeshCollider","mesh":"plane"}]},
    {"name":"Car","tag":"Player","position":[0,1,0],"components":[
        {"type":"RigidBody","mass":1200},
        {"type":"BoxCollider","center":[0,0.3,0],"size":[1.8,0.7,4.2]},
        {"type":"VehicleController"}]}]})";

class VehicleTest : public ::testing::Test {
  protected:
    VehicleTest() { EXPECT_TRUE(w.loadScene(kFlatGround)); }
    VehicleController& car() { return *w.object("/Car").getComponent<VehicleController>(); }
    engine::Transform& carTransform() { return w.object("/Car").transform(); }
    // Frames of exactly one physics step each.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / 0.02f)); i < n; ++i) w->runFrame(0.02f);
    }
    void inputs(float gas, float brake, float steer = 0, float handbrake = 0) {
        car().gasInput = gas;
        car().brakeInput = brake;
        car().steerInput = steer;
        car().handbrakeInput = handbrake;
    }
    TestWorld w;
};

TEST_F(VehicleTest, SettlesOnItsWheelsAndStaysPut) {
    seconds(2);
    EXPECT_NEAR(car().forwardSpeed(), 0, 0.05f);
    EXPECT_GT(carTransform().position().y, 0.4f);
    EXPECT_LT(carTransform().position().y, 1.0f);
    EXPECT_NEAR(carTransform().up().y, 1, 1e-3f);
}

TEST_F(VehicleTest, FullGasReachesAbout20MetresPerSecondInAFewSeconds) {
    seconds(1);
    inputs(1, 0);
    float reached = -1;
    for (int i = 0; i < 300 && reached < 0; ++i) {
        seconds(0.02f);
        if (car().forwardSpeed() >= 20) reached = i * 0.02f;
    }
    EXPECT_GT(reached, 2.0f);
    EXPECT_LT(reached, 6.0f);
    EXPECT_NEAR(carTransform().position().x, 0, 0.1f);  // straight ahead
    EXPECT_GT(carTransform().position().z, 20);
}

}  // namespace
