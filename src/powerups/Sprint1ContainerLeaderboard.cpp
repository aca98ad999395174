// The hub's leaderboard points: the race's points at the finish, each doubling video, and the
// older board's showing and hiding.
#include "engine/canvas/Slider.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/ScoreManager.hpp"
#include "screens/LeaderboardColorPicker.hpp"
#include "screens/LeaderboardController.hpp"
#include "screens/LeaderboardLink.hpp"
#include "screens/WorldwideLeaderboardScreen.hpp"
#include "ui/UIManager.hpp"

namespace {

// False when there is no feature manager or no configuration yet, so AssignPoints then falls back
// to the older board. The manager is tested first, before its configuration is asked for.
bool HybridMetaOn() {
    using Pelmar::Features::FeatureManager;
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    return features && static_cast<bool>(features->HybridMeta);
}

WorldwideLeaderboardScreen* Screen() {
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    return ui ? ui->GetScreen<WorldwideLeaderboardScreen>() : nullptr;
}

}  // namespace

bool Sprint1Container::WorldwideLeaderboardDue() {
    using Pelmar::Features::FeatureManager;
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    const HybridMetaRemoteConfiguration* hybrid =
        features && static_cast<bool>(features->HybridMeta) ? features->HybridMeta.Config() : nullptr;
    // RaceNum + 1 is compared, so with a first appearance of 5 the board becomes due when RaceNum
    // reaches 4. A missing configuration or a disabled board gives false whatever the race number.
    return hybrid && hybrid->WorldwideLeaderboardEnabled &&
           DataManager::GetRaceSettings().RaceNum + 1 >= hybrid->WorldwideLeaderboardFirstTimeAppearance;
}

LeaderboardController* Sprint1Container::OlderBoard() {
    // The search result is stored in `leaderboard`, so later calls skip the search, and other
    // methods can use the handle once this has run. While nothing is found, each call searches
    // again, but the error is logged only the first time.
    if (!leaderboard)
        if (auto* found = GetEngine().FindObjectOfType<LeaderboardController>(true))
            leaderboard = &found->GetGameObject();
    LeaderboardController* board = leaderboard ? leaderboard->GetComponent<LeaderboardController>() : nullptr;
    if (!board && !m_ReportedNoOlderBoard) {
        engine::Log::Error(
            "Sprint1Container: no older leaderboard in the scene; its points are not laid out");
        m_ReportedNoOlderBoard = true;
    }
    return board;
}

void Sprint1Container::AssignPoints(double coins) {
    _addedCoins = coins;
    // The total is rebuilt from the saved coins at each finish, so doublings of the previous race
    // do not carry over. With 100 stored and 30 earned, _currentCoins becomes 130; nothing is
    // written to the save here.
    _currentCoins = SavedNumbers::ReadInt(SaveKeys::Sprint1Coins.name, 0, SaveKeys::Sprint1Coins.range) + coins;
    if (!HybridMetaOn()) {
        if (LeaderboardController* board = OlderBoard()) board->SetPlayerCoins(_currentCoins, coins, false);
        return;
    }
    // With the hybrid feature on but its board not yet due, the points are kept in the two fields
    // and shown on neither board.
    if (!WorldwideLeaderboardDue()) return;
    if (WorldwideLeaderboardScreen* screen = Screen()) screen->SetPlayerCoins(_currentCoins, coins, false);
}

void Sprint1Container::DoubleAssignPoints() {
    // The race's points are added once more and the total is not multiplied: 130 with 30 earned
    // becomes 160, and a second call makes it 190. AssignPoints must have run first, since it sets
    // both numbers.
    _currentCoins += _addedCoins;
    // The older board's doubling shows it again right after this call and relies on its points.
    if (LeaderboardController* board = OlderBoard()) board->SetPlayerCoins(_currentCoins, _addedCoins, true);
    if (HybridMetaOn() && WorldwideLeaderboardDue())
        if (WorldwideLeaderboardScreen* screen = Screen())
            screen->SetPlayerCoins(_currentCoins, _addedCoins, true);
}

