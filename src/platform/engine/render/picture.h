#pragma once
// Pictures of the drawn frame: saving them as PNG and the checks tests make on them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/result.h"
#include "platform/engine/ui/widgets.h"

namespace engine {

/// RGBA pixels, 8 bits a channel, first row at the top of the screen.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    /// The pixel at (x, y) from the top-left corner, as 0..255 RGBA.
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

/// Writes a PNG file through a temporary file and a rename, so a failed write (a full disk) leaves
/// no partial file, and an old file of that name whole. The error says what failed.
Result<std::filesystem::path> writePng(const Picture& picture, const std::string& file);

/// How many distinct colours (quantised to 5 bits a channel) the picture shows inside `rect`
/// (canvas pixels, y up); a blank view shows one.
int distinctColours(const Picture& picture, const UiRect& rect);

/// The fraction of pixels inside `rect` (canvas pixels, y up) whose RGB is within `tolerance`
/// (0..255, per channel) of `rgb` (0..1).
float coverage(const Picture& picture, const UiRect& rect, const Vec3& rgb, int tolerance);

/// The fraction of pixels inside `rect` that could be `rgb` (0..1) drawn at `alpha` over anything: each
/// channel lies between alpha·c and alpha·c + (1 − alpha), within `tolerance` (0..255). With alpha 1
/// this is `coverage`.
float coverageOver(const Picture& picture, const UiRect& rect, const Vec3& rgb, float alpha, int tolerance);

/// Parses "#RRGGBB" or "R,G,B" (0..1); false when it is neither.
bool parseColour(const std::string& text, Vec3& rgb);

}  // namespace engine
