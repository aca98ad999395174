// The level end in the game's own scenes: from the pool to the results screen and back to the
// next race, what each place saves and when, the timeline, and what each button pays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Camera3dToUIManager.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerLink.hpp"
#include "content/GameScenes.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/CupManager.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "screens/LevelEndManager.hpp"
#include "screens/LevelEndPlayerRankWidget.hpp"
#include "screens/RacerProfiles.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/VictoryScreenReworkManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

// Loads the game's scenes for each test and records two event streams, race outcomes and wallet
// changes. The tests compare these lists exactly, so a missing, repeated or reordered payment
// shows up as a mismatch.
class LevelEndFlow : public testing_support::EngineTest {
protected:
    // A failed assertion here keeps the test body from running, so no test sees a null game
    // pointer because the race never became ready.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(UntilReady());
        game = GameManager::Instance();
        game->RaceEnded.Add([this](const RaceOutcome& o) { outcomes.push_back(o); });
        // The handler ignores the currency type, so a change in another currency would also land
        // in the list and break the exact comparisons.
        CurrencyManager::Instance()->CurrencyBalanceChanged.Add(
            [this](CurrencyType, int amount, engine::Transform*) { payments.push_back(amount); });
    }
    bool UntilReady() { return testing_support::RunUntilRaceReady(E()); }
    // Plays a race to the pool with the player at 0-based `place`, earning `coins` for the place.
    void FinishAt(int place, int coins = 40) {
        // The assertion below ends only this helper, not the calling test, which would carry on
        // with the race unfinished.
        game->GameStartBtn();
        Frames(60 * 4);  // past the countdown: the race has started
        ASSERT_EQ(game->State(), RaceFlowState::Racing);
        PlayerLink::Of(E()).RaceFinished(false);
        // Before the player's distance reaches the end the place is the number of bots in the pool.
        RaceManager::Instance()->BotsInPool = place;
        // The place and the coins must both be set before enteredPool, because the finish is
        // worked out inside that call: the tests read the saved race number straight after it,
        // with no frame in between.
        VictoryScreenReworkManager::Instance()->earnedPositionGold = coins;
        game->enteredPool();
    }
    LevelEndScreen* Screen() { return Pelmar::UISystem::UIManager::Instance()->GetScreen<LevelEndScreen>(); }
    // An empty reference counts as not shown, and so does a button that is active itself but sits
    // under an inactive parent.
    bool Shown(const engine::Ref<engine::Button>& b) { return b && b->GetGameObject().ActiveInHierarchy(); }
    // Frames until the results screen is open, then `seconds` of its timeline.
    void OpenedPlus(float seconds) {
        // The clock starts when the screen accepts input, not at the finish, because an
        // interstitial comes first. The wait is capped at 60 frames, so a screen that never opens
        // fails here instead of hanging.
        for (int i = 0; i < 60 && !Screen()->IsOpenForInput(); ++i) Frames(1);
        ASSERT_TRUE(Screen()->IsOpenForInput());
        // Seconds become frames at 60 a second with any fraction dropped: 5.0 gives 300 frames.
        Frames(static_cast<long>(seconds * 60));
    }
    std::vector<std::string> Transactions() {
        std::vector<std::string> placements;
        // Each entry is the full text of one recorded call, not just its placement, so the tests
        // search inside it for the placement number.
        for (const auto& call : platform::PlatformSystem::Of(E()).calls->CallsOf("ReportItemTransaction"))
            placements.push_back(call.Text());
        return placements;
    }
    int Coins() { return CurrencyManager::Instance()->GetBalance(CurrencyType::Coins); }
    // Follows whichever cup is current at the time of the call. After a race that may have ended a
    // cup, progress values from before and after can belong to different cups.
    CupData& Cup() { return *CupManager::Instance()->CurrentCup(); }

    GameManager* game = nullptr;
    std::vector<RaceOutcome> outcomes;
    // One entry per balance change, in the order paid: {60, 30} means 60 came first.
    std::vector<int> payments;
};

