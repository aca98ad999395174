/*
 * Covers TimeScaleManager, whose Pause saves the engine's time scale and stops the clock and whose
 * Resume gives it back, and the first phase change of FSMManager. A saved scale of -1 means that
 * no pause is open.
 */
#include <gtest/gtest.h>

#include "race/rules/FSMManager.hpp"
#include "race/rules/TimeScaleManager.hpp"
#include "support/EngineFixture.hpp"

using Lirrow::TimeScaleManager;

class TimeScaleTest : public testing_support::EngineTest {};

TEST_F(TimeScaleTest, PauseStopsTheClockAndResumeGivesTheSavedScaleBack) {
    E().GetTime().SetTimeScale(1.5f);
    TimeScaleManager::Pause();
    EXPECT_EQ(E().GetTime().TimeScale(), 0);
    // A second pause must not overwrite the scale saved by the first.
    TimeScaleManager::Pause();
    EXPECT_FLOAT_EQ(TimeScaleManager::SavedTimeScale(), 1.5f);
    TimeScaleManager::Resume();
    EXPECT_FLOAT_EQ(E().GetTime().TimeScale(), 1.5f);
    EXPECT_EQ(TimeScaleManager::SavedTimeScale(), -1);
    // Nothing saved: resume leaves the clock alone.
    E().GetTime().SetTimeScale(0.5f);
    TimeScaleManager::Resume();
    EXPECT_FLOAT_EQ(E().GetTime().TimeScale(), 0.5f);
}

TEST_F(TimeScaleTest, PauseWhileStoppedStillClosesSoALaterPauseWorks) {
    E().GetTime().SetTimeScale(0);
    TimeScaleManager::Pause();
    TimeScaleManager::Resume();
    // A saved 0 must be cleared like any other value; left behind, it would make the next Pause
    // look like a second one.
    EXPECT_EQ(TimeScaleManager::SavedTimeScale(), -1);
    EXPECT_EQ(E().GetTime().TimeScale(), 0);

    E().GetTime().SetTimeScale(1);
    TimeScaleManager::Pause();
    EXPECT_EQ(E().GetTime().TimeScale(), 0);
    TimeScaleManager::Resume();
    EXPECT_EQ(E().GetTime().TimeScale(), 1);
}

TEST_F(TimeScaleTest, SavedScaleBelongsToItsEngine) {
    TimeScaleManager::Pause();
    // The pause is left open on purpose: its saved scale has to go with the old engine and not
    // reach the new one.
    m_Engine.reset();
    m_Engine = std::make_unique<engine::Engine>();
    EXPECT_EQ(TimeScaleManager::SavedTimeScale(), -1);
}

TEST_F(TimeScaleTest, PhaseMachineAnnouncesTheMainMenuOnItsFirstFrame) {
    auto& go = E().CreateObject("FSM");
    auto& fsm = go.AddComponent<FSMManager>();
    std::vector<GamePhase> seen;
    fsm.OnGamePhaseChanged.Add([&](GamePhase p) { seen.push_back(p); });
    // Announced at once, before any frame; the first frame then replaces it with the main menu.
    fsm.ChangePhase(GamePhase::SHOP);
    Frames(1);
    EXPECT_EQ(seen, (std::vector<GamePhase>{GamePhase::SHOP, GamePhase::MAIN_MENU}));
    EXPECT_EQ(fsm.CurrentPhase(), GamePhase::MAIN_MENU);
}
