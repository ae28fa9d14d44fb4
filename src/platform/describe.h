#pragma once
// For the files that define a type's describe() or register types: the engine with the field codecs
// (JSON). Headers and other files include engine.h alone.
#include "platform/engine.h"
#include "platform/engine/describe.h"
