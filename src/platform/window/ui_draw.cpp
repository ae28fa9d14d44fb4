/*
 * Turns the widget tree into ImGui draw-list commands. The painter walks the canvases and their
 * widgets in order and works out each one's rectangle, opacity and button tint, then adds shadow,
 * image, raw image, text and focus frame, so that later shapes cover earlier ones. Rectangles
 * arrive in canvas pixels with y up, and the helpers flip them to ImGui's y-down space before
 * turning them about the pivot. Textures are uploaded on first use and kept in two caches the
 * painter owns, and texture 0 means a flat colour throughout. Painting and destroying the painter
 * both make GL calls, so they need the GL context current.
 */
#include "platform/window/ui_draw.h"

#include <imgui.h>
#include "platform/window/gl.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/render/picture_decode.h"
#include "platform/engine/world.h"
#include "platform/input.h"

namespace engine {

namespace {

ImU32 toColour(const Vec4& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f),
                                                 std::clamp(c.z, 0.0f, 1.0f),
                                                 std::clamp(c.w * alpha, 0.0f, 1.0f)));
}

// Expects tightly packed RGBA rows, four bytes a pixel. The caller owns the returned texture and
// must delete it. The 2D binding is left at 0 and the unpack alignment at 1.
unsigned upload(int width, int height, const unsigned char* rgba) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps; without this line
    // the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from blending the opposite edge into a picture's border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

// The four corners of a part of a widget's rectangle (fractions u0..u1 of its width), turned by the
// rectangle's rotation about its pivot, in ImGui's top-left screen space.
struct Quad {
    // Top-left, top-right, bottom-right, bottom-left before turning. `fill` pairs its texture
    // corners with this order, so the two must change together.
    ImVec2 p[4];
};

// Flips y first: on a canvas 600 high, a rectangle at y 100 and 50 high has its top at 600 - 150 =
// 450 and its bottom at 500. A null layout means no rotation.
Quad quadOf(const UiRect& r, float canvasHeight, float u0, float u1, const LayoutRect* layout) {
    const float top = canvasHeight - (r.y + r.height);
    const float x0 = r.x + r.width * u0, x1 = r.x + r.width * u1;
    Quad q{{ImVec2(x0, top), ImVec2(x1, top), ImVec2(x1, top + r.height), ImVec2(x0, top + r.height)}};
    if (!layout || layout->rotation == 0.0f) return q;
    // The pivot comes from the whole rectangle, not the part between `u0` and `u1`, so a
    // half-filled bar turns about the same point as a full one. Its y counts from the bottom,
    // hence the 1 - y.
    const ImVec2 pivot(r.x + r.width * layout->pivot.x, top + r.height * (1.0f - layout->pivot.y));
    // Counter-clockwise on screen is clockwise in y-down coordinates.
    const float a = -glm::radians(layout->rotation), c = std::cos(a), s = std::sin(a);
    // With a rotation of 90, c is 0 and s is -1, so a corner 10 to the right of the pivot lands 10
    // above it: counter-clockwise as seen.
    for (ImVec2& p : q.p) {
        const float dx = p.x - pivot.x, dy = p.y - pivot.y;
        p = ImVec2(pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c);
    }
    return q;
}

// The texture is cut at the same fractions as the quad, so a partly filled picture is cropped
// rather than squeezed. Its first pixel row lands at the top edge, and `colour` multiplies the
// texels.
void fill(ImDrawList& list, const Quad& q, unsigned texture, float u0, float u1, ImU32 colour) {
    if (texture == 0) {
        list.AddQuadFilled(q.p[0], q.p[1], q.p[2], q.p[3], colour);
        return;
    }
    list.AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), q.p[0], q.p[1], q.p[2],
                      q.p[3], ImVec2(u0, 0), ImVec2(u1, 0), ImVec2(u1, 1), ImVec2(u0, 1), colour);
}

