#pragma once
// Sound on the machine's default device through OpenAL, for the window face.
#include <memory>

#include "platform/engine/audio/audio.h"

namespace engine {

/// The default sound device; null (with an info line) when none opens, so the game plays silently.
std::unique_ptr<SoundDevice> openSoundDevice();

}  // namespace engine
