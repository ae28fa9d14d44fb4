#pragma once
// Registration of the drone module's behaviours.
#include "platform/engine_fwd.h"

/// Registers every drone behaviour under its game name.
void registerDroneTypes(engine::Registry& registry);
