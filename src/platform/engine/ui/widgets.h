#pragma once
// UI widgets: canvases, layout rectangles, labels, images and buttons on scene objects. Layout and
// hit-testing work without a window; a renderer reads the same rectangles, colours and texts.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/registry.h"
#include "platform/engine/ui/button_binding.h"

namespace engine {

class World;

/// The canvas size of headless runs, in canvas pixels.
inline const Vec2 kHeadlessCanvasSize{1280.0f, 720.0f};

/// A rectangle in canvas pixels: origin at the bottom-left corner of the screen, y up.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    /// True when `p` lies inside or on the border.
    bool contains(const Vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// The root of a UI tree: everything below it is drawn in the order of `sortingOrder`, lowest first.
/// Its widgets are laid out in layout units against `referenceResolution`; on screen one unit is
/// `scaleFactor` pixels, the smaller of the width and height ratios, so the whole layout fits.
class Canvas : public Component {
  public:
    /// Canvases with a higher order are drawn above (and hit before) lower ones.
    int sortingOrder = 0;
    /// Scale the layout with the screen (on) or lay it out in screen pixels (off).
    bool scaleWithScreenSize = true;
    /// The screen size, in layout units, at which one unit is one pixel.
    Vec2 referenceResolution{1280.0f, 720.0f};

    /// Pixels per layout unit on a screen of `screen` pixels.
    float scaleFactor(Vec2 screen) const;

    static void describe(Describe<Canvas>& d);
};

/// Fades a subtree: the alphas of every group up the hierarchy multiply.
class CanvasGroup : public Component {
  public:
    /// 0 transparent .. 1 opaque.
    float alpha = 1.0f;

    static void describe(Describe<CanvasGroup>& d);
};

/// The placement of a widget inside its parent's rectangle (the canvas for a direct child).
/// Anchors are fractions of the parent; with equal anchors `size` is the size, otherwise it is added to
/// the anchored span. The transform's local x/y offsets the widget and its local x/y scale scales it
/// about the pivot, so position tweens and shakes move widgets too.
class LayoutRect : public Component {
  public:
    /// Lower-left and upper-right anchors, fractions of the parent rectangle.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of the widget, as fractions of its size, that sits at the anchored position.
    Vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchor point, in canvas pixels.
    Vec2 anchoredPosition{0.0f, 0.0f};
    /// Size, or size added to the anchored span when the anchors differ.
    Vec2 size{100.0f, 100.0f};
    /// Rotation about the pivot in degrees, counter-clockwise (drawn only; hit-testing ignores it).
    float rotation = 0.0f;

    static void describe(Describe<LayoutRect>& d);
};

/// A line of text drawn centred in its rectangle.
/// The game's two typefaces: a plain one for reading and a bold display face for titles and buttons.
/// `Auto` takes the display face for a button's label and for large text, the plain one otherwise.
enum class UiFont { Auto, Body, Display };
std::span<const EnumEntry> enumEntries(UiFont*);

class TextLabel : public Component {
  public:
    std::string text;
    /// Height of the text in canvas pixels.
    float fontSize = 24.0f;
    /// RGBA, 0..1.
    Vec4 color{1, 1, 1, 1};
    UiFont font = UiFont::Auto;

    static void describe(Describe<TextLabel>& d);
};

/// A sprite or a flat colour filling its rectangle; `fillAmount` below 1 fills only that fraction,
/// left to right.
class Image : public Component {
  public:
    SpriteAsset sprite;
    Vec4 color{1, 1, 1, 1};
    /// 0..1.
    float fillAmount = 1.0f;
    /// Radius of the rounded corners in canvas pixels (0: square), and how far below and to the right
    /// a soft shadow falls (0: none); both scale with the canvas. Below 0 (the default) the game's style
    /// decides: buttons and panels are rounded and cast a shadow, full-screen dimmers and sprites do not.
    float cornerRadius = -1.0f;
    float shadow = -1.0f;

    static void describe(Describe<Image>& d);
};

/// A texture stretched over its rectangle (downloaded pictures set `runtimeTexture`).
class RawImage : public Component {
  public:
    TextureAsset texture;
    Vec4 color{1, 1, 1, 1};
    /// Decoded RGBA pixels set at run time (a download); a renderer prefers them over `texture`.
    struct Pixels {
        int width = 0, height = 0;
        std::vector<unsigned char> rgba;
    };
    std::shared_ptr<const Pixels> runtimeTexture;

    static void describe(Describe<RawImage>& d);
};

/// A clickable widget. Scene bindings run first, in order, then the run-time listeners.
class Button : public Component {
  public:
    /// A button that is not interactable ignores clicks.
    bool interactable = true;
    /// The bindings from the scene file.
    std::vector<ButtonBinding> onClick;
    /// Keyboard or gamepad focus rests on the button (drawn highlighted); set by the game at run time.
    bool focused = false;

    /// Adds a run-time listener; returns an id for removeListener.
    int addListener(std::function<void()> listener);
    /// Removes one run-time listener (the scene's bindings stay).
    void removeListener(int id);
    /// Removes every run-time listener (the scene's bindings stay).
    void removeAllListeners();
    std::size_t listenerCount() const { return listeners_.size(); }

    /// Runs the bindings and listeners if the button is live and interactable; false otherwise.
    bool click();

    static void describe(Describe<Button>& d);

  private:
    struct Listener {
        int id;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

/// Registers Canvas, CanvasGroup, LayoutRect, TextLabel, Image, RawImage and Button.
void registerUiTypes(Registry& registry);

/// The live canvases of the world in drawing order: ascending sortingOrder, scene order among equals.
/// Nested canvases are listed too; a widget belongs to its nearest canvas.
std::vector<Canvas*> canvasesInOrder(const World& world);

/// The canvas a widget belongs to (its nearest Canvas up the hierarchy), or null.
Canvas* canvasOf(const SceneObject& object);

/// Pixels per layout unit for the widget on a screen of `canvasSize` pixels (1 outside a canvas).
float uiScale(const SceneObject& object, Vec2 canvasSize = kHeadlessCanvasSize);

/// The size of the world's screen in canvas pixels (the window's, or kHeadlessCanvasSize).
Vec2 screenSizeOf(World& world);

/// The widget's rectangle on a screen of `canvasSize` pixels (the parent chain up to its canvas, laid
/// out in its canvas's layout units and scaled by its factor; an object without a LayoutRect takes its
/// parent's rectangle, a canvas the whole screen).
UiRect screenRect(const SceneObject& object, Vec2 canvasSize = kHeadlessCanvasSize);

/// Whether the widget is drawn: active in the hierarchy, under an enabled canvas, and its own
/// component (if given) enabled.
bool isShown(const SceneObject& object, const Component* widget = nullptr);

/// The product of the CanvasGroup alphas from the object up to its canvas.
float effectiveAlpha(const SceneObject& object);

/// The widget objects of `canvas` in drawing order (depth-first, parents before children), stopping at
/// nested canvases and at inactive objects.
std::vector<SceneObject*> widgetsInOrder(const Canvas& canvas);

/// The topmost widget that catches a tap at `point`: a button or a visible picture (Image, RawImage)
/// whose rectangle holds the point, canvases from the highest sorting order, within one the last drawn
/// first. Null when nothing there catches taps.
SceneObject* tapTargetAt(const World& world, Vec2 point, Vec2 canvasSize = kHeadlessCanvasSize);

/// The button a tap at `point` presses: the topmost button or visible picture (Image, RawImage) whose
/// rectangle holds the point (canvases from the highest sorting order, within one the last drawn
/// first) passes the tap to the nearest button up its hierarchy, if that is live and interactable.
/// Null when nothing is pressed, also when a picture without a button covers the point.
Button* hitTest(const World& world, Vec2 point, Vec2 canvasSize = kHeadlessCanvasSize);

}  // namespace engine
