#pragma once
// The one decoder for every picture the game reads, content sprites and downloads alike: the header's
// size is checked before any pixel memory is given out, and only the formats listed are read.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/engine/result.h"
#include "platform/engine/ui/widgets.h"

namespace engine {

/// Pictures wider or taller than this are not decoded (the game's own sprites are 64 pixels).
constexpr int kMaxPictureSide = 4096;

/// `bytes` decoded as a picture (PNG, JPEG, BMP, GIF, TGA), or null when it is not one, is damaged past
/// decoding or its header gives a side larger than `maxSide`.
std::shared_ptr<const RawImage::Pixels> decodePicture(std::string_view bytes, int maxSide = kMaxPictureSide);

/// A picture file (a content sprite or texture) through decodePicture; a file that is not a regular
/// file is not opened. The error names the file and says why.
Result<std::shared_ptr<const RawImage::Pixels>> readPicture(const std::filesystem::path& file,
                                                            int maxSide = kMaxPictureSide);

}  // namespace engine
