/*
 * Checks the UI layer from layout to clicks: where a widget lands on the screen, how its opacity
 * combines, which button a point hits and what a click then runs. The fixture loads one shared
 * scene into a fresh world for each of its tests, so a test may move, hide or disable widgets
 * without affecting the next. Clicks are observed through a Recorder in the scene that counts
 * pings and sums the added numbers. The last test stands apart from the fixture, because it needs
 * scenes that fail to load.
 */
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "support/test_types.h"
#include "support/test_world.h"

using engine::UiRect;
using engine::Vec2;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// A 1280x720 canvas with a centred 400x300 panel, a stretched child inside it, and two overlapping
// buttons wired to a Recorder.
const char* kUi = R"({"objects": [
  {"name": "Target", "components": [{"type": "Recorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 0}], "children": [
    {"name": "Panel", "components": [{"type": "LayoutRect", "size": [400, 300], "anchoredPosition": [100, 50]},
                                     {"type": "CanvasGroup", "alpha": 0.5}],
     "children": [
      {"name": "Fill", "components": [{"type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -20]},
                                      {"type": "CanvasGroup", "alpha": 0.5}]},
      {"name": "Corner", "components": [{"type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                         "pivot": [0, 0], "size": [50, 40]}]}]},
    {"name": "Under", "components": [{"type": "LayoutRect", "size": [200, 100]},
      {"type": "Button", "onClick": [{"target": "Target", "handler": "ping"}, {"target": "Target", "handler": "add", "arg": 5}]}]},
    {"name": "Over", "components": [{"type": "LayoutRect", "size": [100, 50]},
      {"type": "Button", "onClick": [{"target": "Target", "handler": "add", "arg": 100}]}]}]},
  {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Corner", "components": [{"type": "LayoutRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                       "pivot": [1, 1], "size": [80, 80]},
      {"type": "Button", "onClick": [{"target": "Target", "handler": "ping"}]}]}]}]})";

class Widgets : public ::testing::Test {
  protected:
    // A constructor cannot use the ASSERT macros, which return from the function, so a scene that
    // fails to load is reported here and the test body still runs.
    Widgets() : world(testing_support::testRegistry()) { EXPECT_TRUE(world.loadScene(kUi)); }
    engine::SceneObject& at(const std::string& path) { return world.object(path); }
    engine::Button* button(const std::string& path) { return at(path).getComponent<engine::Button>(); }
    Recorder& target() { return *at("/Target").getComponent<Recorder>(); }
    TestWorld world;
};

// The panel's centre is the canvas centre plus its anchored position, (640 + 100, 360 + 50) =
// (740, 410); taking off half its size gives the corner (540, 260). Fill spans its parent's
// anchors, so its size of -20 is added to the parent's 400 by 300, which gives 380 by 280.
TEST_F(Widgets, LayoutFollowsAnchorsPivotSizeAndTheTransform) {
    EXPECT_EQ(engine::screenRect(at("/Canvas/Panel")), (UiRect{540, 260, 400, 300}));
    EXPECT_EQ(engine::screenRect(at("/Canvas/Panel/Fill")), (UiRect{550, 270, 380, 280}));
    EXPECT_EQ(engine::screenRect(at("/Canvas/Panel/Corner")), (UiRect{540, 260, 50, 40}));
    EXPECT_EQ(engine::screenRect(at("/Top/Corner")), (UiRect{1200, 640, 80, 80}));
    // A shake or position tween moves the widget through its transform; scale grows it about its pivot.
    at("/Canvas/Panel").transform().setLocalPosition({10, -10, 0});
    // The local position adds to the anchored one, moving the centre to (750, 400). Doubling the
    // width about the central pivot then gives a left edge of 750 - 400 = 350. On the half-size
    // screen below, every number of that rectangle is halved.
    at("/Canvas/Panel").transform().setLocalScale({2, 1, 1});
    EXPECT_EQ(engine::screenRect(at("/Canvas/Panel")), (UiRect{350, 250, 800, 300}));
    // The layout scales with the screen by the smaller of the width and height ratios.
    EXPECT_EQ(engine::screenRect(at("/Canvas/Panel"), Vec2(640, 360)), (UiRect{175, 125, 400, 150}));
}