// Breaks `line` between words so that each piece fits `width`; a single word wider than that stays whole.
void wrapLine(ImFont& font, float size, const std::string& line, float width, std::vector<std::string>& out) {
    // A line that fits is kept exactly, inner spacing included, and an empty line stays as a blank
    // one. Only lines that need breaking go through the word split below, which reduces runs of
    // spaces to one.
    if (width <= 0 || font.CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x <= width) {
        out.push_back(line);
        return;
    }
    std::istringstream words(line);
    std::string piece;
    for (std::string word; words >> word;) {
        const std::string longer = piece.empty() ? word : piece + " " + word;
        // The check for an empty piece lets a word that is too wide start its own line; without it
        // an empty line would be added before that word.
        if (!piece.empty() && font.CalcTextSizeA(size, FLT_MAX, 0.0f, longer.c_str()).x > width) {
            out.push_back(piece);
            piece = word;
        } else {
            piece = longer;
        }
    }
    // The last piece is still pending when the words run out.
    out.push_back(piece);
}

// The game's style for a panel or a button, in screen pixels, unless the image sets its own.
struct PanelStyle {
    // Zero means square corners and no shadow; `paint` picks its drawing path by testing both
    // against 0.
    float radius = 0, shadow = 0;
};

// A value of 0 or more on the image wins, even for full-screen images and pictures, and a negative
// one asks for the default. At scale 1, a solid button of 200 by 40 gets min(14, 0.25 * 40) = 10
// as its radius and 4 as its shadow.
PanelStyle styleOf(const SceneObject& o, const Image& image, const UiRect& r, Vec2 canvasSize) {
    const float scale = uiScale(o, canvasSize);
    const bool button = o.getComponent<Button>() != nullptr;
    // Full-screen dimmers and backgrounds stay square, and a picture keeps its own outline.
    const bool fullScreen = r.width >= canvasSize.x * 0.98f && r.height >= canvasSize.y * 0.98f;
    const bool plain = !fullScreen && (image.sprite.empty() || button);
    // The thresholds follow the UI scale: at scale 0.5 a panel counts as a card from 120 by 50
    // pixels. Buttons count at any size.
    const bool card = button || (r.width >= 240.0f * scale && r.height >= 100.0f * scale);
    // The shadow is painted under the whole panel, so a more transparent one would let it show
    // through.
    const bool solid = image.color.w >= 0.85f;
    // Small boxes and thin bars get smaller corners, so they keep their shape.
    const float corner = std::min((button ? 14.0f : 20.0f) * scale, 0.25f * std::min(r.width, r.height));
    const float drop = (button ? 4.0f : 10.0f) * scale;
    PanelStyle s;
    s.radius = image.cornerRadius >= 0 ? image.cornerRadius * scale : (plain ? corner : 0.0f);
    s.shadow = image.shadow >= 0 ? image.shadow * scale : (plain && card && solid ? drop : 0.0f);
    return s;
}

