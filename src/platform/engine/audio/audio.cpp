#include "platform/engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <iterator>

#include "platform/engine/describe.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct GeneratedLength {
    const char* name;
    double seconds;
};

// The generated clips and their lengths: silent playback needs no more than these.
constexpr GeneratedLength kGenerated[] = {
    {"click", 0.04},   {"engine", 1.0},   {"gunfire", 0.5}, {"shot", 0.25},     {"rotor", 1.0},
    {"saucer", 1.0},   {"tyres", 1.0},    {"crash", 0.6},   {"explosion", 2.0}, {"beep", 0.12},
    {"complete", 1.0}, {"gameover", 1.6}, {"music", 8.0},
};

double generatedSeconds(const std::string& name) {
    for (const GeneratedLength& g : kGenerated)
        if (name == g.name) return g.seconds;
    return -1;
}

std::shared_ptr<AudioClip> silentClip(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frames = static_cast<std::size_t>(static_cast<int>(seconds * clip->sampleRate));
    return clip;
}

std::shared_ptr<AudioClip> tone(const std::string& name, auto sample) {
    auto clip = silentClip(name, generatedSeconds(name));
    clip->samples.resize(clip->frames);
    for (std::size_t i = 0; i < clip->frames; ++i) {
        const double t = static_cast<double>(i) / clip->sampleRate;
        clip->samples[i] = static_cast<std::int16_t>(std::clamp(sample(t), -1.0, 1.0) * 32000.0);
    }
    return clip;
}

// White noise that is the same on every run: a hash of the sample's index.
double noiseAt(double t) {
    auto i = static_cast<std::uint32_t>(t * 44100.0);
    i ^= i >> 16;
    i *= 0x7feb352dU;
    i ^= i >> 15;
    i *= 0x846ca68bU;
    i ^= i >> 16;
    return static_cast<double>(i) / 2147483648.0 - 1.0;
}

// A note of `hz` from `start` for `length` seconds, rising fast and fading, silent outside.
double note(double t, double hz, double start, double length) {
    const double u = t - start;
    if (u < 0 || u > length) return 0;
    const double envelope =
        std::min(u / 0.01, 1.0) * std::exp(-u * 3.0 / length) * std::sin(glm::pi<double>() * u / length);
    const double tau = glm::two_pi<double>();
    return envelope *
           (std::sin(tau * hz * u) + 0.3 * std::sin(tau * 2 * hz * u) + 0.1 * std::sin(tau * 3 * hz * u));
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
        at = body + size + (size & 1);
    }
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
    const std::size_t count = dataSize / frameBytes * channels;
    clip->samples.resize(count);
    clip->frames = count / static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < count; ++i)
        clip->samples[i] = bits == 16 ? static_cast<std::int16_t>(le16(data + i * 2))
                                      : static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) << 8);
    return clip;
}

