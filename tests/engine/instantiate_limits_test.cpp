/*
 * Checks the limits on World::instantiate: how many objects one frame may make and how many copies
 * may be alive at once. Both limits count objects, not calls, and a refused call returns null.
 * Running a frame renews the first limit, while room under the second comes from destroying
 * copies.
 */
#include <gtest/gtest.h>

#include "support/test_types.h"
#include "support/test_world.h"

using engine::World;
using testing_support::TestWorld;

namespace {

const char* kTestContent = M120_TEST_DIR "/content";

// Matches a fragment of the text and passes over lines of other levels.
int countWarnings(const TestWorld& w, const std::string& text) {
    int n = 0;
    for (const auto& line : w.log().lines())
        if (line.level == engine::LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
    return n;
}

TEST(InstantiateLimits, AFrameMakesAtMostItsShareAndWarnsOncePerRunOfRefusals) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Shell","children":[{"name":"Core"}]}]})"));
    auto& shell = w.object("/Shell");
    int made = 0;
    // Shell brings its child Core along, so 1000 objects allow 500 copies and the other 1500 calls
    // return null.
    for (int i = 0; i < 2000; ++i) made += w->instantiate(shell) != nullptr;
    EXPECT_EQ(made, static_cast<int>(World::kMaxInstancesPerFrame / 2)) << "two objects per copy";
    EXPECT_EQ(w->instancesAlive(), World::kMaxInstancesPerFrame);
    w.frames(1);
    EXPECT_NE(w->instantiate(shell), nullptr) << "the next frame has room again";
    // This frame refuses calls as well, directly after one that did, so the run goes on and no
    // second warning is due.
    for (int i = 0; i < 2000; ++i) (void)w->instantiate(shell);
    EXPECT_EQ(countWarnings(w, "more than 1000 objects in one frame"), 1)
        << "refusals in back-to-back frames";
}

TEST(InstantiateLimits, LiveCopiesAreCappedAndDestroyingMakesRoom) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Pebble"}]})"));
    auto& pebble = w.object("/Pebble");
    std::vector<engine::SceneObject*> copies;
    // Thirty frames of 1000 would make 30000 copies; the cap of 20000 is reached after 20, and the
    // last ten frames meet nothing but refusals.
    for (int frame = 0; frame < 30; ++frame) {
        for (std::size_t i = 0; i < World::kMaxInstancesPerFrame; ++i)
            if (auto* c = w->instantiate(pebble, engine::Vec3(0, 1, 0), engine::Quat(1, 0, 0, 0)))
                copies.push_back(c);
        w.frames(1);
    }
    EXPECT_EQ(copies.size(), World::kMaxInstancesAlive);
    EXPECT_EQ(countWarnings(w, "more than 20000 instantiated objects alive"), 1);
    for (std::size_t i = 0; i < 10; ++i) w->destroy(copies[i]);
    w.frames(1);
    EXPECT_EQ(w->instancesAlive(), World::kMaxInstancesAlive - 10);
    EXPECT_NE(w->instantiate(pebble), nullptr);
}

// A breadcrumb emitter whose breadcrumb is its own template doubles every frame; the limits stop it
// with a warning while the game goes on.
TEST(InstantiateLimits, ATemplateThatInstantiatesItselfStopsAtTheLimit) {
    TestWorld w(app::gameRegistry(), kTestContent);
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Root","components":[
        {"type":"DroneDynamicWaypointEmitter","frequency":-1,"distanceThreshold":-1,"wpPrefab":"template:Breeder"}]}]})"));
    // Doubling takes about ten frames to reach 1000 objects a frame, and some twenty more fill the
    // cap of 20000, so 60 frames are enough.
    w.frames(60);
    EXPECT_EQ(w->instancesAlive(), World::kMaxInstancesAlive);
    EXPECT_GE(countWarnings(w, "instantiate: 'Breeder' not made"), 1);
    EXPECT_LE(countWarnings(w, "instantiate: 'Breeder' not made"), 2) << "one warning per run of refusals";
}

}  // namespace
