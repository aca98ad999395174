// The leaderboards in the game's own flow: from the finish through the results to the worldwide
// leaderboard and back to the menu under the served switch and its first race, the board missing
// from the scene, the older board when the power-up hub shows it, and the victory overlay (its
// registration, the race's tally and the overlay's show when it is raised).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "characters/PlayerLink.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "platform/PlatformSystem.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "screens/LeaderboardController.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/VictoryScreenReworkCanvasSetup.hpp"
#include "screens/VictoryScreenReworkManager.hpp"
#include "screens/WorldwideLeaderboardScreen.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/TypeName.hpp"
#include "ui/UIManager.hpp"

namespace {

class LeaderboardFlow : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(UntilReady());
        game = GameManager::Instance();
        ui = Pelmar::UISystem::UIManager::Instance();
        ui->OnScreenOpened.Add([this](Pelmar::UISystem::UIScreen* s) {
            opened.push_back(Pelmar::UISystem::ShortTypeName(typeid(*s)));
        });
    }
    bool UntilReady() { return testing_support::RunUntilRaceReady(E(), 1200); }
    void Serve(int firstRace) {
        auto* meta = Pelmar::Features::FeatureManager::Configuration()->HybridMeta.Config();
        meta->WorldwideLeaderboardEnabled = true;
        meta->WorldwideLeaderboardFirstTimeAppearance = firstRace;
    }
    void SetRaceNum(int raceNum) {
        RaceSettings settings = DataManager::GetRaceSettings();
        settings.RaceNum = raceNum;
        DataManager::SetRaceSettings(settings);
    }
    // Plays a race to the pool with the player at 0-based `place`.
    void FinishAt(int place) {
        game->GameStartBtn();
        Frames(60 * 4);
        ASSERT_EQ(game->State(), RaceFlowState::Racing);
        PlayerLink::Of(E()).RaceFinished(false);
        RaceManager::Instance()->BotsInPool = place;
        game->enteredPool();
    }
    // Through the results screen as a player: its button once it shows.
    void LeaveResults() {
        for (int i = 0; i < 60 * 10; ++i) {
            Frames(1);
            auto* results = ui->GetScreen<LevelEndScreen>();
            if (results->IsOpenForInput() && results->continueButton->GetGameObject().ActiveInHierarchy())
                break;
        }
        ASSERT_TRUE(Tap("ContinueButton"));
        Frames(60 * 2);  // the results are left 1.5 s later
    }
    bool Tap(std::string_view name) { return E().GetSystem<engine::EventSystem>().ClickObject(name); }
    bool Opened(const std::string& type) {
        return std::find(opened.begin(), opened.end(), type) != opened.end();
    }
    WorldwideLeaderboardScreen* Board() { return ui->GetScreen<WorldwideLeaderboardScreen>(); }
    Sprint1Container& Hub() { return *Sprint1Container::Instance(); }
    engine::Preferences& Prefs() { return foundation::PrefsStore(); }

    GameManager* game = nullptr;
    Pelmar::UISystem::UIManager* ui = nullptr;
    std::vector<std::string> opened;
};

TEST_F(LeaderboardFlow, TheBoardFollowsTheResultsOnceServedAndDue) {
    Serve(4);
    SetRaceNum(2);
    // A fourth place leaves the race number at 2: 2 + 1 is short of 4, so the menu comes next.
    FinishAt(3);
    LeaveResults();
    ASSERT_TRUE(UntilReady());
    EXPECT_FALSE(Opened("WorldwideLeaderboardScreen"));

    // A second place takes it to 3: the board follows the results, with the points it had, since
    // the finish still counted race 2 (nothing was pushed for this race).
    FinishAt(1);
    EXPECT_DOUBLE_EQ(Hub()._addedCoins, 0);
    LeaveResults();
    ASSERT_EQ(ui->CurrentScreen(), Board());
    EXPECT_EQ(Board()->player->pointsText->GetText(), "0");
    for (int i = 0; i < 60 && !Board()->continueButton->GetGameObject().ActiveInHierarchy(); ++i) Frames(1);
    ASSERT_TRUE(Tap("LeaderboardContinueButton"));
    ASSERT_TRUE(UntilReady()) << "Continue goes back to the menu behind the curtain";
    EXPECT_EQ(Prefs().GetInt(SaveKeys::Sprint1Coins.name, -1), 0);
    const int rankAfterFirstShow = Prefs().GetInt(SaveKeys::Sprint1PlayerRank.name);

    // From race 3 on the finish pushes the race's points, and the board climbs with them.
    opened.clear();
    FinishAt(4);
    const double points = Hub()._addedCoins;
    EXPECT_GT(points, 0);
    LeaveResults();
    ASSERT_EQ(ui->CurrentScreen(), Board());
    EXPECT_DOUBLE_EQ(Board()->playerCoins, points);
    for (int i = 0; i < 60 * 20 && Board()->IsClimbing(); ++i) Frames(1);
    EXPECT_LT(Board()->currentRank, rankAfterFirstShow) << "the climb took the player up the board";
    EXPECT_EQ(Prefs().GetInt(SaveKeys::Sprint1Coins.name), static_cast<int>(points));
    ASSERT_TRUE(Tap("LeaderboardContinueButton"));
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(opened, (std::vector<std::string>{"PreRunScreen", "InGameScreen", "LevelEndScreen",
                                                "WorldwideLeaderboardScreen", "MainMenuScreen"}));
}