TEST_F(LevelEndFlow, AFourthPlaceRunsTheRankingTimelineAndRetryPaysOnce) {
    const int cupProgress = Cup().GetProgress();
    FinishAt(3, 10);
    // Place 3 is outside the first two, so the race number stays at its starting 0.
    EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, 0);
    EXPECT_EQ(platform::PlatformSystem::Of(E()).calls->Count("ShowInterstitial"), 1u);
    EXPECT_TRUE(platform::PlatformSystem::Of(E()).calls->Contains("before_leaderboard"));
    LevelEndScreen* screen = Screen();
    EXPECT_TRUE(screen->isInDefeatSequence);

    // The checks from here on add up on one timeline: 84 frames, then 12, 120, 60 and 120 more,
    // reaching 396 frames or 6.6 s. Changing one step shifts all the later ones.
    OpenedPlus(1.4f);
    EXPECT_FALSE(screen->rankingPanelObject->ActiveSelf());
    Frames(12);  // 1.6 s
    // Hidden at 1.4 s and shown at 1.6 s, which pins the panel's appearance to a window of 12
    // frames.
    EXPECT_TRUE(screen->rankingPanelObject->ActiveSelf());
    EXPECT_FALSE(screen->podiumPanelObject->ActiveSelf());
    Frames(120);  // 3.6 s: the first score line is up
    // The place is 0-based in the code and 1-based on screen, so 3 reads as 4th.
    EXPECT_EQ(screen->scoreInfoLabelText->GetText(), "4th Place:");
    EXPECT_EQ(screen->scoreInfoAmountText->GetText(), "+10");
    EXPECT_FALSE(Shown(screen->doubleRewardButton));
    Frames(60);  // 4.6 s
    EXPECT_TRUE(Shown(screen->doubleRewardButton));
    // The button offers twice the place's coins, 2 × 10, while the total still shows the plain 10
    // until a video is watched.
    EXPECT_EQ(screen->doubleRewardAmount->GetText(), "20");
    EXPECT_EQ(screen->totalRewardAmount->GetText(), "10");
    EXPECT_FALSE(Shown(screen->continueButton));
    Frames(120);  // 6.6 s
    ASSERT_TRUE(Shown(screen->continueButton));
    EXPECT_EQ(screen->continueButtonText->GetText(), "Retry");
    EXPECT_FALSE(Shown(screen->claimCardPackButton));

    // A double tap: the first pays and leaves, the second finds nothing to press.
    screen->OnContinueButtonClicked();
    screen->OnContinueButtonClicked();
    EXPECT_EQ(payments, (std::vector<int>{10}));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].finishPosition, 3);
    EXPECT_EQ(outcomes[0].coinsPaid, 10);
    // The wallet held nothing before this race, so its balance after the payment equals the 10
    // paid.
    EXPECT_EQ(outcomes[0].walletAfter, 10);
    const std::vector<std::string> transactions = Transactions();
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_NE(transactions[0].find("\"placement\":8"), std::string::npos) << transactions[0];  // level_end

    ASSERT_TRUE(UntilReady()) << "the next race is built behind the curtain";
    // Checked only after leaving the results, since the cup is not updated at the finish and an
    // earlier check would prove nothing.
    EXPECT_EQ(Cup().GetProgress(), cupProgress);
    EXPECT_EQ(Coins(), 10);
}

TEST_F(LevelEndFlow, TheRaceNumberAdvancesOnlyForTheFirstTwoPlaces) {
    // The four races run in one session and progress carries over, so each pass takes its own
    // starting values and compares differences instead of fixed numbers.
    for (int place : {0, 1, 2, 5}) {
        const int raceNum = DataManager::GetRaceSettings().RaceNum;
        const int environment = DataManager::GetRaceSettings().EnvironmentProgress;
        const int cupProgress = Cup().GetProgress();
        const int cupIndex = CupManager::Instance()->CurrentCupIndex();
        // The list keeps growing across the passes, so one new outcome per race is checked against
        // its size before the finish.
        const std::size_t ended = outcomes.size();
        FinishAt(place);
        // At the finish, before the results are even shown.
        const int step = place <= 1 ? 1 : 0;
        // Places 0 and 1 give a step of 1; places 2 and 5 give 0, so a podium finish in third does
        // not advance the race.
        EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, raceNum + step) << place;
        EXPECT_EQ(DataManager::GetRaceSettings().EnvironmentProgress, environment + step) << place;
        EXPECT_EQ(Cup().GetProgress(), cupProgress) << "the cup waits for the way out";
        OpenedPlus(6.6f);
        // On a cup's last race a podium finish, places 0 to 2, leaves through the claim button;
        // every other case leaves through Continue.
        if (Cup().IsLastRace() && place <= 2)
            Screen()->OnClaimCardPackButtonClicked();
        else
            Screen()->OnContinueButtonClicked();
        ASSERT_EQ(outcomes.size(), ended + 1);
        EXPECT_EQ(outcomes.back().finishPosition, place);
        ASSERT_TRUE(UntilReady());
        // Either change counts. When a cup gives way to the next, the new cup's progress could
        // equal the old number, and comparing progress alone would miss the move.
        const bool cupMoved =
            CupManager::Instance()->CurrentCupIndex() != cupIndex || Cup().GetProgress() != cupProgress;
        EXPECT_EQ(cupMoved, step == 1) << place;
    }
}

