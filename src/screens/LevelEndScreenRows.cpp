// The results screen's rows: the result lists, the podium and ranking rows and their pop-in.
#include <algorithm>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/save/DataManager.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "screens/LeaderboardPlayerCountryController.hpp"
#include "screens/LevelEndManager.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/RacerProfiles.hpp"
#include "foundation/profiles/ProfileView.hpp"
#include "foundation/profiles/CountryData.hpp"
#include "screens/VictoryScreenCharacterIcon.hpp"
#include "ui/UIManager.hpp"

namespace {

// The result is empty for a null racer and for one without the icon component. That matters in the
// ranking, where SetDefeatRankWidgets hides a row whose icon is empty; the podium rows are given
// no icon at all.
std::string IconOf(const CharController* racer) {
    if (!racer) return {};
    const VictoryScreenCharacterIcon* icon =
        racer->GetGameObject().GetComponentInChildren<VictoryScreenCharacterIcon>(true);
    return icon ? icon->icon : std::string();
}

// A racer's flag: its country's, else the one it was named with, else the default flag.
std::string FlagOf(const Assets::PlayerProfiles::Source::PlayerProfile* profile, const std::string& named) {
    // A country with an empty flag counts as having none, so the named flag is tried next.
    if (profile && profile->Country && !profile->Country->Flag.empty()) return profile->Country->Flag;
    return named.empty() ? ProfileView::DefaultFlag() : named;
}

}  // namespace

// Starts from an empty list, so a second call does not double the racers. The bots go in first and
// the player is inserted last; the row setters then take a racer's index plus one as the place to
// show.
void LevelEndScreen::BuildResultLists() {
    m_Profiles.clear();
    const RaceManager* race = RaceManager::Instance();
    // The standings include the player, hence the minus one: 8 entries mean 7 bots. Without a race
    // manager the count is 0 and the list ends up holding the player alone.
    const int botCount = race ? std::max(0, static_cast<int>(race->CharactersPositions.size()) - 1) : 0;
    const BotManager* bots = BotManager::Instance();
    for (int k = 0; k < botCount; ++k) {
        // A bot the standings count but the bot list lacks is left out of the results.
        const BotController* bot =
            bots && k < static_cast<int>(bots->botControllers.size()) ? bots->botControllers[k] : nullptr;
        if (!bot) {
            engine::Log::Warning("LevelEndScreen: no bot {} for the results; skipped", k);
            continue;
        }
        RacerResult entry;
        const auto profile = race_profiles::OfBot(*bot);
        entry.name = bot->nickname;
        entry.picture = profile ? profile->Picture : std::string();
        entry.flag = FlagOf(profile.get(), bot->flag);
        entry.icon = IconOf(bot->characterController.Get());
        m_Profiles.push_back(std::move(entry));
    }
    RacerResult player;
    const auto own = race_profiles::OfPlayer();
    player.name = DataManager::GetNickName();
    player.isPlayer = true;
    player.picture = own ? own->Picture : std::string();
    std::string located;
    if (const auto* country = LeaderboardPlayerCountryController::Instance()) located = country->GetFlag();
    player.flag = FlagOf(own.get(), located);
    if (const PlayerController* controller = PlayerController::Instance())
        player.icon = IconOf(controller->characterController.Get());
    // Skipped bots can leave the list shorter than the standings. At position 7 with only 5 bots
    // listed the clamp gives 5, which appends the player; an unclamped insert would go past the
    // end of the vector.
    const int at = std::clamp(PlayerPosition(), 0, static_cast<int>(m_Profiles.size()));
    m_Profiles.insert(m_Profiles.begin() + at, std::move(player));
}

