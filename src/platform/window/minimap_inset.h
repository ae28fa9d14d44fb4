#pragma once
// The minimap in the window: the inset of every live Minimap with a target, drawn after the 3D view.
#include <memory>

#include "platform/minimap.h"
#include "platform/window/render_module.h"

namespace minimap {

/// The inset's pixel rectangle (y up) on a canvas of `canvasSize`, from the minimap's screen fractions
/// (left, top, width, height); clamped to the canvas.
engine::UiRect insetRect(const Minimap& map, engine::Vec2 canvasSize);

/// The frame layer that draws the insets.
std::unique_ptr<engine::FrameLayer> makeInsetLayer(engine::World& world);

}  // namespace minimap
