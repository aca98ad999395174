/*
 * Keeps the coins, kills and statistics of the race being run. The player and racer code reports
 * through hooks bound in Awake(), and the handlers add to counters that InitScore() clears. Place
 * coins are not accumulated but worked out when a total is asked for, while kills wait in memory
 * until SaveKillCount() adds them to the saved count. Screens follow the grants through
 * OnCoinNotice and the ScoreLink events, and analytics pulls its figures through RaceEnd().
 */
#include "flow/ScoreManager.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "characters/PlayerController.hpp"
#include "characters/PlayerLink.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Log.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/localization/Localization.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/LevelManager.hpp"
#include "flow/ScoreLink.hpp"
#include "foundation/save/SavedNumbers.hpp"

void ScoreManager::Awake() {
    SingletonMB<ScoreManager>::Awake();
    // A duplicate stops here, so it cannot take over the hooks of the live instance.
    if (!IsTheInstance()) return;
    EventBus::OnRacePositionChange().Add(this, &ScoreManager::OnRacePositionChange);
    PlayerLink& link = PlayerLink::Of(GetEngine());
    // These hooks capture this object, so each one bound here must also be cleared in OnDestroy(),
    // or a later call would reach a destroyed manager.
    link.PlayerJumped = [this] { PlayerJumped(); };
    link.PlayerHit = [this] { PlayerHit(); };
    link.PlayerKilledSomeone = [this] { PlayerKilledSomeone(); };
    link.BonusAirCoins = [this](float t, bool show, bool onTube) { BonusAirCoins(t, show, onTube); };
    link.BonusPerfectLandCoin = [this] { BonusPerfectLandCoin(); };
    link.SpeedBoostUsed = [this] { SpeedBoostUsed(); };
    link.CollectCoin = [this] { CollectCoin(); };
    link.PoolCollectableHit = [this] { PoolCollectableHit(); };
    link.AddTimeSpentOnTube = [this](float s) { AddTimeSpentOnTube(s); };
    RacerLink& racer = GetEngine().GetSystem<RacerLink>();
    racer.GliderUsed = [this] { GliderUsed(); };
    racer.JetStreamUsed = [this] { JetStreamUsed(); };
    racer.ObstacleHit = [this] { ObstacleHit(); };
    GetEngine().GetSystem<AnalyticsContext>().raceEnd = [this] { return RaceEnd(); };
}

void ScoreManager::OnDestroy() {
    // A duplicate being destroyed must leave the live instance's hooks in place.
    if (!IsTheInstance()) return;
    EventBus::OnRacePositionChange().Remove(this, &ScoreManager::OnRacePositionChange);
    PlayerLink& link = PlayerLink::Of(GetEngine());
    link.PlayerJumped = link.PlayerHit = link.PlayerKilledSomeone = nullptr;
    link.BonusAirCoins = nullptr;
    link.BonusPerfectLandCoin = link.SpeedBoostUsed = link.CollectCoin = link.PoolCollectableHit = nullptr;
    link.AddTimeSpentOnTube = nullptr;
    RacerLink& racer = GetEngine().GetSystem<RacerLink>();
    racer.GliderUsed = racer.JetStreamUsed = racer.ObstacleHit = nullptr;
    GetEngine().GetSystem<AnalyticsContext>().raceEnd = nullptr;
}

void ScoreManager::OnRacePositionChange(int, int newPos) {
    // Race positions count from 0 and listeners get them from 1, so the leader's 0 is sent as 1.
    OnPlayerPosChanged.Invoke(newPos + 1);
}

// Returns a fraction, not a percentage: 300 passed of 1200 gives 0.25. It is not clamped, so
// distance beyond the scene length gives more than 1.
float ScoreManager::PlayerCompletionPercentage() const {
    PlayerController* player = PlayerController::Instance();
    const CharController* racer = player ? player->characterController.Get() : nullptr;
    // The length is 0 when InitScore() found no track; this test then avoids the division.
    if (!racer || !racer->pathFollower || !(m_SceneLength > 0)) return 0;
    return racer->pathFollower->FollowerDistancePassed / m_SceneLength;
}

