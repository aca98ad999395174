#pragma once
// AudioManager: owns the music and the effects audio sources, the two saved mute switches and
// the one playing path for effects, throttled in real time: no two plays closer than
// allAudioMinTimeBetweenPlayback, and no clip again within oneAudioMinTimeBetweenPlayback of its
// last play. Effects played through the library stay silent unless remote configuration turns
// sound effects on (GeneralConfig.UseSoundFX); PlayOneShot itself is not gated, for the race
// flow's revive and fall sounds. The random pitch comes from a source of the manager's own, so
// sounds never move the game's random draws.
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/math/Random.hpp"
#include "engine/render/AudioClip.hpp"
#include "engine/render/AudioSource.hpp"
#include "foundation/base/SingletonMB.hpp"

class AudioPack;

class AudioManager : public SingletonMB<AudioManager> {
public:
    enum class AudioType { Music = 0, SFX = 1 };

    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> sfxAudioSource;
    float allAudioMinTimeBetweenPlayback = 0.05f;
    float oneAudioMinTimeBetweenPlayback = 0.1f;

    engine::AudioSource* MusicAudioSource() const { return musicAudioSource.Get(); }
    engine::AudioSource* SFXAudioSource() const { return sfxAudioSource.Get(); }

    bool MusicMuted() const { return musicMuted; }
    bool SFXMuted() const { return sfxMuted; }
    void SetMusicMuted(bool muted);  // writes "MusicMuted"
    void SetSFXMuted(bool muted);    // writes "SFXMuted"

    void Mute(AudioType type);
    void UnMute(AudioType type);
    void ToggleMute(AudioType type);
    void MuteMusic() { Mute(AudioType::Music); }
    void UnMuteMusic() { UnMute(AudioType::Music); }
    void MuteSFX() { Mute(AudioType::SFX); }
    void UnMuteSFX() { UnMute(AudioType::SFX); }

    void PlayOneShot(const engine::AudioClipRef& clip, AudioType type, float volumeScale, bool randomPitch);
    void PlayOneShot(const engine::AudioClipRef& clip, AudioType type, bool randomPitch);
    void PlayOneShotSFX(const engine::AudioClipRef& clip);
    void PlayOneShotSFXWithRandomPitch(const engine::AudioClipRef& clip);
    void PlayOneShotMusic(const engine::AudioClipRef& clip);

    // Cross-fade: half the time fading out what plays, half fading the new clip in (real time).
    void PlayFading(engine::AudioSource& source, float fadeTime, const engine::AudioClipRef& clip,
                    float delayTime, float volumeScale);
    void PlayFading(AudioType type, float fadeTime, const engine::AudioClipRef& clip, float delayTime = 0);
    // Plays the pack's clips one after another, forever.
    void PlayAudioPack(AudioPack& pack, AudioType type);

    // Clips inside their per-clip gap right now.
    const std::vector<engine::AudioClipRef>& RecentlyPlayed() const { return recentlyPlayedAudioClips; }

protected:
    void Awake() override;

private:
    engine::AudioSource* SourceOf(AudioType type) const;
    engine::Routine ForgetLater(engine::AudioClipRef clip);
    engine::Routine Fade(engine::Ref<engine::AudioSource> source, float fadeTime, engine::AudioClipRef clip,
                         float delayTime, float volumeScale);
    engine::Routine PackLoop(AudioPack* pack, AudioType type);

    bool musicMuted = false;
    bool sfxMuted = false;
    std::vector<engine::AudioClipRef> recentlyPlayedAudioClips;
    float lastPlaybackTime = -1e9f;  // nothing played yet: the first request is never throttled
    engine::RoutineHandle _playFadingProcess;
    engine::Random m_Pitches{0x50495443u};
};
