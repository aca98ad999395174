/*
 * Starts effects and music and runs the timed work behind them as engine routines. The one-shot
 * calls meet in the four-argument PlayOneShot, where one throttle covers both types, and
 * ForgetLater keeps each played clip on the recent list for its gap. PlayFading drives a source
 * directly and bypasses that throttle. PlayAudioPack starts an endless loop that feeds
 * PlayOneShot.
 */
#include <algorithm>

#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/audio/AudioPack.hpp"

void AudioManager::PlayOneShot(const engine::AudioClipRef& clip, AudioType type, float volumeScale,
                               bool randomPitch) {
    // A type without a clip plays nothing and leaves the throttle alone.
    if (!clip) return;
    auto& engine = GetEngine();
    const float now = engine.GetTime().RealtimeSinceStartup();
    // A refused request returns before lastPlaybackTime is set, so it does not extend the gap.
    // With the default 0.05, a play at 1.00 refuses a request at 1.03, yet a different clip at
    // 1.06 passes because it is measured from 1.00.
    if (now - lastPlaybackTime < allAudioMinTimeBetweenPlayback) return;
    if (std::find(recentlyPlayedAudioClips.begin(), recentlyPlayedAudioClips.end(), clip) !=
        recentlyPlayedAudioClips.end())
        return;
    lastPlaybackTime = now;
    // The draw comes after the refusals, so throttled requests do not advance the pitch sequence.
    const float pitch = randomPitch ? m_Pitches.Range(0.9f, 1.1f) : 1.0f;
    if (type == AudioType::SFX) {
        if (auto* source = sfxAudioSource.Get()) {
            source->SetPitch(pitch);
            source->PlayOneShot(clip, volumeScale);
        }
    } else if (type == AudioType::Music) {
        if (auto* source = musicAudioSource.Get()) {
            // Music takes over the source's clip and volume, while an effect only passes its scale
            // along with the shot.
            source->SetClip(clip);
            source->SetVolume(volumeScale);
            source->SetPitch(pitch);
            source->Play();
        }
    }
    StartRoutine(ForgetLater(clip));
}

void AudioManager::PlayOneShot(const engine::AudioClipRef& clip, AudioType type, bool randomPitch) {
    auto* source = SourceOf(type);
    // For music this scale is written back as the source's volume, so passing the current volume
    // leaves it unchanged.
    PlayOneShot(clip, type, source ? source->Volume() : 1.0f, randomPitch);
}

namespace {
bool SoundEffectsOn() {
    ABTestLoader* loader = ABTestLoader::Instance();
    // No loader counts as off, so an effect requested before it exists is dropped, not queued.
    return loader && loader->generalConfig.UseSoundFX;
}
}  // namespace

void AudioManager::PlayOneShotSFX(const engine::AudioClipRef& clip) {
    if (SoundEffectsOn()) PlayOneShot(clip, AudioType::SFX, false);
}

void AudioManager::PlayOneShotSFXWithRandomPitch(const engine::AudioClipRef& clip) {
    if (SoundEffectsOn()) PlayOneShot(clip, AudioType::SFX, true);
}

void AudioManager::PlayOneShotMusic(const engine::AudioClipRef& clip) {
    PlayOneShot(clip, AudioType::Music, false);
}

// The clip is taken by value so that the routine holds its own reference across the wait.
engine::Routine AudioManager::ForgetLater(engine::AudioClipRef clip) {
    recentlyPlayedAudioClips.push_back(clip);
    co_await engine::WaitForSecondsRealtime{oneAudioMinTimeBetweenPlayback};
    auto it = std::find(recentlyPlayedAudioClips.begin(), recentlyPlayedAudioClips.end(), clip);
    if (it != recentlyPlayedAudioClips.end()) recentlyPlayedAudioClips.erase(it);
}

void AudioManager::PlayFading(engine::AudioSource& source, float fadeTime, const engine::AudioClipRef& clip,
                              float delayTime, float volumeScale) {
    // One handle serves both sources, so starting a fade on music also ends one still running on
    // effects.
    if (_playFadingProcess) StopRoutine(_playFadingProcess);
    _playFadingProcess = StartRoutine(Fade(&source, fadeTime, clip, delayTime, volumeScale));
}

void AudioManager::PlayFading(AudioType type, float fadeTime, const engine::AudioClipRef& clip,
                              float delayTime) {
    if (auto* source = SourceOf(type)) PlayFading(*source, fadeTime, clip, delayTime, source->Volume());
}

engine::Routine AudioManager::Fade(engine::Ref<engine::AudioSource> source, float fadeTime,
                                   engine::AudioClipRef clip, float delayTime, float volumeScale) {
    const float half = fadeTime / 2;
    float progress = 0;
    if (source && source->IsPlaying()) {
        const float startVolume = source->Volume();
        progress = 1 - volumeScale;
        // The source is tested on every pass because it can go away while the routine is
        // suspended.
        while (source && progress <= half) {
            source->SetVolume(startVolume * (1 - std::clamp(half > 0 ? progress / half : 1.0f, 0.0f, 1.0f)));
            progress += GetEngine().GetTime().UnscaledDeltaTime();
            co_await engine::NextFrame{};
        }
        // The delay applies only after a fade-out; an idle source starts the new clip at once.
        co_await engine::WaitForSecondsRealtime{delayTime};
    }
    if (!source) co_return;
    source->Stop();
    source->SetClip(clip);
    source->Play();
    progress = 0;
    while (source && progress <= half) {
        // With fadeTime 2 and volumeScale 0.8, half is 1, so at progress 0.25 the volume is 0.2. A
        // half of 0 takes the ratio as 1, which avoids dividing by zero.
        source->SetVolume(std::clamp(half > 0 ? progress / half : 1.0f, 0.0f, 1.0f) * volumeScale);
        progress += GetEngine().GetTime().UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // The last frame step rarely lands exactly on half, so the final volume is set here.
    if (source) source->SetVolume(volumeScale);
}

void AudioManager::PlayAudioPack(AudioPack& pack, AudioType type) {
    // The routine keeps the bare address and has no exit of its own, so the pack must outlive the
    // loop.
    StartRoutine(PackLoop(&pack, type));
}

engine::Routine AudioManager::PackLoop(AudioPack* pack, AudioType type) {
    while (true) {
        engine::AudioClipRef clip = pack->Next(true);
        PlayOneShot(clip, type, false);
        const engine::AudioClipRef& selected = pack->SelectedAudioClip();
        // A 30-second clip waits 31 seconds. With no clip at all the wait is still 1 second, so
        // the endless loop keeps yielding to the engine.
        co_await engine::WaitForSecondsRealtime{(selected ? selected->length : 0) + 1.0f};
    }
}
