/*
 * Turns a canvas size into rectangles for the banner and the close button, and decides whether
 * closing a full-screen ad earns a reward. The functions keep no state, so equal inputs give equal
 * results wherever they are called.
 */
#include "platform/ads/ad_layout.h"

#include <algorithm>

namespace ads {

float dpScale(engine::Vec2 canvasSize) {
    return std::min(canvasSize.x, canvasSize.y) / 360.0f;
}

Reward testReward() {
    return Reward{"Reward", 1};
}

engine::UiRect bannerRect(const BannerView& banner, engine::Vec2 canvasSize) {
    const float unit = dpScale(canvasSize);
    const AdSize s = banner.size();
    // Both sides are capped at the canvas, so x and y cannot go negative: a 320 by 50 banner on a
    // 1080 by 1920 canvas has unit 3 and becomes 960 by 150 at x 60.
    const float w = s.fullWidth ? canvasSize.x : std::min(static_cast<float>(s.width) * unit, canvasSize.x);
    const float h = std::min(static_cast<float>(s.height) * unit, canvasSize.y);
    // These starting values already describe the top centre, so Top changes nothing and the other
    // cases replace only what differs.
    float x = (canvasSize.x - w) * 0.5f, y = canvasSize.y - h;
    switch (banner.position()) {
        case AdPosition::Top:
            break;
        case AdPosition::Bottom:
            y = 0;
            break;
        case AdPosition::TopLeft:
            x = 0;
            break;
        case AdPosition::TopRight:
            x = canvasSize.x - w;
            break;
        case AdPosition::BottomLeft:
            x = 0, y = 0;
            break;
        case AdPosition::BottomRight:
            x = canvasSize.x - w, y = 0;
            break;
        case AdPosition::Center:
            y = (canvasSize.y - h) * 0.5f;
            break;
    }
    return {x, y, w, h};
}

engine::UiRect closeButtonRect(engine::Vec2 canvasSize) {
    const float side = 36.0f * dpScale(canvasSize), margin = 12.0f * dpScale(canvasSize);
    return {canvasSize.x - margin - side, canvasSize.y - margin - side, side, side};
}

std::optional<Reward> rewardOnClose(const Ad& showing, double secondsShown) {
    if (showing.kind() != AdKind::Rewarded || secondsShown < kRewardSeconds) return std::nullopt;
    return testReward();
}

}  // namespace ads
