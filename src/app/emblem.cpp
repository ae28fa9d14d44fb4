#include "app/emblem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {

struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRim{0.95f, 0.55f, 0.12f, 1};
constexpr Rgba kFace{0.08f, 0.14f, 0.25f, 1};
constexpr Rgba kLit{0.97f, 0.93f, 0.84f, 1};
constexpr Rgba kTick{0.62f, 0.68f, 0.78f, 1};

// The colour at a point of the unit square, (0, 0) the centre, y up, the disc's radius 1. The crown
// (the stopwatch's button) sits above the rim, so the disc is lowered a little to leave room for it.
Rgba colourAt(float x, float y) {
    const float cy = y + 0.08f;
    const float r = std::hypot(x, cy) / 0.9f;
    const bool crown = std::abs(x) < 0.09f && y > 0.78f && y < 0.97f;
    if (r > 1.0f) return crown ? kRim : kClear;
    if (r > 0.84f) return kRim;
    // Clockwise from twelve o'clock, in degrees.
    const float angle = std::fmod(std::atan2(x, cy) * 180.0f / std::numbers::pi_v<float> + 360.0f, 360.0f);
    if (r < 0.1f) return kRim;
    if (r < 0.66f && angle < 120.0f) return kLit;
    const bool tick = r > 0.7f && r < 0.8f && std::fmod(angle + 4.0f, 90.0f) < 8.0f;
    return tick ? kTick : kFace;
}

}  // namespace

engine::Picture drawEmblem(int size) {
    size = std::max(size, 1);
    // Four by four samples a pixel, so small icons keep round edges.
    constexpr int kSamples = 4;
    engine::Picture picture;
    picture.width = picture.height = size;
    picture.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = ((px + (sx + 0.5f) / kSamples) / size) * 2.0f - 1.0f;
                    const float y = 1.0f - ((py + (sy + 0.5f) / kSamples) / size) * 2.0f;
                    const Rgba c = colourAt(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::uint8_t* out = &picture.rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            // Stored straight (not premultiplied), as PNG and window icons expect.
            const auto channel = [a](float sum) {
                return static_cast<std::uint8_t>(a > 0 ? std::lround(255.0f * sum / a) : 0);
            };
            out[0] = channel(r);
            out[1] = channel(g);
            out[2] = channel(b);
            out[3] = static_cast<std::uint8_t>(std::lround(255.0f * a / (kSamples * kSamples)));
        }
    }
    return picture;
}

}  // namespace app
