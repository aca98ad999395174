// The race manager's standings and rubber-banding.
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Engine.hpp"
#include "race/rules/RaceManager.hpp"

// Minus infinity is below every real distance, so an absent racer sinks to the back, and two
// absent racers compare equal and are not swapped.
float RaceManager::DistanceOf(int entry) const {
    const IRaceRacer* racer = RacerOf(entry);
    return racer ? racer->DistancePassed() : -std::numeric_limits<float>::infinity();
}

bool RaceManager::Compare2CharPositions(const IRaceRacer& a, const IRaceRacer& b) {
    return a.DistancePassed() > b.DistancePassed();
}

void RaceManager::SendCharPositions() {
    const int count = static_cast<int>(CharactersPositions.size());
    if (IRaceRacer* player = Player()) {
        for (int k = 0; k < count; ++k)
            if (CharactersPositions[static_cast<std::size_t>(k)] == -1) {
                player->SetRacePosition(k);
                break;
            }
    }
    // An absent bot is skipped but still uses up its index, so the places reported to the others
    // always match their positions in the list.
    for (int k = 0; k < count; ++k) {
        int entry = CharactersPositions[static_cast<std::size_t>(k)];
        if (entry == -1) continue;
        if (IRaceRacer* bot = Bot(entry)) bot->SetRacePosition(k);
    }
}

void RaceManager::CheckBotsNameVisibility() {
    for (int entry : CharactersPositions)
        if (entry != -1)
            if (IRaceRacer* bot = Bot(entry)) bot->CheckNameVisibility();
}

