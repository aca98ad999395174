// The race manager's finish bookkeeping and the revive snapshot.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "race/rules/RaceManager.hpp"

namespace {
// 0-based place of the first -1, or -1 when the player is not listed; GetPlayerRacePos instead
// counts from 1 and searches from the back.
int IndexOfPlayer(const std::vector<int>& positions) {
    auto it = std::find(positions.begin(), positions.end(), -1);
    return it == positions.end() ? -1 : static_cast<int>(it - positions.begin());
}
}  // namespace

int RaceManager::GetPlayerRacePos(const std::vector<int>& positions) {
    for (int k = static_cast<int>(positions.size()) - 1; k >= 0; --k)
        if (positions[static_cast<std::size_t>(k)] == -1) return k + 1;
    return static_cast<int>(positions.size());
}

// The player's place is settled first, from finish times when the trigger ended the race and
// otherwise from the last place reported, and only then announced and handed to the player.
void RaceManager::RaceFinished(bool isRaceFinishedWithTrigger, bool ignoreLevelUp) {
    (void)ignoreLevelUp;
    IRaceRacer* player = Player();
    int position = player ? player->CurrentRacePos() : -1;
    if (isRaceFinishedWithTrigger) {
        SetPlayerRacePos();
        // The place among the finishers by finish time is the one that stands.
        position = IndexOfPlayer(CharactersPositions);
    }
    // Still negative when there is no player, when no place was reported yet, or when the list
    // lacks the player. The standings are asked then, and 0 is the last resort, so listeners never
    // receive a negative place.
    if (position < 0) position = std::max(0, IndexOfPlayer(CharactersPositions));

    EventBus::OnFinishPosition().Invoke(position);
    IsRaceSuccess = true;
    if (player) player->SetRacePosition(position);
    const int coins = RaceCoins ? RaceCoins() : 0;

    using Pelmar::Features::FeatureManager;
    auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    if (features && static_cast<bool>(features->HybridMeta)) {
        const auto* meta = features->HybridMeta.Config();
        // RaceNum counts from 0, so one is added before comparing: a first appearance of 3 is
        // reached at RaceNum 2.
        if (meta && meta->WorldwideLeaderboardEnabled &&
            Settings().RaceNum + 1 >= meta->WorldwideLeaderboardFirstTimeAppearance &&
            AssignLeaderboardPoints)
            AssignLeaderboardPoints(coins);
    }
    UpdateLast10Plays(IsRaceSuccess, false);
}

// Takes the player out of the standings and puts it back behind as many entries as there are bots
// that finished no later. With bots finished at 30 s and 32 s and the player at 31 s, one bot is
// ahead and the player lands at index 1. The bots keep their order among themselves, and a tie
// goes to the bot.
void RaceManager::SetPlayerRacePos() {
    std::erase(CharactersPositions, -1);
    const IRaceRacer* player = Player();
    const float playerTime = player ? player->FinishTime() : 0.0f;
    int ahead = 0;
    for (int b = 0; b < BotCount(); ++b) {
        const IRaceRacer* bot = Bot(b);
        if (bot && bot->IsControlEnabled() && bot->HasFinishedRace() && bot->FinishTime() <= playerTime)
            ++ahead;
    }
    // Keeps the insert position inside the list, which may hold fewer entries than there are bots.
    ahead = std::min(ahead, static_cast<int>(CharactersPositions.size()));
    CharactersPositions.insert(CharactersPositions.begin() + ahead, -1);
}

int RaceManager::GetPlayerPosInRace() const {
    const IRaceRacer* player = Player();
    if (player && ProgressPercent(player->DistancePassed(), TrackLength()) > 99)
        return player->CurrentRacePos();
    return BotsInPool;
}

