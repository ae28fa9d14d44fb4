/*
 * Drives a car, a bus and a boat through simulated worlds in frames of 0.02 s and checks speed,
 * heading and wheel contact against ranges; one scripted drive is instead compared bit for bit
 * with a pinned hash. A test writes the controller's input fields, which hold until written again,
 * runs frames, then reads the result from the controller and the transform. The car starts above
 * the ground, so tests that drive it usually run a second first to let it settle. Where two runs
 * are compared, each has its own TestWorld and neither inherits the other's motion.
 */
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

// GoogleTest builds a new fixture for each test, so each one starts with the car back at y = 1 and
// no step run.
class VehicleTest : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT: the ASSERT macros return from the function, which a constructor
    // does not allow.
    VehicleTest() { EXPECT_TRUE(w.loadScene(kFlatGround)); }
    VehicleController& car() { return *w.object("/Car").getComponent<VehicleController>(); }
    engine::Transform& carTransform() { return w.object("/Car").transform(); }
    // Frames of exactly one physics step each.
    void seconds(float s) {
        // 0.02f is not exact, so the quotient is rounded; a bare cast could drop a frame if it
        // fell just below a whole number. seconds(0.02f) is exactly one frame, which the polling
        // loops rely on.
        for (int i = 0, n = static_cast<int>(std::lround(s / 0.02f)); i < n; ++i) w->runFrame(0.02f);
    }
    // Steering and handbrake go back to 0 unless given, so inputs(1, 0) also straightens the
    // wheels. Boost and canControl are left as they were.
    void inputs(float gas, float brake, float steer = 0, float handbrake = 0) {
        car().gasInput = gas;
        car().brakeInput = brake;
        car().steerInput = steer;
        car().handbrakeInput = handbrake;
    }
    TestWorld w;
};

TEST_F(VehicleTest, SettlesOnItsWheelsAndStaysPut) {
    EXPECT_EQ(car().wheelsInContact(), 0) << "no step yet";
    seconds(2);
    EXPECT_EQ(car().wheelsInContact(), 4);
    EXPECT_NEAR(car().forwardSpeed(), 0, 0.05f);
    EXPECT_GT(carTransform().position().y, 0.4f);
    EXPECT_LT(carTransform().position().y, 1.0f);
    EXPECT_NEAR(carTransform().up().y, 1, 1e-3f);
    // Moves the car without stepping; the one frame after it shows that the contact count is
    // refreshed by a step and does not keep the old 4.
    carTransform().setPosition(Vec3(0, 5, 0));
    seconds(0.02f);
    EXPECT_EQ(car().wheelsInContact(), 0) << "lifted off the ground";
}

