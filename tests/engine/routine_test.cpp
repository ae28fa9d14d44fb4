/*
 * Tests coroutines and delayed calls that behaviours start in a running world. The coroutines
 * append marks to a Steps, and the tests move the world on by frames or seconds and compare the
 * marks, or the counters and labels of a Recorder, with what should have happened by then. Time
 * scale, disabling, deactivation and destruction are varied to show which of them pause or end the
 * pending work. The last test covers messages sent to an object by name.
 */
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "support/test_types.h"
#include "support/test_world.h"

using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

struct Steps {
    std::vector<std::string> seen;
};

// Loads two objects with a Recorder each and runs one frame before the test body. The pointer a
// belongs to the world and must not be used once object A is destroyed.
class Routines : public ::testing::Test {
  protected:
    Routines() : w(testing_support::testRegistry()) {
        EXPECT_TRUE(w.loadScene(R"({"objects":[{"name":"A","components":[{"type":"Recorder"}]},
                                              {"name":"B","components":[{"type":"Recorder"}]}]})"));
        a = w.object("/A").getComponent<Recorder>();
        w.frames(1);
    }
    TestWorld w;
    Recorder* a = nullptr;
};

// Leaves one mark at the start and one after each of its two waits, so the number of marks tells
// how far it came. The Steps is held by reference and must live as long as the routine can still
// run.
engine::Routine waitThenMark(Steps& s, float seconds) {
    s.seen.push_back("start");
    co_await engine::waitSeconds(seconds);
    s.seen.push_back("after wait");
    co_await engine::nextFrame();
    s.seen.push_back("next frame");
}

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenInScaledTime) {
    Steps s;
    a->startRoutine(waitThenMark(s, 0.5f));
    EXPECT_EQ(s.seen, (std::vector<std::string>{"start"}));
    w.frames(29);  // 29/60 s < 0.5 s
    EXPECT_EQ(s.seen.size(), 1u);
    // The 30th frame completes 30/60 = 0.5 s, and the wait is over.
    w.frames(1);
    EXPECT_EQ(s.seen.back(), "after wait");
    w.frames(1);
    EXPECT_EQ(s.seen.back(), "next frame");
}

TEST_F(Routines, StandStillAtTimeScaleZeroAndResume) {
    Steps s;
    a->startRoutine(waitThenMark(s, 0.5f));
    w.frames(15);
    // 15 frames are done, and the ten seconds at scale zero add nothing. 14 more make 29/60 s,
    // still short of 0.5, and one more makes 30.
    w->time().setScale(0);
    w.advance(10);
    EXPECT_EQ(s.seen.size(), 1u) << "a scaled wait does not advance while time stands still";
    w->time().setScale(1);
    w.frames(14);
    EXPECT_EQ(s.seen.size(), 1u);
    w.frames(1);
    EXPECT_EQ(s.seen.back(), "after wait");
}

TEST_F(Routines, ZeroWaitResumesInTheNextFrame) {
    Steps s;
    // Even a wait of zero gives up control once, so only "start" is there before the next frame.
    a->startRoutine(waitThenMark(s, 0.0f));
    EXPECT_EQ(s.seen.size(), 1u);
    w.frames(1);
    EXPECT_EQ(s.seen.back(), "after wait");
}

engine::Routine untilFlag(Recorder& r, Steps& s) {
    // The condition holds a reference to the Recorder and is asked again from frame to frame,
    // which is why the test can set the flag from outside.
    co_await engine::waitUntil([&r] { return r.flag; });
    s.seen.push_back("flag");
}

TEST_F(Routines, WaitUntilChecksEveryFrameEvenAtTimeScaleZero) {
    Steps s;
    a->startRoutine(untilFlag(*a, s));
    w.frames(5);
    EXPECT_TRUE(s.seen.empty());
    w->time().setScale(0);
    a->flag = true;
    w.frames(1);
    EXPECT_EQ(s.seen, (std::vector<std::string>{"flag"}));
}

engine::Routine child(Steps& s) {
    s.seen.push_back("child start");
    co_await engine::waitSeconds(0.1f);
    s.seen.push_back("child end");
}

engine::Routine parent(Steps& s) {
    s.seen.push_back("parent start");
    // The child runs up to its own first wait within the parent's start, so both start marks are
    // there before a frame passes.
    co_await child(s);
    s.seen.push_back("parent end");
}

