#include "audio_sdl/SdlAudioBackend.hpp"

#include <SDL.h>

#include <algorithm>

namespace audio_sdl {

namespace {

MixerVoiceParams ParamsOf(const engine::AudioVoice& v) {
    MixerVoiceParams p;
    p.volumeScale = v.volumeScale;
    // A one-shot's voice carries its effective volume; the source's own is that without the scale.
    p.volume = v.volumeScale > 0 ? v.volume / v.volumeScale : v.volume;
    p.pitch = v.pitch;
    p.loop = v.loop;
    p.mute = v.mute;
    return p;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL's audio did not start (") + SDL_GetError() + ")";
        return nullptr;
    }
    // A driver that lists no device has none to open; asking it to open one anyway only fills
    // the terminal with the sound library's complaints.
    if (SDL_GetNumAudioDevices(0) == 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        error = std::string("no audio device (driver ") + (driver ? driver : "none") + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms a block: short enough for a tap's click, safe under load
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = b.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes; the mixer works at the rate asked.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("no audio device opened (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    b->m_Device = device;
    b->m_Rate = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    b->m_Driver = driver ? driver : "";
    b->m_Mixer = std::make_unique<AudioMixer>(b->m_Rate);
    SDL_PauseAudioDevice(device, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    m_Closing = true;
    FinishPreparing();
    if (m_Device != 0) {
        SDL_CloseAudioDevice(m_Device);  // waits for the audio thread to leave the callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    std::lock_guard guard(b->m_Lock);
    b->m_Mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioBackend::Prepare(std::vector<engine::AudioClipRef> clips) {
    FinishPreparing();
    // Longest first: the music is heard from the start, and the long crowd sounds cost most.
    std::stable_sort(clips.begin(), clips.end(), [](const engine::AudioClipRef& a, const engine::AudioClipRef& b) {
        return (a ? a->length : 0) > (b ? b->length : 0);
    });
    m_Preparing = std::thread([this, clips = std::move(clips)] {
        for (const engine::AudioClipRef& clip : clips) {
            if (m_Closing) return;
            if (clip && clip->samples) SamplesOf(clip->samples);
        }
    });
}

void SdlAudioBackend::FinishPreparing() {
    if (m_Preparing.joinable()) m_Preparing.join();
}

std::shared_ptr<const std::vector<float>> SdlAudioBackend::SamplesOf(
    const std::shared_ptr<const engine::AudioClipSamples>& maker) {
    const engine::AudioClipSamples* key = maker.get();
    std::unique_lock guard(m_SamplesLock);
    // A clip being made by the other thread is waited for rather than made twice.
    m_SamplesMade.wait(guard, [&] { return !m_Making.contains(key); });
    if (auto it = m_Samples.find(key); it != m_Samples.end()) return it->second;
    m_Making.insert(key);
    guard.unlock();
    // Made outside the lock: the audio thread never waits for it.
    auto samples = std::make_shared<const std::vector<float>>(maker->Render());
    guard.lock();
    m_Making.erase(key);
    m_Makers.push_back(maker);
    std::shared_ptr<const std::vector<float>> made = m_Samples.emplace(key, std::move(samples)).first->second;
    guard.unlock();
    m_SamplesMade.notify_all();
    return made;
}

MixerSound SdlAudioBackend::SoundOf(const engine::AudioVoice& voice) {
    MixerSound sound;
    if (!voice.clipRef || !voice.clipRef->samples) return sound;
    sound.sampleRate = voice.clipRef->samples->SampleRate();
    sound.samples = SamplesOf(voice.clipRef->samples);
    return sound;
}

void SdlAudioBackend::Play(const engine::AudioVoice& voice) {
    MixerSound sound = SoundOf(voice);
    std::lock_guard guard(m_Lock);
    if (sound.samples)
        m_Mixer->Play(voice.source, std::move(sound), ParamsOf(voice), voice.offset);
    else
        m_Mixer->Stop(voice.source);  // a silent clip still replaces what the source played
}

void SdlAudioBackend::PlayOneShot(const engine::AudioVoice& voice) {
    MixerSound sound = SoundOf(voice);
    if (!sound.samples) return;
    std::lock_guard guard(m_Lock);
    m_Mixer->PlayOneShot(voice.source, std::move(sound), ParamsOf(voice));
}

void SdlAudioBackend::Stop(const engine::AudioVoice& voice) {
    std::lock_guard guard(m_Lock);
    m_Mixer->Stop(voice.source);
}

void SdlAudioBackend::Pause(const engine::AudioVoice& voice) {
    std::lock_guard guard(m_Lock);
    m_Mixer->Pause(voice.source);
}

void SdlAudioBackend::Resume(const engine::AudioVoice& voice) {
    std::lock_guard guard(m_Lock);
    m_Mixer->Resume(voice.source);
}

void SdlAudioBackend::Update(const engine::AudioVoice& voice) {
    std::lock_guard guard(m_Lock);
    m_Mixer->Update(voice.source, ParamsOf(voice));
}

void SdlAudioBackend::SetListener(engine::Vec3, engine::Quat, float volume, bool paused) {
    std::lock_guard guard(m_Lock);
    m_Mixer->SetListener(volume, paused);
}

int SdlAudioBackend::Voices() {
    std::lock_guard guard(m_Lock);
    return m_Mixer->Voices();
}

}  // namespace audio_sdl
