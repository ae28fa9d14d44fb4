#pragma once
// Draws the canvases over the 3D view through Dear ImGui's draw lists: rectangles, sprites, textures,
// texts and button looks, in the rectangles that headless layout and hit-testing use.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ui/widgets.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class World;

/// The UI's typefaces baked at several pixel sizes, so every text is drawn from a bake close to its size.
struct UiFonts {
    std::vector<std::pair<float, ImFont*>> bakes;    // ascending bake size
    std::vector<std::pair<float, ImFont*>> display;  // the display face's, ascending; empty: use `bakes`
    /// The smallest bake of `face` at least `size` pixels high (the largest when none is), or null.
    ImFont* forSize(float size, UiFont face = UiFont::Body) const;
};

class UiPainter {
  public:
    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Draws every live canvas in sorting order; `pressed` is the button held down under the pointer,
    /// `hovered` the one the pointer rests on.
    void paint(World& world, ImDrawList& list, const UiFonts& fonts, Vec2 canvasSize, const Button* pressed,
               const Button* hovered = nullptr);
    /// The spinner of the busy indicator, in `spinnerRect`; `time` turns it.
    static void paintSpinner(ImDrawList& list, Vec2 canvasSize, double time);
    /// Where the spinner is drawn (canvas pixels, y up): centred across, in the lower part of the screen.
    static UiRect spinnerRect(Vec2 canvasSize);

  private:
    /// A GL texture for a sprite or texture asset (0 when it cannot be read: drawn as a flat colour).
    unsigned textureFor(World& world, std::string_view kind, const std::string& name);
    unsigned textureFor(const std::shared_ptr<const RawImage::Pixels>& pixels);

    std::map<std::string, unsigned> files_;
    std::map<std::shared_ptr<const RawImage::Pixels>, unsigned> runtime_;
};

/// The tint a button gives its own image: full colour normally, brighter under the pointer or with the
/// focus, darker while pressed, faded when it is not interactable.
Vec4 buttonTint(const Button& button, bool pressed, bool highlighted = false);

}  // namespace engine
