#pragma once
// Registration of the drone module's behaviours.
#include "platform/engine.h"

/// Registers every drone behaviour under its game name.
void registerDroneTypes(engine::Registry& registry);
