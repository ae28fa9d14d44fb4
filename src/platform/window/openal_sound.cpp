/*
 * Plays clips through OpenAL, handing each started source's name to the caller as its voice
 * number. The caller adjusts, pauses and polls the voice by that number and frees it with release,
 * while sample buffers are made on a clip's first start and shared by later ones.
 */
#include "platform/window/openal_sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <map>

#include "platform/engine/log.h"

namespace engine {

namespace {

class OpenAlDevice : public SoundDevice {
  public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    // The buffers go while the context is still current, and the context must be let go before it
    // is destroyed and the device closed. OpenAL refuses to delete a buffer still attached to a
    // source, so voices are to be released first.
    ~OpenAlDevice() override {
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    unsigned start(const AudioClip& clip, float volume, float pitch, bool loop, bool paused) override {
        ALuint source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, volume);
        alSourcef(source, AL_PITCH, pitch);
        alSourcePlay(source);
        // Pausing has no effect on a source that was never played, so it is played first.
        if (paused) alSourcePause(source);
        return source;
    }

    void update(unsigned voice, float volume, float pitch, bool loop) override {
        alSourcef(voice, AL_GAIN, volume);
        alSourcef(voice, AL_PITCH, pitch);
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    // Playing resumes a paused source but starts a playing or stopped one from its beginning.
    void setPaused(unsigned voice, bool paused) override {
        if (paused)
            alSourcePause(voice);
        else
            alSourcePlay(voice);
    }

    // A paused voice has not ended, and a looping one does not stop by itself.
    bool ended(unsigned voice) override {
        ALint state = 0;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }

    void release(unsigned voice) override {
        ALuint source = voice;
        alSourceStop(source);
        alDeleteSources(1, &source);
    }

  private:
    // One buffer per clip, kept while the device lives (the audio module keeps its clips as long).
    ALuint bufferFor(const AudioClip& c) {
        if (auto it = buffers_.find(&c); it != buffers_.end()) return it->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes: 1000 stereo frames are 2000 samples, so 4000 bytes.
        alBufferData(buffer, c.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, c.samples.data(),
                     static_cast<ALsizei>(c.samples.size() * sizeof(std::int16_t)), c.sampleRate);
        buffers_[&c] = buffer;
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::map<const AudioClip*, ALuint> buffers_;
};

}  // namespace

std::unique_ptr<SoundDevice> openSoundDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        Log::info("audio: no sound device opened; playing silently");
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace engine
