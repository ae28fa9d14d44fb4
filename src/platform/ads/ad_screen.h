#pragma once
// The simulated ads as a player sees them in the window: the banner strip at its position and the
// full-screen interstitial or rewarded ad with its close button, all labelled as test ads.
#include <memory>
#include <optional>

#include "platform/ads.h"
#include "platform/engine/render/render_module.h"

namespace ads {

/// Seconds a rewarded test ad plays before closing it earns the reward.
inline constexpr double kRewardSeconds = 5.0;
/// The reward a test rewarded ad pays.
Reward testReward();

/// The banner's rectangle in canvas pixels (y up): its size in density-independent pixels, scaled so
/// that the shorter screen side is 360 of them (a phone), at its position; SmartBanner spans the width.
engine::UiRect bannerRect(const BannerView& banner, engine::Vec2 canvasSize);

/// The close button of a full-screen ad, in the top-right corner (canvas pixels, y up).
engine::UiRect closeButtonRect(engine::Vec2 canvasSize);

/// What closing the ad now showing earns: the test reward once a rewarded ad has played
/// kRewardSeconds, else nothing.
std::optional<Reward> rewardOnClose(const Ad& showing, double secondsShown);

/// The frame layer that draws the ads and lets a click on the close button close the full-screen ad.
std::unique_ptr<engine::FrameLayer> makeAdScreenLayer(engine::World& world);

}  // namespace ads
