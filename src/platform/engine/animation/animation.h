#pragma once
// Keyframed animation of local positions and rotations (Animation, with clips from content files) and
// the named parameters an animated character reads (Animator).
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/registry.h"
#include "platform/engine/result.h"

namespace engine {

/// What a clip does at its end: Once stops (the last pose stays), Loop starts over, ClampForever
/// holds the last pose while still playing; Default takes the clip's own mode.
enum class WrapMode { Default, Once, Loop, ClampForever };
std::span<const EnumEntry> enumEntries(WrapMode*);

/// A clip: per animated object (a path below the animated object, "" for itself), keys of local
/// position and of local rotation (Euler degrees in the file), interpolated linearly (rotations
/// by slerp). File: {"length": s, "wrapMode": "Loop", "tracks": [{"path": "Arm",
/// "position": [{"time": 0, "value": [x, y, z]}, ...], "rotation": [{"time": 0, "value": [x, y, z]}]}]}.
struct AnimationClip {
    struct PositionKey {
        float time;
        Vec3 value;
    };
    struct RotationKey {
        float time;
        Quat value;
    };
    struct Track {
        std::string path;
        std::vector<PositionKey> position;
        std::vector<RotationKey> rotation;
    };
    /// Seconds; the last key's time when the file gives none.
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<Track> tracks;

    /// Reads a clip document, or the error "FILE: /json/path: message" when it is malformed.
    static Result<AnimationClip> parse(const Json& doc, const std::string& file);
    /// Poses the tracks' objects below `root` at `time` (clamped to the clip).
    void sample(SceneObject& root, float time) const;
};

/// Plays a clip on its object and the objects below it, in scaled time.
class Animation : public Behaviour {
  public:
    static void describe(Describe<Animation>& d);

    const AnimationAsset& clip() const { return clip_; }
    /// Chooses the clip the next play() plays.
    void setClip(const AnimationAsset& clip);
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool on) { playAutomatically_ = on; }
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

    /// Starts the clip from its beginning (posing its first frame at once); false, with an error
    /// line, when there is no clip or it cannot be read.
    bool play();
    /// Stops where it is; the pose stays.
    void stop();
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip.
    float time() const { return time_; }

    void onFrame() override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    const AnimationClip* loaded();
    WrapMode effectiveWrap() const;

    AnimationAsset clip_;
    WrapMode wrapMode_ = WrapMode::Default;
    bool playAutomatically_ = true;
    float speed_ = 1;
    bool playing_ = false;
    float time_ = 0;
    std::string loadedName_;
    std::shared_ptr<const AnimationClip> loaded_;
};

/// Named float and bool parameters, set by game code and read by whatever animates the character.
class Animator : public Component {
  public:
    static void describe(Describe<Animator>& d);

    void setFloat(std::string_view name, float value);
    /// 0 for a parameter never set.
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

  private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
};

/// Registers Animation and Animator.
void registerAnimationTypes(Registry& registry);

}  // namespace engine
