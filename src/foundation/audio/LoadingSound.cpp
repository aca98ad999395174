/*
 * Starts or stops one source for the loading bar, found or created on the first unmuted call and
 * kept for later ones. The saved mute value is read afresh on each call, before any source is
 * touched.
 */
#include "foundation/audio/LoadingSound.hpp"

#include "engine/core/GameObject.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"

void LoadingSound::Play_EnvironmentBarLoading(bool isPlay) {
    if (SavedNumbers::ReadInt(SaveKeys::SFXMuted.name, 0) == 1) return;
    if (!_audioSourceLoop) {
        engine::AudioSource* source = GetComponent<engine::AudioSource>();
        if (!source) {
            source = &GetGameObject().AddComponent<engine::AudioSource>();
            // Only a source added here is configured; one already on the object keeps its own
            // settings.
            source->SetPlayOnAwake(false);
            source->SetLoop(true);
        }
        _audioSourceLoop = source;
    }
    engine::AudioSource* source = _audioSourceLoop.Get();
    if (!isPlay) return source->Stop();
    source->SetClip(_environmentBarLoading);
    if (_environmentBarLoading) source->Play();
}
