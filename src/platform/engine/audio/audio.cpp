/*
 * Turns WAV bytes or code recipes into clips and keeps one voice for each playing source. A
 * source's play and stop go to the world's AudioModule, which finds the clip and starts a voice on
 * the device or, without one, a voice that only counts time. beginFrame then refreshes or advances
 * the voices and drops the finished ones, so a source is playing exactly while it has a voice.
 * Voices are keyed by the source's address, so a source must lose its voice before it is
 * destroyed.
 */
#include "platform/engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/engine/describe.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    // The top byte is made unsigned before the shift, since a value of 128 or more moved up 24
    // bits does not fit a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Sets the length and leaves samples empty: 0.5 seconds at the default 44100 Hz gives 22050
// frames. toneClip fills in the samples afterwards.
std::shared_ptr<AudioClip> silentClip(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frames = static_cast<std::size_t>(static_cast<int>(seconds * clip->sampleRate));
    return clip;
}

}  // namespace

double AudioClip::duration() const {
    if (sampleRate <= 0) return 0;
    return static_cast<double>(frames) / sampleRate;
}

std::shared_ptr<AudioClip> parseWav(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = le32(chunk + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction: the loop condition ensures body is at most the file size, so
        // this cannot wrap, while adding a huge size to body might where size_t is 32 bits.
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = static_cast<int>(le32(chunk + 12));
            bits = le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // at 12 has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1);
    }
    // Checked after the whole walk, so the format and data chunks may come in either order.
    // Without a format chunk the zeros from above end here too.
    if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate <= 0 ||
        rate > 192000) {
        error = "only PCM WAV of 8 or 16 bits, mono or stereo, is supported";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    const std::size_t frameBytes = static_cast<std::size_t>(bits / 8 * channels);
    // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 2 frames and 4 samples, and the last 2 bytes are ignored.
    const std::size_t count = dataSize / frameBytes * channels;
    clip->samples.resize(count);
    clip->frames = count / static_cast<std::size_t>(channels);
    // 8-bit samples are unsigned with silence at 128, so 128 becomes 0, 0 becomes -32768 and 255
    // becomes 32512.
    for (std::size_t i = 0; i < count; ++i)
        clip->samples[i] = bits == 16 ? static_cast<std::int16_t>(le16(data + i * 2))
                                      : static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) << 8);
    return clip;
}

std::shared_ptr<AudioClip> toneClip(const std::string& name, double seconds,
                                    const std::function<double(double)>& sample) {
    auto clip = silentClip(name, seconds);
    clip->samples.resize(clip->frames);
    for (std::size_t i = 0; i < clip->frames; ++i) {
        const double t = static_cast<double>(i) / clip->sampleRate;
        // The clamp keeps the product within 32000 either way, inside the 16-bit range; 0.5
        // becomes 16000.
        clip->samples[i] = static_cast<std::int16_t>(std::clamp(sample(t), -1.0, 1.0) * 32000.0);
    }
    return clip;
}

void AudioSource::play() {
    if (auto* m = world().module<AudioModule>()) m->play(*this);
}

void AudioSource::stop() {
    if (auto* m = world().module<AudioModule>()) m->stop(*this);
}

bool AudioSource::isPlaying() const {
    const auto* m = world().module<AudioModule>();
    return m && m->isPlaying(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music);
}

AudioModule::AudioModule(World& world, std::vector<ClipRecipe> recipes, std::unique_ptr<SoundDevice> device)
    : world_(world), recipes_(std::move(recipes)), device_(std::move(device)) {
    for (const ClipRecipe& r : recipes_) world_.assets().addBuiltin("clip", r.name);
}

const ClipRecipe* AudioModule::recipe(const std::string& name) const {
    for (const ClipRecipe& r : recipes_)
        if (r.name == name) return &r;
    return nullptr;
}

// Voices go back while the device still exists, and before clips_ drops its clips, because a clip
// must outlive its voice.
AudioModule::~AudioModule() {
    for (auto& [source, voice] : voices_) release(voice);
    voices_.clear();
    device_.reset();
}

