#include "platform/window/minimap_inset.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/window/gl_scene.h"

namespace minimap {

namespace {

class InsetLayer : public engine::FrameLayer {
  public:
    explicit InsetLayer(engine::World& world) : world_(world) {}

    int drawScene(engine::FrameTools& tools) override {
        int calls = 0;
        for (const Minimap* map : world_.liveOfType<Minimap>()) {
            const engine::SceneObject* target = map->getTarget();
            if (!target) continue;
            const engine::UiRect r = insetRect(*map, tools.canvasSize);
            const engine::Vec3 up = map->headingUp() ? target->transform().forward() : engine::Vec3(0, 0, 1);
            calls += tools.scene.drawTopDown(world_, target->transform().position(), up, map->viewSize,
                                             map->height, static_cast<int>(r.x), static_cast<int>(r.y),
                                             static_cast<int>(r.width), static_cast<int>(r.height));
            drawMarks(tools, *map, *target, r);
        }
        return calls;
    }

  private:
    // A frame around the inset and an arrow for the target at its centre, pointing where it heads; under
    // the canvases, like the inset, so panels cover them.
    static void drawMarks(engine::FrameTools& tools, const Minimap& map, const engine::SceneObject& target,
                          const engine::UiRect& r) {
        const float top = tools.canvasSize.y - (r.y + r.height);
        tools.background.AddRect(ImVec2(r.x, top), ImVec2(r.x + r.width, top + r.height),
                                 IM_COL32(255, 255, 255, 220), 0.0f, 0, 2.0f);
        const engine::Vec3 f = target.transform().forward();
        // Screen angle of the heading: up when the map turns with the target, else from +z.
        const float a = map.headingUp() ? 0.0f : std::atan2(f.x, f.z);
        const ImVec2 c(r.x + r.width * 0.5f, top + r.height * 0.5f);
        const float s = std::max(6.0f, std::min(r.width, r.height) * 0.05f);
        auto at = [&](float dx, float dy) {
            return ImVec2(c.x + dx * std::cos(a) - dy * std::sin(a),
                          c.y + dx * std::sin(a) + dy * std::cos(a));
        };
        tools.background.AddTriangleFilled(at(0, -s * 1.4f), at(s, s), at(-s, s),
                                           IM_COL32(255, 210, 40, 255));
    }

    engine::World& world_;
};

}  // namespace

engine::UiRect insetRect(const Minimap& map, engine::Vec2 canvasSize) {
    // Laid out on the canvases' reference screen and scaled as they are (the smaller ratio), kept at
    // the corner it lies nearer: the map keeps its shape when the window is held upright, and the HUD
    // beside it stays beside it.
    const engine::Vec2 reference(1280.0f, 720.0f);
    const float scale = std::min(canvasSize.x / reference.x, canvasSize.y / reference.y);
    const float left = std::clamp(map.screenRect.x, 0.0f, 1.0f),
                top = std::clamp(map.screenRect.y, 0.0f, 1.0f);
    const float width = std::clamp(map.screenRect.z, 0.0f, 1.0f - left);
    const float height = std::clamp(map.screenRect.w, 0.0f, 1.0f - top);
    const float w = width * reference.x * scale, h = height * reference.y * scale;
    const bool right = left + width * 0.5f > 0.5f, bottom = top + height * 0.5f > 0.5f;
    const float x =
        right ? canvasSize.x - (1.0f - left - width) * reference.x * scale - w : left * reference.x * scale;
    const float yFromTop =
        bottom ? canvasSize.y - (1.0f - top - height) * reference.y * scale - h : top * reference.y * scale;
    return {std::round(x), std::round(canvasSize.y - yFromTop - h), std::round(w), std::round(h)};
}

std::unique_ptr<engine::FrameLayer> makeInsetLayer(engine::World& world) {
    return std::make_unique<InsetLayer>(world);
}

}  // namespace minimap
