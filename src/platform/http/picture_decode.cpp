// Downloaded pictures come from any server, so they get a decoder of their own: stb_image compiled
// into this file for the formats the client takes and nothing else, with the faults of its JPEG
// reader that hostile files reach refused before decoding.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/http.h"

namespace {
// stb_image copies zero bytes to a null buffer for a PNG's empty first data chunk, which memcpy does
// not allow; its copies go through here.
void* copyBytes(void* to, const void* from, std::size_t count) { return count ? std::memcpy(to, from, count) : to; }
}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define memcpy copyBytes
#include <stb_image.h>
#undef memcpy
#pragma GCC diagnostic pop

namespace http {

namespace {

// A byte of the file, 0 past its end as stb_image reads it.
std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
}

// The tables of the DHT segment at `start` of `length` bytes, read as stb_image reads them: each is
// 1 + 16 count bytes and then that many symbols, for as long as the length is not used up (even past
// the segment's end). stb_image fills 256-entry symbol and 257-entry size tables without checking the
// counts' sum, so a table of more than 256 codes writes past them.
bool huffmanTablesFit(std::string_view bytes, std::size_t start, std::size_t length) {
    std::size_t at = start;
    for (std::size_t read = 0; read < length;) {
        std::size_t codes = 0;
        for (std::size_t k = 1; k <= 16; ++k) codes += byteAt(bytes, at + k);
        if (codes > 256) return false;
        at += 17 + codes;
        read += 17 + codes;
    }
    return true;
}

// Where the segments of a JPEG begin, or npos when stb_image does not take `bytes` for one: it skips
// any number of 0xFF bytes before the start-of-image marker.
std::size_t jpegSegmentsStart(std::string_view bytes) {
    constexpr std::uint8_t kStartOfImage = 0xD8;
    if (bytes.empty() || byteAt(bytes, 0) != 0xFF) return std::string_view::npos;
    std::size_t i = 0;
    while (i < bytes.size() && byteAt(bytes, i) == 0xFF) ++i;
    return i < bytes.size() && byteAt(bytes, i) == kStartOfImage ? i + 1 : std::string_view::npos;
}

// Walks the JPEG's marker segments from `i` the way stb_image reads them (junk between segments and
// the entropy-coded data of each scan skipped up to the next marker) and checks every Huffman table.
bool jpegHuffmanTablesFit(std::string_view bytes, std::size_t i) {
    constexpr std::uint8_t kDefineHuffmanTables = 0xC4, kEndOfImage = 0xD9;
    while (i + 1 < bytes.size()) {
        if (byteAt(bytes, i) != 0xFF) {
            ++i;
            continue;
        }
        const std::uint8_t marker = byteAt(bytes, i + 1);
        const bool noLength = marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (noLength) {
            i += 2;
            continue;
        }
        if (marker == kEndOfImage) return true;
        const std::size_t length = (std::size_t{byteAt(bytes, i + 2)} << 8) | byteAt(bytes, i + 3);
        if (marker == kDefineHuffmanTables && length > 2 && !huffmanTablesFit(bytes, i + 4, length - 2))
            return false;
        i += 2 + length;
    }
    return true;
}

}  // namespace

std::shared_ptr<const engine::RawImage::Pixels> decodePicture(std::string_view body, int maxSide) {
    if (body.empty() || body.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    if (const std::size_t jpeg = jpegSegmentsStart(body);
        jpeg != std::string_view::npos && !jpegHuffmanTablesFit(body, jpeg))
        return nullptr;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(body.data());
    const int length = static_cast<int>(body.size());
    int w = 0, h = 0, channels = 0;
    // The header's size is checked before any pixel memory is given out.
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) return nullptr;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return nullptr;
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    auto out = std::make_shared<engine::RawImage::Pixels>();
    out->width = w;
    out->height = h;
    out->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return out;
}

}  // namespace http
