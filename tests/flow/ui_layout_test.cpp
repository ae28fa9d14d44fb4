/*
 * Brings scenes into the states a player can meet and checks each one's layout at all the window
 * sizes in kScreens. A test builds a fresh world, loads a scene, opens a panel where the state
 * needs one, lets frames or time pass and hands the world to expectLaidOut. That function takes
 * the widgets in drawing order and uses the geometry helpers to look for controls off the window,
 * under the banner or on each other, and for text drawn over other text. Failures name the state,
 * the window size and the widget paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "flow/game_manager.h"
#include "flow/main_menu.h"
#include "flow/mission_ui.h"
#include "flow/settings_menu.h"
#include "platform/input.h"
#include "platform/window/ad_screen.h"
#include "support/test_world.h"

using engine::SceneObject;
using engine::UiRect;
using engine::Vec2;
using testing_support::TestWorld;

namespace {

// The window sizes every shipped screen must lay out on: small and large phones held either way, old
// monitors, wide ones.
const Vec2 kScreens[] = {{640, 360},   {800, 600},  {1280, 720}, {1920, 1080},
                         {2400, 1080}, {720, 1280}, {1080, 2400}};

// Both sides must be positive before they are multiplied: rectangles 10 apart on both axes give w
// = -10 and h = -10, whose product would read as an overlap of 100. Rectangles that only share an
// edge give 0.
float overlapArea(const UiRect& a, const UiRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

// Rectangles that miss each other give a zero width or height rather than a negative one, so
// callers can test for an empty result.
UiRect intersection(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Each edge has half a unit of slack for rounding: an inner left edge at -0.4 still fits an outer
// one at 0, while -0.6 does not.
bool covers(const UiRect& outer, const UiRect& inner) {
    return outer.x <= inner.x + 0.5f && outer.y <= inner.y + 0.5f &&
           outer.x + outer.width >= inner.x + inner.width - 0.5f &&
           outer.y + outer.height >= inner.y + inner.height - 0.5f;
}

std::string pathOf(const SceneObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : "/" + o.name();
}

// A panel is a child of a canvas (or the canvas itself for widgets placed straight on it).
const SceneObject* panelOf(const SceneObject& o) {
    const engine::Canvas* canvas = engine::canvasOf(o);
    if (!canvas) return nullptr;
    // Climbs until the parent is the canvas, so a button at Canvas/Menu/Row/Play belongs to Menu.
    // A direct child of the canvas stops the climb at once and is its own panel.
    const SceneObject* panel = &o;
    while (panel->parent() && panel->parent() != &canvas->object()) panel = panel->parent();
    return panel == &canvas->object() || !panel->parent() ? &canvas->object() : panel;
}

// The walk starts at b's parent, so an object is not its own ancestor.
bool isAncestor(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* o = b.parent(); o; o = o->parent())
        if (o == &a) return true;
    return false;
}

// The first control component found decides, in the order Button, TouchButton, TouchJoystick. Of
// the three, Button alone is also asked for its interactable flag. A widget faded to zero alpha
// counts as out of reach.
bool isInteractable(const SceneObject& o) {
    if (engine::effectiveAlpha(o) <= 0.0f) return false;
    if (const auto* b = o.getComponent<engine::Button>()) return engine::isShown(o, b) && b->interactable;
    if (const auto* t = o.getComponent<input::TouchButton>()) return engine::isShown(o, t);
    if (const auto* j = o.getComponent<input::TouchJoystick>()) return engine::isShown(o, j);
    return false;
}

// The box the label's text takes: its lines (wrapped to the rectangle) centred in the rectangle, with
// DejaVu Sans' average advance of a little over half the font size.
UiRect textBox(const SceneObject& o, const engine::TextLabel& label, Vec2 screen) {
    const UiRect r = engine::screenRect(o, screen);
    const float size = label.fontSize * engine::uiScale(o, screen);
    float widest = 0;
    int lines = 0;
    std::istringstream in(label.text);
    for (std::string line; std::getline(in, line);) {
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped, so a two-byte accented letter counts once.
        const auto letters = static_cast<float>(std::count_if(
            line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        const float width = letters * size * 0.56f;
        // Twenty letters at size 20 are 224 wide, which takes 3 lines in a rectangle 100 wide. The
        // minimum of 1 keeps the height of a blank line, and a rectangle without width skips the
        // division.
        const int pieces = r.width > 0 ? std::max(1, static_cast<int>(std::ceil(width / r.width))) : 1;
        widest = std::max(widest, std::min(width, r.width));
        lines += pieces;
    }
    const float height = static_cast<float>(lines) * size * 1.15f;
    // The height is not limited to the rectangle, so text with too many lines spills out equally
    // above and below it.
    return {r.x + (r.width - widest) * 0.5f, r.y + (r.height - height) * 0.5f, widest, height};
}

bool isOpaquePicture(const SceneObject& o) {
    const float group = engine::effectiveAlpha(o);
    if (const auto* i = o.getComponent<engine::Image>(); i && engine::isShown(o, i))
        return i->color.w * group >= 0.95f && i->fillAmount >= 1.0f;
    if (const auto* r = o.getComponent<engine::RawImage>(); r && engine::isShown(o, r))
        return r->color.w * group >= 0.95f;
    return false;
}

// Checks one state of a scene, as it stands, at every window size.
void expectLaidOut(engine::World& world, const std::string& state) {
    // The banner exists in every state checked here, so controls must leave its place free whether
    // or not the game would show one then.
    const auto banner =
        ads::BannerView::Create(world, "layout", ads::AdSize::SmartBanner(), ads::AdPosition::Top);
    // No frame runs between sizes. The same state is measured each time, with the size passed to
    // the geometry calls.
    for (const Vec2 screen : kScreens) {
        SCOPED_TRACE(state + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                     std::to_string(static_cast<int>(screen.y)));
        // Later entries are drawn over earlier ones; the label check below relies on this order.
        std::vector<SceneObject*> drawn;
        for (const engine::Canvas* canvas : engine::canvasesInOrder(world))
            for (SceneObject* o : engine::widgetsInOrder(*canvas)) drawn.push_back(o);

        // The widgets a player can reach: interactable and not under a picture of another panel.
        std::vector<SceneObject*> reachable;
        for (SceneObject* o : drawn) {
            if (!isInteractable(*o)) continue;
            // A tap at the widget's centre shows what lies on top. If another panel takes it, as
            // when a dialog covers the menu, the widget is left out. One covered by a widget of
            // its own panel stays in, so the overlap check can report it.
            const SceneObject* top =
                engine::tapTargetAt(world, engine::screenRect(*o, screen).center(), screen);
            if (!top || panelOf(*top) == panelOf(*o)) reachable.push_back(o);
        }
        const UiRect bannerArea = ads::bannerRect(*banner, screen);
        for (std::size_t i = 0; i < reachable.size(); ++i) {
            const UiRect a = engine::screenRect(*reachable[i], screen);
            EXPECT_TRUE(covers(UiRect{0, 0, screen.x, screen.y}, a))
                << pathOf(*reachable[i]) << " leaves the window";
            EXPECT_EQ(overlapArea(a, bannerArea), 0.0f) << pathOf(*reachable[i]) << " lies under the banner";
            for (std::size_t j = i + 1; j < reachable.size(); ++j) {
                if (panelOf(*reachable[i]) != panelOf(*reachable[j])) continue;
                // A control nested in another is meant to lie within it, so such pairs are not
                // compared.
                if (isAncestor(*reachable[i], *reachable[j]) || isAncestor(*reachable[j], *reachable[i]))
                    continue;
                // Up to one square unit is tolerated, so a rounding sliver 0.01 wide along an
                // 80-high edge (0.8) passes.
                EXPECT_LT(overlapArea(a, engine::screenRect(*reachable[j], screen)), 1.0f)
                    << pathOf(*reachable[i]) << " overlaps " << pathOf(*reachable[j]);
            }
        }

        // A card's text never sits over a label of another panel below it that shows through.
        for (std::size_t upper = 0; upper < drawn.size(); ++upper) {
            const auto* top = drawn[upper]->getComponent<engine::TextLabel>();
            if (!top || top->text.empty() || !engine::isShown(*drawn[upper], top)) continue;
            if (engine::effectiveAlpha(*drawn[upper]) <= 0.0f) continue;
            const UiRect topBox = textBox(*drawn[upper], *top, screen);
            for (std::size_t lower = 0; lower < upper; ++lower) {
                const auto* below = drawn[lower]->getComponent<engine::TextLabel>();
                if (!below || below->text.empty() || !engine::isShown(*drawn[lower], below)) continue;
                if (engine::effectiveAlpha(*drawn[lower]) <= 0.0f) continue;
                if (panelOf(*drawn[lower]) == panelOf(*drawn[upper])) continue;
                const UiRect shared = intersection(topBox, textBox(*drawn[lower], *below, screen));
                if (shared.width <= 0 || shared.height <= 0) continue;
                bool hidden = false;
                // One opaque picture must cover the whole shared area; two that each hide half do
                // not add up. The range includes the upper label's own object, which may carry a
                // picture itself.
                for (std::size_t k = lower + 1; k <= upper && !hidden; ++k)
                    hidden =
                        isOpaquePicture(*drawn[k]) && covers(engine::screenRect(*drawn[k], screen), shared);
                EXPECT_TRUE(hidden) << "\"" << top->text << "\" (" << pathOf(*drawn[upper])
                                    << ") is drawn over \"" << below->text << "\" (" << pathOf(*drawn[lower])
                                    << ")";
            }
        }
    }
}

// Needs a loaded scene that holds a MissionUI, as the result is dereferenced straight away.
MissionUI& briefing(engine::World& world) {
    return *world.findObjectOfType<MissionUI>();
}
GameManager& play(engine::World& world) {
    return *world.findObjectOfType<GameManager>();
}
void openSettings(engine::World& world) {
    world.findByPath("/Canvas/SettingsPanel")->getComponent<SettingsMenu>()->btnOpen();
}

TEST(UiLayout, TheScenesAroundPlayLayOutOnEveryWindowSize) {
    for (const char* scene : {"Consent", "Splash", "LoadingScene"}) {
        TestWorld world;
        ASSERT_TRUE(world->loadSceneNow(scene));
        world.frames(2);
        expectLaidOut(world.world(), scene);
    }
}

TEST(UiLayout, EveryPanelOfTheMainMenuLaysOutOnEveryWindowSize) {
    const struct {
        const char* state;
        std::function<void(MainMenuUI&)> open;
    } states[] = {
        {"menu", [](MainMenuUI&) {}},
        {"level selection", [](MainMenuUI& m) { m.btn_Play(); }},
        {"help", [](MainMenuUI& m) { m.btn_help(); }},
        {"exit question", [](MainMenuUI& m) { m.btn_Exit(); }},
        {"rate us", [](MainMenuUI& m) { m.rate_Us_Panel->setActive(true); }},
        {"locked level notice",
         [](MainMenuUI& m) {
             // The notice is raised from the level selection, so that is opened first. Level 6
             // lies above the levelUnlock of 4 stored before the scene loads.
             m.btn_Play();
             m.world().findObjectOfType<LevelSelection>()->btnLockedLevel(6);
         }},
        {"link notice", [](MainMenuUI& m) { m.world().app().openURL("market://details?id=x"); }},
        {"settings", [](MainMenuUI& m) { openSettings(m.world()); }},
    };
    // Each state gets its own world, so a panel opened for one cannot remain on screen for the
    // next.
    for (const auto& s : states) {
        TestWorld world;
        world->store().setInt("levelUnlock", 4);
        ASSERT_TRUE(world->loadSceneNow("MainMenu"));
        world.frames(1);
        s.open(*world.object("/MainMenuUI").getComponent<MainMenuUI>());
        world.advance(2.0);  // the slides and drops have ended; a notice is still up
        expectLaidOut(world.world(), std::string("MainMenu ") + s.state);
    }
}

TEST(UiLayout, EveryLevelsHudAndPanelsLayOutOnEveryWindowSize) {
    const struct {
        const char* state;
        std::function<void(engine::World&)> reach;
    } states[] = {
        {"briefing", [](engine::World&) {}},
        {"play", [](engine::World& w) { briefing(w).btnCloseBriefing(); }},
        {"paused",
         [](engine::World& w) {
             briefing(w).btnCloseBriefing();
             play(w).btn_pause();
         }},
        {"paused, settings",
         [](engine::World& w) {
             briefing(w).btnCloseBriefing();
             play(w).btn_pause();
             openSettings(w);
         }},
        {"game over",
         [](engine::World& w) {
             briefing(w).btnCloseBriefing();
             play(w).GameOver();
         }},
        {"complete",
         [](engine::World& w) {
             briefing(w).btnCloseBriefing();
             play(w).LevelComplete();
         }},
    };
    // Nine levels in six states make 54 worlds, each measured at seven sizes: 378 layouts.
    for (int level = 1; level <= 9; ++level) {
        for (const auto& s : states) {
            TestWorld world;
            world->store().setInt("level", level);
            // Both values are stored before the load, so the scene already finds them when it
            // starts.
            world->store().setInt("levelUnlock", level);
            ASSERT_TRUE(world->loadSceneNow("GamePlay"));
            world.frames(2);
            s.reach(world.world());
            world.advance(1.5);
            expectLaidOut(world.world(), "level " + std::to_string(level) + " " + s.state);
        }
    }
}

}  // namespace
