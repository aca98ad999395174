#pragma once
// The recipes behind the game's clips (GameSounds), one function per sound, kept apart from the
// table that names them. Effects are in GameSoundsEffects.cpp, the music and the loading bar's
// loop in GameSoundsMusic.cpp.
#include "content/SoundSynth.hpp"

namespace content::recipes {

using synth::SynthClip;

// Buttons, cards, packs and the shop.
void ButtonClick(SynthClip& c);
void Pop(SynthClip& c);
void MovementSwoosh(SynthClip& c);
void PackReveal(SynthClip& c);
void CardReveal(SynthClip& c);
void CardPlace(SynthClip& c);
void UpgradeSparkle(SynthClip& c);
void UpgradeDone(SynthClip& c);
void OfferBuy(SynthClip& c);
void OfferPopUp(SynthClip& c);
void PassiveClaim(SynthClip& c);
// The race's effects by type.
void BumpBotSide(SynthClip& c);
void BumpBotBack(SynthClip& c);
void BumpPlayerBack(SynthClip& c);
void BumpBox(SynthClip& c);
void JumpOffTube(SynthClip& c);
void LandOnTube(SynthClip& c);
void BoosterPick(SynthClip& c);
void WaterJet(SynthClip& c);
void FinishSplash(SynthClip& c);
void Die(SynthClip& c);
void GliderPickup(SynthClip& c);
void Revive(SynthClip& c);
void FallOnGround(SynthClip& c);
void GliderJump(SynthClip& c);
void FloatieLand(SynthClip& c);
// Leaderboards.
void LeaderboardOne(SynthClip& c);
void LeaderboardSwitch(SynthClip& c);
void LeaderboardEmpty(SynthClip& c);
// Power-ups.
void Freeze(SynthClip& c);
void RubberDuck(SynthClip& c);
void Shield(SynthClip& c);
void RouletteClick(SynthClip& c);
void DuckHit(SynthClip& c);
void ElectricOn(SynthClip& c);
void Electrocuted(SynthClip& c);
void SpeedBoostPickup(SynthClip& c);
void SpeedBoostActive(SynthClip& c);
// Racers' voices.
void TouchFromBehind1(SynthClip& c);
void TouchFromBehind2(SynthClip& c);
void TouchFromBehind3(SynthClip& c);
void HitBehind1(SynthClip& c);
void HitBehind2(SynthClip& c);
void Scream1(SynthClip& c);
void Scream2(SynthClip& c);
void Scream3(SynthClip& c);
void IceBreak1(SynthClip& c);
void IceBreak2(SynthClip& c);
// Start, finish and rewards.
void Countdown(SynthClip& c);
void CountdownGo(SynthClip& c);
void Win(SynthClip& c);
void Lose(SynthClip& c);
void Claps(SynthClip& c);
void Cheers(SynthClip& c);
void BannerFirst(SynthClip& c);
void BannerSecond(SynthClip& c);
void BannerThird(SynthClip& c);
void BannerLose(SynthClip& c);
void CoinAdd(SynthClip& c);
void EnvironmentReach(SynthClip& c);
void EnvironmentUnlock(SynthClip& c);
void OthersFinish(SynthClip& c);
void MissionComplete(SynthClip& c);
void ChestOpen(SynthClip& c);
void KeySpawn(SynthClip& c);
// Loops.
void Music(SynthClip& c);
void LoadingBar(SynthClip& c);

}  // namespace content::recipes
