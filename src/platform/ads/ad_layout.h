#pragma once
// Where the simulated ads sit on a screen and what closing one earns: the window draws them there,
// and headless layout checks keep the game's UI clear of them.
#include <optional>

#include "platform/ads.h"

namespace ads {

/// Pixels per density-independent pixel: the shorter screen side is 360 of them (a phone).
float dpScale(engine::Vec2 canvasSize);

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

}  // namespace ads
