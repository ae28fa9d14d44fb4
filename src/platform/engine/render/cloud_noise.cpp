/*
 * Builds a cloud picture by adding five layers of smoothed lattice noise, each twice as fine and
 * half as strong as the one before, then stretching the sum to fill 0 to 255. Lattice values are
 * hashed from coordinates and a fixed seed per layer, so nothing is stored between calls.
 */
#include "platform/engine/render/cloud_noise.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A lattice value in 0..1 from its whole coordinates, wrapped at `period` so the noise tiles.
float lattice(int x, int y, int period, std::uint32_t seed) {
    // The double remainder brings negative coordinates into range too: -1 at period 4 becomes 3.
    auto h = static_cast<std::uint32_t>(((x % period) + period) % period) * 374761393u +
             static_cast<std::uint32_t>(((y % period) + period) % period) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float smooth(float t) {
    // The slope is zero at 0 and 1, so neighbouring cells join without a crease.
    return t * t * (3.0f - 2.0f * t);
}

float valueNoise(float x, float y, int period, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(ix)), fy = smooth(y - static_cast<float>(iy));
    const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace

std::vector<std::uint8_t> cloudNoise(int size) {
    // Rounds down to a multiple of 64, and up to 64 below that: 200 gives a picture 192 wide.
    size = std::max(64, size / 64 * 64);
    std::vector<float> sum(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0.0f);
    float lo = 1e9f, hi = -1e9f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float v = 0, amplitude = 0.5f;
            for (int octave = 0, period = 4; octave < 5; ++octave, period *= 2, amplitude *= 0.5f) {
                // At x = size the coordinate would reach period, which lattice wraps to 0, so the
                // right edge runs on into the left.
                const float scale = static_cast<float>(period) / static_cast<float>(size);
                v += amplitude * valueNoise(static_cast<float>(x) * scale, static_cast<float>(y) * scale,
                                            period, static_cast<std::uint32_t>(octave + 1));
            }
            sum[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    std::vector<std::uint8_t> out(sum.size());
    // The floor keeps a flat sum from dividing by zero.
    const float span = std::max(hi - lo, 1e-6f);
    for (std::size_t i = 0; i < sum.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(255.0f * (sum[i] - lo) / span));
    return out;
}

}  // namespace engine
