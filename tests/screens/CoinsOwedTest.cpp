// What a finished race pays, in the game's own scenes on a store saved to disk: the coins are owed
// from the finish, in the same flush as the race number, paid once by the results screen, or once
// at the next start when the game stopped on the results; a doubled reward pays its extra only
// when the video has been watched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "economy/CurrencyManager.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "meta/CupManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "characters/PlayerLink.hpp"
#include "screens/LevelEndManager.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/VictoryScreenReworkManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

namespace fs = std::filesystem;

// What the player's store holds on disk, read as the next start (or a look after a kill) would.
struct OnDisk {
    int coins, owed, raceNum, cupSteps, stepOwed;
    friend bool operator==(const OnDisk&, const OnDisk&) = default;
};

class CoinsOwed : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Dir = fs::temp_directory_path() / ("floatrace-owed-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    // A start of the game on the player's store, up to the menu's first race; `onWritten` sees
    // every flush of this run from its first.
    void Start(std::function<void()> onWritten = {}) {
        if (m_Engine) m_Engine->Quit();
        m_Engine.reset();
        engine::EngineOptions options;
        options.seed = 12345;
        m_Engine = std::make_unique<engine::Engine>(options);
        auto prefs = std::make_unique<engine::Preferences>(engine::Preferences::FileIn(m_Dir));
        prefs->SetOnWritten(std::move(onWritten));
        E().SetSystem(std::move(prefs));
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        // The menu up: what the start-up chose for a new player is on disk from here.
        for (int i = 0; i < 600 && !ABTestLoader::Instance()->IsFinished(); ++i) Frames(1);
        ASSERT_TRUE(ABTestLoader::Instance()->IsFinished());
    }
    OnDisk Disk() const {
        engine::Preferences p(engine::Preferences::FileIn(m_Dir));
        int steps = 0;
        for (const auto& cup : CupManager::Instance()->Cups()) steps += p.GetInt(cup->progress.Key());
        const std::string record = p.GetString(SaveKeys::RaceSettings.name);
        return {p.GetInt(SaveKeys::CurrencyBalanceKey("Coins")), p.GetInt(SaveKeys::LevelEndCoinsOwed.name),
                record.empty() ? -1 : nlohmann::json::parse(record)["RaceNum"].get<int>(), steps,
                p.GetInt(SaveKeys::CupStepOwed.name)};
    }
    // A race played to the pool with the player at 0-based `place`, earning `coins`.
    void FinishAt(int place, int coins) {
        GameManager* game = GameManager::Instance();
        game->GameStartBtn();
        Frames(60 * 4);
        ASSERT_EQ(game->State(), RaceFlowState::Racing);
        PlayerLink::Of(E()).RaceFinished(false);
        RaceManager::Instance()->BotsInPool = place;
        VictoryScreenReworkManager::Instance()->earnedPositionGold = coins;
        game->enteredPool();
    }
    LevelEndScreen* Screen() { return Pelmar::UISystem::UIManager::Instance()->GetScreen<LevelEndScreen>(); }
    void ResultsUpFor(float seconds) {
        for (int i = 0; i < 60 && !Screen()->IsOpenForInput(); ++i) Frames(1);
        ASSERT_TRUE(Screen()->IsOpenForInput());
        Frames(static_cast<long>(seconds * 60));
    }

    fs::path m_Dir;
};

TEST_F(CoinsOwed, AGameStoppedOnTheResultsPaysTheRaceAtItsNextStartOnce) {
    for (int place : {1, 4}) {  // a win and a loss
        SCOPED_TRACE(place);
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
        fs::create_directories(m_Dir);
        Start();
        const OnDisk before = Disk();
        const bool won = place <= 1;
        FinishAt(place, 40);
        // What a kill right after the finish would leave: the race and its coins, together.
        const OnDisk atFinish = Disk();
        EXPECT_EQ(atFinish, (OnDisk{before.coins, 40, before.raceNum + won, before.cupSteps, won}));
        ResultsUpFor(5.0f);
        EXPECT_EQ(Disk(), atFinish) << "nothing is paid before a button is tapped";

        Start();  // quit on the results screen, and started again
        const OnDisk next = Disk();
        EXPECT_EQ(next, (OnDisk{before.coins + 40, 0, before.raceNum + won, before.cupSteps + won, 0}));
        EXPECT_EQ(CurrencyManager::Instance()->GetBalance(CurrencyType::Coins), before.coins + 40);
        EXPECT_TRUE(LogLines().Contains("coins were owed"));
        Start();
        EXPECT_EQ(Disk(), next) << "paid once";
    }
}

