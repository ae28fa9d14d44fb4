/*
 * Checks when components get their hooks and how the world finds, copies and destroys objects. A
 * test loads a scene from JSON text, drives frames or changes objects through the world, then
 * compares results. The main evidence is a journal shared by the Recorder components, to which
 * they add lines such as "A.onCreate". Reading it through the fixture also empties it, so a
 * comparison covers what happened since the last read, and a forgotten read shows up in the next
 * one. Later tests compare look-ups by name, path, tag and type, and follow references into a
 * copied object.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/describe.h"
#include "support/test_types.h"
#include "support/test_world.h"

using testing_support::Recorder;
using testing_support::TestWorld;
using Journal = std::vector<std::string>;

namespace {

class Lifecycle : public ::testing::Test {
  protected:
    // The journal outlives a single test, so it is emptied here. The body runs after w is built,
    // so the test starts from nothing whatever building the world did.
    Lifecycle() : w(testing_support::testRegistry()) { Recorder::journal().clear(); }
    // Copies the journal before clearing it; a reference would be emptied along with the original.
    Journal take() {
        Journal j = Recorder::journal();
        Recorder::journal().clear();
        return j;
    }
    TestWorld w;
};

TEST_F(Lifecycle, OneFrameRunsTheHooksInPhaseOrder) {
    // recordSteps puts the frame and physics hooks in the journal. Tests that leave it out see
    // creation, enabling, first frame, disabling and destruction.
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"A","components":[{"type":"Recorder","recordSteps":true}]},
        {"name":"B","components":[{"type":"Recorder","recordSteps":true}]}]})"));
    // Loading goes object by object: A is created and enabled before B is created, and no frame is
    // needed for it.
    EXPECT_EQ(take(), (Journal{"A.onCreate", "A.onEnable", "B.onCreate", "B.onEnable"}));

    w.frames(1);  // 1/60 s: not yet a whole physics step of 0.02 s
    // A frame goes phase by phase instead: both objects finish one hook before either gets the
    // next, and first frames come ahead of ordinary ones.
    EXPECT_EQ(take(), (Journal{"A.onFirstFrame", "B.onFirstFrame", "A.onFrame", "B.onFrame", "A.onAfterFrame",
                               "B.onAfterFrame"}));
    // Two frames add up to about 0.033 s, which holds one step of 0.02 s. It runs before onFrame,
    // and onFirstFrame does not come again.
    w.frames(1);
    EXPECT_EQ(take(), (Journal{"A.onPhysicsStep", "B.onPhysicsStep", "A.onFrame", "B.onFrame",
                               "A.onAfterFrame", "B.onAfterFrame"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"A","components":[{"type":"Recorder"}]}]})"));
    auto* r = w.object("/A").getComponent<Recorder>();
    w.advance(1.0);
    // One second holds 1.0 / 0.02 = 50 steps.
    EXPECT_EQ(r->physicsSteps, 50);
    // At scale 0 the same real second adds no scaled time, so the count stays where it was.
    w->time().setScale(0);
    w.advance(1.0);
    EXPECT_EQ(r->physicsSteps, 50);
    w->time().setScale(2);
    w.advance(1.0);
    // At scale 2 one real second is two scaled ones: 100 more steps on top of the 50.
    EXPECT_EQ(r->physicsSteps, 150);
}

TEST_F(Lifecycle, TimeHeldInAFirstFrameHoldsThatFrameToo) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Briefing","components":[{"type":"Recorder","holdTimeAtStart":true}]},
        {"name":"A","components":[{"type":"Recorder"}]}]})"));
    auto* r = w.object("/A").getComponent<Recorder>();
    // A long first frame (the scene took a while to load) would hold several physics steps.
    w->runFrame(0.1f);
    // At full speed 0.1 s would hold 5 steps. None run, so a hold set in a first frame has to take
    // effect before that same frame's physics and clock advance.
    EXPECT_EQ(r->physicsSteps, 0);
    EXPECT_EQ(w->time().delta(), 0.0f);
    EXPECT_EQ(w->time().now(), 0.0);
    w->time().setScale(1);
    w->runFrame(0.1f);
    // The held 0.1 s is not made up later: 0.1 / 0.02 gives 5 steps for this frame, not 10.
    EXPECT_EQ(r->physicsSteps, 5);
}

TEST_F(Lifecycle, ObjectLoadedInactiveIsCreatedOnlyWhenActivated) {
    // C is active in itself but sits under an inactive parent, while D is also switched off in its
    // own right; the two cases part when P is activated.
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"P","active":false,
        "components":[{"type":"Recorder"}],
        "children":[{"name":"C","components":[{"type":"Recorder"}]},
                    {"name":"D","active":false,"components":[{"type":"Recorder"}]}]}]})"));
    w.frames(3);
    EXPECT_TRUE(take().empty());

    w.object("/P").setActive(true);
    // The hooks run inside setActive, parent before child, with no frame in between. D stays out
    // because its own flag is still false.
    EXPECT_EQ(take(), (Journal{"P.onCreate", "P.onEnable", "C.onCreate", "C.onEnable"}));
    w.frames(1);
    EXPECT_EQ(take(), (Journal{"P.onFirstFrame", "C.onFirstFrame"}));

    w.object("/P").setActive(false);
    EXPECT_EQ(take(), (Journal{"P.onDisable", "C.onDisable"}));
    w.object("/P").setActive(true);
    w.frames(1);
    EXPECT_EQ(take(), (Journal{"P.onEnable", "C.onEnable"})) << "creation and the first frame happen once";
    // An active parent does not override a child's own flag.
    EXPECT_FALSE(w.object("/P/D").activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrames) {
    ASSERT_TRUE(
        w.loadScene(R"({"objects":[{"name":"A","components":[{"type":"Recorder","enabled":false}]}]})"));
    // The object is active, so its disabled component is still created; what it misses is
    // onEnable.
    EXPECT_EQ(take(), (Journal{"A.onCreate"}));
    auto* r = w.object("/A").getComponent<Recorder>();
    w.frames(5);
    EXPECT_EQ(r->frames, 0);
    EXPECT_TRUE(take().empty()) << "no first frame before it is live";
    r->setEnabled(true);
    w.frames(2);
    EXPECT_EQ(take(), (Journal{"A.onEnable", "A.onFirstFrame"}));
    // The frame that runs onFirstFrame counts as an ordinary frame too, so two frames give 2 and
    // not 1.
    EXPECT_EQ(r->frames, 2);
}

TEST_F(Lifecycle, FirstFrameWaitsWhileDeactivatedBeforeIt) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"A","components":[{"type":"Recorder"}]}]})"));
    // Discards the entries from loading, so the next comparison starts at the deactivation.
    take();
    w.object("/A").setActive(false);
    w.frames(2);
    EXPECT_EQ(take(), (Journal{"A.onDisable"}));
    w.object("/A").setActive(true);
    w.frames(1);
    // The first frame is still owed after the two inactive frames, and comes in the first frame
    // after the object is active again.
    EXPECT_EQ(take(), (Journal{"A.onEnable", "A.onFirstFrame"}));
}

TEST_F(Lifecycle, DestroyIsDeferredAndReferencesReadEmptyAfterIt) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"A","components":[{"type":"Recorder","other":"B/Kid","peer":"B"}]},
        {"name":"B","components":[{"type":"Recorder"}],"children":[{"name":"Kid"}]}]})"));
    auto* a = w.object("/A").getComponent<Recorder>();
    take();
    // By now the paths in the scene are resolved: other refers to the object Kid, peer to the
    // Recorder on B.
    ASSERT_TRUE(a->other);
    ASSERT_TRUE(a->peer);

    // This marks B and runs no hooks yet. B even gets its first frame in the coming frame before
    // it is disabled and destroyed.
    w->destroy(&w.object("/B"));
    EXPECT_TRUE(a->other) << "still there until the end of the frame";
    EXPECT_TRUE(take().empty());
    w.frames(1);
    EXPECT_EQ(take(), (Journal{"A.onFirstFrame", "B.onFirstFrame", "B.onDisable", "B.onDestroy"}));
    // Kid goes with its parent, so both references turn empty, and get() gives null instead of a
    // stale pointer.
    EXPECT_FALSE(a->other);
    EXPECT_FALSE(a->peer);
    EXPECT_EQ(a->other.get(), nullptr);
    EXPECT_EQ(w->findByPath("/B"), nullptr);
    EXPECT_EQ(w->find("Kid"), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    ASSERT_TRUE(w.loadScene(
        R"({"objects":[{"name":"A","components":[{"type":"Recorder"},{"type":"Test.Marker"}]}]})"));
    auto& a = w.object("/A");
    // A Ref notices when its target is gone; a plain pointer could not be tested after the frame
    // below.
    engine::Ref<Recorder> r(a.getComponent<Recorder>());
    take();
    w->destroy(r.get());
    w.frames(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(take(), (Journal{"A.onFirstFrame", "A.onDisable", "A.onDestroy"}));
    // The Marker is what remains: destroying one component touches neither its neighbours nor the
    // object.
    EXPECT_EQ(a.components().size(), 1u);
    EXPECT_TRUE(a.activeInHierarchy());
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeStartsAtOnce) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"A"},{"name":"Off","active":false}]})"));
    w.object("/A").addComponent<Recorder>();
    EXPECT_EQ(take(), (Journal{"A.onCreate", "A.onEnable"}));
    // On an inactive object the new component waits, and the frame below does not create it
    // either.
    w.object("/Off").addComponent<Recorder>();
    EXPECT_TRUE(take().empty());
    w.frames(1);
    EXPECT_EQ(take(), (Journal{"A.onFirstFrame"}));
}

TEST_F(Lifecycle, SceneLoadKeepsOnlyPersistentObjects) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Keep","components":[{"type":"Recorder"}]},
                                          {"name":"Drop","components":[{"type":"Recorder"}]}]})",
                            "first.json"));
    w->keepAcrossLoads(&w.object("/Keep"));
    take();
    ASSERT_TRUE(
        w.loadScene(R"({"objects":[{"name":"New","components":[{"type":"Recorder"}]}]})", "second.json"));
    // The old scene is torn down before the new one is created. Keep is absent from the list: it
    // is neither disabled nor created again.
    EXPECT_EQ(take(), (Journal{"Drop.onDisable", "Drop.onDestroy", "New.onCreate", "New.onEnable"}));
    // The scene's name is the file name without its extension.
    EXPECT_EQ(w->sceneName(), "second");
    EXPECT_NE(w->find("Keep"), nullptr);
    EXPECT_EQ(w->find("Drop"), nullptr);
}

TEST_F(Lifecycle, FindsByNameTagAndTypeInSceneOrder) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Hidden","active":false,"tag":"Player","components":[{"type":"Test.Marker","id":1}]},
        {"name":"Root","children":[{"name":"Car","tag":"Player","components":[{"type":"Test.Marker","id":2}]}]},
        {"name":"Car","tag":"Player","components":[{"type":"Test.Marker","id":3}]}]})"));
    // Two objects are called Car. Scene order goes down into Root before moving on to the next
    // root, so the nested one is found first.
    EXPECT_EQ(w->find("Car"), &w.object("/Root/Car"));
    EXPECT_EQ(w->find("Hidden"), nullptr) << "find sees active objects only";
    // Unlike find, a look-up by path reaches inactive objects.
    EXPECT_EQ(w->findByPath("/Hidden"), &w.object("/Hidden"));
    EXPECT_EQ(w->findWithTag("Player"), &w.object("/Root/Car"));
    EXPECT_EQ(w->findAllWithTag("Player").size(), 2u);
    auto* m = w->findObjectOfType<testing_support::Marker>();
    ASSERT_NE(m, nullptr);
    // Marker 1 sits on the inactive Hidden and is skipped, which makes 2 the first match.
    EXPECT_EQ(m->id, 2);
    EXPECT_EQ(w->findObjectsOfType<testing_support::Marker>().size(), 2u);
}

// Tag look-ups go through an index kept as objects come, go and change tags; after every kind of
// change it must answer what a walk over the objects answers, in the same order.
TEST_F(Lifecycle, TagLookUpsFollowEveryChangeInSceneOrder) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"A","tag":"Player","children":[{"name":"A1","tag":"Player"},{"name":"A2"}]},
        {"name":"B","children":[{"name":"B1","tag":"Player"}]},
        {"name":"C","tag":"Enemy"}]})"));
    // The reference answer: a plain walk in scene order, keeping active objects with the tag and
    // using no index.
    auto walk = [&](const std::string& tag) {
        std::vector<engine::SceneObject*> out;
        w->visitObjects([&](engine::SceneObject& o) {
            if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
            return true;
        });
        return out;
    };
    // The changes run in this order on one world and build on each other: B1 has to be still under
    // B when it is moved below A, for instance. Moving changes neither tag nor active state, yet
    // it changes the order of the results.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"loaded", [] {}},
        {"first one deactivated", [&] { w.object("/A").setActive(false); }},
        {"reactivated", [&] { w.object("/A").setActive(true); }},
        {"retagged", [&] { w.object("/A").setTag("Enemy"); }},
        {"untagged child tagged", [&] { w.object("/A/A2").setTag("Player"); }},
        {"moved under an earlier root", [&] { w.object("/B/B1").setParent(&w.object("/A"), true); }},
        {"made a root", [&] { w.object("/A/A1").setParent(nullptr, true); }},
        {"created", [&] { w->createObject("D", &w.object("/C"))->setTag("Player"); }},
        {"copied", [&] { w->instantiate(w.object("/A")); }},
        {"kept across loads", [&] { w->keepAcrossLoads(&w.object("/B")); }},
        {"destroyed",
         [&] {
             // Destruction waits for the end of a frame, so one is run before the look-ups are
             // compared.
             w->destroy(&w.object("/A"));
             w.frames(1);
         }},
        {"new scene", [&] { ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"E","tag":"Player"}]})")); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        // No object ever carries "Nobody", which covers the empty list and the null result.
        for (const std::string tag : {"Player", "Enemy", "Untagged", "Nobody"}) {
            const auto expected = walk(tag);
            EXPECT_EQ(w->findAllWithTag(tag), expected) << name << ", " << tag;
            EXPECT_EQ(w->findWithTag(tag), expected.empty() ? nullptr : expected.front())
                << name << ", " << tag;
        }
    }
}

TEST_F(Lifecycle, InstantiatedCopyPointsInsideItself) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Outside"},
        {"name":"Car","position":[1,2,3],"components":[{"type":"Recorder","other":"Car/Wheel","peer":"Car","items":["Outside","Car/Wheel"],"total":5}],
         "children":[{"name":"Wheel","position":[0,0,1]}]}]})"));
    take();
    engine::SceneObject& car = w.object("/Car");
    // The pose given here, with the identity rotation (w comes first), replaces the original's
    // position of (1, 2, 3).
    engine::SceneObject* copy = w->instantiate(car, engine::Vec3(10, 0, 0), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    // The copy keeps the name Car, and these are its hooks alone; the original's were taken above.
    EXPECT_EQ(take(), (Journal{"Car.onCreate", "Car.onEnable"}));
    auto* r = copy->getComponent<Recorder>();
    EXPECT_EQ(r->total, 5);
    // References into the copied tree are turned to the matching parts of the copy, while those to
    // objects outside, such as items[0], keep their target.
    EXPECT_EQ(r->other.get(), copy->findChild("Wheel"));
    EXPECT_EQ(r->peer.get(), r);
    ASSERT_EQ(r->items.size(), 2u);
    EXPECT_EQ(r->items[0].get(), &w.object("/Outside"));
    EXPECT_EQ(r->items[1].get(), copy->findChild("Wheel"));
    // The wheel keeps its local offset (0, 0, 1), so under a copy at (10, 0, 0) it stands at (10,
    // 0, 1).
    EXPECT_FLOAT_EQ(copy->findChild("Wheel")->transform().position().x, 10.0f);
    EXPECT_FLOAT_EQ(copy->findChild("Wheel")->transform().position().z, 1.0f);
}

}  // namespace
