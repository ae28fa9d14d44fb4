// Pictures come from any server and from content folders anyone can edit, so they get decoders of
// their own: JPEG through libjpeg-turbo (stb_image 2.27 reads and writes past its Huffman tables on
// damaged JPEGs), the other formats through stb_image compiled into this file for them alone.
#include "platform/engine/render/picture_decode.h"

#include <turbojpeg.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/engine/durable_file.h"

namespace {
// stb_image copies zero bytes to a null buffer for a PNG's empty first data chunk, which memcpy does
// not allow; its copies go through here.
void* copyBytes(void* to, const void* from, std::size_t count) {
    return count ? std::memcpy(to, from, count) : to;
}
}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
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

namespace engine {

namespace {

bool isJpeg(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<std::uint8_t>(bytes[0]) == 0xFF &&
           static_cast<std::uint8_t>(bytes[1]) == 0xD8;
}

std::shared_ptr<const RawImage::Pixels> decodeJpeg(std::string_view body, int maxSide) {
    const tjhandle decoder = tjInitDecompress();
    if (!decoder) return nullptr;
    const std::unique_ptr<void, int (*)(tjhandle)> closer(decoder, tjDestroy);
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    const auto length = static_cast<unsigned long>(body.size());
    int w = 0, h = 0, subsampling = 0, colours = 0;
    if (tjDecompressHeader3(decoder, bytes, length, &w, &h, &subsampling, &colours) != 0) return nullptr;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return nullptr;
    auto out = std::make_shared<RawImage::Pixels>();
    out->width = w;
    out->height = h;
    out->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // A progressive file of thousands of scans would decode for minutes; damaged data that libjpeg
    // only warns about still gives a whole picture.
    if (tjDecompress2(decoder, bytes, length, out->rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(decoder) != TJERR_WARNING)
        return nullptr;
    return out;
}

}  // namespace

std::shared_ptr<const RawImage::Pixels> decodePicture(std::string_view body, int maxSide) {
    if (body.empty() || body.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    if (isJpeg(body)) return decodeJpeg(body, maxSide);
    const auto* bytes = reinterpret_cast<const stbi_uc*>(body.data());
    const int length = static_cast<int>(body.size());
    int w = 0, h = 0, channels = 0;
    // The header's size is checked before any pixel memory is given out.
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) return nullptr;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return nullptr;
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    auto out = std::make_shared<RawImage::Pixels>();
    out->width = w;
    out->height = h;
    out->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return out;
}

Result<std::shared_ptr<const RawImage::Pixels>> readPicture(const std::filesystem::path& file, int maxSide) {
    constexpr std::size_t kMaxBytes = 64u << 20;
    const FileText read = readRegularFile(file, kMaxBytes);
    if (read.status == FileText::Status::Missing) return Error{file.string() + ": no such file"};
    if (read.status != FileText::Status::Read)
        return Error{file.string() + ": cannot read the picture (" + read.reason + ")"};
    auto pixels = decodePicture(read.text, maxSide);
    if (!pixels) return Error{file.string() + ": cannot read the picture"};
    return pixels;
}

}  // namespace engine