TEST_F(CoinsOwed, ContinueAndADoubledRewardPayOnceAndClearTheDebtInTheSameFlush) {
    Start();
    FinishAt(3, 25);
    ResultsUpFor(6.6f);
    Screen()->OnContinueButtonClicked();
    EXPECT_EQ(Disk().coins, 25);
    EXPECT_EQ(Disk().owed, 0);
    ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));

    // Doubled on a cup's last race after a podium finish: the screen stays for the claim. A game
    // stopped there keeps the doubled coins and never pays the claim that did not happen.
    CupData& cup = *CupManager::Instance()->CurrentCup();
    cup.progress.SetValue(cup.Settings._levels);
    FinishAt(2, 30);
    EXPECT_EQ(Disk().owed, 30);
    ResultsUpFor(5.0f);
    Screen()->OnDoubleRewardButtonClicked();
    EXPECT_EQ(Disk().coins, 25) << "no extra before the video ends";
    Screen()->OnRVWatched(true);
    EXPECT_EQ(Disk().coins, 25 + 60);
    EXPECT_EQ(Disk().owed, 0);
    Start();
    EXPECT_EQ(Disk().coins, 25 + 60);
}

// The cups as a start leaves them: the round, the current cup and every cup's progress.
struct CupsState {
    int iteration, current;
    std::vector<int> progress;
    friend bool operator==(const CupsState&, const CupsState&) = default;
};
std::ostream& operator<<(std::ostream& out, const CupsState& s) {
    out << "round " << s.iteration << ", cup " << s.current << ", progress";
    for (int p : s.progress) out << ' ' << p;
    return out;
}
CupsState Cups() {
    const CupManager& cups = *CupManager::Instance();
    CupsState s{cups.iteration.Value(), cups.CurrentCupIndex(), {}};
    for (const auto& cup : cups.Cups()) s.progress.push_back(cup->GetProgress());
    return s;
}

TEST_F(CoinsOwed, AKillAtAnyMomentOfTheListsLastWinLeavesTheCupsAsTheRaceWasOrAsItsStepLeavesThem) {
    // On the last race of the last cup, won; the game stops on the results and the next start
    // takes the step, which completes the list and begins the next round. Each flush of that way
    // is a store a kill could leave; a start on any of them must carry the cups on from there.
    Start();
    CupManager* cups = CupManager::Instance();
    while (cups->CurrentCupIndex() + 1 < static_cast<int>(cups->Cups().size())) cups->CompleteCurrentCup();
    CupData& last = *cups->CurrentCup();
    last.progress.SetValue(last.Settings._levels);
    const CupsState before = Cups();
    ASSERT_EQ(before.iteration, 1);

    std::vector<fs::path> stores;  // kept inside the data folder, which the fixture removes
    fs::create_directories(m_Dir / "kept");
    auto keep = [this, &stores] {
        stores.push_back(m_Dir / "kept" / std::to_string(stores.size()));
        fs::copy_file(engine::Preferences::FileIn(m_Dir), stores.back(), fs::copy_options::overwrite_existing);
    };
    E().FindSystem<engine::Preferences>()->SetOnWritten(keep);
    FinishAt(1, 30);
    ResultsUpFor(5.0f);
    Start(keep);
    const CupsState stepped = Cups();
    EXPECT_EQ(stepped, (CupsState{2, 0, {1, 0, 0}})) << "the next round, its first cup open";
    Start();
    ASSERT_EQ(Cups(), stepped);
    ASSERT_GE(stores.size(), 3u) << "the finish, and the step's own flushes";

    for (std::size_t i = 0; i < stores.size(); ++i) {
        SCOPED_TRACE("killed after flush " + std::to_string(i));
        fs::copy_file(stores[i], engine::Preferences::FileIn(m_Dir), fs::copy_options::overwrite_existing);
        Start();
        const CupsState after = Cups();
        EXPECT_TRUE(after == before || after == stepped) << after;
        Start();
        EXPECT_EQ(Cups(), after) << "a second start moves nothing";
    }
}

}  // namespace