// The outline of a rectangle with rounded corners, filled to `amount` of its width, turned with its
// layout's rotation about the pivot, in ImGui's top-left screen space.
std::vector<ImVec2> roundedOutline(const UiRect& r, float canvasHeight, float amount, float radius,
                                   const LayoutRect* layout, ImVec2 offset = ImVec2(0, 0), float grow = 0) {
    const float top = canvasHeight - (r.y + r.height);
    // `amount` moves only the right edge, while `grow` pushes out all four sides.
    const float x0 = r.x - grow + offset.x, x1 = r.x + r.width * amount + grow + offset.x;
    const float y0 = top - grow + offset.y, y1 = top + r.height + grow + offset.y;
    // The radius grows with the outline, which keeps enlarged corners parallel to the original
    // ones. Half the shorter side is the limit, or the corner centres would cross: a bar of 100 by
    // 20 asking for 14 gets 10 and ends in half circles.
    radius = std::clamp(radius + grow, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
    constexpr int kSteps = 6;
    // Top-right, bottom-right, bottom-left, top-left. The angles below start at -90° plus 90° for
    // each corner, so this order must match them.
    const ImVec2 centres[4] = {{x1 - radius, y0 + radius},
                               {x1 - radius, y1 - radius},
                               {x0 + radius, y1 - radius},
                               {x0 + radius, y0 + radius}};
    std::vector<ImVec2> points;
    points.reserve(4 * (kSteps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the arc are included, giving 7 points a corner and 28 in all. The straight
        // sides are simply the joins between one corner's last point and the next one's first.
        for (int i = 0; i <= kSteps; ++i) {
            // Clockwise on screen from the top-right corner's top: -90°, 0°, 90°, 180°.
            const float a = glm::radians(-90.0f + 90.0f * static_cast<float>(corner) +
                                         90.0f * static_cast<float>(i) / kSteps);
            points.emplace_back(centres[corner].x + std::cos(a) * radius,
                                centres[corner].y + std::sin(a) * radius);
        }
    }
    if (layout && layout->rotation != 0.0f) {
        // The pivot ignores `offset` and `grow`, so shadow layers turn together with their panel.
        // The offset turns too: a panel turned by 180° has its shadow up and to the left.
        const ImVec2 pivot(r.x + r.width * layout->pivot.x, top + r.height * (1.0f - layout->pivot.y));
        const float a = -glm::radians(layout->rotation), c = std::cos(a), sn = std::sin(a);
        for (ImVec2& p : points) {
            const float dx = p.x - pivot.x, dy = p.y - pivot.y;
            p = ImVec2(pivot.x + dx * c - dy * sn, pivot.y + dx * sn + dy * c);
        }
    }
    return points;
}

// A rectangle with rounded corners, filled to `amount` of its width; a sprite is drawn with its
// corners rounded where the rectangle is not turned.
void paintRounded(ImDrawList& list, const UiRect& r, float canvasHeight, float amount, unsigned texture,
                  float radius, ImU32 colour, const LayoutRect* layout) {
    // The outline is convex at any radius, which `AddConvexPolyFilled` requires.
    if (texture == 0) {
        const std::vector<ImVec2> outline = roundedOutline(r, canvasHeight, amount, radius, layout);
        list.AddConvexPolyFilled(outline.data(), static_cast<int>(outline.size()), colour);
        return;
    }
    // ImGui's rounded image call takes an upright rectangle only, so a turned picture is drawn as
    // a quad with square corners.
    if (layout && layout->rotation != 0.0f) {
        fill(list, quadOf(r, canvasHeight, 0.0f, amount, layout), texture, 0.0f, amount, colour);
        return;
    }
    const float top = canvasHeight - (r.y + r.height);
    list.AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), ImVec2(r.x, top),
                         ImVec2(r.x + r.width * amount, top + r.height), ImVec2(0, 0), ImVec2(amount, 1),
                         colour, std::min({radius, r.width * 0.5f, r.height * 0.5f}));
}

// A soft shadow under a panel: layers of faint rounded outlines, each a little larger, offset down and
// to the right by `offset`.
void paintShadow(ImDrawList& list, const UiRect& r, float canvasHeight, float radius, float offset,
                 float alpha, const LayoutRect* layout) {
    constexpr int kLayers = 5;
    // Goes from the largest layer to the smallest. With an offset of 10 they grow by 5, 4, 3, 2
    // and 1 pixels, all moved 5 right and 10 down. Where all five overlap at full alpha, the
    // darkness reaches about 1 - 0.91^5 = 0.38, fading outwards as fewer layers cover.
    for (int i = kLayers; i >= 1; --i) {
        const float grow = offset * 0.5f * static_cast<float>(i) / kLayers;
        const std::vector<ImVec2> outline =
            roundedOutline(r, canvasHeight, 1.0f, radius, layout, ImVec2(offset * 0.5f, offset), grow);
        list.AddConvexPolyFilled(outline.data(), static_cast<int>(outline.size()),
                                 toColour(Vec4(0, 0, 0, 0.09f), alpha));
    }
}