TEST_F(Routines, ParentWaitsForItsChild) {
    Steps s;
    a->startRoutine(parent(s));
    EXPECT_EQ(s.seen, (std::vector<std::string>{"parent start", "child start"}));
    w.advance(0.1);
    // The parent goes on within the same 0.1 s in which its child ends.
    EXPECT_EQ(s.seen, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(Routines, EndWithDeactivationButNotWithDisabling) {
    Steps s1, s2;
    a->startRoutine(waitThenMark(s1, 0.2f));
    a->setEnabled(false);
    w.advance(0.2);
    EXPECT_EQ(s1.seen.back(), "after wait") << "a disabled behaviour's routine goes on";

    a->setEnabled(true);
    a->startRoutine(waitThenMark(s2, 0.2f));
    // No frame passes between the two calls, yet the routine is gone: reactivating the object does
    // not bring it back.
    w.object("/A").setActive(false);
    w.object("/A").setActive(true);
    w.advance(1.0);
    EXPECT_EQ(s2.seen, (std::vector<std::string>{"start"})) << "deactivation ends it";
}

TEST_F(Routines, EndWithDestructionOfTheirObject) {
    Steps s;
    a->startRoutine(waitThenMark(s, 0.2f));
    w->destroy(&w.object("/A"));
    w.advance(1.0);
    EXPECT_EQ(s.seen.size(), 1u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    Steps s;
    w.object("/A").setActive(false);
    a->startRoutine(waitThenMark(s, 0.1f), "late");
    // Not even "start" is recorded. Calling the coroutine only creates it, and its body first runs
    // when startRoutine accepts it.
    EXPECT_TRUE(s.seen.empty());
    EXPECT_TRUE(w.logged("routine: cannot start 'late' on inactive object '/A'"));
}

TEST_F(Routines, StopByNameLeavesTheOthers) {
    Steps s1, s2;
    a->startRoutine(waitThenMark(s1, 0.1f), "one");
    a->startRoutine(waitThenMark(s2, 0.1f), "two");
    a->stopRoutine("one");
    w.advance(0.2);
    EXPECT_EQ(s1.seen.size(), 1u);
    // The 0.1 s wait and the following frame both fit into 0.2 s, so the routine that was not
    // stopped leaves its three marks.
    EXPECT_EQ(s2.seen.size(), 3u);
}

TEST_F(Routines, RegisteredRoutineStartsByNameWithItsArgument) {
    // The number is handed to the routine registered under this name. It is still counting after
    // 0.2 s and done by 0.3 s, on either side of 0.25.
    ASSERT_TRUE(a->startRoutine("countdown", 0.25));
    EXPECT_EQ(a->label, "counting");
    w.advance(0.2);
    EXPECT_EQ(a->label, "counting");
    w.advance(0.1);
    EXPECT_EQ(a->label, "done");
    EXPECT_FALSE(a->startRoutine("nothing", std::nullopt));
    EXPECT_TRUE(w.logged("routine: Recorder has no routine 'nothing'"));
}

// Throws only after a wait, so the exception arises while the world runs a frame and not inside
// startRoutine.
engine::Routine throws(Steps& s) {
    s.seen.push_back("before");
    co_await engine::nextFrame();
    throw std::runtime_error("boom");
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutine) {
    Steps s, other;
    a->startRoutine(throws(s));
    a->startRoutine(waitThenMark(other, 0.05f));
    // The other routine needs three frames for 0.05 s and a fourth for its last mark, so five are
    // enough to show that it was not disturbed.
    w.frames(5);
    EXPECT_TRUE(w.logged("routine: ended by an exception: boom"));
    EXPECT_EQ(other.seen.size(), 3u);
}

TEST_F(Routines, InvokeRepeatingKeepsItsCadenceInScaledTime) {
    // The first number is the delay before the first call, the second the interval after it.
    a->invokeRepeating("ping", 0.5f, 0.25f);
    w.frames(29);  // 0.483 s
    EXPECT_EQ(a->pings, 0);
    w.frames(1);
    EXPECT_EQ(a->pings, 1);
    w.advance(1.0);  // calls at 0.75, 1.0, 1.25, 1.5
    // One call at 0.5 s and four more up to 1.5 s.
    EXPECT_EQ(a->pings, 5);
    w->time().setScale(0);
    w.advance(5);
    EXPECT_EQ(a->pings, 5);
    w->time().setScale(1);
    a->cancelInvoke("ping");
    EXPECT_FALSE(a->isInvoking("ping"));
    w.advance(1);
    EXPECT_EQ(a->pings, 5);
}

TEST_F(Routines, InvokeOnceByNameAndUnknownNames) {
    a->invoke("ping", 0.1f);
    EXPECT_TRUE(a->isInvoking("ping"));
    w.advance(0.2);
    EXPECT_EQ(a->pings, 1);
    // Without a name the question is whether a call of whatever name is pending. The single call
    // has been made, so nothing is.
    EXPECT_FALSE(a->isInvoking());
    a->invoke("nope", 0.1f);
    EXPECT_TRUE(w.logged("invoke: Recorder has no handler 'nope'"));
}

TEST_F(Routines, InvokeSurvivesDeactivationAndEndsWithDestruction) {
    a->invokeRepeating("ping", 0.1f, 0.1f);
    // Unlike a routine, a repeating call outlives deactivation: those at 0.1 and 0.2 s still come
    // within 0.25 s.
    w.object("/A").setActive(false);
    w.advance(0.25);
    EXPECT_EQ(a->pings, 2);
    w->destroy(&w.object("/A"));
    w.frames(1);
    // From here on the pointer a is stale, so the test looks the object up by path instead of
    // reading its pings.
    EXPECT_EQ(w->findByPath("/A"), nullptr);
    w.advance(1);  // the call is gone with its behaviour
}

TEST_F(Routines, SendMessageReachesEveryBehaviourOfAnActiveObject) {
    auto& b = w.object("/B");
    // B already has a Recorder from the scene, so it now has two. One is disabled and still gets
    // the message, hence the count of 2.
    b.addComponent<Recorder>();
    b.getComponent<Recorder>()->setEnabled(false);
    EXPECT_EQ(w->sendMessage(b, "add", 3.0), 2);
    for (auto* r : b.getComponents<Recorder>()) EXPECT_EQ(r->total, 3);

    // The last argument turns off the complaint about a missing receiver. This quiet call must
    // come before the loud one, whose log line would otherwise satisfy the check.
    EXPECT_EQ(w->sendMessage(b, "Action", std::nullopt, false), 0);
    EXPECT_FALSE(w.logged("SendMessage Action has no receiver!"));
    EXPECT_EQ(w->sendMessage(b, "Action"), 0);
    EXPECT_TRUE(w.logged("SendMessage Action has no receiver!"));

    b.setActive(false);
    EXPECT_EQ(w->sendMessage(b, "add", 1.0, false), 0);
}

}  // namespace
