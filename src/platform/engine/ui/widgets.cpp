/*
 * Turns the UI components of scene objects into screen rectangles, a drawing order and tap
 * targets, and runs what a tap sets off. Rectangles are worked out from the parent chain on
 * request and not stored, so a changed layout or screen size shows in the next call. A tap goes
 * through hitTest to tapTargetAt, which walks the drawing order backwards, then up the hierarchy
 * to a button, whose click runs the scene's bindings and the run-time listeners. The binding codec
 * checks a binding while it is read, using the same handler lookup that later runs it.
 */
#include "platform/engine/ui/widgets.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/describe.h"
#include "platform/engine/world.h"

namespace engine {

void Canvas::describe(Describe<Canvas>& d) {
    d.field("sortingOrder", &Canvas::sortingOrder)
        .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .field("referenceResolution", &Canvas::referenceResolution);
}

float Canvas::scaleFactor(Vec2 screen) const {
    // A reference side of zero or less has no usable ratio, so such a canvas is laid out in screen
    // pixels.
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // A 1920x720 screen against 1280x720 gives the ratios 1.5 and 1, so the factor is 1 and the
    // height still fits.
    const float factor = std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // An empty screen would give 0, and screenRect divides by this factor.
    return factor > 0 ? factor : 1.0f;
}

void CanvasGroup::describe(Describe<CanvasGroup>& d) {
    d.field("alpha", &CanvasGroup::alpha);
}

void LayoutRect::describe(Describe<LayoutRect>& d) {
    d.field("anchorMin", &LayoutRect::anchorMin)
        .field("anchorMax", &LayoutRect::anchorMax)
        .field("pivot", &LayoutRect::pivot)
        .field("anchoredPosition", &LayoutRect::anchoredPosition)
        .field("size", &LayoutRect::size)
        .field("rotation", &LayoutRect::rotation);
}

namespace {

// The numbers must stay equal to the enumerators of UiFont; reordering the enum alone would make a
// name select another font.
constexpr EnumEntry kFonts[] = {{"Auto", 0}, {"Body", 1}, {"Display", 2}};

}  // namespace

std::span<const EnumEntry> enumEntries(UiFont*) {
    return kFonts;
}

void TextLabel::describe(Describe<TextLabel>& d) {
    d.field("text", &TextLabel::text)
        .field("fontSize", &TextLabel::fontSize)
        .field("color", &TextLabel::color)
        .field("font", &TextLabel::font);
}

void Image::describe(Describe<Image>& d) {
    d.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("cornerRadius", &Image::cornerRadius)
        .field("shadow", &Image::shadow);
}

void RawImage::describe(Describe<RawImage>& d) {
    d.field("texture", &RawImage::texture).field("color", &RawImage::color);
}

void Button::describe(Describe<Button>& d) {
    d.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a later
// listener.
int Button::addListener(std::function<void()> listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Button::removeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::removeAllListeners() {
    listeners_.clear();
}

namespace {

// The first behaviour in component order whose type has the handler wins; a component without type
// information is passed over.
Component* handlerOwner(SceneObject& target, std::string_view name) {
    for (const auto& c : target.components())
        if (dynamic_cast<Behaviour*>(c.get()) && c->typeInfo() && c->typeInfo()->handler(name))
            return c.get();
    return nullptr;
}

}  // namespace

bool Button::click() {
    if (!isLive() || !interactable) return false;
    // A handler may load a scene or deactivate this button; copies keep the loop safe.
    const std::vector<Listener> listeners = listeners_;
    // The listeners were copied before the bindings run: one that a binding adds is first called
    // by the next click, and one that it removes is still called by this one.
    invokeBindings(world(), onClick);
    for (const Listener& l : listeners) l.call();
    return true;
}

void invokeBindings(World& world, const std::vector<ButtonBinding>& bindings) {
    const std::vector<ButtonBinding> copy = bindings;
    for (const ButtonBinding& b : copy) {
        SceneObject* target = b.target.get();
        if (!target) continue;
        // A binding whose target no longer has a behaviour with the handler is skipped without a
        // message. The whole-number argument is widened to double, which holds every 32-bit
        // integer exactly.
        if (Component* owner = handlerOwner(*target, b.handler))
            world.callHandler(*owner, b.handler, b.arg ? std::optional<double>(*b.arg) : std::nullopt);
    }
}

void registerUiTypes(Registry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<CanvasGroup>("CanvasGroup");
    registry.add<LayoutRect>("LayoutRect");
    registry.add<TextLabel>("TextLabel");
    registry.add<Image>("Image");
    registry.add<RawImage>("RawImage");
    registry.add<Button>("Button");
}

Canvas* canvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

std::vector<Canvas*> canvasesInOrder(const World& world) {
    std::vector<Canvas*> out;
    world.visitObjects([&](SceneObject& o) {
        // Returning false would end the whole walk, not just this branch, so inactive objects are
        // passed over with true.
        if (!o.activeInHierarchy()) return true;
        if (Canvas* c = o.getComponent<Canvas>(); c && c->isLive()) out.push_back(c);
        return true;
    });
    // Stability keeps the walk's order among equals: orders 5, 0, 5 become 0, first 5, second 5.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Vec2 screenSizeOf(World& world) {
    return {static_cast<float>(world.app().screenWidth()), static_cast<float>(world.app().screenHeight())};
}

float uiScale(const SceneObject& object, Vec2 canvasSize) {
    const Canvas* canvas = canvasOf(object);
    return canvas ? canvas->scaleFactor(canvasSize) : 1.0f;
}

namespace {

// The rectangle in layout units on a canvas of `units` layout units.
UiRect layoutRect(const SceneObject& object, Vec2 units) {
    const LayoutRect* layout = object.getComponent<LayoutRect>();
    const bool isCanvas = object.getComponent<Canvas>() != nullptr;
    // The recursion ends at the nearest canvas, or at a root outside any canvas; a LayoutRect on
    // that object has no effect.
    if (isCanvas || !object.parent()) return UiRect{0, 0, units.x, units.y};
    const UiRect parent = layoutRect(*object.parent(), units);
    // Without a LayoutRect the object's own transform offset and scale are ignored too.
    if (!layout) return parent;
    const Vec2 parentMin{parent.x, parent.y};
    const Vec2 parentSize{parent.width, parent.height};
    const Vec2 spanMin = parentMin + parentSize * layout->anchorMin;
    const Vec2 spanMax = parentMin + parentSize * layout->anchorMax;
    const Vec3 local = object.transform().localPosition();
    const Vec3 scale = object.transform().localScale();
    // With a 1280x720 parent at the origin, anchors (0,0) and (1,0), size (-40,60) and scale 1,
    // the span is 1280x0 and the result 1240x60. With a centred pivot and anchoredPosition (0,50),
    // the pivot point is (640,50) and the lower-left corner (20,20).
    const Vec2 size = (spanMax - spanMin + layout->size) * Vec2(scale.x, scale.y);
    const Vec2 pivotPoint =
        spanMin + (spanMax - spanMin) * layout->pivot + layout->anchoredPosition + Vec2(local.x, local.y);
    // The size is already scaled here, so scaling leaves the pivot point in place: width 100 at
    // scale 2 around x = 640 spans 540 to 740.
    const Vec2 min = pivotPoint - size * layout->pivot;
    return UiRect{min.x, min.y, size.x, size.y};
}

}  // namespace

UiRect screenRect(const SceneObject& object, Vec2 canvasSize) {
    const float s = uiScale(object, canvasSize);
    // Layout happens in units and is scaled back afterwards: 1920x1080 at factor 1.5 is laid out
    // as 1280x720. A wider screen gets more units across, so edge anchors still reach its edges.
    const UiRect r = layoutRect(object, canvasSize / s);
    return UiRect{r.x * s, r.y * s, r.width * s, r.height * s};
}

bool isShown(const SceneObject& object, const Component* widget) {
    if (!object.activeInHierarchy()) return false;
    if (widget && !widget->enabled()) return false;
    // The nearest canvas alone decides, even if a canvas further up is disabled; without a canvas
    // nothing is shown.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>()) return c->enabled();
    return false;
}

float effectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
        // Tested after the group, so a group on the canvas object itself still counts while those
        // above it do not.
        if (o->getComponent<Canvas>()) break;
    }
    return alpha;
}

namespace {

void collectWidgets(SceneObject& o, bool isRoot, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    // The starting canvas must pass although it has a Canvas; a nested one is left out here
    // because canvasesInOrder lists it separately.
    if (!isRoot && o.getComponent<Canvas>()) return;
    out.push_back(&o);
    for (const auto& child : o.children()) collectWidgets(*child, false, out);
}

}  // namespace

std::vector<SceneObject*> widgetsInOrder(const Canvas& canvas) {
    std::vector<SceneObject*> out;
    collectWidgets(canvas.object(), true, out);
    return out;
}

namespace {

// Buttons and drawn pictures catch taps; labels and bare rectangles let them through.
bool catchesTaps(const SceneObject& o) {
    // A button catches the tap even when it cannot be pressed; hitTest then returns null and
    // nothing beneath is reached.
    if (o.getComponent<Button>()) return true;
    const Image* image = o.getComponent<Image>();
    if (image && image->enabled() && image->color.w > 0.0f) return true;
    const RawImage* raw = o.getComponent<RawImage>();
    return raw && raw->enabled() && raw->color.w > 0.0f;
}

}  // namespace

SceneObject* tapTargetAt(const World& world, Vec2 point, Vec2 canvasSize) {
    const std::vector<Canvas*> canvases = canvasesInOrder(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<SceneObject*> widgets = widgetsInOrder(**c);
        for (auto w = widgets.rbegin(); w != widgets.rend(); ++w) {
            // A widget faded to zero by its groups lets taps through, buttons included.
            if (!catchesTaps(**w) || effectiveAlpha(**w) <= 0.0f) continue;
            if (screenRect(**w, canvasSize).contains(point)) return *w;
        }
    }
    return nullptr;
}

Button* hitTest(const World& world, Vec2 point, Vec2 canvasSize) {
    SceneObject* target = tapTargetAt(world, point, canvasSize);
    if (!target) return nullptr;
    // The topmost picture under the point takes the tap, for the nearest button up its hierarchy: a
    // panel covers the buttons below it, a button's icon presses the button.
    const Canvas* canvas = canvasOf(*target);
    for (SceneObject* o = target; o; o = o->parent()) {
        // The nearest button ends the search even if it is disabled, so an outer button does not
        // receive its tap.
        if (Button* b = o->getComponent<Button>()) return b->isLive() && b->interactable ? b : nullptr;
        // The canvas object itself is still searched, but a button above a nested canvas gets none
        // of that canvas's taps.
        if (canvas && o == &canvas->object()) break;
    }
    return nullptr;
}

// Fills a local binding and assigns it at the very end, so a failed read leaves `out` unchanged.
void FieldCodec<ButtonBinding>::read(const Json& j, ButtonBinding& out, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected {\"target\": PATH, \"handler\": NAME, \"arg\": NUMBER}");
        return;
    }
    // Unknown keys are refused so that a misspelt \"arg\" is reported instead of being taken as
    // absent.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "handler" && it.key() != "arg") {
            LoadContext::Scope s(ctx, it.key());
            ctx.fail("unknown key '" + it.key() + "' of a button binding");
            return;
        }
    if (!j.contains("target") || !j.contains("handler") || !j["handler"].is_string()) {
        ctx.fail("a button binding needs a \"target\" and a \"handler\"");
        return;
    }
    ButtonBinding b;
    {
        LoadContext::Scope s(ctx, "target");
        FieldCodec<Ref<SceneObject>>::read(j["target"], b.target, ctx);
        if (ctx.failed()) return;
        // A reference can be read without failure and still be null; the handler lookup below
        // needs an object.
        if (!b.target.get()) {
            ctx.fail("a button binding needs a target");
            return;
        }
    }
    b.handler = j["handler"].get<std::string>();
    // An absent argument differs from 0: giving 0 to a handler without a parameter is refused
    // below.
    if (j.contains("arg")) {
        LoadContext::Scope s(ctx, "arg");
        int arg = 0;
        FieldCodec<int>::read(j["arg"], arg, ctx);
        if (ctx.failed()) return;
        b.arg = arg;
    }
    LoadContext::Scope s(ctx, "handler");
    // The target's behaviours must already be attached when the binding is read, or the handler is
    // not found.
    Component* owner = handlerOwner(*b.target.get(), b.handler);
    if (!owner) {
        ctx.fail("no behaviour of '" + b.target->name() + "' has a handler '" + b.handler + "'");
        return;
    }
    const bool takesArg = owner->typeInfo()->handler(b.handler)->arg != ArgKind::None;
    if (takesArg != b.arg.has_value()) {
        ctx.fail(takesArg ? "handler '" + b.handler + "' needs an \"arg\""
                          : "handler '" + b.handler + "' takes no \"arg\"");
        return;
    }
    out = std::move(b);
}

void FieldCodec<ButtonBinding>::remap(ButtonBinding& b, const Remap& m) {
    FieldCodec<Ref<SceneObject>>::remap(b.target, m);
}

bool FieldCodec<ButtonBinding>::target(const ButtonBinding& b, std::optional<std::size_t> index,
                                       Target& out) {
    return FieldCodec<Ref<SceneObject>>::target(b.target, index, out);
}

void FieldCodec<ButtonBinding>::write(const ButtonBinding& b, Json& out) {
    out = Json::object();
    FieldCodec<Ref<SceneObject>>::write(b.target, out["target"]);
    out["handler"] = b.handler;
    // Left out when unset, since read takes the key's presence as an argument given.
    if (b.arg) out["arg"] = *b.arg;
}

}  // namespace engine