TEST_F(Widgets, TheLayoutScalesByTheSmallerRatioAndHonoursAnchors) {
    at("/Canvas/Panel").transform().setLocalScale({1, 1, 1});
    // At 800x600 the ratios are 0.625 and 0.833, so 0.625 applies: the panel is 250 wide, its
    // centre is at 400 + 62.5 = 462.5 and its left edge at 337.5. The corner button stays against
    // its anchored screen corner at each size, which a layout that merely scaled positions would
    // miss on screens of another shape.
    const struct {
        Vec2 screen;
        UiRect panel, corner;
    } cases[] = {
        {{1280, 720}, {540, 260, 400, 300}, {1200, 640, 80, 80}},
        {{640, 360}, {270, 130, 200, 150}, {600, 320, 40, 40}},
        {{2400, 1080}, {1050, 390, 600, 450}, {2280, 960, 120, 120}},     // height ratio 1.5
        {{800, 600}, {337.5f, 237.5f, 250, 187.5f}, {750, 550, 50, 50}},  // width ratio 0.625
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        const UiRect panel = engine::screenRect(at("/Canvas/Panel"), c.screen);
        const UiRect corner = engine::screenRect(at("/Top/Corner"), c.screen);
        for (const auto& [got, want] : {std::pair{panel, c.panel}, std::pair{corner, c.corner}}) {
            EXPECT_NEAR(got.x, want.x, 1e-3);
            EXPECT_NEAR(got.y, want.y, 1e-3);
            EXPECT_NEAR(got.width, want.width, 1e-3);
            EXPECT_NEAR(got.height, want.height, 1e-3);
        }
    }
    // Without scaling, sizes and offsets stay in pixels and only the anchor follows the screen:
    // 320 + 100 - 200 = 220 across and 180 + 50 - 150 = 80 for y.
    at("/Canvas").getComponent<engine::Canvas>()->scaleWithScreenSize = false;
    EXPECT_EQ(engine::screenRect(at("/Canvas/Panel"), Vec2(640, 360)), (UiRect{220, 80, 400, 300}));
}

TEST_F(Widgets, GroupAlphasMultiplyUpToTheCanvas) {
    // Fill's own 0.5 multiplies its parent's 0.5. A widget with no group on its path, such as
    // Under, keeps full opacity.
    EXPECT_FLOAT_EQ(engine::effectiveAlpha(at("/Canvas/Panel/Fill")), 0.25f);
    EXPECT_FLOAT_EQ(engine::effectiveAlpha(at("/Canvas/Under")), 1.0f);
}

TEST_F(Widgets, HitTestTakesTheTopmostButtonOrPicture) {
    const Vec2 centre{640, 360};
    EXPECT_EQ(engine::hitTest(world.world(), centre), button("/Canvas/Over"));  // drawn last
    button("/Canvas/Over")->interactable = false;
    EXPECT_EQ(engine::hitTest(world.world(), centre), nullptr);  // it still covers the one below
    // Deactivating removes the widget from the hit test altogether, unlike clearing interactable,
    // so the button beneath can be reached.
    at("/Canvas/Over").setActive(false);
    EXPECT_EQ(engine::hitTest(world.world(), centre), button("/Canvas/Under"));
    at("/Canvas/Under").setActive(false);
    EXPECT_EQ(engine::hitTest(world.world(), centre), nullptr);
    EXPECT_EQ(engine::hitTest(world.world(), {1240, 680}), button("/Top/Corner"));
    // Disabling the canvas component is enough to hide its widgets and stop their hits, though
    // their objects stay active.
    at("/Top").getComponent<engine::Canvas>()->setEnabled(false);
    EXPECT_EQ(engine::hitTest(world.world(), {1240, 680}), nullptr);
    EXPECT_FALSE(engine::isShown(at("/Top/Corner")));
}

