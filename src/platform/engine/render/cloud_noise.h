#pragma once
// The sky's clouds as a picture made in code: soft fractal noise that tiles, so the sky samples it
// once or twice a pixel instead of working the noise out.
#include <cstdint>
#include <vector>

namespace engine {

/// A `size`×`size` single-channel picture (row by row, 0 to 255) of fractal value noise that repeats
/// seamlessly across its edges; the same on every run. `size` is a multiple of 64.
std::vector<std::uint8_t> cloudNoise(int size);

}  // namespace engine