TEST_F(VehicleTest, FullGasReachesAbout20MetresPerSecondInAFewSeconds) {
    seconds(1);
    inputs(1, 0);
    // -1 means not reached yet and ends up failing the lower bound below if 300 frames (6 s) pass
    // without 20 m/s.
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

TEST_F(VehicleTest, BrakingStopsTheCarAndThePulledBackPedalThenReverses) {
    seconds(1);
    inputs(1, 0);
    seconds(4);
    const float z = carTransform().position().z;
    ASSERT_GT(car().forwardSpeed(), 15);
    // The one-pedal form: gas -1 with brake 1 brakes first...
    inputs(-1, 1);
    // A frame index, not a time: 150 would mean 3 s. The loop allows 5 s, while the check below
    // asks for less than 4.
    int stoppedAfter = -1;
    for (int i = 0; i < 250 && stoppedAfter < 0; ++i) {
        seconds(0.02f);
        if (car().forwardSpeed() <= 0.5f) stoppedAfter = i;
    }
    ASSERT_GE(stoppedAfter, 0) << "still at " << car().forwardSpeed();
    EXPECT_LT(stoppedAfter * 0.02f, 4.0f);
    const float stopZ = carTransform().position().z;
    // Braking takes distance, so the car must have rolled on past the point where the pedal was
    // pulled.
    EXPECT_GT(stopZ, z);
    // ...then backs the car up, no faster than its reverse limit.
    seconds(4);
    // The inputs are still gas -1 and brake 1; nothing is written between stopping and reversing,
    // so the controller itself has to switch from one to the other.
    EXPECT_LT(car().forwardSpeed(), -3);
    EXPECT_GT(car().forwardSpeed(), -car().maxReverseSpeed - 0.5f);
    EXPECT_LT(carTransform().position().z, stopZ);
}

TEST_F(VehicleTest, ThePlainBrakeHoldsAndLettingGoCoastsSlowly) {
    seconds(1);
    inputs(1, 0);
    seconds(3);
    const float cruising = car().forwardSpeed();
    inputs(0, 0);
    seconds(1);
    const float coasting = car().forwardSpeed();
    EXPECT_LT(coasting, cruising);
    // Losing less than 3 m/s in a second tells coasting from braking: releasing the gas must not
    // act as a brake.
    EXPECT_GT(coasting, cruising - 3);
    // Gas stays at 0 here, unlike the one-pedal form, so the car must stop and hold instead of
    // going on into reverse.
    inputs(0, 1);
    seconds(4);
    EXPECT_NEAR(car().forwardSpeed(), 0, 0.2f);
}

struct TurnCase {
    const char* what;
    float steer;
    float handbrake;
};

TEST_F(VehicleTest, SteeringTurnsTheCarItsWayAndTheHandbrakeTightensTheTurn) {
    // The order matters: the plain right turn has to run before the one with the handbrake, which
    // is compared with its yaw.
    const TurnCase cases[] = {{"right", 1, 0}, {"left", -1, 0}, {"right with handbrake", 1, 1}};
    float plainYaw = 0;
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld fresh;
        ASSERT_TRUE(fresh.loadScene(kFlatGround));
        auto& controller = *fresh.object("/Car").getComponent<VehicleController>();
        auto& t = fresh.object("/Car").transform();
        auto run = [&](float s) {
            for (int i = 0; i < static_cast<int>(std::lround(s / 0.02f)); ++i) fresh->runFrame(0.02f);
        };
        run(1);
        controller.gasInput = 1;
        run(2);
        // Steering starts from speed at reduced gas, and the handbrake joins only half a second
        // later. Both right turns are therefore identical up to that point, and the difference in
        // yaw comes from the handbrake alone.
        controller.gasInput = 0.3f;
        controller.steerInput = c.steer;
        run(0.5f);
        controller.handbrakeInput = c.handbrake;
        run(1);
        const Vec3 f = t.forward();
        // 0 is the starting heading, +z. The result wraps at 180 degrees, so a right turn of 190
        // would read as -170 and fail the checks below.
        const float yaw = std::atan2(f.x, f.z) / engine::math::kDeg2Rad;  // positive: turned right
        // Multiplying by the steer sign lets one check serve both ways: a left turn of -30 times
        // -1 gives 30.
        EXPECT_GT(yaw * c.steer, 20) << "yaw " << yaw;
        EXPECT_GT(t.up().y, 0.9f) << "the car rolled over";
        if (c.handbrake == 0 && c.steer > 0) plainYaw = yaw;
        if (c.handbrake > 0) {
            EXPECT_GT(yaw, plainYaw);
        }
    }
}

// One drive with every input: the pose after it, to the last bit.
std::uint64_t driveAndHash() {
    TestWorld t;
    EXPECT_TRUE(t.loadScene(kFlatGround));
    auto& c = *t.object("/Car").getComponent<VehicleController>();
    // Each row is gas, brake, steer, handbrake, held for 60 frames (1.2 s), 6 s in all. There is
    // no settling first, so the drop onto the wheels is part of the hash, and changing a row or
    // the frame count moves the pinned value.
    const float script[][4] = {
        {1, 0, 0, 0}, {1, 0, 0.6f, 0}, {0.5f, 0, -1, 1}, {-1, 1, 0, 0}, {-1, 0, 0.4f, 0}};
    for (const auto& s : script) {
        c.gasInput = s[0];
        c.brakeInput = s[1];
        c.steerInput = s[2];
        c.handbrakeInput = s[3];
        for (int i = 0; i < 60; ++i) t->runFrame(0.02f);
    }
    return t->transformHash();
}

