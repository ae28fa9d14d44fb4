/*
 * Reads keyframe clips from JSON and plays them on an object and its children. Parsing checks the
 * document and sorts the keys, which the later lookups rely on. Animation loads its clip on first
 * use and keeps it by name; play poses the start, then each onFrame advances the time, applies the
 * wrap mode and samples the clip. Animator stands apart and only stores named values.
 */
#include "platform/engine/animation/animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/describe.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

std::span<const EnumEntry> enumEntries(WrapMode*) {
    // parseClip casts these numbers back to WrapMode, so they must match the order of the
    // enumerators. The array is static because the returned span only points at it.
    static constexpr std::array<EnumEntry, 4> entries{
        {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"ClampForever", 3}}};
    return entries;
}

namespace {

// A number a float holds (finite, within its range); false for anything else.
bool readFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Tested before the cast, since converting a double beyond float's range is undefined; 1e39,
    // for example, is refused.
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

bool readVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!readFloat(j[i], out[i])) return false;
    return true;
}

// Keys sorted by time; false when one is malformed.
template <class Key, class Convert>
bool readKeys(const Json& list, std::vector<Key>& out, Convert convert, std::string& error,
              const std::string& where) {
    if (!list.is_array()) {
        error = where + ": expected a list of keys";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& k = list[i];
        Vec3 v;
        float time = 0;
        if (!k.is_object() || !k.contains("time") || !readFloat(k["time"], time) || !k.contains("value") ||
            !readVec3(k["value"], v)) {
            error = where + "/" + std::to_string(i) + ": expected {\"time\": seconds, \"value\": [x, y, z]}";
            return false;
        }
        out.push_back({time, convert(v)});
    }
    // The stable sort keeps keys with equal times in file order, which lets a clip jump: with two
    // keys at 1 s, the blend runs up to the first and continues from the second.
    std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return true;
}

template <class Key, class Mix>
auto valueAt(const std::vector<Key>& keys, float t, Mix mix) {
    // The keys must be sorted and not empty; sample checks for emptiness before calling. Times
    // outside the keys hold the first or last value.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two tests above leave t strictly between the end keys, so next is neither the first key
    // nor the end and prev exists. For keys at 1 s and 3 s, t = 1.5 gives f = 0.25.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (t - prev->time) / span : 1.0f;
    return mix(prev->value, next->value, f);
}

}  // namespace

// Stops at the first problem, returning nothing and leaving its JSON path and message in error;
// AnimationClip::parse puts the file name in front.
static std::optional<AnimationClip> parseClip(const Json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    AnimationClip clip;
    if (doc.contains("wrapMode")) {
        const Json& w = doc["wrapMode"];
        bool known = false;
        // The entry with value 0, Default, is refused here: it means "use the clip's mode", so a
        // clip itself must name a real one.
        for (const EnumEntry& e : enumEntries(static_cast<WrapMode*>(nullptr)))
            if (w.is_string() && w.get<std::string>() == e.name && e.value != 0) {
                clip.wrapMode = static_cast<WrapMode>(e.value);
                known = true;
            }
        if (!known) {
            error = "/wrapMode: expected Once, Loop or ClampForever";
            return std::nullopt;
        }
    }
    if (!doc.contains("tracks") || !doc["tracks"].is_array()) {
        error = "/tracks: expected a list of tracks";
        return std::nullopt;
    }
    // Starting from 0 keeps the length from going negative when all keys have negative times, so
    // clamping to 0..length stays valid.
    float last = 0;
    const Json& tracks = doc["tracks"];
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string where = "/tracks/" + std::to_string(i);
        const Json& t = tracks[i];
        if (!t.is_object()) {
            error = where + ": expected an object";
            return std::nullopt;
        }
        AnimationClip::Track track;
        if (t.contains("path")) {
            if (!t["path"].is_string()) {
                error = where + "/path: expected a string";
                return std::nullopt;
            }
            track.path = t["path"].get<std::string>();
        }
        if (t.contains("position") &&
            !readKeys(
                t["position"], track.position, [](const Vec3& v) { return v; }, error, where + "/position"))
            return std::nullopt;
        if (t.contains("rotation") &&
            !readKeys(
                t["rotation"], track.rotation, [](const Vec3& v) { return math::fromEuler(v); }, error,
                where + "/rotation"))
            return std::nullopt;
        // The keys are sorted by now, so the last one has the latest time.
        if (!track.position.empty()) last = std::max(last, track.position.back().time);
        if (!track.rotation.empty()) last = std::max(last, track.rotation.back().time);
        clip.tracks.push_back(std::move(track));
    }
    clip.length = last;
    if (doc.contains("length")) {
        float length = 0;
        if (!readFloat(doc["length"], length) || !(length >= 0)) {
            error = "/length: expected seconds";
            return std::nullopt;
        }
        // A given length overrides the last key's time. With keys up to 3 s, a length of 2 cuts
        // playback at 2 s and a length of 4 holds the final pose for the last second.
        clip.length = length;
    }
    return clip;
}

Result<AnimationClip> AnimationClip::parse(const Json& doc, const std::string& file) {
    std::string error;
    auto clip = parseClip(doc, error);
    if (!clip) return Error{file + ": " + error};
    return std::move(*clip);
}