void RaceManager::UpdateStandings() {
    // Mostly in order already, so a step usually ends after one walk. Only a strictly larger
    // distance behind moves up: equal distances keep their order.
    const std::size_t n = CharactersPositions.size();
    // One walk carries a slow racer all the way back but moves a fast one up by a single place.
    // Distances 5, 10, 20 become 10, 20, 5, then 20, 10, 5, and a third walk finds nothing to
    // swap. The limit also ends the loop if the distances never settle.
    for (int walk = 0; walk < MaxSortWalks; ++walk) {
        bool swapped = false;
        for (std::size_t k = 1; k < n; ++k) {
            if (DistanceOf(CharactersPositions[k - 1]) < DistanceOf(CharactersPositions[k])) {
                std::swap(CharactersPositions[k - 1], CharactersPositions[k]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    SendCharPositions();
}

engine::Routine RaceManager::CheckCharsPositionsRoutine() {
    while (true) {
        UpdateStandings();
        co_await engine::WaitForSeconds{StandingsPeriod};
    }
}

// The gap is a fraction of the track, not metres: a leader at 600 and a player at 480 on a track
// of 1200 give 0.1. It is 0 when the player leads.
float RaceManager::CalculatePlayerLeaderDistance() const {
    const float length = TrackLength();
    const IRaceRacer* player = Player();
    if (!(length > 0) || !player || CharactersPositions.empty()) return 0;
    const IRaceRacer* leader = RacerOf(CharactersPositions.front());
    if (!leader) return 0;
    float d = std::abs(leader->DistancePassed() / length - player->DistancePassed() / length);
    return std::isfinite(d) ? d : 0.0f;
}

// Returns the shared buffer, so the next call overwrites what an earlier caller still holds. With
// three bots behind a leading player it measures places 1 and 2 and leaves out place 3.
const std::vector<float>& RaceManager::CalculatePlayerBotsDistances() {
    m_BotDistances.clear();
    const IRaceRacer* player = Player();
    if (!player) return m_BotDistances;
    const float p = player->DistancePassed();
    // The walk stops one short of the bot count, so the last-placed racer is never lined up.
    for (int k = 1; k < BotCount(); ++k) {
        if (k >= static_cast<int>(CharactersPositions.size())) break;
        if (const IRaceRacer* bot = RacerOf(CharactersPositions[static_cast<std::size_t>(k)]);
            bot && !bot->IsPlayer())
            m_BotDistances.push_back(std::abs(bot->DistancePassed() - p));
    }
    return m_BotDistances;
}

void RaceManager::ControlCharactersSpeeds() {
    IRaceRacer* player = Player();
    if (!player) return;
    // In the first two races there is no rubber-banding until JumperBotJumped is called: the
    // player's term is zero and the bots ride at the player's speed.
    if ((raceNum == 0 || raceNum == 1) && !m_IsJumperBotJumped && !botV2IsEnabled) {
        player->SetRaceSpeed(0);
        for (int b = 0; b < BotCount(); ++b)
            if (IRaceRacer* bot = Bot(b)) bot->CopySpeed(*player);
        return;
    }
    // The further the leader is ahead, the lower the hardness and the larger the player's bonus:
    // with a maximum of 5, hardness 1 adds nothing and 0.4 adds 3.
    player->SetRaceSpeed((1 - PlayerLeaderDistanceHardness) * m_MaxRaceDifferenceSpeed);
    for (int b = 0; b < BotCount(); ++b) {
        IRaceRacer* bot = Bot(b);
        if (!bot) continue;
        if (bot->DistancePassed() > 50)
            bot->SetRaceSpeed(-1.5f);
        else if (player->CurrentTotalSpeed() < 10)
            bot->SetRaceSpeed(1);
        else
            bot->CopySpeed(*player);
    }
}

engine::Routine RaceManager::RaceManagerRoutine() {
    const std::vector<bool>& last10 = Last10Games();
    int wins = 0;
    for (bool won : last10) wins += won ? 1 : 0;
    const float base = GameABMode == 3 ? 0.5f : 0.6f;
    // Wins move the hardness from the base towards 1: five wins give 0.6 + 0.5 * 0.4 = 0.8, or
    // 0.75 in mode 3. They are counted once, before the loop, so a result added later only matters
    // after a restart.
    RaceDefaultHardness = base + (static_cast<float>(wins) / 10.0f) * (1 - base);
    m_MaxDistance = GameABMode == 3 ? 0.3f : 0.15f;
    m_MinLeaderHardness = 0.3f;
    const float start = GetEngine().GetTime().GameTime();
    // All clocks start at the present time, so the waits of 1, 6 and 10 seconds below are counted
    // from the routine's start.
    m_NotLeadingClock = m_CheckClock = m_LandAheadClock = start;
    while (true) {
        RubberBandStep(GetEngine().GetTime().GameTime());
        co_await engine::WaitForSeconds{RubberBandPeriod};
    }
}

// Has two paths. While the player leads, the bots are brought closer from behind and the step ends
// early; otherwise the gap to the leader sets the hardness and the speeds.
void RaceManager::RubberBandStep(float now) {
    IRaceRacer* player = Player();
    if (!player || CharactersPositions.empty()) return;
    if (CharactersPositions.front() == -1) {
        // The clock is renewed on each step where the player is not in front, so a brief lead
        // changes nothing until it has lasted over a second.
        if (now - m_NotLeadingClock <= 1) return;
        const std::vector<float>& distances = CalculatePlayerBotsDistances();
        if (now - m_CheckClock > 10) {
            const float progress = ProgressPercent(player->DistancePassed(), TrackLength()) / 100.0f;
            if (GetEngine().GetRandom().Range(0, 2) == 0 && progress < 0.7f &&
                CharactersPositions.size() > 3) {
                // The size test above guards this index. With the player in place 0, place 3 is
                // the third bot behind. Setting the clock afterwards holds back the lining up
                // below for six seconds, so the bots are not pulled back meanwhile.
                if (IRaceRacer* third = Bot(CharactersPositions[3])) third->LandAheadPlayer();
                m_LandAheadClock = now;
            }
            // Renewed even when no bot was sent ahead, so the next try is again over ten seconds
            // away.
            m_CheckClock = now;
        }
        const float p = player->DistancePassed();
        for (std::size_t i = 0; i < distances.size() && i + 1 < CharactersPositions.size(); ++i) {
            IRaceRacer* bot = Bot(CharactersPositions[i + 1]);
            if (!bot) continue;
            if (now - m_LandAheadClock > 6) {
                // The first measured gap decides for all the bots in the loop. With the player at
                // 200, they are set at 187, 180.5, 174 and so on, 6.5 apart.
                if (distances[0] > LineUpGap)
                    bot->RepositionBehindPlayer(p - (static_cast<float>(i) * LineUpGap * 0.5f + LineUpGap));
                bot->SetRaceSpeed(player->RaceSpeed() + 10);
            }
        }
        return;
    }
    const float d = CalculatePlayerLeaderDistance();
    // Falls evenly from 1 at no gap to 0 at m_MaxDistance: a gap of 0.05 with a limit of 0.15
    // gives about 0.67, and larger gaps stay at 0. Mode 3 then lifts it to at least 0.3.
    PlayerLeaderDistanceHardness = 1 - std::min(d, m_MaxDistance) / m_MaxDistance;
    if (GameABMode == 3)
        PlayerLeaderDistanceHardness = std::max(PlayerLeaderDistanceHardness, m_MinLeaderHardness);
    TotalHardness = PlayerLeaderDistanceHardness * RaceDefaultHardness;
    // Has to follow the hardness computed above, which sets the player's speed term.
    ControlCharactersSpeeds();
    m_NotLeadingClock = now;
}
