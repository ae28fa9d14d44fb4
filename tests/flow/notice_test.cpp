/*
 * Loads a small scene with a Notice and its card, then checks when the card is up and what it
 * says. NoticeWorld owns the world and looks up the component once a first frame has run. The
 * tests call Show or make openURL fail, step time forward, and read back the card's active state
 * and the label's text. The last test builds a headless world on the real content instead, to see
 * what the main menu says when its store cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/notice.h"
#include "support/test_world.h"

using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// "seconds" is 2 here, and the waits in the tests below are chosen just under and just over it.
const char* kNoticeScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Notice", "components": [{"type": "LayoutRect"},
      {"type": "Notice", "card": "Canvas/Notice/Card", "label": "Canvas/Notice/Card/Text", "seconds": 2,
       "linkFailedText": "This link could not be opened"}],
     "children": [{"name": "Card", "components": [{"type": "LayoutRect"}, {"type": "Image"}],
                   "children": [{"name": "Text", "components": [{"type": "LayoutRect"}, {"type": "TextLabel"}]}]}]}]}]})";

struct NoticeWorld {
    TestWorld world;
    Notice* notice = nullptr;
    NoticeWorld() {
        // An EXPECT and not an ASSERT: a fatal assertion returns from its function, which a
        // constructor does not allow.
        EXPECT_TRUE(world.loadScene(kNoticeScene));
        world.frames(1);
        notice = world.object("/Canvas/Notice").getComponent<Notice>();
    }
    bool cardShown() { return world.object("/Canvas/Notice/Card").activeInHierarchy(); }
    std::string text() {
        return world.object("/Canvas/Notice/Card/Text").getComponent<engine::TextLabel>()->text;
    }
};

TEST(Notice, TheCardStartsHiddenAndAShownTextGoesAfterItsSecondsOfRealTime) {
    NoticeWorld w;
    EXPECT_FALSE(w.cardShown());
    w.notice->Show("Complete Level 4 to unlock");
    w.world.frames(1);
    EXPECT_TRUE(w.cardShown());
    EXPECT_EQ(w.text(), "Complete Level 4 to unlock");
    // Real time, not game time: a notice under the pause panel still goes.
    w.world->time().setScale(0);
    // With the frame before it this makes about 1.82 s, still under 2; the further 0.3 s passes
    // it.
    w.world.advance(1.8);
    EXPECT_TRUE(w.cardShown());
    w.world.advance(0.3);
    EXPECT_FALSE(w.cardShown());
}

TEST(Notice, ANewTextReplacesTheOneUpAndStaysItsFullTime) {
    NoticeWorld w;
    w.notice->Show("first");
    w.world.advance(1.5);
    w.notice->Show("second");
    // 3.0 s after the first text but 1.5 s after the second: a timer left over from "first" would
    // have hidden the card at 2.0 s. The last 0.6 s brings the second text to 2.1 s.
    w.world.advance(1.5);
    EXPECT_TRUE(w.cardShown());
    EXPECT_EQ(w.text(), "second");
    w.world.advance(0.6);
    EXPECT_FALSE(w.cardShown());
}

TEST(Notice, ALinkTheApplicationCannotOpenIsNoticed) {
    const struct {
        const char* url;
        bool openLinksFail;
        bool noticed;
    } cases[] = {
        {"https://example.com/page", false, false},
        {"market://details?id=x", false, true},    // refused: not a web link
        {"", false, true},                         // an empty link from a feed or a setting
        {"https://example.com/page", true, true},  // the system has nothing to open links with
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new world for each row, so a card put up by one link cannot count for the next.
        NoticeWorld w;
        if (c.openLinksFail) w.world->app().setSetting("open-links", "fail");
        EXPECT_EQ(w.world->app().openURL(c.url), !c.noticed);
        w.world.frames(1);
        EXPECT_EQ(w.cardShown(), c.noticed);
        if (c.noticed) {
            EXPECT_EQ(w.text(), "This link could not be opened");
        }
    }
}

TEST(Notice, LinksThatFailedBeforeTheSceneAreNotItsNews) {
    TestWorld world;
    // The link fails while no Notice exists yet, so the one loaded afterwards must not pick up the
    // old failure.
    world->app().openURL("market://details?id=x");
    ASSERT_TRUE(world.loadScene(kNoticeScene));
    world.frames(2);
    EXPECT_FALSE(world.object("/Canvas/Notice/Card").activeInHierarchy());
}

// The main menu says so when progress cannot be saved this run: here the store's path is a folder.
TEST(Notice, TheMenuSaysWhenProgressCannotBeSaved) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only store" : "writable store");
        // Declared before the world so that the folder outlives it: closing a world can still
        // write the store.
        TempDir dir;
        if (readOnly) std::filesystem::create_directory(dir / "prefs.json");
        engine::CaptureLogSink capture;
        engine::ScopedLogSink scope(capture);
        engine::WorldOptions options;
        options.contentDir = M120_CONTENT_DIR;
        options.storePath = (dir / "prefs.json").string();
        auto world = app::createHeadlessWorld(app::gameRegistry(), options);
        ASSERT_TRUE(world->loadSceneNow("MainMenu"));
        world->runFrame(1.0f / 60.0f);
        engine::SceneObject* card = world->findByPath("/NoticeCanvas/StoreNotice/Card");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->activeInHierarchy(), readOnly);
        if (readOnly) {
            EXPECT_EQ(world->findByPath("/NoticeCanvas/StoreNotice/Card/Text")
                          ->getComponent<engine::TextLabel>()
                          ->text,
                      "Progress cannot be saved this time");
        }
    }
}

}  // namespace
