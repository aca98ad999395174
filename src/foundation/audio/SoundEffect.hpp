#pragma once
// SoundEffect: the game's named sounds (race, power-ups, victory screen, chest room) played on an
// audio source of its own. Each play first checks the saved "SFXMuted" flag itself, so these
// sounds follow the player's setting even though remote configuration keeps the library's
// effects off; the rubber-duck hit and the electric sounds do not check it. Random picks come
// from a source of the manager's own with a fixed seed, never the game's: a race plays the same
// whether its sounds are heard or muted, and every run picks the same clips. An empty list plays
// nothing.
#include <string_view>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/math/Random.hpp"
#include "engine/render/AudioClip.hpp"
#include "engine/render/AudioSource.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/base/SingletonMB.hpp"

class SoundEffect : public SingletonMB<SoundEffect> {
public:
    // The saved flag every play checks: 1 means muted.
    static constexpr std::string_view SFXMuted = SaveKeys::SFXMuted.name;

    // Its own source; when the scene gives none, the one on the same object is used, or one added.
    engine::Ref<engine::AudioSource> _audioSource;

    engine::AudioClipRef freeze, rubberDuck, shield, rouletteClick;
    std::vector<engine::AudioClipRef> playerReactionsFromBehindTouch;
    engine::AudioClipRef environmentUnlock, cheers, claps, win, lose, countdown, countdownGo;
    std::vector<engine::AudioClipRef> aiHitBehinds;
    engine::AudioClipRef speedBoostPickup, speedBoostActive;
    std::vector<engine::AudioClipRef> opponentScream;
    std::vector<engine::AudioClipRef> opponentIceBreak;
    engine::AudioClipRef MissionComplete, ChestOpen, PassiveClaim, KeySpawn, Upgrade, DuckHitSFX;
    engine::AudioClipRef victoryBannerFirst, victoryBannerSecond, victoryBannerThird, victoryBannerLose;
    engine::AudioClipRef victoryScreenCoinAdd, environmentReach, otherPlayersReachedFinishline;
    engine::AudioClipRef ElectricPowerupActivated, ElectrocutedEnemy;

    // Power-ups: only while a race runs.
    void Play_Freeze();
    void Play_RubberDuck();
    void Play_Shield();
    void Play_RouletteClick();
    void Play_RarityClick();

    // Contacts between racers.
    void Play_TouchPlayerFromBehind();
    void Play_AIHitBehind();
    // The ice breaking while the opponents are frozen, else a scream.
    void Play_OpponentScream();
    void Play_SpeedBoostPickup();
    void Stop_SpeedBoost();

    void Play_Countdown();
    void Play_CountdownGo();
    // The win sound, then claps and cheers a moment later (game time).
    void Play_Win();
    void Play_Lose();
    // Places 0, 1 and 2 have their banners; any other place gets the losing one.
    void Play_WinPosition(int pos);
    void Play_VictoryScreenCoinAdd();
    void Play_EnvironmentReach();
    void Play_EnvironmentUnlock();

    void PlayMissionComplete();
    void PlayChestOpen(float ratio);  // ratio: the volume scale
    void PlayPassiveClaim();
    void PlayKeySpawn();
    void PlayUpgrade();

    // Never muted. The duck hit replaces what the source was playing.
    void PlayDuckHitSFX();
    void PLayeElectrocutedEnemy();
    void PlayElectricPowerupActivated();
    void OtherPlayerReachedFinishLine();

    // "SFXMuted" holds 1.
    static bool IsMuted();

protected:
    void Awake() override;

private:
    engine::AudioSource* Source();
    void Shot(const engine::AudioClipRef& clip, float volumeScale = 1);
    void ShotIfUnmuted(const engine::AudioClipRef& clip, float volumeScale = 1);
    void RandomShotIfUnmuted(const std::vector<engine::AudioClipRef>& clips);
    engine::Routine PlayCheers();

    engine::Random m_Picks{0x50554E44u};
};
