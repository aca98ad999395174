/*
 * Plays named clips through one source, each public method choosing a clip and the conditions for
 * it. The muted kinds read the saved value at the moment of play, and the one-shots end in Shot,
 * which skips an empty clip. Race state comes from SoundEffectHooks, and a feature switch gates
 * one reaction sound. Nothing here passes through AudioManager, so its throttle and remote switch
 * do not apply.
 */
#include "foundation/audio/SoundEffect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/audio/SoundEffectHooks.hpp"
#include "foundation/save/SavedNumbers.hpp"

bool SoundEffect::IsMuted() {
    // Reads the key that AudioManager writes instead of caching a flag, so no notification is
    // needed when the setting changes.
    return SavedNumbers::ReadInt(SFXMuted, 0) == 1;
}

void SoundEffect::Awake() {
    SingletonMB::Awake();
    // The result is not needed here, since Source stores what it finds or adds in _audioSource.
    Source();
}

engine::AudioSource* SoundEffect::Source() {
    // A source already set by the scene is used as it is; the lookup runs only while the reference
    // is empty.
    if (!_audioSource) {
        engine::AudioSource* own = GetComponent<engine::AudioSource>();
        if (!own) {
            own = &GetGameObject().AddComponent<engine::AudioSource>();
            own->SetPlayOnAwake(false);
        }
        _audioSource = own;
    }
    return _audioSource.Get();
}

void SoundEffect::Shot(const engine::AudioClipRef& clip, float volumeScale) {
    if (!clip) return;  // a clip the scene did not set: nothing to play
    if (auto* source = Source()) source->PlayOneShot(clip, volumeScale);
}

void SoundEffect::ShotIfUnmuted(const engine::AudioClipRef& clip, float volumeScale) {
    if (!IsMuted()) Shot(clip, volumeScale);
}

void SoundEffect::RandomShotIfUnmuted(const std::vector<engine::AudioClipRef>& clips) {
    // Returning before the draw means muted calls do not advance the pick sequence. It also keeps
    // the empty-list warning quiet while muted.
    if (IsMuted()) return;
    if (clips.empty())
        return engine::Log::Warning("SoundEffect: a random sound was asked of an empty clip list");
    // The emptiness check above matters here: with no clips the range would hold no valid index.
    Shot(clips[static_cast<std::size_t>(m_Picks.Range(0, static_cast<int>(clips.size())))]);
}

void SoundEffect::Play_Freeze() {
    if (SoundEffectHooks::GameStarted()) ShotIfUnmuted(freeze);
}
void SoundEffect::Play_RubberDuck() {
    if (SoundEffectHooks::GameStarted()) ShotIfUnmuted(rubberDuck);
}
void SoundEffect::Play_Shield() {
    if (SoundEffectHooks::GameStarted()) ShotIfUnmuted(shield);
}
void SoundEffect::Play_RouletteClick() {
    if (SoundEffectHooks::GameStarted()) ShotIfUnmuted(rouletteClick);
}
void SoundEffect::Play_RarityClick() {
    // Shares the roulette's clip but, unlike Play_RouletteClick, does not require a started game.
    ShotIfUnmuted(rouletteClick);
}

void SoundEffect::Play_TouchPlayerFromBehind() {
    // A build switch, on in this game; without a loaded registry the switch keeps its value.
    auto* features = Pelmar::Features::FeatureManager::Instance()
                         ? Pelmar::Features::FeatureManager::Configuration()
                         : nullptr;
    if (features && !features->SoundEffects()) return;
    RandomShotIfUnmuted(playerReactionsFromBehindTouch);
}
void SoundEffect::Play_AIHitBehind() {
    RandomShotIfUnmuted(aiHitBehinds);
}
void SoundEffect::Play_OpponentScream() {
    RandomShotIfUnmuted(SoundEffectHooks::OpponentsFrozen() ? opponentIceBreak : opponentScream);
}

void SoundEffect::Play_SpeedBoostPickup() {
    if (IsMuted()) return;
    // Both clips are sent to the source back to back, and the mute value is read once for the
    // pair.
    Shot(speedBoostPickup);
    Shot(speedBoostActive);
}
void SoundEffect::Stop_SpeedBoost() {
    if (IsMuted()) return;
    if (auto* source = Source()) source->Stop();
}

void SoundEffect::Play_Countdown() {
    ShotIfUnmuted(countdown);
}
void SoundEffect::Play_CountdownGo() {
    ShotIfUnmuted(countdownGo);
}

void SoundEffect::Play_Win() {
    if (IsMuted()) return;
    Shot(win);
    StartRoutine(PlayCheers());
}

engine::Routine SoundEffect::PlayCheers() {
    // Stricter than the win sound itself: any value but 0 (not only 1) keeps the crowd quiet.
    if (SavedNumbers::ReadInt(SFXMuted, 0) != 0) co_return;
    // Claps come 1.5 seconds after the routine starts and cheers 0.2 later, at about 1.7. The mute
    // value is read once, before these waits.
    co_await engine::WaitForSeconds{1.5f};
    Shot(claps);
    co_await engine::WaitForSeconds{0.2f};
    Shot(cheers);
}

void SoundEffect::Play_Lose() {
    ShotIfUnmuted(lose);
}

void SoundEffect::Play_WinPosition(int pos) {
    // Places count from 0, so fourth place arrives as 3 and shares the default with any negative
    // value.
    switch (pos) {
        case 0:
            return ShotIfUnmuted(victoryBannerFirst);
        case 1:
            return ShotIfUnmuted(victoryBannerSecond);
        case 2:
            return ShotIfUnmuted(victoryBannerThird);
        default:
            return ShotIfUnmuted(victoryBannerLose);
    }
}

void SoundEffect::Play_VictoryScreenCoinAdd() {
    ShotIfUnmuted(victoryScreenCoinAdd);
}
void SoundEffect::Play_EnvironmentReach() {
    ShotIfUnmuted(environmentReach);
}
void SoundEffect::Play_EnvironmentUnlock() {
    ShotIfUnmuted(environmentUnlock);
}
void SoundEffect::PlayMissionComplete() {
    ShotIfUnmuted(MissionComplete);
}
void SoundEffect::PlayChestOpen(float ratio) {
    // The ratio is passed on without clamping, so 0.5 asks for half the volume.
    ShotIfUnmuted(ChestOpen, ratio);
}
void SoundEffect::PlayPassiveClaim() {
    ShotIfUnmuted(PassiveClaim);
}
void SoundEffect::PlayKeySpawn() {
    ShotIfUnmuted(KeySpawn);
}
void SoundEffect::PlayUpgrade() {
    ShotIfUnmuted(Upgrade);
}

void SoundEffect::PlayDuckHitSFX() {
    auto* source = Source();
    // Leaves before touching the source when no clip is set, so a missing duck sound does not cut
    // off what is playing.
    if (!source || !DuckHitSFX) return;
    // Uses the source's clip slot instead of a one-shot, so the source holds one duck hit at a
    // time and a new hit starts it over.
    source->SetClip(DuckHitSFX);
    source->Play();
}
void SoundEffect::PLayeElectrocutedEnemy() {
    // Goes straight to Shot, so only a missing clip or source keeps it from being played.
    Shot(ElectrocutedEnemy, 1);
}
void SoundEffect::PlayElectricPowerupActivated() {
    Shot(ElectricPowerupActivated, 1);
}
void SoundEffect::OtherPlayerReachedFinishLine() {
    Shot(otherPlayersReachedFinishline, 1);
}
