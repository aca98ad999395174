#pragma once
// The window's sound: an engine AudioBackend that plays the sources' clips on the computer's
// audio device through SDL2's audio, mixed by AudioMixer on SDL's audio thread.
//
// A clip's samples (AudioClip::samples) are made once and kept for the run: Prepare makes the
// game's clips on a thread of their own as the window opens, so no first play waits for them; a
// clip played before its turn is made at once on the game's thread. A clip that makes no sound
// plays as silence. The game thread and the audio thread meet only under the mixer's lock, held
// for one call or one mixed block at a time.
//
// Open fails with one sentence when SDL's audio will not start or no device opens (a machine
// without sound, a bare X server in CI); the window then keeps the silent backend it had.
// SDL_AUDIODRIVER chooses the driver as SDL reads it ("dummy" or "disk" for tests).
#include <memory>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "audio_sdl/AudioMixer.hpp"
#include "engine/render/AudioBackend.hpp"

namespace audio_sdl {

class SdlAudioBackend final : public engine::AudioBackend {
public:
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(const engine::AudioVoice& voice) override;
    void PlayOneShot(const engine::AudioVoice& voice) override;
    void Stop(const engine::AudioVoice& voice) override;
    void Pause(const engine::AudioVoice& voice) override;
    void Resume(const engine::AudioVoice& voice) override;
    void Update(const engine::AudioVoice& voice) override;
    void SetListener(engine::Vec3 position, engine::Quat rotation, float volume, bool paused) override;

    // Makes the samples of these clips in the background (the clips the game registered).
    void Prepare(std::vector<engine::AudioClipRef> clips);
    // Waits until Prepare's thread is done (for tests).
    void FinishPreparing();

    const std::string& DriverName() const { return m_Driver; }
    int DeviceRate() const { return m_Rate; }
    // Voices sounding now (for tests and the log).
    int Voices();

private:
    SdlAudioBackend() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);
    MixerSound SoundOf(const engine::AudioVoice& voice);
    // The clip's samples, made now unless made before.
    std::shared_ptr<const std::vector<float>> SamplesOf(const std::shared_ptr<const engine::AudioClipSamples>& maker);

    unsigned m_Device = 0;  // SDL_AudioDeviceID
    std::string m_Driver;
    int m_Rate = 44100;
    std::unique_ptr<AudioMixer> m_Mixer;
    std::mutex m_Lock;  // the mixer, between the game thread and the audio thread
    std::mutex m_SamplesLock;  // the made samples, between the game thread and Prepare's
    std::unordered_map<const engine::AudioClipSamples*, std::shared_ptr<const std::vector<float>>> m_Samples;
    std::vector<std::shared_ptr<const engine::AudioClipSamples>> m_Makers;  // keep the keys alive
    std::unordered_set<const engine::AudioClipSamples*> m_Making;           // being made now
    std::condition_variable m_SamplesMade;
    std::thread m_Preparing;
    std::atomic<bool> m_Closing{false};
};

}  // namespace audio_sdl
