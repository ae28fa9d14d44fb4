/*
 * Builds small scenes from JSON, steps them 0.02 s at a time and then checks the counters of the
 * trigger component and the lines it logs. One scene lets bodies fall through a zone; the other is
 * loaded twice, so that the second load cuts off a pair that is still touching.
 */
#include <gtest/gtest.h>

#include "support/test_world.h"

using engine::TriggerEvents;
using testing_support::TestWorld;

namespace {

// Two bodies fall through a trigger slab; only the one with the zone's tag counts.
TEST(TriggerEventsTest, CountsAndLogsOnlyTaggedVisitorsOnceEach) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Zone","position":[0,5,0],"components":[
            {"type":"BoxCollider","isTrigger":true,"size":[10,1,10]},
            {"type":"TriggerEvents","tag":"Player"}]},
        {"name":"Car","tag":"Player","position":[-2,8,0],"components":[{"type":"RigidBody"},{"type":"SphereCollider"}]},
        {"name":"Crate","position":[2,8,0],"components":[{"type":"RigidBody"},{"type":"BoxCollider"}]}]})"));
    auto& zone = *w.object("/Zone").getComponent<TriggerEvents>();
    int insideSeen = 0;
    for (int i = 0; i < 120; ++i) {
        // The peak is sampled after each frame, because inside is back at 0 by the end of the 2.4
        // s and the final value could not show whether the crate was counted on its way through.
        w->runFrame(0.02f);
        insideSeen = std::max(insideSeen, zone.inside);
    }
    EXPECT_EQ(zone.enterCount, 1);
    EXPECT_EQ(zone.exitCount, 1);
    EXPECT_EQ(zone.inside, 0);
    EXPECT_EQ(insideSeen, 1);
    EXPECT_TRUE(w.logged("trigger: Zone entered by Car"));
    EXPECT_TRUE(w.logged("trigger: Zone left by Car"));
    EXPECT_FALSE(w.logged("trigger: Zone entered by Crate"));
}

// Pairs still touching when their scene unloads end without events, and nothing is left dangling.
TEST(TriggerEventsTest, UnloadingASceneWithTouchingPairsEndsThemQuietly) {
    TestWorld w;
    const std::string scene = R"({"objects":[
        {"name":"Ground","components":[{"type":"MeshCollider","mesh":"plane"}]},
        {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]},{"type":"TriggerEvents"}]},
        {"name":"Crate","position":[0,0.5,0],"components":[{"type":"RigidBody"},{"type":"BoxCollider"}]}]})";
    ASSERT_TRUE(w.loadScene(scene));
    for (int i = 0; i < 10; ++i) w->runFrame(0.02f);
    // The pair must be touching at this point, otherwise the reload would have nothing to end and
    // the last check would prove nothing.
    ASSERT_EQ(w.object("/Zone").getComponent<TriggerEvents>()->inside, 1);
    ASSERT_TRUE(w.loadScene(scene, "again.json"));
    for (int i = 0; i < 10; ++i) w->runFrame(0.02f);
    // The zone is looked up again because the second load replaced the objects; its count of 1
    // comes from the new pair alone.
    EXPECT_EQ(w.object("/Zone").getComponent<TriggerEvents>()->enterCount, 1);
    EXPECT_FALSE(w.logged("trigger: Zone left by Crate"));
}

}  // namespace
