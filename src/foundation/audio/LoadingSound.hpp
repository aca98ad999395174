#pragma once
// LoadingSound: loops the environment loading bar's sound while the bar fills. Silent while the
// player has muted effects ("SFXMuted" holds 1). The looping source is the one on the same object,
// or one added on first use (not playing on awake, looping).
#include "engine/render/AudioClip.hpp"
#include "engine/render/AudioSource.hpp"
#include "foundation/base/SingletonMB.hpp"

class LoadingSound : public SingletonMB<LoadingSound> {
public:
    engine::AudioClipRef _environmentBarLoading;

    void Play_EnvironmentBarLoading(bool isPlay);

    engine::AudioSource* LoopSource() const { return _audioSourceLoop.Get(); }

private:
    engine::Ref<engine::AudioSource> _audioSourceLoop;
};