TEST_F(LevelEndFlow, APodiumFinishShowsThePodiumRowsAndContinue) {
    FinishAt(1);
    LevelEndScreen* screen = Screen();
    EXPECT_TRUE(screen->isInVictorySequence);
    OpenedPlus(2.2f);
    EXPECT_TRUE(screen->podiumPanelObject->ActiveSelf());
    // The rows are indexed by 0-based place, so the player who finished at place 1 is in the
    // second row.
    const LevelEndPlayerRankWidget& second = *screen->topThreePlayerRankWidgets[1];
    EXPECT_TRUE(second.GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(second.playerYouObject->ActiveSelf());
    EXPECT_TRUE(second.silverMedalObject->ActiveSelf());
    EXPECT_EQ(second.playerName->GetText(), DataManager::GetNickName());
    // Another 270 frames, 4.5 s, bring the timeline to 6.7 s, just past the point where the way
    // out is offered.
    Frames(60 * 4 + 30);
    ASSERT_TRUE(Shown(screen->continueButton));
    EXPECT_EQ(screen->continueButtonText->GetText(), "Continue");
}

TEST_F(LevelEndFlow, APodiumFinishStandsTheWinnersOnTheDrawnPodiumAboveRowsWithTheirPicturesAndFlags) {
    FinishAt(2);
    LevelEndScreen* screen = Screen();
    OpenedPlus(2.2f);
    // Each row shows its racer's own picture and flag, both drawn: bots 0 and 1, then the player.
    const engine::SpriteLibrary& sprites = E().GetSystem<engine::SpriteLibrary>();
    BotManager* bots = BotManager::Instance();
    // Listed in finishing order to match the rows: with the player at place 2, the first two
    // places belong to the bots.
    const std::string pictures[] = {race_profiles::OfBot(*bots->botControllers[0])->Picture,
                                    race_profiles::OfBot(*bots->botControllers[1])->Picture,
                                    race_profiles::OfPlayer()->Picture};
    for (int k = 0; k < 3; ++k) {
        const LevelEndPlayerRankWidget& row = *screen->topThreePlayerRankWidgets[static_cast<std::size_t>(k)];
        SCOPED_TRACE(row.playerName->GetText());
        EXPECT_EQ(row.playerAvatar->SpriteName(), pictures[k]);
        for (const engine::Image* image : {row.playerAvatar.Get(), row.playerFlag.Get(), row.playerCharacterIcon.Get()}) {
            // Looking the sprite up by name catches both a name the library does not know and a
            // known sprite with no picture in it.
            const engine::SpriteInfo* sprite = sprites.Find(image->SpriteName());
            EXPECT_TRUE(sprite && !sprite->picture.Empty()) << image->SpriteName();
        }
    }
    // The podium's frame sits above the rows, never behind them.
    const engine::UiRect frame = engine::RectTransform::Of(&screen->podiumBackgroundObject->GetTransform())->ScreenRect();
    // Screen y grows upward here, so a row lies below the frame when its top edge is under the
    // frame's bottom edge.
    for (const auto& row : screen->topThreePlayerRankWidgets)
        EXPECT_LT(engine::RectTransform::Of(&row->GetTransform())->ScreenRect().YMax(), frame.YMin());

    // The characters stand on their steps in the projection: second on the left, first in the
    // middle and highest, third on the right, all facing the camera and all in its view.
    Camera3dToUIManager* projection = Camera3dToUIManager::Instance();
    ASSERT_NE(projection, nullptr);
    engine::GameObject* podium = projection->ObjectToRender.Get();
    ASSERT_NE(podium, nullptr);
    engine::Camera* view = projection->Camera->GetComponent<engine::Camera>();
    // Indexed by place, with 0 for the winner, not by position from left to right.
    engine::Vec3 seen[3];
    const char* anchors[] = {"FirstAnchor", "SecondAnchor", "ThirdAnchor"};
    for (int i = 0; i < 3; ++i) {
        engine::Transform* holder = podium->GetTransform().Find(std::string(anchors[i]) + "/Holder");
        ASSERT_NE(holder, nullptr);
        // Exactly one child: none would mean an empty step, and two would mean a second character
        // was put on the same one.
        ASSERT_EQ(holder->ChildCount(), 1u) << anchors[i];
        engine::Transform& character = *holder->GetChild(0);
        EXPECT_NE(character.GetGameObject().GetComponent<HumanoidController>(), nullptr);
        seen[i] = view->WorldToViewportPoint(character.Position());
        // Viewport coordinates run from 0 to 1 across the view, so these bounds keep the
        // character's origin at least a twentieth of the view away from each edge.
        EXPECT_GT(seen[i].x, 0.05f);
        EXPECT_LT(seen[i].x, 0.95f);
        EXPECT_GT(seen[i].y, 0.05f);
        EXPECT_LT(seen[i].y, 0.95f);
        // Two opposite directions give -1. The limit of -0.9 lets the character turn about 25
        // degrees away from facing the camera head-on.
        EXPECT_LT(engine::Vector3f::Dot(character.Forward(), view->GetTransform().Forward()), -0.9f)
            << anchors[i] << " faces the camera";
        engine::Transform* step = podium->GetTransform().Find("Step" + std::to_string(i + 1));
        ASSERT_NE(step, nullptr);
        EXPECT_NEAR(character.Position().x, step->Position().x, 0.01f);
    }
    // Left to right the order is second, first, third, while the heights fall from first to third.
    EXPECT_LT(seen[1].x, seen[0].x);
    EXPECT_LT(seen[0].x, seen[2].x);
    EXPECT_GT(seen[0].y, seen[1].y);
    EXPECT_GT(seen[1].y, seen[2].y);

    // Past 4.5 s: the wallet's bar clear of the cup, everything of the doubling inside its button.
    Frames(60 * 3);
    auto rectOf = [](const engine::GameObject& o) { return engine::RectTransform::Of(&o.GetTransform())->ScreenRect(); };
    ASSERT_TRUE(screen->currencyBarObject->ActiveInHierarchy());
    if (screen->cupHudObject->ActiveInHierarchy()) {
        // The cup display must end at or below the bar's lower edge; touching is allowed. The
        // check applies only while the cup display is visible.
        EXPECT_LE(rectOf(*screen->cupHudObject).YMax(), rectOf(*screen->currencyBarObject).YMin());
    }
    ASSERT_TRUE(Shown(screen->doubleRewardButton));
    const engine::UiRect button = rectOf(screen->doubleRewardButton->GetGameObject());
    for (engine::Transform* part : screen->doubleRewardButton->GetTransform().Children()) {
        const engine::UiRect r = rectOf(part->GetGameObject());
        EXPECT_TRUE(r.XMin() >= button.XMin() && r.XMax() <= button.XMax() && r.YMin() >= button.YMin() &&
                    r.YMax() <= button.YMax())
            << part->GetGameObject().Name();
    }
}

TEST_F(LevelEndFlow, DoublingOnACupsLastRaceStillLeavesTheClaimAndEachPaysOnce) {
    // Set before the finish, so the race is already the cup's last when the results are prepared.
    // The assertion below confirms that this progress value really means the last race.
    Cup().progress.SetValue(Cup().Settings._levels);  // the cup's last race
    ASSERT_TRUE(Cup().IsLastRace());
    const int cupProgress = Cup().GetProgress();
    FinishAt(2, 30);  // third: a podium, not a win
    LevelEndScreen* screen = Screen();
    // At 5.0 s the doubling button is up but Continue is not due yet, so the test can show that
    // doubling keeps it from appearing.
    OpenedPlus(5.0f);
    ASSERT_TRUE(Shown(screen->doubleRewardButton));
    screen->OnDoubleRewardButtonClicked();
    screen->OnDoubleRewardButtonClicked();  // a second tap while the video runs asks nothing more
    EXPECT_FALSE(screen->doubleRewardButton->IsInteractable());
    // The test reports the video's result by hand. The payment of 60, twice the 30 earned, is
    // expected only once, although the button was clicked twice.
    screen->OnRVWatched(true);
    EXPECT_EQ(payments, (std::vector<int>{60}));
    EXPECT_FALSE(Shown(screen->continueButton));
    Frames(120);  // 7 s
    EXPECT_FALSE(Shown(screen->continueButton)) << "doubling hides Continue for good";
    ASSERT_TRUE(Shown(screen->claimCardPackButton)) << "the claim still comes";
    EXPECT_EQ(game->State(), RaceFlowState::Completed) << "the screen stays for the claim";

    screen->OnClaimCardPackButtonClicked();
    screen->OnClaimCardPackButtonClicked();
    // The claim pays the plain 30 on top of the doubled 60, so 90 in all, and its second click
    // adds nothing.
    EXPECT_EQ(payments, (std::vector<int>{60, 30}));
    const std::vector<std::string> transactions = Transactions();
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_NE(transactions[0].find("\"placement\":9"), std::string::npos) << transactions[0];  // level_end_rv
    EXPECT_NE(transactions[1].find("\"placement\":8"), std::string::npos) << transactions[1];  // level_end
    // Two payments still make a single race outcome, because the race ends once, at the claim.
    ASSERT_EQ(outcomes.size(), 1u);
    // The cup's pack opens on the pack screen; its Continue goes back to the menu under the curtain.
    auto* pack = Pelmar::UISystem::UIManager::Instance()->GetScreen<CardPackOpeningScreen>();
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(pack->IsOpening());
    EXPECT_EQ(pack->screenPlacement, ScreenPlacement::endLevel);
    // The count is taken before the cards are revealed and compared as a difference, so cards
    // credited earlier do not matter.
    const int credited = pack->CardsCredited();
    for (int i = 0; i < 60 * 30 && !pack->continueButton->ActiveInHierarchy(); ++i) Frames(1);
    // The results screen's Continue answers to the same object name, but doubling has hidden it,
    // so the click goes to the pack screen's button.
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("ContinueButton"));
    EXPECT_EQ(pack->CardsCredited() - credited, LevelEndManager::EndLevelCardPackQuantity);
    ASSERT_TRUE(UntilReady()) << "the menu and the next race come back";
    EXPECT_EQ(Cup().GetProgress(), cupProgress);
    EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, 0);
}

