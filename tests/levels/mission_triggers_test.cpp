/*
 * Checks the trigger components of the missions by moving kinematic balls, and in one test a
 * plane, into trigger boxes and looking at which objects end up switched on or off, what was
 * logged and whether the game manager calls the level over. Each scene is JSON text loaded around
 * a GameManager object and then run in frames of 0.02 s. Objects are found by path, so the names
 * in the JSON, in the component references and in the test bodies have to agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/game_manager.h"
#include "levels/enemies/ontrigger.h"
#include "levels/enemies/shhoting_trigger.h"
#include "levels/missions/prisoner_scripts.h"
#include "levels/missions/sitt_trigger.h"
#include "levels/missions/tut_script.h"
#include "levels/scenery/people_look_at.h"
#include "levels/scenery/population_path_definer.h"
#include "levels/vehicles/plane/plane_body_detect_water_to_explode.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// A visitor: a kinematic ball with a tag, moved by its transform.
std::string visitor(const std::string& name, const std::string& tag, float x) {
    // The x goes in through std::to_string, so 20 becomes 20.000000, while y and z stay 0.
    // isKinematic keeps gravity and contacts from shifting the ball between the positions a test
    // sets.
    return R"({"name":")" + name + R"(","tag":")" + tag + R"(","position":[)" + std::to_string(x) +
           R"(,0,0],"components":[{"type":"RigidBody","isKinematic":true},{"type":"SphereCollider","radius":0.5}]})";
}

class TriggerTest : public ::testing::Test {
  protected:
    // The text has a comma after GameManager, so objects must hold at least one object and must
    // not end in a comma itself. The closing step lets the components do their first-frame work
    // before a test looks at them. A failed ASSERT_TRUE leaves only this helper, and the calling
    // test runs on.
    void load(const std::string& objects) {
        ASSERT_TRUE(w.loadScene(
            R"({"objects":[{"name":"GameManager","components":[{"type":"GameManager"}]},)" + objects + "]}"));
        step();
    }
    /// One frame holding exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) w->runFrame(0.02f);
    }
    // Puts y and z back to 0 as well, so it suits zones at the origin; tests with zones along z
    // set the position themselves.
    void move(const std::string& path, float x) {
        w.object(path).transform().setPosition(engine::Vec3(x, 0, 0));
    }
    bool active(const std::string& path) { return w.object(path).activeSelf(); }
    GameManager& manager() { return *w.object("/GameManager").getComponent<GameManager>(); }
    TestWorld w;
};

// The box reaches 2 m each way from the origin, so a ball of radius 0.5 touches it within 2.5 m
// and one at x = 20 is well clear. The text ends in a comma because the caller appends the
// visiting ball.
constexpr const char* kShootingZone = R"(
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]},
        {"type":"AudioSource","clip":"clip:gunfire","loop":true},
        {"type":"ShhotingTrigger","Player":"Player","PlayerCamera":"Camera","PlayerControls":"Controls",
         "Healthbar":"Canvas/Health"}]},
    {"name":"Camera"},{"name":"Controls"},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Health","components":[{"type":"LayoutRect"},{"type":"Image"}]}]},)";

class ShootingZoneTest : public TriggerTest {
  protected:
    void SetUp() override { load(std::string(kShootingZone) + visitor("Player", "Player", 20)); }
    float health() { return w.object("/Canvas/Health").getComponent<engine::Image>()->fillAmount; }
    void setHealth(float fill) {
        w.object("/Canvas/Health").getComponent<engine::Image>()->fillAmount = fill;
    }
    bool firing() { return w.object("/Zone").getComponent<engine::AudioSource>()->isPlaying(); }
};

TEST_F(ShootingZoneTest, DrainsOncePerReportAndGoesOnFromTheCurrentFillAfterLeaving) {
    EXPECT_EQ(w.object("/Zone").getComponent<ShhotingTrigger>()->shootsound.get(),
              w.object("/Zone").getComponent<engine::AudioSource>());
    move("/Player", 0);
    step(2);
    EXPECT_TRUE(firing());
    const float afterEntry = health();
    EXPECT_LT(afterEntry, 1.0f);
    step(100);
    // Each step with the ball inside brings one report, so 100 steps take 100 times
    // kDrainPerReport. Measuring from afterEntry keeps the sum independent of how many reports the
    // two entry steps brought.
    EXPECT_NEAR(health(), afterEntry - 100 * ShhotingTrigger::kDrainPerReport, 1e-4);

    move("/Player", 20);
    step(2);
    EXPECT_FALSE(firing());
    const float outside = health();
    step(50);
    EXPECT_FLOAT_EQ(health(), outside);

    move("/Player", 0);
    step(2);
    EXPECT_TRUE(firing());
    EXPECT_LT(health(), outside);
    // Two steps inside can bring at most two drains, so a loss below three shows that nothing was
    // saved up while outside. A bar refilled on entry would already fail the check before this
    // one.
    EXPECT_GT(health(), outside - 3 * ShhotingTrigger::kDrainPerReport);
    EXPECT_FALSE(manager().isOver);
}

TEST_F(ShootingZoneTest, AnEmptyBarTakesThePlayerOutAndEndsTheLevel) {
    // Nearly empty, so the few reports of four steps use it up. The exact comparison with 0 below
    // would catch a fill that went negative.
    setHealth(0.003f);
    move("/Player", 0);
    step(4);
    EXPECT_EQ(health(), 0.0f);  // kept within 0 to 1
    EXPECT_FALSE(active("/Player"));
    EXPECT_FALSE(active("/Camera"));
    EXPECT_FALSE(active("/Controls"));
    EXPECT_FALSE(firing());
    EXPECT_TRUE(manager().isOver);
    EXPECT_TRUE(w.logged("Game Over Fun"));
}

TEST_F(ShootingZoneTest, AnEmptyBarEndsTheLevelWithThePlayerOutside) {
    // The ball still stands at x = 20, so no trigger report is involved: the empty bar itself has
    // to be noticed within one frame.
    setHealth(0);
    step();
    EXPECT_TRUE(manager().isOver);
    EXPECT_FALSE(active("/Player"));
}

TEST_F(ShootingZoneTest, OtherTagsNeitherFireNorDrain) {
    // SetUp has already loaded a scene with a ball tagged Player, so this test loads its own, with
    // an untagged ball that stands inside the zone from the start.
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"GameManager","components":[{"type":"GameManager"}]},)" +
                            std::string(kShootingZone) + visitor("Player", "Untagged", 0) + "]}"));
    step(20);
    EXPECT_FALSE(firing());
    EXPECT_EQ(health(), 1.0f);
}

TEST_F(TriggerTest, SittTriggerSeatsEachPrisonerByTagAndThePolicemanWithTheThird) {
    // The objects start the wrong way round, walkers off and sitters on, so the first state
    // checked below can only come from the component setting them itself.
    const std::string seats = R"(
        {"name":"Bus","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]},
            {"type":"SittTrigger","PrisonerWalking1":"W1","PrisonerWalking2":"W2","PrisonerWalking3":"W3",
             "PrisonerSitting1":"S1","PrisonerSitting2":"S2","PrisonerSitting3":"S3",
             "Policemanstanding":"Standing","PolicemanSittng":"Sitting"}]},
        {"name":"W1","active":false},{"name":"W2","active":false},{"name":"W3","active":false},
        {"name":"S1"},{"name":"S2"},{"name":"S3"},{"name":"Standing","active":false},{"name":"Sitting"},)";
    load(seats + visitor("P1", "Prisoner1", 10) + "," + visitor("P2", "Prisoner2", 20) + "," +
         visitor("P3", "Prisoner3", 30) + "," + visitor("Car", "Player", 40));
    // One character per object in the order listed, 1 for active. 11100010 reads as three walking,
    // none seated, policeman standing.
    const auto states = [&] {
        std::string s;
        for (const char* o : {"W1", "W2", "W3", "S1", "S2", "S3", "Standing", "Sitting"})
            s += active(std::string("/") + o) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(states(), "11100010");  // everyone walking or standing at the first frame
    move("/Car", 0);
    step(2);
    EXPECT_EQ(states(), "11100010");
    // The second prisoner goes in first, which shows that the tag picks the seat and not the order
    // of arrival: only W2 and S2 change, giving 10101010.
    move("/P2", 0);
    step(2);
    EXPECT_EQ(states(), "10101010");
    move("/P1", 0);
    step(2);
    EXPECT_EQ(states(), "00111010");
    // Prisoner3 changes two pairs at once: W3 gives way to S3, and Standing to Sitting.
    move("/P3", 0);
    step(2);
    EXPECT_EQ(states(), "00011101");
}

TEST_F(TriggerTest, PlayerTriggersActOnlyOnThePlayer) {
    load(
        R"({"name":"Prisoner","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},{"type":"PrisonerScripts"}]},
            {"name":"Prompt","position":[0,0,50],"components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},
                {"type":"TutScript","Tutorial":"Tip"}]},
            {"name":"Tip","active":false},
            {"name":"Searchlight","position":[0,0,100],"components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},
                {"type":"ontrigger"}]},)" +
        visitor("Crate", "Untagged", 20) + "," + visitor("Car", "Player", 40));
    // The untagged crate visits all three zones before the car does, while their effects are still
    // to come; later a wrong reaction to it could not be told from the car's.
    for (float z : {0.0f, 50.0f, 100.0f}) {
        w.object("/Crate").transform().setPosition(engine::Vec3(0, 0, z));
        step(2);
    }
    EXPECT_TRUE(active("/Prisoner"));
    EXPECT_FALSE(active("/Tip"));
    EXPECT_FALSE(w.logged("Detected"));

    move("/Car", 0);
    step(2);
    EXPECT_FALSE(active("/Prisoner"));
    w.object("/Car").transform().setPosition(engine::Vec3(0, 0, 50));
    step(2);
    EXPECT_TRUE(active("/Tip"));
    // Checked before the third zone is entered, because being detected there ends the level.
    EXPECT_FALSE(manager().isOver);
    w.object("/Car").transform().setPosition(engine::Vec3(0, 0, 100));
    step(2);
    EXPECT_TRUE(w.logged("Detected"));
    EXPECT_TRUE(manager().isOver);
}

TEST_F(TriggerTest, PathPointsTurnPedestriansWhoseParentLooks) {
    // The people tag and the collider sit on the child Body, while PeopleLookAt sits on the parent
    // Walker. Loner has the same child but no PeopleLookAt, so it must keep its rotation.
    load(R"({"name":"PathPoint","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},
                {"type":"populationPathDefiner","NextPoint":"Next"}]},
            {"name":"Next","position":[0,0,-30]},{"name":"Start","position":[30,0,30]},
            {"name":"Walker","position":[10,0,0],"components":[{"type":"PeopleLookAt","startTarget":"Start"}],"children":[)" +
         visitor("Body", "people", 0) + R"(]},
            {"name":"Loner","position":[0,0,20],"children":[)" +
         visitor("Body", "people", 0) + "]}");
    auto forward = [&](const char* path) { return w.object(path).transform().forward(); };
    EXPECT_NEAR(forward("/Walker").x, 0.5547f, 1e-3);  // faces Start: (20, 0, 30) from where it stands
    EXPECT_NEAR(forward("/Walker").z, 0.8321f, 1e-3);
    const engine::Quat lonerBefore = w.object("/Loner").transform().rotation();

    // Moving the parents carries their bodies into the box, which reaches 1 m each way, so Loner
    // at z = 0.5 is inside too.
    w.object("/Walker").transform().setPosition(engine::Vec3(0, 0, 0));
    w.object("/Loner").transform().setPosition(engine::Vec3(0, 0, 0.5f));
    step(2);
    EXPECT_NEAR(forward("/Walker").z, -1.0f, 1e-3);  // towards Next at (0,0,-30)
    EXPECT_EQ(w.object("/Loner").transform().rotation(), lonerBefore);
}

TEST_F(TriggerTest, WaterBlowsUpThePlaneAndNothingElseDoes) {
    // Sea and Ground have the same trigger box, but only Sea has the Water tag. The plane starts
    // 10 m up and names its own object as Airplane, so the explosion switches off the object that
    // carries the component.
    load(
        R"({"name":"Sea","tag":"Water","components":[{"type":"BoxCollider","isTrigger":true,"size":[10,1,10]}]},
            {"name":"Ground","position":[0,0,50],"components":[{"type":"BoxCollider","isTrigger":true,"size":[10,1,10]}]},
            {"name":"Plane","position":[0,10,0],"components":[{"type":"RigidBody","isKinematic":true},
                {"type":"BoxCollider","size":[2,1,2]},
                {"type":"PlaneBodyDetectWaterToExplode","Airplane":"Plane","BibgBang":"Bang"}]},
            {"name":"Bang","active":false})");
    // Ground has to come first, since the plane is switched off once it has touched the Sea.
    w.object("/Plane").transform().setPosition(engine::Vec3(0, 0, 50));
    step(2);
    EXPECT_TRUE(active("/Plane"));
    w.object("/Plane").transform().setPosition(engine::Vec3(0, 0, 0));
    step(2);
    EXPECT_FALSE(active("/Plane"));
    EXPECT_TRUE(active("/Bang"));
}

}  // namespace
