/*
 * Works on the pixels of a drawn frame: it encodes them as a PNG, and it measures what a rectangle
 * of them shows by counting colours or matching pixels. The three measuring functions share
 * toPixels, which turns a canvas rectangle (y up) into rows and columns counted from the top left.
 * None of them looks at alpha, and a rectangle that covers no whole pixel gives 0.
 */
#include "platform/engine/render/picture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unordered_set>

#include "platform/engine/durable_file.h"

namespace engine {

namespace {

struct PixelSpan {
    int x0, y0, x1, y1;  // top-left origin, exclusive ends
};

// Starts are rounded up and ends down, so a pixel that the rectangle only partly covers is left
// out. The y axis flips: in a picture 100 high, y 10 with height 20 gives rows 70 to 89. A thin
// rectangle can end before it starts (x 2.3, width 0.5 gives x0 3 and x1 2), so callers must allow
// for a negative size.
PixelSpan toPixels(const Picture& p, const UiRect& r) {
    PixelSpan s;
    s.x0 = std::clamp(static_cast<int>(std::ceil(r.x)), 0, p.width);
    s.x1 = std::clamp(static_cast<int>(std::floor(r.x + r.width)), 0, p.width);
    s.y0 =
        std::clamp(static_cast<int>(std::ceil(static_cast<float>(p.height) - (r.y + r.height))), 0, p.height);
    s.y1 = std::clamp(static_cast<int>(std::floor(static_cast<float>(p.height) - r.y)), 0, p.height);
    return s;
}

}  // namespace

Result<std::filesystem::path> writePng(const Picture& picture, const std::string& file) {
    // The encoder reads width * height * 4 bytes through a bare pointer, so the buffer has to be
    // exactly that long.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        return Error{file + ": no picture to write"};
    // stb writes to a FILE without looking at what fwrite returns; it encodes into memory here instead.
    std::string png;
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4))
        return Error{file + ": the picture could not be encoded"};
    return writeFileAtomically(file, png);
}

int distinctColours(const Picture& picture, const UiRect& rect) {
    const PixelSpan s = toPixels(picture, rect);
    std::unordered_set<std::uint32_t> seen;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const std::uint8_t* px = picture.at(x, y);
            // The top 5 bits of each channel make a 15-bit key: (255, 128, 7) gives 31, 16 and 0,
            // so 32256. Shades that differ only in the low 3 bits count once.
            seen.insert((px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3));
        }
    return static_cast<int>(seen.size());
}

float coverage(const Picture& picture, const UiRect& rect, const Vec3& rgb, int tolerance) {
    const PixelSpan s = toPixels(picture, rect);
    // Each side is raised to 0 before the product, as two negative sides would multiply to a
    // positive total.
    const long total = static_cast<long>(std::max(s.x1 - s.x0, 0)) * std::max(s.y1 - s.y0, 0);
    if (total == 0) return 0.0f;
    const int want[3] = {static_cast<int>(std::lround(std::clamp(rgb.x, 0.0f, 1.0f) * 255.0f)),
                         static_cast<int>(std::lround(std::clamp(rgb.y, 0.0f, 1.0f) * 255.0f)),
                         static_cast<int>(std::lround(std::clamp(rgb.z, 0.0f, 1.0f) * 255.0f))};
    long hits = 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const std::uint8_t* px = picture.at(x, y);
            if (std::abs(px[0] - want[0]) <= tolerance && std::abs(px[1] - want[1]) <= tolerance &&
                std::abs(px[2] - want[2]) <= tolerance)
                ++hits;
        }
    return static_cast<float>(hits) / static_cast<float>(total);
}

float coverageOver(const Picture& picture, const UiRect& rect, const Vec3& rgb, float alpha, int tolerance) {
    const PixelSpan s = toPixels(picture, rect);
    const long total = static_cast<long>(std::max(s.x1 - s.x0, 0)) * std::max(s.y1 - s.y0, 0);
    if (total == 0) return 0.0f;
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    int low[3], high[3];
    for (int i = 0; i < 3; ++i) {
        // The lowest value is the colour over black, the highest the same colour over white. For a
        // channel of 0 at alpha 0.5 and tolerance 2 the range is -2 to 130.
        const float c = std::clamp(rgb[i], 0.0f, 1.0f) * a * 255.0f;
        low[i] = static_cast<int>(std::floor(c)) - tolerance;
        high[i] = static_cast<int>(std::ceil(c + (1.0f - a) * 255.0f)) + tolerance;
    }
    long hits = 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const std::uint8_t* px = picture.at(x, y);
            bool inside = true;
            for (int i = 0; i < 3; ++i) inside = inside && px[i] >= low[i] && px[i] <= high[i];
            if (inside) ++hits;
        }
    return static_cast<float>(hits) / static_cast<float>(total);
}

// On false, rgb may already hold the channels read before the bad one.
bool parseColour(const std::string& text, Vec3& rgb) {
    if (text.size() == 7 && text[0] == '#') {
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            const std::string part = text.substr(1 + i * 2, 2);
            const long v = std::strtol(part.c_str(), &end, 16);
            if (!end || *end != '\0') return false;
            rgb[i] = static_cast<float>(v) / 255.0f;
        }
        return true;
    }
    std::istringstream in(text);
    std::string part;
    int i = 0;
    while (std::getline(in, part, ',')) {
        // A fourth part is refused before it could be written past the three channels.
        if (i == 3) return false;
        char* end = nullptr;
        rgb[i] = std::strtof(part.c_str(), &end);
        // An empty part needs its own test, since strtof stops at the terminator there just as it
        // does after a good number.
        if (part.empty() || !end || *end != '\0' || rgb[i] < 0 || rgb[i] > 1) return false;
        ++i;
    }
    return i == 3;
}

}  // namespace engine