std::shared_ptr<AudioClip> generatedClip(const std::string& name) {
    const double tau = glm::two_pi<double>();
    if (name == "click")
        return tone(name, [&](double t) { return std::sin(tau * 1500.0 * t) * std::exp(-t * 90.0) * 0.8; });
    if (name == "engine")  // 80 Hz and harmonics: one second holds whole cycles, so the loop is seamless
        return tone(name, [&](double t) {
            return 0.35 * std::sin(tau * 80.0 * t) + 0.2 * std::sin(tau * 160.0 * t) +
                   0.1 * std::sin(tau * 240.0 * t);
        });
    if (name == "gunfire")  // a burst of four shots in half a second, looped while soldiers fire
        return tone(name, [&](double t) {
            const double sinceShot = std::fmod(t, 0.125);
            const double crack = 0.5 * std::sin(tau * 180.0 * t) +
                                 0.5 * std::sin(tau * 1730.0 * t + 3.0 * std::sin(tau * 97.0 * t));
            return crack * std::exp(-sinceShot * 40.0) * 0.8;
        });
    if (name == "shot") {  // a noise burst over a low thump, both dying away within a quarter second
        std::uint32_t noise = 0x2545F491u;
        return tone(name, [&](double t) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const double white = static_cast<double>(noise) / 2147483648.0 - 1.0;
            return 0.7 * white * std::exp(-t * 28.0) + 0.4 * std::sin(tau * 70.0 * t) * std::exp(-t * 18.0);
        });
    }
    if (name ==
        "rotor")  // a 220 Hz buzz chopped 40 times a second by the blades; whole cycles loop seamlessly
        return tone(name, [&](double t) {
            const double chop = 0.6 + 0.4 * std::sin(tau * 40.0 * t);
            return chop * (0.3 * std::sin(tau * 220.0 * t) + 0.12 * std::sin(tau * 440.0 * t) +
                           0.06 * std::sin(tau * 660.0 * t));
        });
    if (name == "saucer")  // a low hum with a slow warble
        return tone(name, [&](double t) {
            return (0.7 + 0.3 * std::sin(tau * 3.0 * t)) *
                   (0.3 * std::sin(tau * 110.0 * t) + 0.15 * std::sin(tau * 165.0 * t));
        });
    if (name == "tyres")  // a squeal: a narrow band of noise round 900 Hz, wavering; loops seamlessly
        return tone(name, [&](double t) {
            return 0.35 * std::sin(tau * 900.0 * t + 2.0 * std::sin(tau * 7.0 * t)) *
                   (0.6 + 0.4 * std::abs(noiseAt(t)));
        });
    if (name == "crash")  // a thump and a clatter of metal
        return tone(name, [&](double t) {
            return 0.55 * std::sin(tau * 70.0 * t) * std::exp(-t * 12.0) +
                   0.4 * noiseAt(t) * std::exp(-t * 7.0);
        });
    if (name == "explosion")  // a deep boom with rumbling debris
        return tone(name, [&](double t) {
            const double boom = std::sin(tau * (55.0 - 20.0 * t) * t) * std::exp(-t * 2.5);
            return 0.5 * boom + 0.4 * noiseAt(t * 0.25) * std::exp(-t * 1.6);
        });
    if (name == "beep")  // one tick of the last ten seconds
        return tone(name, [&](double t) {
            return 0.6 * std::sin(tau * 880.0 * t) * std::min(1.0, (0.12 - t) / 0.02);
        });
    if (name == "complete")  // a rising major arpeggio, over before the audio pause a second after the win
        return tone(name, [&](double t) {
            return 0.3 * (note(t, 523.25, 0.0, 0.4) + note(t, 659.25, 0.12, 0.4) +
                          note(t, 783.99, 0.24, 0.4) + note(t, 1046.5, 0.36, 0.6));
        });
    if (name == "gameover")  // a falling minor line
        return tone(name, [&](double t) {
            return 0.3 * (note(t, 392.0, 0.0, 0.5) + note(t, 349.23, 0.3, 0.5) + note(t, 311.13, 0.6, 0.5) +
                          note(t, 261.63, 0.9, 0.7));
        });
    if (name ==
        "music")  // the menu's eight-second loop: a bass line under a slow arpeggio, notes end inside it
        return tone(name, [&](double t) {
            static const double bass[4] = {130.81, 110.0, 87.31, 98.0};
            static const double arp[4][3] = {{261.63, 329.63, 392.0},
                                             {220.0, 261.63, 329.63},
                                             {174.61, 220.0, 261.63},
                                             {196.0, 246.94, 293.66}};
            double v = 0;
            for (int bar = 0; bar < 4; ++bar) {
                v += 0.35 * note(t, bass[bar], bar * 2.0, 1.9);
                for (int k = 0; k < 8; ++k)
                    v += 0.12 *
                         note(t, arp[bar][k % 3] * (k >= 3 && k < 6 ? 2.0 : 1.0), bar * 2.0 + k * 0.25, 0.45);
            }
            return v;
        });
    return nullptr;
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
        .field("playOnAwake", &AudioSource::playOnAwake);
}

AudioModule::AudioModule(World& world, std::unique_ptr<SoundDevice> device)
    : world_(world), device_(std::move(device)) {
    for (const GeneratedLength& g : kGenerated) world_.assets().addBuiltin("clip", g.name);
}

AudioModule::~AudioModule() {
    for (auto& [source, voice] : voices_) release(voice);
    voices_.clear();
    device_.reset();
}

std::shared_ptr<const AudioClip> AudioModule::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const auto file = world_.assets().fileFor("clip", name);
    std::shared_ptr<AudioClip> loaded;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        std::string error;
        loaded = parseWav(bytes, error);
        if (!loaded) Log::error("audio: " + file.string() + ": " + error);
    } else if (const double seconds = generatedSeconds(name); seconds > 0 && !device_) {
        // Played silently, a clip is only its length: making the samples (the menu's music is eight
        // seconds of summed notes) would be most of a headless start.
        loaded = silentClip(name, seconds);
    } else {
        loaded = generatedClip(name);
        if (!loaded) Log::error("audio: no clip named " + name + " (" + file.string() + ")");
    }
    if (loaded) loaded->name = name;
    clips_[name] = loaded;
    return loaded;
}

void AudioModule::play(AudioSource& source) {
    stop(source);
    if (!source.isLive() || source.clip.empty()) return;
    auto c = clip(source.clip.name);
    if (!c || c->frames == 0) return;
    Voice v;
    v.clip = c;
    if (device_)
        v.deviceVoice = device_->start(*c, std::clamp(source.volume, 0.0f, 1.0f),
                                       std::clamp(source.pitch, 0.05f, 4.0f), source.loop, paused_);
    voices_[&source] = std::move(v);
}

void AudioModule::stop(AudioSource& source) {
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    release(it->second);
    voices_.erase(it);
}

bool AudioModule::isPlaying(const AudioSource& source) const {
    return voices_.count(&source) != 0;
}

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
    if (world_.audio().paused() != paused_) applyPause(world_.audio().paused());
    const double dt = world_.time().unscaledDelta();
    for (auto it = voices_.begin(); it != voices_.end();) {
        const AudioSource& s = *it->first;
        Voice& v = it->second;
        bool ended = false;
        if (v.deviceVoice != 0) {
            device_->update(v.deviceVoice, std::clamp(s.volume, 0.0f, 1.0f), std::clamp(s.pitch, 0.05f, 4.0f),
                            s.loop);
            ended = device_->ended(v.deviceVoice);
        } else if (!paused_) {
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