// Pinned: the same every run and in every build. A deliberate change to the vehicles or the physics
// moves it; the failure prints the value to pin.
TEST(VehicleDeterminism, TheSameInputsGiveThePinnedPoseEveryRun) {
    const std::uint64_t pinned = 0x4f360c638790419bull;
    // The second drive runs in the same process with a new world, so state left behind by the
    // first would show up as a different hash.
    for (int i = 0; i < 2; ++i) {
        const std::uint64_t hash = driveAndHash();
        EXPECT_EQ(hash, pinned) << "the transform hash is now " << std::hex << std::showbase << hash << "ull";
    }
}

TEST_F(VehicleTest, NoControlMeansNoPowerAndBoostMultipliesTheEngine) {
    seconds(1);
    car().canControl = false;
    inputs(1, 0);
    seconds(1);
    EXPECT_NEAR(car().forwardSpeed(), 0, 0.05f);
    // Gas is still 1 from before, so handing back control is enough to set the car off.
    car().canControl = true;
    seconds(1);
    const float normal = car().forwardSpeed();

    TestWorld boosted;
    ASSERT_TRUE(boosted.loadScene(kFlatGround));
    auto& c = *boosted.object("/Car").getComponent<VehicleController>();
    // 100 frames match the two seconds the other car spent standing, and the 50 below its one
    // second under power, so only the boost differs.
    for (int i = 0; i < 100; ++i) boosted->runFrame(0.02f);
    c.gasInput = 1;
    c.boostInput = 1.5f;
    for (int i = 0; i < 50; ++i) boosted->runFrame(0.02f);
    // The bar of 1.3 sits below the boost of 1.5, so speed need not grow in full proportion to it.
    EXPECT_GT(c.forwardSpeed(), normal * 1.3f);
}

TEST_F(VehicleTest, ABusIsTheSameControllerHeavierAndSlower) {
    auto top = [](TestWorld& t, const char* path, float s) {
        auto& c = *t.object(path).getComponent<VehicleController>();
        c.gasInput = 1;
        for (int i = 0; i < static_cast<int>(s / 0.02f); ++i) t->runFrame(0.02f);
        return c.forwardSpeed();
    };
    TestWorld bus;
    ASSERT_TRUE(bus.loadScene(R"({"objects":[
        {"name":"Ground","scale":[40,1,40],"components":[{"type":"MeshCollider","mesh":"plane"}]},
        {"name":"Bus","position":[0,1.5,0],"components":[
            {"type":"RigidBody","mass":9000},
            {"type":"BoxCollider","center":[0,1,0],"size":[2.5,2.4,10]},
            {"type":"VehicleController","engineForce":36000,"maxSpeed":16,"brakeForce":80000,
             "wheelBase":6,"trackWidth":2.2,"wheelRadius":0.5,"wheelHeight":0,"maxSteerAngle":28}]}]})"));
    const float busSpeed = top(bus, "/Bus", 8);
    // Settles the fixture's car only. With the 7 s that follow, it has run for 8 s in total, as
    // long as the bus.
    seconds(1);
    const float carSpeed = top(w, "/Car", 7);
    EXPECT_GT(busSpeed, 10);
    // The bus may pass its maxSpeed of 16 by no more than half a metre per second.
    EXPECT_LT(busSpeed, 16.5f);
    EXPECT_GT(carSpeed, busSpeed + 5);
    EXPECT_GT(bus.object("/Bus").transform().up().y, 0.99f);
}

