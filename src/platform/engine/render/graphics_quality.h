#pragma once
// How much of the look the window draws: chosen by the player or by `mission120 --quality low|high`.
#include <optional>
#include <string_view>

namespace engine {

/// High draws everything asked for: the sun's shadows, multisampling where the renderer affords it,
/// the textured materials, the full resolution. Low draws what keeps a software renderer at 30 frames
/// a second: no shadows, no multisampling, plain materials and the 3D view at a lower resolution
/// (the canvases stay sharp).
enum class GraphicsQuality { Low, High };

inline std::string_view qualityName(GraphicsQuality quality) {
    return quality == GraphicsQuality::Low ? "low" : "high";
}

inline std::optional<GraphicsQuality> qualityByName(std::string_view name) {
    if (name == "low") return GraphicsQuality::Low;
    if (name == "high") return GraphicsQuality::High;
    return std::nullopt;
}

}  // namespace engine