// Collects the figures for the analytics of a race's end. Without a racer the kill and power-up
// fields keep their defaults.
RaceEndReading ScoreManager::RaceEnd() {
    RaceEndReading r;
    // This call also rewrites m_TotalCurrentGameCollectedCoins, which is why RaceEnd() is not
    // const.
    r.score = PlayerRacePositionBonusCoins(false);
    r.completionPercentage = PlayerCompletionPercentage();
    PlayerController* player = PlayerController::Instance();
    if (const CharController* racer = player ? player->characterController.Get() : nullptr) {
        r.kills = racer->Contacts().Kills();
        r.sharkKills = racer->KillsWhileShark();
        const PowerupTracker& used = racer->powerupTracker;
        r.itemBoxUsed = used.TotalCount();
        r.duckUsed = used.DuckCount;
        r.buoyUsed = used.ShieldCount;
        r.iceUsed = used.FreezeCount;
        r.electricUsed = used.ElectricCount;
    }
    // PlayerPlace() gives -1 when there is no player; the report carries 0 instead.
    r.leaderboardPosition = std::max(PlayerPlace(), 0);
    r.gliderUsed = m_CurrentGameNbGliderUsed;
    r.speedBoostUsed = m_CurrentGameNbSpeedBoostUsed;
    r.jetstreamUsed = m_CurrentGameNbJetStreamUsed;
    r.freeJumps = m_FreeJumps;
    r.hitJumps = m_HitJumps;
    r.obstaclesHit = m_CurrentGameNbObstaclesHit;
    r.timeOnTube = m_CurrentGameTimeSpentOnTube;
    r.timeInAir = m_CurrentGameTotalAirTime;
    r.bonusCoins = m_CurrentGameBonusCoins;
    return r;
}

// The place counts from 0, and -1 means no player. GetRaceCoins() and
// PlayerRacePositionBonusCoins() both rely on that.
int ScoreManager::PlayerPlace() const {
    PlayerController* player = PlayerController::Instance();
    return player ? player->currentRacePos : -1;
}

// Moves the pending kills into the saved total: 40 saved and 3 pending become 43. Clearing the
// pending count means a second call adds nothing. SettleLevelEnd() calls this just before it
// flushes the preferences.
void ScoreManager::SaveKillCount() {
    if (m_KillsToSave == 0) return;
    const SaveKeys::Key& kills = SaveKeys::KillCount;
    foundation::PrefsStore().SetInt(kills.name, SavedNumbers::Add(SavedNumbers::ReadInt(kills.name, 0, kills.range),
                                                                  m_KillsToSave, kills.range));
    m_KillsToSave = 0;
}

// Prepares the counters for a run on the current track. With resetCoins false the coins and
// pending kills carry over, while the jump, item and time statistics start again in either case.
void ScoreManager::InitScore(bool resetCoins) {
    const LevelManager* levels = LevelManager::Instance();
    const ILevelGenerator* track = levels ? levels->LevelGenerator() : nullptr;
    m_SceneLength = track ? track->SpawnedSceneLength() : 0;
    if (resetCoins) {
        // Pending kills are dropped here, not saved, so SaveKillCount() has to run before a reset.
        m_KillsToSave = 0;
        m_CurrentGameBonusCoins = m_CurrentGameCollectedCoins = m_TotalCurrentGameCollectedCoins = 0;
        m_CurrentGameBonusCoins_KillCoin = m_CurrentGameBonusCoins_PerfectLand =
            m_CurrentGameBonusCoins_AirTime = 0;
    }
    m_FreeJumps = m_HitJumps = 0;
    m_CurrentGameNbJetStreamUsed = m_CurrentGameNbObstaclesHit = 0;
    m_CurrentGameNbGliderUsed = m_CurrentGameNbSpeedBoostUsed = 0;
    m_CurrentGameTotalAirTime = m_CurrentGameTimeSpentOnTube = 0;
}

double ScoreManager::GetRaceCoins() const {
    return GetRaceCoins(PlayerPlace());
}

double ScoreManager::GetRaceCoins(int order) const {
    // With two entries of 100 and 50, order 1 pays 50. Order 2 lies past the list and pays
    // DefaultPlaceCoins, as do -1 and an entry of 0.
    if (order >= 0 && order < 3 && order < static_cast<int>(m_First3Coins.size()) && m_First3Coins[order] > 0)
        return m_First3Coins[order];
    return DefaultPlaceCoins;
}

namespace {
// A custom mode pays only the bonuses its setting names; the normal race pays them all.
bool BonusOff(bool GameModeSetting::*reward) {
    const LevelManager* levels = LevelManager::Instance();
    // The caller passes the setting's flag as a member pointer, so one test serves every kind of
    // bonus. Without a level manager the bonus is paid.
    return levels && levels->Mode != LevelMode::Normal && !(levels->ModeSetting.*reward);
}
}  // namespace

