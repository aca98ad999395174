#pragma once
// What the engine asks of whatever makes sound. The headless engine uses the recording backend
// (a journal for tests and headless runs); the window puts a real one in its place once, at
// start (AudioSystem::SetBackend). Game code never talks to a backend: it plays sources.
#include <cstdint>
#include <string>

#include "engine/math/Math.hpp"
#include "engine/render/AudioClip.hpp"

namespace engine {

// One sound as handed to the backend: which source plays it and how.
struct AudioVoice {
    std::uint64_t source = 0;  // stable id of the playing source while it lives
    std::string sourceName;    // its object's name, for journals and logs
    std::string clip;          // for stop, pause and resume: the source's own clip, if any
    AudioClipRef clipRef;      // the clip named above, for a backend that plays its samples
    float clipLength = 0;
    float offset = 0;       // for Play: seconds into the clip to start from
    float volume = 1;       // effective: source volume, times the scale for a one-shot
    float volumeScale = 1;  // the one-shot's own scale (1 otherwise)
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0;  // 0: flat, 1: fully placed in the world
    int priority = 128;
    Vec3 position{0, 0, 0};
    float time = 0;  // real seconds since start when the call was made
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The source's own clip, from `offset` (0 but for a backend put in place while it plays);
    // replaces what the source's clip was playing.
    virtual void Play(const AudioVoice& voice) = 0;
    // A sound layered over whatever the source plays; it runs to its end on its own.
    virtual void PlayOneShot(const AudioVoice& voice) = 0;
    // Everything the source plays, one-shots included.
    virtual void Stop(const AudioVoice& voice) = 0;
    virtual void Pause(const AudioVoice& voice) = 0;
    virtual void Resume(const AudioVoice& voice) = 0;
    // Volume, pitch, mute, loop or position of a playing source changed.
    virtual void Update(const AudioVoice& voice) = 0;
    // The listener's pose and the global volume and pause, once per frame.
    virtual void SetListener(Vec3 position, Quat rotation, float volume, bool paused) = 0;
};

// A backend that makes no sound and remembers nothing.
class NullAudioBackend final : public AudioBackend {
public:
    void Play(const AudioVoice&) override {}
    void PlayOneShot(const AudioVoice&) override {}
    void Stop(const AudioVoice&) override {}
    void Pause(const AudioVoice&) override {}
    void Resume(const AudioVoice&) override {}
    void Update(const AudioVoice&) override {}
    void SetListener(Vec3, Quat, float, bool) override {}
};

}  // namespace engine
