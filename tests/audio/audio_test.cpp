// Sound without a device: clips, play/stop/loop timing, the global pause, WAV reading.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/game_sounds.h"
#include "platform/engine/audio/audio.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// The clip the game's recipe of that name makes, as a device would play it.
std::shared_ptr<engine::AudioClip> gameSound(const std::string& name) {
    // The recipes are searched in order and the first match is rendered anew on each call. An
    // unknown name gives null, which callers must check before using the clip.
    for (const engine::ClipRecipe& r : app::gameSounds())
        if (r.name == name) return r.make();
    return nullptr;
}

// A RIFF WAVE file of `frames` frames of silence.
std::vector<std::uint8_t> wav(int format, int channels, int rate, int bits, int frames) {
    // Size of the sample data alone: 22050 mono frames at 16 bits are 22050 * 1 * 16 / 8 = 44100
    // bytes.
    const int bytes = frames * channels * bits / 8;
    std::vector<std::uint8_t> out;
    auto put = [&](const char* four) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(four[i]));
    };
    // RIFF numbers are little-endian, so the low byte goes out first whatever the byte order of
    // the host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](int v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put("RIFF");
    // The RIFF size leaves out its own first 8 bytes. The 36 is 4 for "WAVE", 8 + 16 for the
    // format chunk and 8 for the header of the data chunk.
    u32(static_cast<std::uint32_t>(36 + bytes));
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    // Bytes in one frame over all channels; 16-bit mono gives 2 and 8-bit stereo also gives 2.
    u16(channels * bits / 8);
    u16(bits);
    put("data");
    u32(static_cast<std::uint32_t>(bytes));
    // 8-bit PCM is unsigned with its midpoint at 128, while 16-bit PCM is signed around 0, so
    // silence needs a different fill byte for each.
    out.resize(out.size() + static_cast<std::size_t>(bytes), bits == 8 ? 128 : 0);
    return out;
}

TEST(Audio, ReadsPcmWavAndRefusesTheRest) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool ok;
        double seconds;
    } cases[] = {
        {"16-bit mono", wav(1, 1, 22050, 16, 22050), true, 1.0},
        {"8-bit stereo", wav(1, 2, 8000, 8, 4000), true, 0.5},
        {"float samples", wav(3, 1, 44100, 32, 100), false, 0},
        {"three channels", wav(1, 3, 44100, 16, 100), false, 0},
        {"not RIFF", std::vector<std::uint8_t>(64, 0), false, 0},
    };
    // The error text is printed with a failed row, so a file that was wrongly refused also shows
    // the parser's reason.
    for (const auto& c : cases) {
        std::string error;
        auto clip = engine::parseWav(c.bytes, error);
        EXPECT_EQ(clip != nullptr, c.ok) << c.what << ": " << error;
        if (clip) {
            EXPECT_NEAR(clip->duration(), c.seconds, 1e-9) << c.what;
        }
    }
    // A data chunk that claims more bytes than the file holds.
    auto truncated = wav(1, 1, 44100, 16, 100);
    // The header still promises 100 * 2 = 200 bytes of samples, but 150 are left.
    truncated.resize(truncated.size() - 50);
    std::string error;
    EXPECT_EQ(engine::parseWav(truncated, error), nullptr);
    EXPECT_EQ(error, "a chunk runs past the end of the file");
}

struct AudioWorld : TestWorld {
    // Loads a scene with a single speaker and returns its source. The scene owns the source, so
    // the pointer is good only while that object lives. A failed load is reported without ending
    // the test, because a fatal assertion cannot be used in a function that returns a value.
    engine::AudioSource* source(const std::string& clip, bool loop) {
        const std::string scene =
            R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "clip:)" +
            clip + R"(", "loop": )" + (loop ? "true" : "false") + "}]}]}";
        EXPECT_TRUE(loadScene(scene));
        return object("/Speaker").getComponent<engine::AudioSource>();
    }
};

