#pragma once
// Registration of the driving levels' behaviours.
#include "platform/engine_fwd.h"

/// Registers the level scripts, goal zones, car controls, follow camera, minimap pointer and the plane.
void registerLevelTypes(engine::Registry& registry);
