// The picture decode (content sprites and downloads): the size is checked before any pixels are decoded, and
// a decoded picture is within the limit with every pixel present.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/engine/render/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxSide = 1024;
    const auto pixels =
        engine::decodePicture(std::string_view(reinterpret_cast<const char*>(data), size), kMaxSide);
    if (!pixels) return 0;
    if (pixels->width <= 0 || pixels->height <= 0 || pixels->width > kMaxSide || pixels->height > kMaxSide)
        std::abort();
    if (pixels->rgba.size() !=
        static_cast<std::size_t>(pixels->width) * static_cast<std::size_t>(pixels->height) * 4)
        std::abort();
    return 0;
}