std::shared_ptr<const AudioClip> AudioModule::clip(const std::string& name) {
    // Failures are stored as null as well, so a missing or unreadable clip is tried and logged
    // once per name.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const auto file = world_.assets().fileFor("clip", name);
    std::shared_ptr<AudioClip> loaded;
    std::error_code ec;
    // A file wins over a recipe of the same name, and one that fails to parse does not fall back
    // to the recipe.
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        std::string error;
        loaded = parseWav(bytes, error);
        if (!loaded) Log::error("audio: " + file.string() + ": " + error);
    } else if (const ClipRecipe* r = recipe(name)) {
        // Played silently, a clip is only its length: making the samples (the menu's music is eight
        // seconds of summed notes) would be most of a headless start.
        loaded = device_ ? r->make() : silentClip(name, r->seconds);
    } else {
        Log::error("audio: no clip named " + name + " (" + file.string() + ")");
    }
    if (loaded) loaded->name = name;
    clips_[name] = loaded;
    return loaded;
}

void AudioModule::play(AudioSource& source) {
    // Comes before the checks below, so play on a source that is not live or has no usable clip
    // still ends its earlier voice.
    stop(source);
    if (!source.isLive() || source.clip.empty()) return;
    auto c = clip(source.clip.name);
    if (!c || c->frames == 0) return;
    Voice v;
    v.clip = c;
    // If the device answers 0, the voice is kept all the same and beginFrame times it like a
    // silent one.
    if (device_)
        v.deviceVoice =
            device_->start(*c, gainOf(source), std::clamp(source.pitch, 0.05f, 4.0f), source.loop, paused_);
    voices_[&source] = std::move(v);
}

void AudioModule::stop(AudioSource& source) {
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    release(it->second);
    voices_.erase(it);
}

// A source at 0.5 with the player's setting at 80 percent sounds at 0.4.
float AudioModule::gainOf(const AudioSource& source) const {
    Settings& settings = world_.settings();
    const int percent = source.music ? settings.musicVolume() : settings.effectsVolume();
    return std::clamp(source.volume, 0.0f, 1.0f) * static_cast<float>(percent) / 100.0f;
}

bool AudioModule::isPlaying(const AudioSource& source) const {
    return voices_.count(&source) != 0;
}

// Silent voices carry 0 and return early, so device_ is not touched when it is null. Clearing the
// number makes a second release harmless.
void AudioModule::release(Voice& v) {
    if (v.deviceVoice == 0) return;
    device_->release(v.deviceVoice);
    v.deviceVoice = 0;
}

void AudioModule::applyPause(bool paused) {
    paused_ = paused;
    for (auto& [source, v] : voices_) {
        if (v.deviceVoice != 0) device_->setPaused(v.deviceVoice, paused);
    }
}

void AudioModule::beginFrame() {
    // Pausing is noticed here by comparison, so the device hears only of changes. It comes before
    // the loop so that silent voices stand still from this very frame.
    if (world_.audio().paused() != paused_) applyPause(world_.audio().paused());
    const double dt = world_.time().unscaledDelta();
    for (auto it = voices_.begin(); it != voices_.end();) {
        const AudioSource& s = *it->first;
        Voice& v = it->second;
        bool ended = false;
        if (v.deviceVoice != 0) {
            device_->update(v.deviceVoice, gainOf(s), std::clamp(s.pitch, 0.05f, 4.0f), s.loop);
            ended = device_->ended(v.deviceVoice);
        } else if (!paused_) {
            // Pitch scales the speed as well: at pitch 2 a 3-second clip ends after 1.5 seconds.
            v.position += dt * std::clamp(s.pitch, 0.05f, 4.0f);
            const double length = v.clip->duration();
            if (s.loop)
                v.position = std::fmod(v.position, length);
            else
                ended = v.position >= length;
        }
        if (!ended) {
            ++it;
            continue;
        }
        release(v);
        // erase returns the following voice, which is why only surviving voices advance the
        // iterator themselves.
        it = voices_.erase(it);
    }
}

void AudioModule::componentDestroyed(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) stop(*s);
}

void registerAudioTypes(Registry& registry) {
    registry.add<AudioSource>("AudioSource");
}

}  // namespace engine