// A face set on the label wins. For `Auto`, only the direct parent is checked for a button, and
// the font size is compared before UI scaling, so resizing the window does not switch the face.
UiFont faceOf(const TextLabel& label) {
    if (label.font != UiFont::Auto) return label.font;
    const SceneObject* parent = label.object().parent();
    const bool onButton = parent && parent->getComponent<Button>();
    return onButton || label.fontSize >= 34.0f ? UiFont::Display : UiFont::Body;
}

// Text stays upright even when its widget is turned, since no layout is passed in. Nothing is
// clipped here: a block taller than the rectangle spills out equally above and below.
void paintText(ImDrawList& list, const UiFonts& fonts, const TextLabel& label, const UiRect& r,
               float canvasHeight, float alpha, float scale) {
    const float size = std::max(label.fontSize * scale, 1.0f);
    ImFont* font = fonts.forSize(size, faceOf(label));
    if (!font || label.text.empty()) return;
    std::vector<std::string> lines;
    std::istringstream in(label.text);
    // Explicit line breaks split first, then each line is wrapped by itself. A single break at the
    // very end of the text adds no blank line.
    for (std::string line; std::getline(in, line);) wrapLine(*font, size, line, r.width, lines);
    // For size 20 a line takes 23 pixels, so two lines in a rectangle 100 high start (100 - 46) /
    // 2 = 27 below its top, and each glyph row sits another 1.5 lower within its line.
    const float lineHeight = size * 1.15f;
    const float blockTop =
        canvasHeight - (r.y + r.height) + (r.height - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    const ImU32 colour = toColour(label.color, alpha);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, lines[i].c_str());
        const ImVec2 at(r.x + (r.width - extent.x) * 0.5f,
                        blockTop + lineHeight * static_cast<float>(i) + (lineHeight - size) * 0.5f);
        list.AddText(font, size, at, colour, lines[i].c_str());
    }
}

}  // namespace

// Relies on ascending lists, as the first match is taken. The half pixel of slack avoids a much
// larger bake for a rounding difference: with bakes of 16, 24 and 48, size 24.4 uses 24 and size
// 25 uses 48. Size 60 also gets 48, scaled up.
ImFont* UiFonts::forSize(float size, UiFont face) const {
    const auto& list = face == UiFont::Display && !display.empty() ? display : bakes;
    for (const auto& [bake, font] : list)
        if (bake >= size - 0.5f) return font;
    return list.empty() ? nullptr : list.back().second;
}

// The order of the tests is the priority: disabled beats pressed, and pressed beats hover or
// focus. The halved opacity of a disabled button also makes `paint` leave out its shadow.
Vec4 buttonTint(const Button& button, bool pressed, bool highlighted) {
    if (!button.interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed) return {0.78f, 0.78f, 0.78f, 1.0f};
    if (highlighted || button.focused) return {1.2f, 1.2f, 1.2f, 1.0f};
    return {1, 1, 1, 1};
}

// Failed files are cached as 0 and have nothing to delete, while `runtime_` receives only uploaded
// textures.
UiPainter::~UiPainter() {
    for (auto& [name, tex] : files_)
        if (tex) glDeleteTextures(1, &tex);
    for (auto& [pixels, tex] : runtime_) glDeleteTextures(1, &tex);
}

// The kind is part of the key because a sprite and a texture may share a name. Entries stay until
// the painter is destroyed, so a file changed on disk after its first use is not read again.
unsigned UiPainter::textureFor(World& world, std::string_view kind, const std::string& name) {
    const std::string key = std::string(kind) + ":" + name;
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    // Content folders can be edited by anyone: their pictures go through the decoder downloads use.
    const auto picture = readPicture(world.assets().fileFor(kind, name));
    unsigned tex = 0;
    if (picture)
        tex = upload((*picture)->width, (*picture)->height, (*picture)->rgba.data());
    else
        Log::warning("render: " + picture.error() + "; drawing a flat colour");
    // Failures are stored as well, so a missing picture is tried and logged once instead of every
    // frame.
    files_[key] = tex;
    return tex;
}