void AnimationClip::sample(SceneObject& root, float time) const {
    const float t = std::clamp(time, 0.0f, length);
    for (const Track& track : tracks) {
        SceneObject* o = track.path.empty() ? &root : root.findChild(track.path);
        // A track whose object is not found is skipped and the others still play. Likewise a track
        // without position or rotation keys leaves that part of the transform alone.
        if (!o) continue;
        Transform& tr = o->transform();
        if (!track.position.empty())
            tr.setLocalPosition(valueAt(
                track.position, t, [](const Vec3& a, const Vec3& b, float f) { return a + (b - a) * f; }));
        if (!track.rotation.empty())
            tr.setLocalRotation(valueAt(track.rotation, t, [](const Quat& a, const Quat& b, float f) {
                // slerp takes the shorter way round, so keys at 0 and 270 degrees about one axis
                // turn 90 degrees backwards; a longer turn needs keys in between. Normalizing
                // keeps rounding errors out of the rotation.
                return glm::normalize(glm::slerp(a, b, f));
            }));
    }
}

void Animation::describe(Describe<Animation>& d) {
    d.field("clip", &Animation::clip_)
        .field("wrapMode", &Animation::wrapMode_)
        .field("playAutomatically", &Animation::playAutomatically_)
        .field("speed", &Animation::speed_)
        .field("isPlaying", &Animation::playing_)
        .field("time", &Animation::time_)
        .handler("play", &Animation::play)
        .handler("stop", &Animation::stop);
}

void Animation::setClip(const AnimationAsset& clip) {
    clip_ = clip;
}

const AnimationClip* Animation::loaded() {
    if (clip_.empty()) return nullptr;
    // The clip is read again only when its name changes or the last read failed. The returned
    // pointer belongs to this component and lasts until the next reload.
    if (loaded_ && loadedName_ == clip_.name) return loaded_.get();
    // Dropped before reading, so a failed read cannot leave the previous clip playing under the
    // new name.
    loaded_.reset();
    loadedName_ = clip_.name;
    const auto file = world().assets().fileFor(AnimationAsset::kKind, clip_.name);
    auto doc = readJsonFile(file);
    if (!doc) {
        Log::error("animation clip '" + clip_.name + "': " + doc.error());
        return nullptr;
    }
    auto clip = AnimationClip::parse(*doc, file.string());
    if (!clip) {
        Log::error("animation clip '" + clip_.name + "': " + clip.error());
        return nullptr;
    }
    loaded_ = std::make_shared<const AnimationClip>(std::move(*clip));
    return loaded_.get();
}

WrapMode Animation::effectiveWrap() const {
    // The component's own mode wins over the clip's, and Once applies when neither is available.
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    return loaded_ ? loaded_->wrapMode : WrapMode::Once;
}

bool Animation::play() {
    // Reset first, so a failed start leaves the animation stopped at time 0 instead of continuing
    // an earlier run.
    playing_ = false;
    time_ = 0;
    if (clip_.empty()) {
        Log::error("Animation on '" + object().name() + "' has no clip to play");
        return false;
    }
    const AnimationClip* clip = loaded();
    if (!clip) return false;
    playing_ = true;
    clip->sample(object(), 0);
    return true;
}

void Animation::stop() {
    playing_ = false;
}

void Animation::onEnable() {
    // The test for an empty clip avoids the error play would log for a component that has none.
    if (playAutomatically_ && !clip_.empty()) play();
}

void Animation::onDisable() {
    playing_ = false;
}

void Animation::onFrame() {
    if (!playing_) return;
    const AnimationClip* clip = loaded();
    if (!clip) {
        // Stopping here keeps an unreadable clip from being read and logged again every frame.
        playing_ = false;
        return;
    }
    time_ += Behaviour::time().delta() * speed_;
    const float length = clip->length;
    switch (effectiveWrap()) {
        case WrapMode::Loop:
            // fmod by a zero length would give NaN, so a clip of length 0 skips the wrap and
            // relies on sample's clamp.
            if (length > 0) {
                time_ = std::fmod(time_, length);
                // fmod keeps the sign of the time, which a negative speed can take below 0: in a 2
                // s clip, -0.5 becomes 1.5, while 2.3 simply wraps to 0.3.
                if (time_ < 0) time_ += length;
            }
            break;
        case WrapMode::ClampForever:
            time_ = std::clamp(time_, 0.0f, length);
            break;
        case WrapMode::Default:
        case WrapMode::Once:
            // Either end stops the clip, so with a negative speed it finishes at 0. The test is
            // strict there, so a clip longer than 0 with speed 0 rests at its start and still
            // counts as playing.
            if (time_ >= length || time_ < 0) {
                time_ = std::clamp(time_, 0.0f, length);
                playing_ = false;
            }
            break;
    }
    // Also runs on the frame that stops the clip, so the pose lands exactly on the end: in a 2 s
    // clip, a step to 2.01 is clamped and sampled at 2.
    clip->sample(object(), time_);
}

void Animator::describe(Describe<Animator>& d) {
    d.field("floats", &Animator::floats_).field("bools", &Animator::bools_);
}

void Animator::setFloat(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const {
    // The map's transparent comparison finds a string_view without building a string; only the
    // setters create one for the key.
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::setBool(std::string_view name, bool value) {
    bools_.insert_or_assign(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    // A name that was never set reads as false, and looking it up does not add it.
    return it != bools_.end() && it->second;
}

void registerAnimationTypes(Registry& registry) {
    registry.add<Animation>("Animation");
    registry.add<Animator>("Animator");
}

}  // namespace engine
