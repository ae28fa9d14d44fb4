#pragma once
// Tweens: position, rotation, shake and anchored-position animations of scene objects, advanced every
// frame in scaled game time by the world's TweenModule.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace tween {

/// Easing curves (Penner's set, the ones the game uses).
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, OutBounce };

/// The eased fraction of `t` in 0..1.
float evaluate(Ease ease, float t);

/// One running animation. Configure it right after creating it; it starts after its delay in the next
/// frame's tween phase.
class Tween {
  public:
    virtual ~Tween() = default;
    /// Seconds of scaled time before the tween starts.
    Tween& setDelay(float seconds);
    Tween& setEase(Ease ease);
    /// Rounds every animated coordinate to whole units.
    Tween& setSnapping(bool snap);
    /// Called once when the tween reaches its end (not when it is killed or its target goes).
    Tween& onComplete(std::function<void()> callback);
    /// Stops the tween where it is, without calling onComplete.
    void kill() { killed_ = true; }
    bool isActive() const { return !killed_ && !finished_; }
    float duration() const { return duration_; }

  protected:
    explicit Tween(float duration) : duration_(duration) {}
    /// Captures the start values; false when the target has gone.
    virtual bool begin() = 0;
    /// Applies the eased progress 0..1; false when the target has gone.
    virtual bool apply(float eased) = 0;
    float snap(float v) const;
    Ease ease_ = Ease::OutQuad;
    bool snapping_ = false;

  private:
    friend class TweenModule;
    /// Advances by `dt`; false once the tween has ended.
    bool advance(float dt);
    float duration_;
    float delay_ = 0;
    float elapsed_ = 0;
    bool started_ = false;
    bool killed_ = false;
    bool finished_ = false;
    std::function<void()> onComplete_;
};

/// Shake settings: `vibrato` direction changes per second, `randomness` 0..180 degrees of deviation,
/// `fadeOut` shrinks the strength to nothing by the end.
struct ShakeSettings {
    float duration = 1.0f;
    engine::Vec3 strength{1, 1, 1};
    int vibrato = 10;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
};

/// Moves the object's world position to `to`.
Tween& move(engine::SceneObject& object, engine::Vec3 to, float duration);
/// Moves the object's local position to `to`.
Tween& moveLocal(engine::SceneObject& object, engine::Vec3 to, float duration);
/// Turns the object's local rotation to the Euler angles `to` (degrees), the shortest way.
Tween& rotate(engine::SceneObject& object, engine::Vec3 toEulerDegrees, float duration);
/// Shakes the object's local position around where it starts, ending back there.
Tween& shakePosition(engine::SceneObject& object, const ShakeSettings& settings);
/// Turns a LayoutRect's rotation (degrees about the axis out of the screen, the one widgets are
/// drawn with) to `toDegrees`, the shortest way.
Tween& rotateRect(engine::LayoutRect& rect, float toDegrees, float duration);
/// Animates the x / y of a LayoutRect's anchored position.
Tween& anchorX(engine::LayoutRect& rect, float to, float duration);
Tween& anchorY(engine::LayoutRect& rect, float to, float duration);

/// Runs the world's tweens after the routines of each frame.
class TweenModule : public engine::EngineModule {
  public:
    explicit TweenModule(engine::World& world) : world_(world) {}
    void afterRoutines() override;
    /// Takes a new tween; the module owns it until it ends.
    Tween& add(std::unique_ptr<Tween> tween);
    std::size_t activeCount() const { return tweens_.size(); }
    engine::World& world() { return world_; }

  private:
    engine::World& world_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace tween