TEST_F(LevelEndFlow, AFailedVideoChangesNothingAndATapBeforeTheScreenOpensDoesNothing) {
    FinishAt(4, 25);
    LevelEndScreen* screen = Screen();
    ASSERT_FALSE(screen->IsOpenForInput()) << "the interstitial comes first";
    // These clicks arrive before the screen accepts input and must be ignored; a payment here
    // would come on top of the real one later.
    screen->OnContinueButtonClicked();
    screen->OnClaimCardPackButtonClicked();
    EXPECT_TRUE(payments.empty());
    OpenedPlus(4.6f);
    screen->OnDoubleRewardButtonClicked();
    // A video that was not completed pays nothing and makes the button usable again, so the player
    // can try once more.
    screen->OnRVWatched(false);
    EXPECT_TRUE(payments.empty());
    EXPECT_TRUE(Shown(screen->doubleRewardButton));
    EXPECT_TRUE(screen->doubleRewardButton->IsInteractable());
    Frames(120);
    ASSERT_TRUE(Shown(screen->continueButton));
    // Clicks through the event system instead of calling the handler, so the button must also be
    // reachable on screen. It pays the plain 25, not a doubled 50.
    EXPECT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("ContinueButton"));
    EXPECT_EQ(payments, (std::vector<int>{25}));
}

TEST_F(LevelEndFlow, WithoutAResultsScreenTheCoinsArePaidAndTheMenuComesBack) {
    E().Destroy(Screen()->GetGameObject());
    Frames(1);
    FinishAt(0, 40);
    // OpenedPlus would use the screen that was just destroyed, so plain frames are run here
    // instead.
    Frames(5);
    EXPECT_TRUE(LogLines().Contains("results screen could not be opened"));
    // No button is pressed in this test: without a results screen the place's coins are paid
    // automatically.
    EXPECT_EQ(payments, (std::vector<int>{40}));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].coinsPaid, 40);
    ASSERT_TRUE(UntilReady());
    // The win still advances the race number from 0 to 1, as that is saved at the finish and does
    // not depend on the results screen.
    EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, 1);
}

}  // namespace