// The key is the shared pointer, not the pixels' contents. The map's own reference keeps the block
// alive, so its address cannot be reused for another picture while the entry exists.
unsigned UiPainter::textureFor(const std::shared_ptr<const RawImage::Pixels>& pixels) {
    if (auto it = runtime_.find(pixels); it != runtime_.end()) return it->second;
    // Pictures no longer shown by anything else go first, so downloads do not pile up.
    for (auto it = runtime_.begin(); it != runtime_.end();) {
        // A count of 1 means the map holds the last reference. This sweep runs only when a picture
        // is not found in the cache, so an unused texture can remain until the next new one
        // arrives.
        if (it->first.use_count() > 1) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second);
        it = runtime_.erase(it);
    }
    if (pixels->width <= 0 || pixels->height <= 0 ||
        pixels->rgba.size() != static_cast<std::size_t>(pixels->width) * pixels->height * 4)
        return 0;
    // The size check above has to come first, as GL reads width * height * 4 bytes from this
    // pointer without knowing the buffer's length.
    const unsigned tex = upload(pixels->width, pixels->height, pixels->rgba.data());
    runtime_[pixels] = tex;
    return tex;
}

namespace {

// The on-screen touch controls the input package hides while keys or a pad are in use, with their
// labels and parts.
bool inHiddenControl(const SceneObject& o) {
    // Starts at the object itself and goes up to the root, so a hidden control takes its whole
    // subtree with it.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const auto* c = p->getComponent<input::TouchControl>(); c && c->hidden) return true;
    return false;
}

}  // namespace

void UiPainter::paint(World& world, ImDrawList& list, const UiFonts& fonts, Vec2 canvasSize,
                      const Button* pressed, const Button* hovered) {
    const input::InputModule* in = input::inputOf(world);
    // Asked once per paint, so the walk up the parents is skipped for every widget when the
    // controls are showing.
    const bool controlsHidden = in && in->touchControlsHidden();
    for (const Canvas* canvas : canvasesInOrder(world)) {
        for (SceneObject* o : widgetsInOrder(*canvas)) {
            if (controlsHidden && inHiddenControl(*o)) continue;
            const UiRect r = screenRect(*o, canvasSize);
            const float alpha = effectiveAlpha(*o);
            if (alpha <= 0.0f) continue;
            const LayoutRect* layout = o->getComponent<LayoutRect>();
            const Button* button = o->getComponent<Button>();
            // A button that is not shown leaves its widget untinted and without a focus frame.
            // `Vec4(1)` is the neutral tint.
            const bool live = button && isShown(*o, button);
            const Vec4 tint = live ? buttonTint(*button, button == pressed, button == hovered) : Vec4(1);
            if (const Image* image = o->getComponent<Image>(); image && isShown(*o, image)) {
                const float amount = std::clamp(image->fillAmount, 0.0f, 1.0f);
                const unsigned tex =
                    image->sprite.empty() ? 0 : textureFor(world, "sprite", image->sprite.name);
                // The shadow has to enter the list before the image, or it would darken the panel
                // instead of lying under it.
                const PanelStyle style = styleOf(*o, *image, r, canvasSize);
                // A faded (not interactable) button lies flat: no shadow shows through it.
                if (style.shadow > 0.0f && tint.w >= 0.99f)
                    paintShadow(list, r, canvasSize.y, style.radius, style.shadow, alpha * image->color.w,
                                layout);
                // A radius of 0 takes the plain quad path. An amount of 0 adds no image at all,
                // and 0.25 shows the left quarter.
                if (amount > 0.0f && style.radius > 0.0f)
                    paintRounded(list, r, canvasSize.y, amount, tex, style.radius,
                                 toColour(image->color * tint, alpha), layout);
                else if (amount > 0.0f)
                    fill(list, quadOf(r, canvasSize.y, 0.0f, amount, layout), tex, 0.0f, amount,
                         toColour(image->color * tint, alpha));
            }
            // Pixels supplied at run time win over a named texture, and with neither the rectangle
            // is a flat colour. Raw images are always drawn at full width with square corners.
            if (const RawImage* raw = o->getComponent<RawImage>(); raw && isShown(*o, raw)) {
                unsigned tex = 0;
                if (raw->runtimeTexture)
                    tex = textureFor(raw->runtimeTexture);
                else if (!raw->texture.empty())
                    tex = textureFor(world, "texture", raw->texture.name);
                fill(list, quadOf(r, canvasSize.y, 0.0f, 1.0f, layout), tex, 0.0f, 1.0f,
                     toColour(raw->color * tint, alpha));
            }
            // The label keeps its own colour: the button tint reaches images and raw images but
            // not text.
            if (const TextLabel* label = o->getComponent<TextLabel>(); label && isShown(*o, label))
                paintText(list, fonts, *label, r, canvasSize.y, alpha, uiScale(*o, canvasSize));
            // The keyboard's focus gets a frame, so it reads apart from the pointer's hover.
            if (live && button->focused && button->interactable) {
                // The frame follows the widget's rotation, and its line never gets thinner than 2
                // pixels on small windows.
                const Quad q = quadOf(r, canvasSize.y, 0.0f, 1.0f, layout);
                list.AddQuad(q.p[0], q.p[1], q.p[2], q.p[3], toColour(Vec4(1, 0.85f, 0.2f, 1), alpha),
                             std::max(2.0f, 3.0f * uiScale(*o, canvasSize)));
            }
        }
    }
}

