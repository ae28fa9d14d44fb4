/*
 * Animates positions, rotations, shakes and layout anchors over time. The free functions at the
 * end build a tween and hand it to the world's TweenModule, which owns it and advances it once per
 * frame in afterRoutines. Tween::advance handles delay, timing, easing and completion, and leaves
 * the reading of start values to begin and the writing of each step to apply. Targets are held
 * through Ref and looked up again in each call, so a tween whose target has gone simply ends.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

namespace tween {

namespace {

// Four parabolas of the same steepness, each shifted to its own low point, meet at height 1. The
// first reaches 1 at t = 1 / 2.75, and the last gives 0.015625 + 0.984375 = 1 at t = 1.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        // Overshoots before settling: t = 0.5 gives about 1.09, so the animated value passes its
        // target and comes back. Code that takes the eased value must accept results above 1.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1, u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutBounce:
            return outBounce(t);
    }
    return t;
}

Tween& Tween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setSnapping(bool snap) {
    snapping_ = snap;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

float Tween::snap(float v) const {
    // std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return snapping_ ? std::round(v) : v;
}

// A false result makes the module drop the tween, whether it was killed, lost its target or
// finished.
bool Tween::advance(float dt) {
    if (killed_) return false;
    elapsed_ += dt;
    // The delay is part of elapsed_, and time past it is not lost: with a delay of 0.5 and frames
    // of 0.2, the third frame starts the tween 0.1 s in.
    if (elapsed_ < delay_) return true;
    if (!started_) {
        started_ = true;
        // Start values are read here, once the delay is over, so the tween leaves from where the
        // target is then and not from where it was at creation.
        if (!begin()) return false;
    }
    // Frame times add up with rounding: a tween within a hair of its end has ended.
    const float raw = duration_ > 0 ? (elapsed_ - delay_) / duration_ : 1.0f;
    // A duration of zero or less has raw at 1, so such a tween jumps to its end in its first step
    // after the delay.
    const float t = raw > 1.0f - 1e-5f ? 1.0f : raw;
    if (!apply(evaluate(ease_, t))) return false;
    if (t < 1.0f) return true;
    // Set before the callback runs, so isActive() is already false inside it.
    finished_ = true;
    if (onComplete_) onComplete_();
    return false;
}

void TweenModule::afterRoutines() {
    const float dt = world_.time().delta();
    // Callbacks may start new tweens; those join the list and first advance in the next frame.
    const std::size_t count = tweens_.size();
    std::vector<bool> ended(count, false);
    // A callback may grow tweens_ and move its storage. The running tween stays where it is
    // because the vector holds only pointers, and each turn of the loop indexes the vector afresh.
    for (std::size_t i = 0; i < count; ++i) ended[i] = !tweens_[i]->advance(dt);
    std::size_t i = 0;
    // Walks the list in step with `ended`. Tweens added by callbacks sit at `count` or beyond,
    // where the bound check keeps them and stops a read past the end of `ended`.
    std::erase_if(tweens_, [&](const std::unique_ptr<Tween>&) { return i < count && ended[i++]; });
}

// The reference is good only until the tween ends, when the module destroys it. Callers that keep
// it longer would be left with a dangling reference.
Tween& TweenModule::add(std::unique_ptr<Tween> tween) {
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

namespace {

// The module is created with the world's first tween, so no setup call is needed.
TweenModule& moduleOf(engine::World& world) {
    if (auto* m = world.module<TweenModule>()) return *m;
    return *world.addModule(std::make_unique<TweenModule>(world));
}

using engine::Vec3;

class PositionTween : public Tween {
  public:
    PositionTween(engine::SceneObject& o, Vec3 to, float duration, bool local)
        : Tween(duration), target_(&o), to_(to), local_(local) {}

  private:
    bool begin() override {
        engine::SceneObject* o = target_.get();
        if (!o) return false;
        from_ = local_ ? o->transform().localPosition() : o->transform().position();
        return true;
    }
    bool apply(float e) override {
        engine::SceneObject* o = target_.get();
        if (!o) return false;
        // Computed from the fixed start rather than the current position, so errors do not build
        // up and anything else that moves the object meanwhile is overwritten.
        const Vec3 p = from_ + (to_ - from_) * e;
        const Vec3 s{snap(p.x), snap(p.y), snap(p.z)};
        if (local_)
            o->transform().setLocalPosition(s);
        else
            o->transform().setPosition(s);
        return true;
    }
    engine::Ref<engine::SceneObject> target_;
    Vec3 from_{0, 0, 0}, to_;
    bool local_;
};

class RotationTween : public Tween {
  public:
    // The angles become a quaternion at once, so whole turns are lost: a target of 270 degrees
    // about one axis is reached as -90.
    RotationTween(engine::SceneObject& o, Vec3 to, float duration)
        : Tween(duration), target_(&o), to_(engine::math::fromEuler(to)) {}

  private:
    bool begin() override {
        engine::SceneObject* o = target_.get();
        if (!o) return false;
        from_ = o->transform().localRotation();
        // q and -q are the same rotation, so negating to_ leaves the end pose unchanged.
        if (glm::dot(from_, to_) < 0) to_ = -to_;  // the shortest way round
        return true;
    }
    bool apply(float e) override {
        engine::SceneObject* o = target_.get();
        if (!o) return false;
        o->transform().setLocalRotation(glm::normalize(glm::slerp(from_, to_, e)));
        return true;
    }
    engine::Ref<engine::SceneObject> target_;
    engine::Quat from_{1, 0, 0, 0}, to_;
};

// Lays out a random path of offsets once in begin, then apply walks along it in straight lines.
class ShakeTween : public Tween {
  public:
    ShakeTween(engine::SceneObject& o, const ShakeSettings& s)
        : Tween(s.duration), target_(&o), settings_(s) {
        // Linear time gives every swing the same length, unless the caller sets another ease
        // afterwards.
        setEase(Ease::Linear);
        setSnapping(s.snapping);
    }

  private:
    bool begin() override {
        engine::SceneObject* o = target_.get();
        if (!o) return false;
        origin_ = o->transform().localPosition();
        makePoints(o->world().random());
        return true;
    }
    void makePoints(engine::Random& random) {
        // The number of straight segments: vibrato 10 over 1 s gives 10, that is 11 points with
        // the zero ones at both ends. The minimum of 2 leaves at least one displaced point and
        // keeps the fade's divisor above zero.
        const int count = std::max(2, static_cast<int>(std::lround(settings_.vibrato * duration())));
        const float maxDeviation = glm::radians(std::clamp(settings_.randomness, 0.0f, 180.0f));
        Vec3 direction{1, 0, 0};
        points_.push_back(Vec3{0, 0, 0});
        for (int i = 0; i < count - 1; ++i) {
            // Each swing turns back roughly against the last one, within the randomness.
            const float yaw = glm::pi<float>() + random.range(-maxDeviation, maxDeviation);
            const float pitch = random.range(-maxDeviation, maxDeviation) * 0.5f;
            direction = glm::normalize(
                engine::math::fromEuler(Vec3(glm::degrees(pitch), glm::degrees(yaw), 0)) * direction);
            // With 10 segments the nine displaced points shrink from full strength to 1 - 8/9,
            // about 0.11.
            const float fade =
                settings_.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
            points_.push_back(direction * settings_.strength * fade);
        }
        points_.push_back(Vec3{0, 0, 0});
    }
    bool apply(float e) override {
        engine::SceneObject* o = target_.get();
        if (!o) return false;
        // With 11 points, e = 0.25 gives f = 2.5, halfway between points 2 and 3. At e = 1 the
        // index is held at 9 and the mix fraction becomes 1, which lands on the last point.
        const float f = e * static_cast<float>(points_.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(f), points_.size() - 2);
        const Vec3 offset = glm::mix(points_[i], points_[i + 1], f - static_cast<float>(i));
        const Vec3 p = origin_ + offset;
        o->transform().setLocalPosition(Vec3{snap(p.x), snap(p.y), snap(p.z)});
        return true;
    }
    engine::Ref<engine::SceneObject> target_;
    ShakeSettings settings_;
    Vec3 origin_{0, 0, 0};
    std::vector<Vec3> points_;
};

// Touches one coordinate only (0 is x, 1 is y), so an anchorX and an anchorY tween can run on the
// same rect together.
class AnchorTween : public Tween {
  public:
    AnchorTween(engine::LayoutRect& r, int axis, float to, float duration)
        : Tween(duration), target_(&r), axis_(axis), to_(to) {}

  private:
    bool begin() override {
        engine::LayoutRect* r = target_.get();
        if (!r) return false;
        from_ = r->anchoredPosition[axis_];
        return true;
    }
    bool apply(float e) override {
        engine::LayoutRect* r = target_.get();
        if (!r) return false;
        r->anchoredPosition[axis_] = snap(from_ + (to_ - from_) * e);
        return true;
    }
    engine::Ref<engine::LayoutRect> target_;
    int axis_;
    float from_ = 0, to_;
};

class RectRotationTween : public Tween {
  public:
    RectRotationTween(engine::LayoutRect& r, float to, float duration)
        : Tween(duration), target_(&r), to_(to) {}

  private:
    bool begin() override {
        engine::LayoutRect* r = target_.get();
        if (!r) return false;
        from_ = r->rotation;
        // The shortest way round: a turn of at most half a circle either way.
        delta_ = std::remainder(to_ - from_, 360.0f);
        return true;
    }
    bool apply(float e) override {
        engine::LayoutRect* r = target_.get();
        if (!r) return false;
        // The angle is not wrapped: from 350 to 10 the delta is 20, and the rotation ends at 370,
        // which looks the same as 10.
        r->rotation = snap(from_ + delta_ * e);
        return true;
    }
    engine::Ref<engine::LayoutRect> target_;
    float to_;
    float from_ = 0, delta_ = 0;
};

}  // namespace

Tween& move(engine::SceneObject& object, Vec3 to, float duration) {
    return moduleOf(object.world()).add(std::make_unique<PositionTween>(object, to, duration, false));
}

Tween& moveLocal(engine::SceneObject& object, Vec3 to, float duration) {
    return moduleOf(object.world()).add(std::make_unique<PositionTween>(object, to, duration, true));
}

Tween& rotate(engine::SceneObject& object, Vec3 toEulerDegrees, float duration) {
    return moduleOf(object.world()).add(std::make_unique<RotationTween>(object, toEulerDegrees, duration));
}

// The tween keeps its own copy of the settings, so the caller's struct may go away.
Tween& shakePosition(engine::SceneObject& object, const ShakeSettings& settings) {
    return moduleOf(object.world()).add(std::make_unique<ShakeTween>(object, settings));
}

Tween& rotateRect(engine::LayoutRect& rect, float toDegrees, float duration) {
    return moduleOf(rect.world()).add(std::make_unique<RectRotationTween>(rect, toDegrees, duration));
}

Tween& anchorX(engine::LayoutRect& rect, float to, float duration) {
    return moduleOf(rect.world()).add(std::make_unique<AnchorTween>(rect, 0, to, duration));
}

Tween& anchorY(engine::LayoutRect& rect, float to, float duration) {
    return moduleOf(rect.world()).add(std::make_unique<AnchorTween>(rect, 1, to, duration));
}

}  // namespace tween
