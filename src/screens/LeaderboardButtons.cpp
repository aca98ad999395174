/*
 * Every handler starts the same delay routine with a small action, and that action looks up its
 * manager only when the wait is over, so a click does nothing if Instance() then returns null.
 */
#include "screens/LeaderboardButtons.hpp"

#include "flow/GameManager.hpp"
#include "flow/ScoreManager.hpp"

engine::Routine LeaderboardButtons::Delay(std::function<void()> action, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    action();
}

void LeaderboardButtons::OnMultiply() {
    StartRoutine(Delay(
        [] {
            if (ScoreManager* score = ScoreManager::Instance()) score->DoubleUpRank();
        },
        DelaySeconds));
}

void LeaderboardButtons::OnGet() {
    StartRoutine(Delay(
        [] {
            if (GameManager* game = GameManager::Instance()) game->OnNextLevelBtnClick();
        },
        DelaySeconds));
}

void LeaderboardButtons::OnContinue() {
    OnGet();
}
