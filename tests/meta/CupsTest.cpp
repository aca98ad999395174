/*
 * Drives CupManager over an in-memory engine with saved preferences and checks how wins move cup
 * progress, open the next cup, start a new iteration and survive a restart. A test prepares the
 * configuration, the remote JSON or the saved keys first and then calls Make, so the values are in
 * place before the manager's object becomes active. Progress reads 0 for a locked cup, 1 for a
 * newly opened one and the race count plus one for a completed one, so a four-race cup ends at 5.
 * A restart is imitated by destroying the object, running a frame and calling Make again over the
 * same preferences.
 */
#include <gtest/gtest.h>

#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/FakeServices.hpp"
#include "meta/CupManager.hpp"
#include "support/EngineFixture.hpp"

namespace {

class CupsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        foundation_test::Install<foundation_test::FakeServices>(E(), &platform::Platform::gameServices);
        loader = &E().CreateObject("Preload").AddComponent<ABTestLoader>();
        config._cupSettings = {{"A", "beach", 4}, {"B", "jungle", 4}, {"C", "lagoon", 2}};
    }
    CupManager& Make() {
        // The object stays inactive until the configuration and listeners are attached, otherwise
        // an event raised at activation would be missed. The manager gets its own copy of config,
        // so later edits to config do not reach it.
        engine::GameObject& obj = E().CreateObject("Cups");
        obj.SetActive(false);
        auto& cups = obj.AddComponent<CupManager>();
        cups.cupConfiguration = std::make_shared<CupConfiguration>(config);
        cups.OnInitialized.Add([this] { events.push_back("initialized"); });
        cups.OnCupChanged.Add([this](CupData* c) { events.push_back("changed:" + c->GetName()); });
        cups.OnCupUnlocked.Add([this](CupData* c) { events.push_back("unlocked:" + c->GetName()); });
        obj.SetActive(true);
        return cups;
    }
    // The default of -1 tells a key that was never written from a saved 0.
    int Progress(const std::string& key) { return E().FindSystem<engine::Preferences>()->GetInt(key, -1); }
    std::vector<int> All(const CupManager& cups) {
        std::vector<int> p;
        for (const auto& cup : cups.Cups()) p.push_back(cup->GetProgress());
        return p;
    }
    ABTestLoader* loader = nullptr;
    CupConfiguration config;
    std::vector<std::string> events;
};