void LevelEndScreen::SetTopThreeRankWidgets(const std::vector<RacerResult>& profiles) {
    // Every row starts as unfilled and is marked once it has a racer. PopInRoutine shows only
    // marked rows, so a row hidden below stays hidden.
    m_TopFilled.assign(topThreePlayerRankWidgets.size(), false);
    for (std::size_t k = 0; k < topThreePlayerRankWidgets.size(); ++k) {
        LevelEndPlayerRankWidget* row = topThreePlayerRankWidgets[k].Get();
        if (!row) continue;
        if (k >= 3 || k >= profiles.size()) {
            row->GetGameObject().SetActive(false);
            continue;
        }
        const RacerResult& r = profiles[k];
        row->Initialize(static_cast<int>(k) + 1, r.name, r.picture, r.flag,
                        static_cast<int>(k) == PlayerPosition(), {});
        m_TopFilled[k] = true;
    }
}

// Puts two places on each side of the player and shifts the window at the ends of the list. With 8
// racers, index 3 gives 1 to 5 and index 7 gives 3 to 7.
std::vector<int> LevelEndScreen::CreateDefeatRankSublist(int playerIndex, int count) {
    constexpr int Rows = 5;
    std::vector<int> window;
    if (count <= 0) return window;
    int start = playerIndex - 2;
    start = std::min(start, count - Rows);
    // This bound has to come after the upper one: with 4 racers, count - Rows is -1, and this step
    // brings the start back to 0.
    start = std::max(start, 0);
    for (int i = start; i < count && i < start + Rows; ++i) window.push_back(i);
    return window;
}

void LevelEndScreen::SetDefeatRankWidgets(const std::vector<RacerResult>& profiles) {
    // The player is found by flag rather than by position, because BuildResultLists may have
    // clamped the place. If no entry is flagged, the window starts at the top of the list.
    int playerIndex = 0;
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i].isPlayer) playerIndex = static_cast<int>(i);
    const std::vector<int> window = CreateDefeatRankSublist(playerIndex, static_cast<int>(profiles.size()));
    m_DefeatFilled.assign(defeatPlayerRanksWidgets.size(), false);
    for (std::size_t k = 0; k < defeatPlayerRanksWidgets.size(); ++k) {
        LevelEndPlayerRankWidget* row = defeatPlayerRanksWidgets[k].Get();
        if (!row) continue;
        // The size test must stay first, since the second test reads window[k].
        if (k >= window.size() || profiles[window[k]].icon.empty()) {
            row->GetGameObject().SetActive(false);
            continue;
        }
        const int index = window[k];
        const RacerResult& r = profiles[index];
        row->Initialize(index + 1, r.name, r.picture, r.flag, r.isPlayer, r.icon);
        m_DefeatFilled[k] = true;
    }
}

void LevelEndScreen::PopInRows(const std::vector<engine::Ref<LevelEndPlayerRankWidget>>& rows,
                               const std::vector<bool>& filled, float delay, bool startAtZero) {
    if (Pelmar::UISystem::UIManager* ui = Pelmar::UISystem::UIManager::Instance())
        ui->StartRoutine(PopInRoutine(rows, filled, delay, startAtZero));
}

// The lists are taken by value so that the coroutine owns them across its waits. Each wait begins
// when the one before it ends, so they add up: with a delay of 0.1 and startAtZero, the rows come
// at 0, 0.1, 0.3, 0.6 and 1.0 s.
engine::Routine LevelEndScreen::PopInRoutine(std::vector<engine::Ref<LevelEndPlayerRankWidget>> rows,
                                             std::vector<bool> filled, float delay, bool startAtZero) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float wait = delay * static_cast<float>(startAtZero ? i : i + 1);
        // The first row of the ranking comes at once, not a frame later.
        if (wait > 0) co_await engine::WaitForSeconds{wait};
        LevelEndPlayerRankWidget* row = rows[i].Get();
        if (!row || i >= filled.size() || !filled[i]) continue;  // a row without a racer only takes its wait
        engine::Transform& t = row->GetTransform();
        row->GetGameObject().SetActive(true);
        // Read before the scale is set to zero, because it is the size the tween grows back to.
        const engine::Vec3 scale = t.LocalScale();
        engine::Tweens::Kill(t);
        t.SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(t, scale, 0.25f)
            .SetEase(i == 0 ? engine::Ease::OutBounce : engine::Ease::OutBack);
    }
}
