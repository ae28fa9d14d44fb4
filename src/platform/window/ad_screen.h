#pragma once
// The simulated ads as a player sees them in the window: the banner strip at its position and the
// full-screen interstitial or rewarded ad with its close button, all labelled as test ads, laid out
// as platform/ads/ad_layout.h says.
#include <memory>

#include "platform/ads/ad_layout.h"
#include "platform/window/render_module.h"

namespace ads {

/// The frame layer that draws the ads and lets a click on the close button close the full-screen ad.
std::unique_ptr<engine::FrameLayer> makeAdScreenLayer(engine::World& world);

}  // namespace ads
