#pragma once
// Sounds and haptics a racer plays, through the managers that own them; a missing manager (a
// bare test scene) plays nothing. Called on events only, never in the riding step.
#include "engine/core/Engine.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/audio/SoundEffect.hpp"

namespace racer_feedback {

inline void Sfx(SFXAudioType type) {
    if (AudioLibrary* a = AudioLibrary::Instance()) a->PlaySFX(type);
}

// The race flow's revive and fall sounds: the library's clip straight onto the effects source at
// its volume, heard whatever the remote switch of the library's effects says.
inline void SfxOnEffectsSource(SFXAudioType type) {
    AudioLibrary* library = AudioLibrary::Instance();
    AudioManager* audio = AudioManager::Instance();
    if (library && audio) audio->PlayOneShot(library->GetSFXAudioClip(type), AudioManager::AudioType::SFX, false);
}

template <class F>
inline void Effect(F&& play) {
    if (SoundEffect* s = SoundEffect::Instance()) play(*s);
}

inline void Haptic(engine::Engine& engine, Haptic::HapticEvent e) {
    if (auto* h = Haptic::HapticManager::Find(engine)) h->ApplyHaptic(e);
}

}  // namespace racer_feedback