void Sprint1Container::ActivateLeaderboard() {
    LeaderboardController* board = OlderBoard();
    if (board) board->DeactivateAllButtons();
    // Set before the object is switched on, so whatever the board does as it becomes active
    // already reads the right state through the link. ReactivateLeaderboard keeps the same order
    // with true.
    isReactivated = false;
    if (RaceManager* race = RaceManager::Instance()) race->DisableOldLeaderboard();
    if (engine::GameObject* obj = leaderboard.Get()) obj->SetActive(true);
    if (engine::Slider* slider = m_EnvironmentSlider.Get()) slider->GetGameObject().SetActive(false);
    EventBus::OnWorldWideLeaderboardShow().Invoke();
}

void Sprint1Container::ReactivateLeaderboard() {
    LeaderboardController* board = OlderBoard();
    if (board) board->DeactivateAllButtons();
    isReactivated = true;
    if (engine::GameObject* obj = leaderboard.Get()) obj->SetActive(true);
    if (board) board->isDoubledPoints = true;
}

void Sprint1Container::DeactivateLeaderboard() {
    // Called for its side effect: it fills the empty handle from the scene, so a board that was
    // never looked up can still be hidden.
    if (!leaderboard) OlderBoard();
    if (engine::GameObject* obj = leaderboard.Get()) obj->SetActive(false);
}

void Sprint1Container::ShowContinueButtonOnLeaderboardAfterRV() {
    if (LeaderboardController* board = OlderBoard()) board->ActivateButtonsAfterRV();
}

void Sprint1Container::BindLeaderboard() {
    engine::Engine& e = GetEngine();
    engine::Ref<Sprint1Container> self(this);
    LeaderboardLink& link = LeaderboardLink::Of(e);
    // Answers true once after the hub wakes, then lowers the flag. Binding again at a race reset
    // replaces this callback but does not raise the flag, so the answer stays false.
    link.TakeFirstShowOfRun = [self] {
        Sprint1Container* hub = self.Get();
        if (!hub || !hub->isStartedGame) return false;
        hub->isStartedGame = false;
        return true;
    };
    link.IsReactivated = [self] {
        const Sprint1Container* hub = self.Get();
        return hub && hub->isReactivated;
    };
    link.SetReactivated = [self](bool on) {
        if (Sprint1Container* hub = self.Get()) hub->isReactivated = on;
    };
    link.DoubleAssignPoints = [self] {
        if (Sprint1Container* hub = self.Get()) hub->DoubleAssignPoints();
    };
    link.HubColors = [self]() -> const LeaderboardColorPicker* {
        const Sprint1Container* hub = self.Get();
        return hub ? hub->leaderboardColors.Get() : nullptr;
    };
    // The race and score managers are optional here and may be made after the hub is enabled.
    // ResetPowerups binds again, which reaches a manager that was absent the first time.
    if (RaceManager* race = RaceManager::Instance())
        race->AssignLeaderboardPoints = [self](int coins) {
            if (Sprint1Container* hub = self.Get()) hub->AssignPoints(coins);
        };
    if (ScoreManager* score = ScoreManager::Instance())
        score->DoubleUpRankDone = [self](bool success) {
            Sprint1Container* hub = self.Get();
            if (!hub) return;
            if (!success) {
                hub->ShowContinueButtonOnLeaderboardAfterRV();
                return;
            }
            // Hiding and showing the board again restarts its show with the doubled points.
            hub->DeactivateLeaderboard();
            // The points must be doubled before the board is shown again, or it would start its
            // show with the old total. A failed video leaves the points alone and only brings back
            // the buttons.
            hub->DoubleAssignPoints();
            hub->ReactivateLeaderboard();
        };
}

void Sprint1Container::ReleaseLeaderboard() {
    LeaderboardLink& link = LeaderboardLink::Of(GetEngine());
    // Assigning a fresh link drops all the hub's leaderboard callbacks at once, so one added in
    // BindLeaderboard needs no line here. Callbacks put on the race and score managers do, as they
    // are cleared one by one.
    link = LeaderboardLink(GetEngine());
    if (RaceManager* race = RaceManager::Instance()) race->AssignLeaderboardPoints = nullptr;
    if (ScoreManager* score = ScoreManager::Instance()) score->DoubleUpRankDone = nullptr;
}