TEST_F(LeaderboardFlow, WithoutTheBoardTheResultsLeadToTheMenu) {
    Serve(1);
    E().Destroy(Board()->GetGameObject());
    Frames(1);
    FinishAt(0);
    LeaveResults();
    ASSERT_TRUE(UntilReady());
    EXPECT_TRUE(LogLines().Contains("worldwide leaderboard screen could not be opened"));
}

TEST_F(LeaderboardFlow, TheOlderBoardWorksWhenTheHubShowsItAndTakesEveryDoubling) {
    LeaderboardController* older = Hub().OlderBoard();
    ASSERT_NE(older, nullptr);
    ASSERT_FALSE(older->GetGameObject().ActiveSelf()) << "nothing in the game shows it";
    Prefs().SetInt(SaveKeys::Sprint1PlayerRank.name, 5000);
    Prefs().SetInt(SaveKeys::Sprint1Coins.name, 40);
    auto& settings = *platform::PlatformSystem::Of(E()).settings;

    // A doubling on the worldwide board lays out this board's points too, without showing it.
    Hub().AssignPoints(10);
    Hub().DoubleAssignPoints();
    EXPECT_EQ(older->player->pointsText->GetText(), "60");
    EXPECT_EQ(older->player->addedPointsText->GetText(), "20");
    EXPECT_FALSE(older->GetGameObject().ActiveSelf());

    Hub().ActivateLeaderboard();
    ASSERT_TRUE(older->GetGameObject().ActiveSelf());
    EXPECT_EQ(older->player->nameText->GetText(), "Player") << "no name kept under \"PlayerName\"";
    EXPECT_EQ(older->player->nicknameText->GetText(), DataManager::GetNickName());
    for (int i = 0; i < 60 * 20 && older->IsClimbing(); ++i) Frames(1);
    ASSERT_FALSE(older->IsClimbing());
    EXPECT_LT(older->currentRank, 5000);
    // Not doubled yet: get and the doubling video, the video usable while one is loaded.
    EXPECT_TRUE(older->getButton->ActiveSelf());
    EXPECT_TRUE(older->rvMultiplierButton->ActiveSelf());
    EXPECT_FALSE(older->continueButton->ActiveSelf());
    EXPECT_TRUE(older->X2RV_Button->IsInteractable());
    settings.gameServices.rewardedAvailable = false;
    Frames(2);
    EXPECT_FALSE(older->X2RV_Button->IsInteractable());
    settings.gameServices.rewardedAvailable = true;
    Frames(2);
    ASSERT_TRUE(older->X2RV_Button->IsInteractable());

    const double before = Hub()._currentCoins;
    ASSERT_TRUE(Tap("X2RVButton"));
    Frames(10);  // the press shows for 0.1 s, then the video
    EXPECT_TRUE(platform::PlatformSystem::Of(E()).calls->Contains("doubleup_rank"));
    EXPECT_DOUBLE_EQ(Hub()._currentCoins, before + 10);
    EXPECT_TRUE(Hub().isReactivated);
    EXPECT_TRUE(older->isDoubledPoints);
    for (int i = 0; i < 60 * 20 && older->IsClimbing(); ++i) Frames(1);
    EXPECT_FALSE(older->getButton->ActiveSelf());
    EXPECT_TRUE(older->continueButton->ActiveSelf()) << "after the video only continue is left";

    ASSERT_TRUE(Tap("ContinueButton"));
    Frames(10);
    ASSERT_TRUE(UntilReady()) << "continue leaves for the menu";
}

