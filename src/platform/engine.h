#pragma once
// The engine as the game sees it: objects, transforms, behaviours, routines, the registry, scenes,
// time, the store, the log and the application services.
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/gui.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/ref.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/smoothing.h"
#include "platform/engine/store.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/widgets.h"
#include "platform/engine/world.h"
