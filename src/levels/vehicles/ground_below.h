#pragma once
// The surface straight below a vehicle: what its height read-out and its rotor's dust measure from.
#include <optional>

#include "platform/engine.h"

/// The first surface below `vehicle`'s origin within `maxDistance` metres: the ray goes on past the
/// vehicle's own colliders and past trigger zones (gates, checkpoints), but the sea is a trigger tagged
/// "Water", on the layer other queries leave out, and its surface is a surface.
std::optional<engine::RaycastHit> groundBelow(engine::World& world, const engine::SceneObject& vehicle,
                                              float maxDistance);