TEST_F(LeaderboardFlow, TheVictoryOverlayRegistersAndShowsItsDoublingWhileAVideoIsLoaded) {
    VictoryScreenReworkManager& manager = *VictoryScreenReworkManager::Instance();
    VictoryScreenReworkCanvasSetup* overlay = manager.VSRCanvas();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->VSRCanvas->ActiveSelf()) << "its canvas stays hidden: nothing raises its show";
    auto& settings = *platform::PlatformSystem::Of(E()).settings;
    settings.gameServices.rewardedAvailable = false;
    Frames(2);
    EXPECT_FALSE(overlay->_ButtonDoubleCoin->ActiveSelf());
    settings.gameServices.rewardedAvailable = true;
    Frames(2);
    EXPECT_TRUE(overlay->_ButtonDoubleCoin->ActiveSelf());
    // Once the coins are collected the doubling stays away.
    EventBus::OnHideCollectButton().Invoke();
    EXPECT_FALSE(overlay->_ButtonDoubleCoin->ActiveSelf());
    settings.gameServices.rewardedAvailable = false;
    Frames(2);
    settings.gameServices.rewardedAvailable = true;
    Frames(2);
    EXPECT_FALSE(overlay->_ButtonDoubleCoin->ActiveSelf());
}


TEST_F(LeaderboardFlow, TheVictoryOverlayTalliesTheRaceAndCountsItUpWhenItsShowIsRaised) {
    VictoryScreenReworkManager& tally = *VictoryScreenReworkManager::Instance();
    VictoryScreenReworkCanvasSetup& overlay = *tally.VSRCanvas();
    FinishAt(1);
    const int position = tally.earnedPositionGold;
    ASSERT_EQ(tally.Total(), position) << "no knock-out, air time or landing bonus in this race";
    tally.AddGlideGold(15);  // as the score manager adds an air-time bonus

    // Nothing in the game makes the canvas or raises its show; made and raised, it runs as built:
    // one banner for the place.
    tally.CreateCanvas();
    ASSERT_TRUE(overlay.VSRCanvas->ActiveInHierarchy());
    EventBus::OnVictoryScreenShow().Invoke();
    EXPECT_EQ(std::count_if(overlay._banners.begin(), overlay._banners.end(),
                            [](const auto& b) { return b->ActiveSelf(); }),
              1);
    if (overlay._banners.back()->ActiveSelf()) {
        EXPECT_EQ(overlay._banners.back()->GetComponentInChildren<engine::Text>(true)->GetText(), "Finished");
    }
    // No knock-out gold: its line is skipped without its wait, so the air-time line comes first.
    Frames(static_cast<int>((0.2f + overlay._delayForFirstInfo + 0.1f) * 60));
    EXPECT_EQ(overlay.infoText->GetText(), overlay._landingInfoKey);
    EXPECT_EQ(overlay.infoTextCoinAmount->GetText(), "+15");
    Frames(60 * 4);
    EXPECT_EQ(overlay.totalCoin->GetText(), std::to_string(position + 15));
    EXPECT_TRUE(overlay._ButtonDoubleCoin->ActiveSelf()) << "a video is loaded";
    EXPECT_TRUE(overlay._ButtonContiune->ActiveSelf());

    // The slider's particles: one system per fifth of the bar, none below the first fifth.
    overlay.OnCollectAndContinueButtonPressed();  // the slider shows once the coins are collected
    engine::Slider& bar = *overlay._Slider->GetGameObject().GetComponent<engine::Slider>();
    for (const auto& [value, index] : {std::pair{1.0f, 4}, {0.4f, 1}, {0.1f, -1}}) {
        for (const auto& p : overlay._sliderParticles) p->Stop();
        bar.SetValue(value);
        EventBus::OnGetEnvironmentPopUpValue().Invoke(false);
        for (std::size_t k = 0; k < overlay._sliderParticles.size(); ++k)
            EXPECT_EQ(overlay._sliderParticles[k]->IsPlaying(), static_cast<int>(k) == index) << value;
    }

    // The next race's countdown starts the tally again.
    overlay.VSRCanvas->SetActive(false);
    LeaveResults();
    ASSERT_TRUE(UntilReady());
    game->GameStartBtn();
    Frames(60 * 4);
    EXPECT_EQ(tally.Total(), 0);
}

}  // namespace