TEST_F(CupsTest, WinsWalkThroughTheCupsAndThenANewIteration) {
    CupManager& cups = Make();
    EXPECT_EQ(All(cups), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(cups.CurrentCupIndex(), 0);
    // Progress starts at 1, so three wins bring it to 4, the last of A's four races.
    for (int i = 0; i < 3; ++i) cups.AddCurrentCupProgress();
    EXPECT_TRUE(cups.CurrentCup()->IsLastRace());
    events.clear();
    cups.AddCurrentCupProgress();  // the fourth win completes the cup
    EXPECT_EQ(events, std::vector<std::string>{"unlocked:B"});
    EXPECT_EQ(cups.CurrentCupIndex(), 1);
    EXPECT_EQ(Progress("CupData_A_1_Progress"), 5);

    // Finishes B in one call although none of its races was won. C opens at 1 and has two races,
    // so a single win reaches its last race.
    cups.CompleteCurrentCup();
    events.clear();
    cups.AddCurrentCupProgress();
    EXPECT_TRUE(cups.CurrentCup()->IsLastRace());
    cups.AddCurrentCupProgress();  // the last race of the last cup
    EXPECT_EQ(events, (std::vector<std::string>{"changed:C", "initialized"}));
    // No cup is left to unlock after C, so its final win starts iteration 2 with A open and the
    // others locked.
    EXPECT_EQ(cups.iteration.Value(), 2);
    EXPECT_EQ(cups.CurrentCupIndex(), 0);
    EXPECT_EQ(cups.CurrentCup()->GetName(), "A 2");
    EXPECT_EQ(All(cups), (std::vector<int>{1, 0, 0}));
}

TEST_F(CupsTest, StartUpMakesTheSavedStateConsistent) {
    auto& prefs = *E().FindSystem<engine::Preferences>();
    prefs.SetInt("CupData_A_1_Progress", 3);  // an earlier cup unfinished
    prefs.SetInt("CupData_B_1_Progress", 5);  // a later one completed
    prefs.SetInt("CupData_C_1_Progress", 1);  // and one open
    CupManager& cups = Make();
    // The first unfinished cup becomes current: A keeps its 3, while B's 5 and C's 1 are both
    // reset to 0.
    EXPECT_EQ(cups.CurrentCupIndex(), 0);
    EXPECT_EQ(All(cups), (std::vector<int>{3, 0, 0}));  // later cups locked again

    prefs.SetInt("CupData_A_1_Progress", 5);
    prefs.SetInt("CupData_B_1_Progress", 0);
    E().Destroy(cups.GetGameObject());
    Frames(1);
    CupManager& again = Make();
    // The opposite gap: A is complete but B was never opened, so start-up opens B at 1.
    EXPECT_EQ(again.CurrentCupIndex(), 1);
    EXPECT_EQ(All(again), (std::vector<int>{5, 1, 0}));
}

TEST_F(CupsTest, AWinLeftBeforeItsStepIsTakenAtTheNextStartAndOnlyOnce) {
    auto& prefs = *E().FindSystem<engine::Preferences>();
    CupManager* cups = &Make();
    auto restart = [&] {
        E().Destroy(cups->GetGameObject());
        Frames(1);
        cups = &Make();
    };
    // Won and left the usual way: one step, nothing owed after it.
    cups->MarkRaceWon();
    // MarkRaceWon only records the win. Progress stays at 1 until the step is taken, and the
    // record is already saved in case the game stops here.
    EXPECT_FALSE(prefs.HasUnsavedChanges()) << "owed on disk from the finish";
    EXPECT_EQ(All(*cups), (std::vector<int>{1, 0, 0}));
    cups->AddWonRaceProgress();
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    restart();
    // One win moves 1 to 2. A 3 here would mean the win was counted again at the restart.
    EXPECT_EQ(All(*cups), (std::vector<int>{2, 0, 0}));

    // Won on the cup's last race and the game stopped on the results screen: the next start
    // takes the step (completing the cup and opening the next), and the one after adds nothing.
    prefs.SetInt("CupData_A_1_Progress", 4);
    cups->MarkRaceWon();
    restart();
    EXPECT_EQ(All(*cups), (std::vector<int>{5, 1, 0}));
    EXPECT_EQ(cups->CurrentCupIndex(), 1);
    // Start-up has saved both the step and the settled win, which is why the second restart leaves
    // 5, 1, 0 unchanged.
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    restart();
    EXPECT_EQ(All(*cups), (std::vector<int>{5, 1, 0}));
}

TEST_F(CupsTest, ARemoteListThatLeavesNoCupIsRefused) {
    struct Case {
        const char* json;
        std::size_t cups;
    };
    // An empty list, unreadable text and a value of the wrong type each keep the three configured
    // cups. The last case shows that a shorter but usable list does replace them.
    for (Case c : {Case{R"({"_cupSettings":[]})", 3}, Case{"not json", 3}, Case{R"({"_cupSettings":3})", 3},
                   Case{R"({"_cupSettings":[{"_name":"Solo","_worldId":"beach"}]})", 1}}) {
        loader->CupRemoteConfiguration.Json = c.json;
        CupManager& cups = Make();
        EXPECT_EQ(cups.Cups().size(), c.cups) << c.json;
        ASSERT_NE(cups.CurrentCup(), nullptr) << c.json;
        E().Destroy(cups.GetGameObject());
        Frames(1);
    }
    EXPECT_TRUE(LogLines().Contains("leaves no cup"));
}

TEST_F(CupsTest, WithoutCupsThereIsNoCurrentCup) {
    config._cupSettings.clear();
    CupManager& cups = Make();
    EXPECT_EQ(cups.CurrentCup(), nullptr);
    cups.AddCurrentCupProgress();
    cups.CompleteCurrentCup();
    cups.UnlockNextCup();
    // With an empty list the calls above must do nothing; taking "no cups left" for "all cups
    // completed" would move the iteration to 2.
    EXPECT_EQ(cups.iteration.Value(), 1);
}

}  // namespace
