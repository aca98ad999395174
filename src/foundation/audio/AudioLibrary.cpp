/*
 * Looks up a clip by its enum type with a linear scan and hands it to the AudioManager instance,
 * which applies the remote switch and the throttle. The two clip lists have separate enums and
 * lookups. When there is no manager, the play calls do nothing.
 */
#include "foundation/audio/AudioLibrary.hpp"

#include "foundation/audio/AudioManager.hpp"

engine::AudioClipRef AudioLibrary::GetSFXAudioClip(SFXAudioType type) const {
    // The first match wins, so a second entry of the same type is never reached.
    for (const auto& e : sfxAudioClips)
        if (e.type == type) return e.AudioClip;
    return nullptr;
}

engine::AudioClipRef AudioLibrary::GetSFXAudioClip_Sprint1(SFXAudioType_Sprint1 type) const {
    for (const auto& e : sfxAudioClips_Sprint1)
        if (e.type == type) return e.AudioClip;
    return nullptr;
}

void AudioLibrary::PlaySFX(SFXAudioType type) {
    auto clip = GetSFXAudioClip(type);
    if (auto* audio = AudioManager::Instance(); audio && clip) audio->PlayOneShotSFX(clip);
}

void AudioLibrary::PlaySFXWithRandomPitch(SFXAudioType type) {
    auto clip = GetSFXAudioClip(type);
    if (auto* audio = AudioManager::Instance(); audio && clip) audio->PlayOneShotSFXWithRandomPitch(clip);
}

void AudioLibrary::PlaySFXSprint1(SFXAudioType_Sprint1 type) {
    auto clip = GetSFXAudioClip_Sprint1(type);
    if (auto* audio = AudioManager::Instance(); audio && clip) audio->PlayOneShotSFX(clip);
}