void RaceManager::RecordGameStatus() {
    const IRaceRacer* player = Player();
    PlayerPositionBeforeJump = player ? player->DistancePassed() : 0.0f;
    PlayerRacePosBeforeJump = player ? player->CurrentRacePos() : 0;
    BotsStatusesAtJump.clear();
    // One entry is pushed for every bot, even an absent one, because ReviveScene matches entry i
    // to bot i. An absent bot gets place -1, which claims no place there.
    for (int b = 0; b < BotCount(); ++b) {
        BotStatus status;
        if (const IRaceRacer* bot = Bot(b)) {
            status.m_PassedDistance = bot->DistancePassed();
            status.m_CharacterStatus = bot->Status();
            status.m_RacePos = bot->CurrentRacePos();
        } else {
            status.m_RacePos = -1;
        }
        BotsStatusesAtJump.push_back(status);
    }
}

// Example with three bots: the standings are 1, -1, 0, 2, and the snapshot has the player in place
// 0, bot 0 in place 1, bot 2 in place 3 and bot 1 not OnTube. The claims give -1, 0, free, 2; the
// fill then puts bot 1 into the free place, giving -1, 0, 1, 2.
void RaceManager::ReviveScene() {
    const int slots = BotCount() + 1;
    if (static_cast<int>(BotsStatusesAtJump.size()) != BotCount())
        engine::Log::Warning(
            "RaceManager: revive snapshot holds {} bots, the race has {}; only those recorded "
            "are restored",
            BotsStatusesAtJump.size(), BotCount());

    // The new standings: restored racers take their recorded places (a later claim on a place
    // wins, as the player's does last), then every other racer fills the free places in its
    // current order, so nobody is listed twice or lost.
    std::vector<int> current = CharactersPositions;
    // -2 marks a free place, since -1 is already the player.
    CharactersPositions.assign(static_cast<std::size_t>(slots), -2);
    auto claim = [&](int place, int entry) {
        if (place < 0 || place >= slots) return;
        // Frees the place this racer held before, so that one racer cannot hold two places.
        for (int& e : CharactersPositions)
            if (e == entry) e = -2;
        CharactersPositions[static_cast<std::size_t>(place)] = entry;
    };

    if (IRaceRacer* player = Player()) player->ReviveCharacter(PlayerPositionBeforeJump);
    const int recorded = std::min(BotCount(), static_cast<int>(BotsStatusesAtJump.size()));
    for (int i = 0; i < recorded; ++i) {
        const BotStatus& status = BotsStatusesAtJump[static_cast<std::size_t>(i)];
        IRaceRacer* bot = Bot(i);
        if (!bot || status.m_CharacterStatus != CharacterStatus::OnTube) continue;
        bot->ReviveCharacter(status.m_PassedDistance);
        if (status.m_RacePos >= 0 && status.m_RacePos < slots) {
            bot->SetRacePosition(status.m_RacePos);
            claim(status.m_RacePos, i);
        }
    }
    if (IRaceRacer* player = Player()) player->SetRacePosition(PlayerRacePosBeforeJump);
    claim(PlayerRacePosBeforeJump, -1);

    // Indexed by entry + 1, so the player's -1 falls on slot 0 and bot b on slot b + 1.
    m_Placed.assign(static_cast<std::size_t>(slots), 0);
    for (int e : CharactersPositions)
        if (e >= -1) m_Placed[static_cast<std::size_t>(e + 1)] = 1;
    auto free = CharactersPositions.begin();
    auto fill = [&](int entry) {
        if (entry < -1 || entry >= BotCount() || m_Placed[static_cast<std::size_t>(entry + 1)]) return;
        // The search goes on from the last place filled, because filling never frees an earlier
        // one.
        free = std::find(free, CharactersPositions.end(), -2);
        if (free == CharactersPositions.end()) return;
        *free = entry;
        m_Placed[static_cast<std::size_t>(entry + 1)] = 1;
    };
    for (int e : current) fill(e);
    for (int e = -1; e < BotCount(); ++e) fill(e);  // any racer the old list had lost

    // Restarting also sets the rubber-banding clocks to the present moment and counts the last ten
    // results anew.
    StartRoutines();
}