UiRect UiPainter::spinnerRect(Vec2 canvasSize) {
    // Below the middle, where the splash and loading screens keep their titles.
    const float side = std::min(canvasSize.x, canvasSize.y) * 0.05f * 1.6f * 2.0f;
    return {canvasSize.x * 0.5f - side * 0.5f, canvasSize.y * 0.22f - side * 0.5f, side, side};
}

void UiPainter::paintSpinner(ImDrawList& list, Vec2 canvasSize, double time) {
    const UiRect r = spinnerRect(canvasSize);
    const ImVec2 centre(r.x + r.width * 0.5f, canvasSize.y - (r.y + r.height * 0.5f));
    // Undoes the factors of `spinnerRect` to get the ring radius back (115.2 / 3.2 = 36), so the
    // 1.6 must stay the same in both.
    const float radius = r.width / (2.0f * 1.6f);
    constexpr int kDots = 12;
    // The bright dot moves 12 places a second, one full turn; at 0.5 seconds it is dot 6.
    const int lead = static_cast<int>(time * kDots) % kDots;
    list.AddCircleFilled(centre, radius * 1.6f, IM_COL32(0, 0, 0, 110), 32);
    for (int i = 0; i < kDots; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kDots;
        // Adding `kDots` keeps the remainder from going negative. With the lead at 2, dot 5 has
        // age (2 - 5 + 12) % 12 = 9 and alpha 63, while the lead itself has age 0 and alpha 255.
        const int age = (lead - i + kDots) % kDots;
        const auto alpha = static_cast<int>(255.0f * (1.0f - static_cast<float>(age) / kDots));
        // Sine for x and minus cosine for y put dot 0 at the top and run the others clockwise.
        list.AddCircleFilled(ImVec2(centre.x + std::sin(a) * radius, centre.y - std::cos(a) * radius),
                             radius * 0.16f, IM_COL32(255, 255, 255, alpha), 12);
    }
}

}  // namespace engine
