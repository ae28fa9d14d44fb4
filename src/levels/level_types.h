#pragma once
// Registration of the driving levels' behaviours.
#include "levels/scripts/level_table.h"
#include "platform/engine_fwd.h"

/// Registers the level scripts and goal zones the level table names, and the missions, triggers, props,
/// player, vehicles and cameras of the levels.
void registerLevelTypes(engine::Registry& registry, const levels::LevelTable& table);