TEST_F(Widgets, APanelCoversTheButtonsBelowAndAnIconPressesItsButton) {
    // The cover fills the whole 1280x720 layout on the canvas with the higher sorting order. It
    // has a picture but no button on it or above it, so it takes the hit and yields none.
    engine::SceneObject* cover = world->createObject("Cover", &at("/Top"));
    cover->addComponent<engine::LayoutRect>()->size = {1280, 720};
    engine::Image* dim = cover->addComponent<engine::Image>();
    dim->color = {0, 0, 0, 0.6f};
    EXPECT_EQ(engine::hitTest(world.world(), {640, 360}), nullptr);
    dim->color.w = 0;  // an invisible picture lets taps through
    EXPECT_EQ(engine::hitTest(world.world(), {640, 360}), button("/Canvas/Over"));
    dim->color.w = 0.6f;
    cover->setActive(false);
    EXPECT_EQ(engine::hitTest(world.world(), {640, 360}), button("/Canvas/Over"));

    // The icon has no button of its own, so the hit goes to the one on its parent. Under is moved
    // 300 to the right first, putting the icon's centre at 640 + 300 = 940, clear of Over, which
    // ends at 690.
    engine::SceneObject* icon = world->createObject("Icon", &at("/Canvas/Under"));
    icon->addComponent<engine::LayoutRect>()->size = {20, 20};
    icon->addComponent<engine::Image>();
    at("/Canvas/Under").transform().setLocalPosition({300, 0, 0});
    EXPECT_EQ(engine::hitTest(world.world(), {940, 360}), button("/Canvas/Under"));
}

TEST_F(Widgets, CanvasesGoInSortingOrder) {
    at("/Canvas").getComponent<engine::Canvas>()->sortingOrder = 9;
    // The list runs from the lowest sorting order to the highest: with Canvas raised to 9, Top at
    // 5 comes first.
    const auto order = engine::canvasesInOrder(world.world());
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(&order[0]->object(), &at("/Top"));
    EXPECT_EQ(engine::hitTest(world.world(), {640, 360}), button("/Canvas/Over"));
}

TEST_F(Widgets, AClickRunsTheSceneBindingsInOrderThenTheListeners) {
    std::vector<std::string> calls;
    engine::Button* under = button("/Canvas/Under");
    // The listener records the total at the moment it runs. Reading 5 shows that the scene's add
    // binding had already run.
    const int first = under->addListener([&] { calls.push_back("first:" + std::to_string(target().total)); });
    under->addListener([&] { calls.push_back("second"); });
    EXPECT_TRUE(under->click());
    EXPECT_EQ(target().pings, 1);
    EXPECT_EQ(target().total, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:5", "second"}));

    under->removeListener(first);
    under->click();
    EXPECT_EQ(calls.back(), "second");
    // Two calls came from the first click and one from the second, as the removed listener no
    // longer adds its own.
    EXPECT_EQ(calls.size(), 3u);
    under->removeAllListeners();
    under->click();
    EXPECT_EQ(target().pings, 3);  // the scene's bindings stay
    EXPECT_EQ(calls.size(), 3u);

    under->interactable = false;
    // A refused click returns false and runs neither bindings nor listeners, so the ping count
    // stays at 3. An inactive object refuses in the same way even when its button is interactable.
    EXPECT_FALSE(under->click());
    under->interactable = true;
    at("/Canvas/Under").setActive(false);
    EXPECT_FALSE(under->click());
    EXPECT_EQ(target().pings, 3);
}

TEST(WidgetBindings, ABindingMustNameAHandlerWithTheRightArgument) {
    // Each row is one faulty binding and a part of the error it must log. Between them they cover
    // an unknown handler, a missing argument, an unwanted argument, an unknown target and a
    // missing target.
    const struct {
        const char* onClick;
        const char* message;
    } cases[] = {
        {R"({"target": "Target", "handler": "fly"})", "no behaviour of 'Target' has a handler 'fly'"},
        {R"({"target": "Target", "handler": "add"})", "handler 'add' needs an \"arg\""},
        {R"({"target": "Target", "handler": "ping", "arg": 1})", "handler 'ping' takes no \"arg\""},
        {R"({"target": "Nowhere", "handler": "ping"})", "Nowhere"},
        {R"({"handler": "ping"})", "a button binding needs a \"target\" and a \"handler\""},
    };
    for (const auto& c : cases) {
        // A fresh world for each row keeps the log separate, so a message from an earlier row
        // cannot satisfy a later one.
        TestWorld world(testing_support::testRegistry());
        const std::string scene =
            std::string(R"({"objects": [{"name": "Target", "components": [{"type": "Recorder"}]},
            {"name": "B", "components": [{"type": "Button", "onClick": [)") +
            c.onClick + "]}]}]}";
        EXPECT_FALSE(world.loadScene(scene)) << c.onClick;
        bool found = false;
        // The message may be in any logged line, so the check does not depend on what else the
        // failed load reports or in which order.
        for (const auto& line : world.log().lines()) found |= line.text.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << "no error naming: " << c.message;
    }
}

}  // namespace