TEST(VehicleNotification, EnablingAPlayerVehicleNotifiesAndTheListHoldsLiveOnes) {
    TestWorld t;
    ASSERT_TRUE(t.loadScene(R"({"objects":[
        {"name":"Car","active":false,"components":[{"type":"RigidBody"},{"type":"VehicleController"}]},
        {"name":"Police","active":false,"components":[{"type":"RigidBody"},{"type":"VehicleController","aiDriven":true}]}]})"));
    std::vector<std::string> spawned;
    const int id = vehicle::onPlayerVehicleSpawned(
        t.world(), [&](VehicleController& c) { spawned.push_back(c.object().name()); });
    // Both objects load inactive, so the listener is in place before either vehicle is enabled and
    // no notification can be missed.
    EXPECT_TRUE(vehicle::liveVehicles(t.world()).empty());
    t.object("/Police").setActive(true);
    t.object("/Car").setActive(true);
    // The police car was enabled first but is aiDriven, so it sends no notification; it still
    // counts as live in the next check.
    EXPECT_EQ(spawned, std::vector<std::string>{"Car"});
    EXPECT_EQ(vehicle::liveVehicles(t.world()).size(), 2u);
    // Switching the component off and on counts as a new spawn, so a listener must expect the same
    // vehicle more than once.
    t.object("/Car").getComponent<VehicleController>()->setEnabled(false);
    t.object("/Car").getComponent<VehicleController>()->setEnabled(true);
    EXPECT_EQ(spawned.size(), 2u);
    vehicle::removePlayerVehicleSpawned(t.world(), id);
    // With the listener removed, enabling the car again must leave the list of names at two.
    t.object("/Car").setActive(false);
    t.object("/Car").setActive(true);
    EXPECT_EQ(spawned.size(), 2u);
    t.object("/Police").setActive(false);
    EXPECT_EQ(vehicle::liveVehicles(t.world()).size(), 1u);
}

TEST(BoatTest, FloatsOnTheWaterAndTakesTheCarsInputs) {
    TestWorld t;
    ASSERT_TRUE(t.loadScene(R"({"objects":[
        {"name":"Sea","tag":"Water","layer":"Water","position":[0,2,0]},
        {"name":"Boat","position":[0,3,0],"components":[
            {"type":"RigidBody","mass":2000},
            {"type":"BoxCollider","size":[2.5,1,6]},
            {"type":"BoatController"}]}]})"));
    auto& boat = *t.object("/Boat").getComponent<vehicle::BoatController>();
    auto& pose = t.object("/Boat").transform();
    auto run = [&](float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s / 0.02f)); ++i) t->runFrame(0.02f);
    };
    run(5);
    EXPECT_NEAR(pose.position().y, 2, 0.1f);  // it sits at the surface of the Water object, not at 0
    EXPECT_NEAR(boat.forwardSpeed(), 0, 0.05f);
    // Boats are in the same live list as cars.
    EXPECT_EQ(vehicle::liveVehicles(t.world()).size(), 1u);

    boat.gasInput = 1;
    run(10);
    EXPECT_GT(boat.forwardSpeed(), 8);
    EXPECT_GT(pose.position().z, 40);
    EXPECT_NEAR(pose.position().y, 2, 0.2f);

    boat.steerInput = -1;
    run(3);
    const Vec3 f = pose.forward();
    // The angle wraps here too: a left turn past 180 degrees would read as positive and fail.
    EXPECT_LT(std::atan2(f.x, f.z) / engine::math::kDeg2Rad, -45);  // turned left
    EXPECT_GT(pose.up().y, 0.95f);

    // The one-pedal form used for the car, now from full speed; 12 s have to cover both the stop
    // and the start of reversing.
    boat.steerInput = 0;
    boat.gasInput = -1;
    boat.brakeInput = 1;
    run(12);
    EXPECT_LT(boat.forwardSpeed(), -1);  // stopped, then backing away
}

}  // namespace