// Works the total out afresh on each call, so asking twice does not pay twice. A place worth 100
// with 30 bonus and 12 collected coins gives 142; when reviving, the place is left out and it
// gives 42.
double ScoreManager::PlayerRacePositionBonusCoins(bool reviving) {
    if (PlayerPlace() < 0) return 0;
    const double place = reviving ? 0 : GetRaceCoins();
    m_TotalCurrentGameCollectedCoins = place + (m_CurrentGameBonusCoins + m_CurrentGameCollectedCoins);
    return m_TotalCurrentGameCollectedCoins;
}

void ScoreManager::BonusAirCoins(float airTime, bool showNotification, bool landedOnTube) {
    // An air time that does not end on the tube, or in a mode without the glide reward, is left
    // out of the air-time total as well as the coins.
    if (!landedOnTube || BonusOff(&GameModeSetting::HasGlideReward)) return;
    // Rounded down to whole coins: at 5 coins a second, 1.5 seconds earn 7.
    const int amount = static_cast<int>(std::floor(static_cast<float>(m_AirTimeCoin) * airTime));
    engine::Log::Info("coins {}", amount);
    m_CurrentGameBonusCoins += amount;
    m_CurrentGameBonusCoins_AirTime += amount;
    m_CurrentGameTotalAirTime += airTime;
    if (amount > 0 && showNotification)
        OnCoinNotice.Invoke(
            amount, Nimbari::Distribution::Localization::GetTranslation("notification_landing"), 0.7f);
    // Sent even for an amount of 0, whereas the on-screen notice needs at least one coin.
    if (showNotification) ScoreLink::Of(GetEngine()).GlideGoldEarned.Invoke(amount);
}

void ScoreManager::BonusPerfectLandCoin() {
    if (BonusOff(&GameModeSetting::HasPerfectLandingReward)) return;
    m_CurrentGameBonusCoins += m_PerfectLandValue;
    // The same coins are also kept by kind; this is a share of the bonus total above, not an
    // addition to it.
    m_CurrentGameBonusCoins_PerfectLand += m_PerfectLandValue;
    OnCoinNotice.Invoke(
        m_PerfectLandValue,
        PerfectLandingText(Nimbari::Distribution::Localization::GetTranslation("notification_perfectland")),
        0.67f);
}

std::string ScoreManager::PerfectLandingText(std::string text) {
    // The search runs on a lower-case copy of the same length, so a position found in it also fits
    // the original, whose capitals are kept.
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A label that already says "landing" (in any case) stays as it is; "...land..." is cut after
    // "land" and ends in "ing".
    if (lower.find("landing") != std::string::npos) return text;
    // The last "land" is used and whatever follows it is dropped: "Perfect land!" becomes "Perfect
    // landing".
    const std::size_t land = lower.rfind("land");
    if (land == std::string::npos) return text;
    return text.substr(0, land + 4) + "ing";
}

// The text may be a localization key or a finished label; one that is no known key is shown as it
// stands.
void ScoreManager::AddBonusCoinAndNotify(int amount, const std::string& textId) {
    m_CurrentGameBonusCoins += amount;
    OnCoinNotice.Invoke(amount,
                        Nimbari::Distribution::Localization::KeyExist(textId)
                            ? Nimbari::Distribution::Localization::GetTranslation(textId)
                            : textId,
                        0.8f);
    ScoreLink::Of(GetEngine()).LandingGoldEarned.Invoke(m_PerfectLandValue);
}

void ScoreManager::PlayerKilledSomeone() {
    // Counted before the reward check, so kills reach the saved total even in a mode that pays
    // nothing for them.
    m_KillsToSave = SavedNumbers::Add(m_KillsToSave, 1);
    if (BonusOff(&GameModeSetting::HasKillReward)) return;
    m_CurrentGameBonusCoins += m_KillCoin;
    m_CurrentGameBonusCoins_KillCoin += m_KillCoin;
    OnCoinNotice.Invoke(m_KillCoin, Nimbari::Distribution::Localization::GetTranslation("notification_kill"),
                        0.75f);
    ScoreLink::Of(GetEngine()).KillGoldEarned.Invoke(m_KillCoin);
}

// Grants nothing itself: it passes the video's answer, success or not, to DoubleUpRankDone. Both
// the manager and the hook are checked when the answer arrives, as either may be gone by then.
void ScoreManager::DoubleUpRank() {
    engine::Ref<ScoreManager> self(this);
    platform::PlatformSystem::Of(GetEngine())
        .gameServices->ShowRewardedVideo(DoubleUpRankPlacement, [self](bool success) {
            ScoreManager* score = self.Get();
            if (score && score->DoubleUpRankDone) score->DoubleUpRankDone(success);
        });
}