TEST(Audio, SilentPlaybackKeepsTheClipsTiming) {
    AudioWorld w;
    // The rest of the test means something only without a device: the end of playback must then
    // come from the clip's length and the world's clock.
    ASSERT_FALSE(w->module<engine::AudioModule>()->hasDevice());
    engine::AudioSource* s = w.source("engine", false);  // one second long
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    w.advance(0.9);
    EXPECT_TRUE(s->isPlaying());
    // 0.9 + 0.2 = 1.1 s, just past the end of the one-second clip.
    w.advance(0.2);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->play();
    // Three full lengths of the clip; without the loop it would have ended after the first.
    w.advance(3.0);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST(Audio, SilentPlaybackOfAGeneratedClipTakesItsLengthWithoutMakingItsSamples) {
    AudioWorld w;
    const auto music = w->module<engine::AudioModule>()->clip("music");
    ASSERT_NE(music, nullptr);
    // The clip knows its duration while holding no samples, so the length cannot have been counted
    // from them. The next check compares it with the fully rendered clip.
    EXPECT_TRUE(music->samples.empty());
    EXPECT_DOUBLE_EQ(music->duration(), gameSound("music")->duration());
    engine::AudioSource* s = w.source("music", false);  // eight seconds long
    s->play();
    w.advance(7.9);
    EXPECT_TRUE(s->isPlaying());
    // The two advances straddle the end: 7.9 s is short of eight seconds and 8.1 s is past it.
    w.advance(0.2);
    EXPECT_FALSE(s->isPlaying());
}

TEST(Audio, TheGlobalPauseHoldsEverySource) {
    AudioWorld w;
    engine::AudioSource* s = w.source("engine", false);
    s->play();
    w.advance(0.5);
    // Half of the one-second clip has played. The two paused seconds must not count, and a held
    // source still reports that it is playing.
    w->audio().setPaused(true);
    w.advance(2.0);
    EXPECT_TRUE(s->isPlaying());
    w->audio().setPaused(false);
    // Played time is now 0.5 + 0.4 = 0.9 s; the 0.2 s that follow take it to 1.1 s and end the
    // clip.
    w.advance(0.4);
    EXPECT_TRUE(s->isPlaying());
    w.advance(0.2);
    EXPECT_FALSE(s->isPlaying());
}

TEST(Audio, ASourceStopsWhenItsObjectGoesInactive) {
    AudioWorld w;
    engine::AudioSource* s = w.source("engine", true);
    s->play();
    w.frames(1);
    // No frame runs between this and the check, so deactivation itself has to stop the source.
    s->object().setActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST(Audio, AClipThatIsNeitherFileNorToneIsAnError) {
    TestWorld w;
    auto clip = w->module<engine::AudioModule>()->clip("no_such_sound");
    EXPECT_EQ(clip, nullptr);
    bool named = false;
    // Other lines may be logged as well, so the whole log is searched for the message.
    for (const auto& line : w.log().lines())
        named = named || line.text.starts_with("audio: no clip named no_such_sound");
    EXPECT_TRUE(named);
}

// A device that keeps the volume each voice was last given.
class RecordingDevice : public engine::SoundDevice {
  public:
    // The map belongs to the test and must outlive the device, which keeps a reference to it.
    explicit RecordingDevice(std::map<unsigned, float>& volumes) : volumes_(volumes) {}
    unsigned start(const engine::AudioClip&, float volume, float, bool, bool) override {
        // Voices are numbered from 1 in the order they start, and the test below relies on that to
        // tell them apart.
        volumes_[++last_] = volume;
        return last_;
    }
    void update(unsigned voice, float volume, float, bool) override { volumes_[voice] = volume; }
    void setPaused(unsigned, bool) override {}
    bool ended(unsigned) override { return false; }
    // Released voices leave the map, so its size is the number of voices still held.
    void release(unsigned voice) override { volumes_.erase(voice); }

  private:
    std::map<unsigned, float>& volumes_;
    unsigned last_ = 0;
};

// Music sounds at the player's music volume, everything else at the effects volume, and a change is
// heard at once by what is playing.
TEST(Audio, SourcesSoundAtThePlayersMusicOrEffectsVolume) {
    std::map<unsigned, float> volumes;
    engine::World world(app::gameRegistry(), engine::WorldOptions{});
    // The module goes in before the scene is loaded, so that the sources with playOnAwake find
    // this device when they start.
    world.addModule(std::make_unique<engine::AudioModule>(world, app::gameSounds(),
                                                          std::make_unique<RecordingDevice>(volumes)));
    world.settings().setMusicVolume(40);
    ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "clip:beep", "volume": 0.5,
                                          "music": true, "loop": true, "playOnAwake": true}]},
        {"name": "Click", "components": [{"type": "AudioSource", "clip": "clip:beep", "volume": 0.5,
                                          "loop": true, "playOnAwake": true}]}]})"),
                                        "mix.json"));
    // Both sources have started by the end of loading, with no frame run. The count is checked
    // first because reading a missing key with [] would insert a zero volume.
    ASSERT_EQ(volumes.size(), 2u);
    // The source's own volume is scaled by the player's: 0.5 * 0.4 = 0.2. The effects volume has
    // not been touched and leaves the other source at 0.5.
    EXPECT_FLOAT_EQ(volumes[1], 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(volumes[2], 0.5f);
    world.settings().setMusicVolume(0);
    world.settings().setEffectsVolume(60);
    // One frame has to be enough for both running voices to get their new volumes, 0.5 * 0 = 0 and
    // 0.5 * 0.6 = 0.3.
    world.runFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(volumes[1], 0.0f);
    EXPECT_FLOAT_EQ(volumes[2], 0.5f * 0.6f);
}

}  // namespace

namespace {

// The game's generated clips: their lengths, a level that never clips, and loops whose end meets their
// start (no click at the seam).
TEST(GeneratedClips, EveryClipHasItsLengthAndTheLoopsCloseSeamlessly) {
    const struct {
        const char* name;
        double seconds;
        bool loops;
    } clips[] = {
        {"click", 0.04, false},   {"engine", 1.0, true},     {"gunfire", 0.5, true}, {"tyres", 1.0, true},
        {"crash", 0.6, false},    {"explosion", 2.0, false}, {"rotor", 1.0, true},   {"beep", 0.12, false},
        {"complete", 1.0, false}, {"gameover", 1.6, false},  {"music", 8.0, true},   {"shot", 0.25, false},
        {"saucer", 1.0, true},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const auto clip = gameSound(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->duration(), c.seconds, 1e-3);
        int peak = 0;
        // Widening to int lets the lowest sample, -32768, have the magnitude 32768, which then
        // fails the upper limit below.
        for (const std::int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LT(peak, 32000) << "never clipped";
        if (c.loops) {
            // In a loop the first sample follows the last, so the step between them is bounded to
            // 6000 out of a 16-bit range of 65536.
            EXPECT_LT(std::abs(clip->samples.back() - clip->samples.front()), 6000);
        }
    }
}

}  // namespace
