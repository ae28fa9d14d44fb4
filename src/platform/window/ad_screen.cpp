/*
 * Draws the simulated ads into ImGui's foreground list and handles the pointer while a full-screen
 * ad is up. Both entry points look the AdNetwork module up in the world anew, so a world without
 * one draws nothing and takes no input. Layout rectangles have y growing upwards and are flipped
 * on their way to ImGui. The only state kept between calls is whether the last press began on the
 * close button, and the ad is closed on the release.
 */
#include "platform/window/ad_screen.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace ads {

namespace {

// ImGui's y grows downwards, so the top edge is measured from the canvas height: on a canvas 720
// high, a strip with y 0 and height 50 has its top at 670.
ImVec2 topLeft(const engine::UiRect& r, engine::Vec2 canvasSize) {
    return {r.x, canvasSize.y - (r.y + r.height)};
}
ImVec2 bottomRight(const engine::UiRect& r, engine::Vec2 canvasSize) {
    return {r.x + r.width, canvasSize.y - r.y};
}

// FLT_MAX as the width limit keeps the text on one line. Without a font nothing is drawn.
void centredText(ImDrawList& list, ImFont* font, float size, ImVec2 centre, ImU32 colour,
                 const std::string& text) {
    if (!font) return;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    list.AddText(font, size, ImVec2(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f), colour,
                 text.c_str());
}

// The yellow "Test Ad" badge that real test ads carry; returns its width.
float badge(ImDrawList& list, ImFont* font, float size, ImVec2 at) {
    const std::string text = "Test Ad";
    // With no font the box still gets an estimated size, so the width returned to drawBanner stays
    // usable.
    const ImVec2 extent =
        font ? font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str()) : ImVec2(size * 3, size);
    // One line of text is as high as its size, so the badge is size * 1.25 high: 20 gives a pad of
    // 5 and a height of 25. drawBanner centres the badge with the same factor.
    const float pad = size * 0.25f;
    list.AddRectFilled(at, ImVec2(at.x + extent.x + pad * 2, at.y + extent.y + pad),
                       IM_COL32(250, 200, 40, 255), 3.0f);
    if (font)
        list.AddText(font, size, ImVec2(at.x + pad, at.y + pad * 0.5f), IM_COL32(20, 20, 20, 255),
                     text.c_str());
    return extent.x + pad * 2;
}

class AdScreenLayer : public engine::FrameLayer {
  public:
    explicit AdScreenLayer(engine::World& world) : world_(world) {}

    void drawOverlay(engine::FrameTools& tools) override {
        AdNetwork* network = world_.module<AdNetwork>();
        if (!network) return;
        if (auto banner = network->newestBanner(); banner && banner->visible()) drawBanner(tools, *banner);
        // Drawn after the banner into the same list, so the full-screen ad covers it.
        if (const Ad* showing = network->showing()) drawFullScreen(tools, *showing, network->secondsShown());
    }

    bool pointer(bool down, engine::Vec2 position, engine::Vec2 canvasSize) override {
        AdNetwork* network = world_.module<AdNetwork>();
        const Ad* showing = network ? network->showing() : nullptr;
        if (!showing) {
            // Forgets a press whose ad has gone, so its release cannot close the next ad.
            closePressed_ = false;
            return false;
        }
        // A full-screen ad takes every press; only the close button does anything.
        const bool onClose = closeButtonRect(canvasSize).contains(position);
        if (down) {
            closePressed_ = onClose;
            return true;
        }
        // Press and release must both land on the button; sliding off before letting go cancels.
        // The reward is worked out from the ad and its time before closeShowing runs.
        if (closePressed_ && onClose) network->closeShowing(rewardOnClose(*showing, network->secondsShown()));
        closePressed_ = false;
        return true;
    }

  private:
    void drawBanner(engine::FrameTools& tools, const BannerView& banner) {
        const engine::UiRect r = bannerRect(banner, tools.canvasSize);
        ImDrawList& list = tools.foreground;
        const ImVec2 a = topLeft(r, tools.canvasSize), b = bottomRight(r, tools.canvasSize);
        list.AddRectFilled(a, b, IM_COL32(245, 245, 245, 255));
        list.AddRect(a, b, IM_COL32(120, 120, 120, 255));
        // A strip 50 high gives text of 15; one of 20 would give 6 and is raised to 10.
        const float size = std::clamp(r.height * 0.3f, 10.0f, 32.0f);
        const float badgeWidth =
            badge(list, tools.font, size, ImVec2(a.x + size * 0.4f, a.y + (r.height - size * 1.25f) * 0.5f));
        const float textLeft = a.x + size * 0.8f + badgeWidth;
        // The line fits between the badge and the strip's right end, smaller on a narrow screen.
        const std::string line = "Test banner  " + banner.adUnitId();
        const float room = b.x - textLeft - size * 0.4f;
        float textSize = size;
        if (tools.font && room > 0) {
            const float width = tools.font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x;
            if (width > room) textSize = size * room / width;
        }
        centredText(list, tools.font, textSize,
                    ImVec2((textLeft + b.x - size * 0.4f) * 0.5f, (a.y + b.y) * 0.5f),
                    IM_COL32(40, 40, 40, 255), line);
    }

    void drawFullScreen(engine::FrameTools& tools, const Ad& ad, double secondsShown) {
        ImDrawList& list = tools.foreground;
        const engine::Vec2 size = tools.canvasSize;
        const float unit = dpScale(size);
        list.AddRectFilled(ImVec2(0, 0), ImVec2(size.x, size.y), IM_COL32(24, 28, 40, 255));
        badge(list, tools.font, 18.0f * unit, ImVec2(16.0f * unit, 14.0f * unit));
        const bool rewarded = ad.kind() == AdKind::Rewarded;
        const ImU32 white = IM_COL32(255, 255, 255, 255);
        centredText(list, tools.font, 34.0f * unit, ImVec2(size.x * 0.5f, size.y * 0.40f), white,
                    rewarded ? "Test rewarded ad" : "Test interstitial ad");
        centredText(list, tools.font, 14.0f * unit, ImVec2(size.x * 0.5f, size.y * 0.40f + 34.0f * unit),
                    IM_COL32(180, 190, 210, 255), ad.adUnitId());
        if (rewarded) {
            const double left = kRewardSeconds - secondsShown;
            // Rounded up, so 4.2 seconds left reads 5 and the countdown never shows 0 before the
            // reward is earned.
            const std::string line =
                left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                         : "Reward earned: close the ad to collect it";
            centredText(list, tools.font, 20.0f * unit, ImVec2(size.x * 0.5f, size.y * 0.62f),
                        IM_COL32(250, 200, 40, 255), line);
        }
        const engine::UiRect close = closeButtonRect(size);
        const ImVec2 a = topLeft(close, size), b = bottomRight(close, size);
        const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        list.AddCircleFilled(c, close.width * 0.5f, IM_COL32(255, 255, 255, 230), 24);
        const float arm = close.width * 0.22f;
        const ImU32 dark = IM_COL32(30, 30, 30, 255);
        list.AddLine(ImVec2(c.x - arm, c.y - arm), ImVec2(c.x + arm, c.y + arm), dark, 3.0f);
        list.AddLine(ImVec2(c.x - arm, c.y + arm), ImVec2(c.x + arm, c.y - arm), dark, 3.0f);
    }

    // Held by reference, so the world must outlive the layer.
    engine::World& world_;
    bool closePressed_ = false;
};

}  // namespace

std::unique_ptr<engine::FrameLayer> makeAdScreenLayer(engine::World& world) {
    return std::make_unique<AdScreenLayer>(world);
}

}  // namespace ads
