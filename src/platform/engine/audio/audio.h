#pragma once
// Sound: clips from WAV files or made in code from the game's recipes, audio sources on objects, and
// the module that plays them through a sound device (or silently, with the same timing, headless and
// without one).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/object.h"
#include "platform/engine/registry.h"
#include "platform/engine/world.h"

namespace engine {

/// Decoded sound: 16-bit samples, interleaved when there are two channels. A clip played silently
/// (headless, no device) may hold its length in frames and no samples.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::size_t frames = 0;
    std::vector<std::int16_t> samples;

    /// Length in seconds.
    double duration() const;
};

/// Reads a RIFF WAV (PCM 8 or 16 bits, mono or stereo); on failure returns nothing and sets `error`.
std::shared_ptr<AudioClip> parseWav(const std::vector<std::uint8_t>& bytes, std::string& error);

/// A clip the game makes in code instead of reading a file: its name ("clip:NAME" in scenes), its
/// length (all that a silent run plays) and how to make its samples.
struct ClipRecipe {
    std::string name;
    double seconds = 0;
    std::function<std::shared_ptr<AudioClip>()> make;
};

/// A mono clip of `seconds` whose sample at t seconds is sample(t), clamped to -1 … 1; sample is called
/// for each sample in order.
std::shared_ptr<AudioClip> toneClip(const std::string& name, double seconds,
                                    const std::function<double(double)>& sample);

/// Plays a clip from its object. Plays when it becomes live if `playOnAwake`; stops when it stops
/// being live. The global audio pause holds every source where it is.
class AudioSource : public Component {
  public:
    ClipAsset clip;
    /// 0..1, times the player's music or effects volume (Settings).
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    /// Music plays at the music volume, everything else at the effects volume.
    bool music = false;

    /// Starts the clip from the beginning (again, if it is playing).
    void play();
    void stop();
    /// True from play() until the clip ends (never for a loop) or stop().
    bool isPlaying() const;
    void setVolume(float v) { volume = v; }

    static void describe(Describe<AudioSource>& d);

  protected:
    void onEnable() override;
    void onDisable() override;
};

/// Where voices sound: a real device (OpenAL, platform/window/openal_sound.h, which only the window
/// face links). A voice is a number the device gives out; 0 is none.
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    /// Starts `clip` playing (held if `paused`); the clip outlives the voice.
    virtual unsigned start(const AudioClip& clip, float volume, float pitch, bool loop, bool paused) = 0;
    virtual void update(unsigned voice, float volume, float pitch, bool loop) = 0;
    virtual void setPaused(unsigned voice, bool paused) = 0;
    /// True once the voice has played to its end.
    virtual bool ended(unsigned voice) = 0;
    virtual void release(unsigned voice) = 0;
};

/// Plays the world's audio sources: through a sound device when it has one, else silently, keeping
/// the same play/stop timing so the game behaves alike.
class AudioModule : public EngineModule {
  public:
    /// Plays files of content/audio/ and the clips `recipes` make; without a device (headless, or
    /// none opened) it plays silently.
    AudioModule(World& world, std::vector<ClipRecipe> recipes, std::unique_ptr<SoundDevice> device = nullptr);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    void beginFrame() override;
    void componentDestroyed(Component& c) override;

    void play(AudioSource& source);
    void stop(AudioSource& source);
    bool isPlaying(const AudioSource& source) const;
    /// True when sound goes to a real device.
    bool hasDevice() const { return device_ != nullptr; }
    /// The volume `source` sounds at: its own times the player's music or effects volume.
    float gainOf(const AudioSource& source) const;
    /// The clip of a name, loaded once; null (with an error line) when it cannot be read.
    std::shared_ptr<const AudioClip> clip(const std::string& name);

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // seconds into the clip, silent playback only
        unsigned deviceVoice = 0;
    };
    void release(Voice& v);
    void applyPause(bool paused);

    const ClipRecipe* recipe(const std::string& name) const;

    World& world_;
    std::vector<ClipRecipe> recipes_;
    std::unique_ptr<SoundDevice> device_;
    bool paused_ = false;
    std::map<const AudioSource*, Voice> voices_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

/// Registers AudioSource.
void registerAudioTypes(Registry& registry);

}  // namespace engine
