// Scenario commands of the window face: screenshots and checks on the drawn frame.
#include <climits>
#include <filesystem>

#include "app/scenario.h"
#include "platform/engine/render/picture.h"
#include "platform/engine/render/window_view.h"

namespace app {

namespace {

using Words = ScenarioArgs;
using Result = std::optional<ScenarioFailure>;

ScenarioFailure failed(std::string message) {
    return ScenarioFailure{1, std::move(message)};
}

// The frame last drawn in the window, or why there is none.
std::optional<engine::Picture> drawnFrame(ScenarioContext& ctx, std::string& why) {
    auto* render = ctx.world().module<engine::WindowView>();
    if (!render) {
        why = "this run is headless (use --window under a display)";
        return std::nullopt;
    }
    render->drawIfSkipped();
    if (!render->hasFrame()) {
        why = "no frame drawn yet (run frames first)";
        return std::nullopt;
    }
    return render->lastFrame();
}

Result screenshot(ScenarioContext& ctx, const Words& w) {
    if (!ctx.world().module<engine::WindowView>()) {
        engine::Log::info("scenario: screenshot " + w[0] + " skipped (headless)");
        return std::nullopt;
    }
    std::string why;
    auto frame = drawnFrame(ctx, why);
    if (!frame) return failed("expected a frame to save in " + w[0] + ", got " + why);
    std::error_code ec;
    const std::filesystem::path file(w[0]);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (const auto written = engine::writePng(*frame, w[0]); !written)
        return failed("expected to write " + w[0] + ", got " + written.error());
    engine::Log::info("scenario: screenshot " + w[0]);
    return std::nullopt;
}

// expect pixels SELECTOR COLOUR|image [FRACTION|none]: at least that fraction of the widget's rectangle
// (0.9 by default) shows the colour, or (none) almost no pixel does. `image` takes the colour and
// alpha the widget's own image is drawn with, so checks follow the scene file; a translucent colour
// matches any pixel it could give over whatever lies below.
Result expectPixels(ScenarioContext& ctx, const Words& w) {
    std::string why;
    auto frame = drawnFrame(ctx, why);
    if (!frame) return failed("expected a drawn frame, got " + why);
    auto t = ctx.resolve(w[0]);
    if (!t) return failed("expected " + w[0] + " to select something, got nothing");
    engine::Vec3 rgb;
    float alpha = 1.0f;
    if (w[1] == "image") {
        const auto* image = t->object->getComponent<engine::Image>();
        if (!image) return failed("expected " + w[0] + " to have an Image, got none");
        rgb = engine::Vec3(image->color);
        alpha = image->color.w * engine::effectiveAlpha(*t->object);
    } else {
        engine::parseColour(w[1], rgb);
    }
    const bool none = w.size() > 2 && w[2] == "none";
    const float want = none ? 0.0f : w.size() > 2 ? static_cast<float>(*w.number(2)) : 0.9f;
    engine::UiRect r =
        engine::screenRect(*t->object, {static_cast<float>(frame->width), static_cast<float>(frame->height)});
    // Edges are blended by the rasteriser; judge the inside.
    r = {r.x + 2, r.y + 2, r.width - 4, r.height - 4};
    const float got = engine::coverageOver(*frame, r, rgb, alpha, 12);
    if (none && got > 0.001f)
        return failed("expected no " + w[1] + " in " + w[0] + "'s rectangle, got " + std::to_string(got) +
                      " of it");
    if (got + 1e-6f < want)
        return failed("expected " + w[1] + " over " + std::to_string(want) + " of " + w[0] +
                      "'s rectangle, got " + std::to_string(got));
    return std::nullopt;
}

// expect view-varied MIN: the 3D view, under the canvases, shows at least MIN distinct colours (a
// blank view shows one).
Result expectVaried(ScenarioContext& ctx, const Words& w) {
    std::string why;
    auto frame = drawnFrame(ctx, why);
    if (!frame) return failed("expected a drawn frame, got " + why);
    frame = ctx.world().module<engine::WindowView>()->lastSceneLayer();
    if (frame->width == 0) return failed("expected the 3D view of the frame to be kept, got none");
    const int want = static_cast<int>(*w.whole(0, 1, INT_MAX));
    const engine::UiRect all{0, 0, static_cast<float>(frame->width), static_cast<float>(frame->height)};
    const int got = engine::distinctColours(*frame, all);
    if (got < want)
        return failed("expected at least " + std::to_string(want) + " colours in the frame, got " +
                      std::to_string(got));
    return std::nullopt;
}

// expect view-shadowed FRACTION: at least that share of the 3D view lies in the sun's shadows (darker
// than the same view drawn without them).
Result expectShadowed(ScenarioContext& ctx, const Words& w) {
    std::string why;
    if (!drawnFrame(ctx, why)) return failed("expected a drawn frame, got " + why);
    auto* render = ctx.world().module<engine::WindowView>();
    if (render->lastSceneLayer().width == 0)
        return failed("expected the 3D view of the frame to be kept, got none");
    const float want = static_cast<float>(*w.number(0));
    const float got = render->shadowedShare();
    if (got + 1e-6f < want)
        return failed("expected shadows over " + std::to_string(want) + " of the view, got " +
                      std::to_string(got));
    return std::nullopt;
}

// draw every N: a window run draws one frame in N (headless: nothing to draw); a picture read later
// draws the frame it reads first.
Result drawEvery(ScenarioContext& ctx, const Words& w) {
    if (auto* render = ctx.world().module<engine::WindowView>())
        render->setDrawEvery(static_cast<int>(*w.whole(1, 1, 1000)));
    return std::nullopt;
}

// tap X Y | tap SELECTOR: a press and release at canvas pixels (X, Y) from the bottom-left, or at the
// centre of a widget's rectangle on the window, through the window's own pointer path: test ads
// first, then the UI's buttons.
Result tap(ScenarioContext& ctx, const Words& w) {
    auto* render = ctx.world().module<engine::WindowView>();
    if (!render) return failed("expected a window to tap in (use --window), got a headless run");
    engine::Vec2 at;
    if (w.size() == 2) {
        at = {static_cast<float>(*w.number(0)), static_cast<float>(*w.number(1))};
    } else {
        auto t = ctx.resolve(w[0]);
        if (!t) return failed("expected " + w[0] + " to select something, got nothing");
        at = engine::screenRect(*t->object, render->canvasSize()).center();
    }
    render->pointer(true, at);
    render->pointer(false, at);
    return std::nullopt;
}

// mouse move X Y | mouse left|right down|up [X Y]: a mouse event delivered to the window's listeners as
// the window would deliver it (input, the UI's buttons); a press without X Y is where the cursor last was.
Result mouse(ScenarioContext& ctx, const Words& w) {
    auto* render = ctx.world().module<engine::WindowView>();
    if (!render) return failed("expected a window to move the mouse in (use --window), got a headless run");
    static engine::Vec2 cursor = render->canvasSize() * 0.5f;
    if (w[0] == "move") {
        cursor = {std::strtof(w[1].c_str(), nullptr), std::strtof(w[2].c_str(), nullptr)};
        render->sendCursor(cursor);
        return std::nullopt;
    }
    if (w.size() == 4) cursor = {std::strtof(w[2].c_str(), nullptr), std::strtof(w[3].c_str(), nullptr)};
    render->sendMouseButton(w[0] == "left" ? 0 : 1, w[1] == "down", cursor);
    return std::nullopt;
}

// overlay on|off: shows or hides the developer overlay, as F1 does.
Result overlay(ScenarioContext& ctx, const Words& w) {
    auto* render = ctx.world().module<engine::WindowView>();
    if (!render) return failed("expected a window to show the overlay in (use --window), got a headless run");
    render->setOverlayVisible(w[0] == "on");
    return std::nullopt;
}

// expect window fullscreen true|false | expect window size W H | expect window quality low|high: what the
// window shows now (a change of the settings reaches it at the next frame's start).
Result expectWindow(ScenarioContext& ctx, const Words& w) {
    auto* render = ctx.world().module<engine::WindowView>();
    if (!render) return failed("expected a window (use --window), got a headless run");
    const engine::WindowState s = render->state();
    std::string got, want;
    if (w[0] == "fullscreen") {
        got = s.fullscreen ? "true" : "false";
        want = w[1];
    } else if (w[0] == "size") {
        got = std::to_string(s.size.width) + " " + std::to_string(s.size.height);
        want = w[1] + " " + w[2];
    } else {
        if (w[1] == engine::qualityName(s.quality)) return std::nullopt;
        got = std::string(engine::qualityName(s.quality)) + " (" + (s.shadows ? "shadows" : "no shadows") +
              ", " + std::to_string(s.samples) + " samples a pixel)";
        want = w[1];
    }
    if (got != want) return failed("expected window " + w[0] + " " + want + ", got " + got);
    return std::nullopt;
}

using Check = std::optional<std::string>;
using Ctx = ScenarioCheckContext;

bool onCanvas(const Words& w, std::size_t i) {
    return w.within(i, -1e6, 1e6).has_value();
}

Check checkPixels(const Ctx& ctx, const Words& w) {
    if (auto f = selectorFault(ctx.registry(), w[0])) return f;
    engine::Vec3 rgb;
    if (w[1] != "image" && !engine::parseColour(w[1], rgb))
        return "a colour is #RRGGBB, R,G,B from 0 to 1, or image";
    if (w.size() > 2 && w[2] != "none" && !w.within(2, 0, 1))
        return "the fraction is a number from 0 to 1, or none";
    return std::nullopt;
}

Check checkTap(const Ctx& ctx, const Words& w) {
    if (w.size() == 1) return selectorFault(ctx.registry(), w[0]);
    if (!onCanvas(w, 0) || !onCanvas(w, 1)) return "tap takes X Y in canvas pixels, or a selector";
    return std::nullopt;
}

Check checkMouse(const Ctx&, const Words& w) {
    if (w[0] == "move") {
        if (w.size() != 3 || !onCanvas(w, 1) || !onCanvas(w, 2)) return "mouse move takes X Y";
        return std::nullopt;
    }
    if ((w[0] != "left" && w[0] != "right") || (w[1] != "down" && w[1] != "up") || w.size() == 3 ||
        (w.size() == 4 && (!onCanvas(w, 2) || !onCanvas(w, 3))))
        return "mouse takes move X Y, or left|right down|up [X Y]";
    return std::nullopt;
}

}  // namespace

void addRenderCommands(std::vector<ScenarioCommand>& out) {
    out.push_back(
        {"screenshot",
         1,
         1,
         {{"screenshot FILE.png", "save the frame (offscreen face only; headless skips it with a note)"}},
         [](const Ctx&, const Words& w) -> Check {
             if (!w[0].ends_with(".png")) return "screenshot takes a FILE.png";
             return std::nullopt;
         },
         screenshot});
    out.push_back({"tap",
                   1,
                   2,
                   {{"tap X Y",
                     "window: a press and release at canvas pixels (X, Y) from the bottom left, through "
                     "the window's own pointer path (test ads first, then the UI's buttons)"},
                    {"tap SELECTOR", "window: the same at the centre of a widget's rectangle"}},
                   checkTap,
                   tap});
    out.push_back({"mouse",
                   2,
                   4,
                   {{"mouse move X Y",
                     "window: a mouse event delivered to the window's listeners as the window "
                     "delivers it (input, the UI's buttons)"},
                    {"mouse left|right down|up [X Y]",
                     "window: a press or release; without X Y where the cursor "
                     "last was"}},
                   checkMouse,
                   mouse});
    out.push_back({"draw",
                   2,
                   2,
                   {{"draw every N",
                     "window: draw one frame in N from here on (the frames still run one by one); a picture "
                     "read after a frame that was not drawn draws it first; headless it does nothing"}},
                   [](const Ctx&, const Words& w) -> Check {
                       if (w[0] != "every" || !w.whole(1, 1, 1000))
                           return "draw takes every N, a whole number from 1 to 1000";
                       return std::nullopt;
                   },
                   drawEvery});
    out.push_back({"overlay",
                   1,
                   1,
                   {{"overlay on|off", "window: show or hide the developer overlay, as F1 does"}},
                   [](const Ctx&, const Words& w) -> Check {
                       if (w[0] != "on" && w[0] != "off") return "overlay takes on or off";
                       return std::nullopt;
                   },
                   overlay});
    out.push_back(
        {"expect pixels",
         2,
         3,
         {{"expect pixels SELECTOR COLOUR|image [FRACTION|none]",
           "window: at least FRACTION (0.9) of the widget's rectangle shows the colour (#RRGGBB, or "
           "R,G,B from 0 to 1; `image`: the colour and alpha the widget's own image is drawn with, a "
           "translucent colour matching any pixel it could give), or with `none` almost no pixel "
           "does"}},
         checkPixels,
         expectPixels});
    out.push_back(
        {"expect view-varied",
         1,
         1,
         {{"expect view-varied MIN",
           "window: the 3D view, under the canvases, shows at least MIN distinct colours (a blank view "
           "shows one)"}},
         [](const Ctx&, const Words& w) -> Check {
             if (!w.whole(0, 1, INT_MAX)) return "expect view-varied takes a number of colours";
             return std::nullopt;
         },
         expectVaried});
    out.push_back(
        {"expect view-shadowed",
         1,
         1,
         {{"expect view-shadowed FRACTION",
           "window: at least FRACTION of the 3D view lies in the sun's shadows (darker than the same "
           "view drawn without them)"}},
         [](const Ctx&, const Words& w) -> Check {
             if (!w.within(0, 0, 1)) return "expect view-shadowed takes a fraction of the view";
             return std::nullopt;
         },
         expectShadowed});
    out.push_back({"expect window",
                   2,
                   3,
                   {{"expect window fullscreen true|false", "window: the window is (not) fullscreen"},
                    {"expect window size W H", "window: the window's size in screen coordinates"},
                    {"expect window quality low|high",
                     "window: the graphics quality the 3D view is drawn at (a failure gives its shadows and "
                     "samples too); a change of the settings reaches the window at the next frame's start"}},
                   [](const Ctx&, const Words& w) -> Check {
                       if (w[0] == "fullscreen" && w.size() == 2 && (w[1] == "true" || w[1] == "false"))
                           return std::nullopt;
                       if (w[0] == "size" && w.size() == 3 && w.whole(1, 1, 65535) && w.whole(2, 1, 65535))
                           return std::nullopt;
                       if (w[0] == "quality" && w.size() == 2 && (w[1] == "low" || w[1] == "high"))
                           return std::nullopt;
                       return "expect window takes fullscreen true|false, size W H or quality low|high";
                   },
                   expectWindow});
}

}  // namespace app
