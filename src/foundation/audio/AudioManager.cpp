/*
 * Holds each mute switch as a member flag, a saved integer and the audio source's own mute state.
 * Mute and UnMute use the setters for the first two and then update the source; ToggleMute chooses
 * between them from the flag. Awake reads the saved values and sends them down the same path.
 */
#include "foundation/audio/AudioManager.hpp"

#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"

using foundation::PrefsStore;

// Changes the flag and the saved value only; the source itself is switched in Mute and UnMute.
void AudioManager::SetMusicMuted(bool muted) {
    musicMuted = muted;
    PrefsStore().SetInt(SaveKeys::MusicMuted.name, muted ? 1 : 0);
}

void AudioManager::SetSFXMuted(bool muted) {
    sfxMuted = muted;
    PrefsStore().SetInt(SaveKeys::SFXMuted.name, muted ? 1 : 0);
}

engine::AudioSource* AudioManager::SourceOf(AudioType type) const {
    switch (type) {
        case AudioType::Music:
            return musicAudioSource.Get();
        case AudioType::SFX:
            return sfxAudioSource.Get();
    }
    return nullptr;
}

void AudioManager::Mute(AudioType type) {
    if (type == AudioType::Music)
        SetMusicMuted(true);
    else if (type == AudioType::SFX)
        SetSFXMuted(true);
    else
        return;
    if (auto* source = SourceOf(type)) source->SetMute(true);
}

void AudioManager::UnMute(AudioType type) {
    if (type == AudioType::Music)
        SetMusicMuted(false);
    else if (type == AudioType::SFX)
        SetSFXMuted(false);
    else
        return;
    if (auto* source = SourceOf(type)) source->SetMute(false);
}

void AudioManager::ToggleMute(AudioType type) {
    if (type == AudioType::SFX)
        sfxMuted ? UnMute(type) : Mute(type);
    else if (type == AudioType::Music)
        musicMuted ? UnMute(type) : Mute(type);
}

void AudioManager::Awake() {
    SingletonMB::Awake();
    // Both keys are written again at every launch.
    if (SavedNumbers::ReadInt(SaveKeys::MusicMuted.name, 0) == 1)
        MuteMusic();
    else
        UnMuteMusic();
    // As with music, only a stored 1 mutes: a 2 would take the else branch and be rewritten as 0.
    if (SavedNumbers::ReadInt(SaveKeys::SFXMuted.name, 0) == 1)
        MuteSFX();
    else
        UnMuteSFX();
}
