// The race screens in the game's own scenes: the countdown and its lobby cards at the start, the
// in-race place, and the revive offer at a death (its drain, its buttons and its ways out).
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerLink.hpp"
#include "content/GameScenes.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/localization/Localization.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "race/rules/RaceFlags.hpp"
#include "flow/GameManager.hpp"
#include "flow/ScoreManager.hpp"
#include "screens/InGameNotificationManager.hpp"
#include "screens/InGameScreen.hpp"
#include "screens/PreRunScreen.hpp"
#include "screens/ReviveScreen.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

using Pelmar::UISystem::UIManager;

// Fixture for the start, the death and the way out of a race. SetUp loads the scenes and waits for
// a ready race before it fetches the singletons, so a test can press the start button at once. The
// helpers then move the flow on: StartAndRace goes to the in-race screen, Die to the revive offer.
class RaceScreens : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(UntilReady());
        game = GameManager::Instance();
        // Collects the outcome of each race that ends while the test runs. The size of this list
        // shows whether a race was left, and whether it was reported more than once.
        game->RaceEnded.Add([this](const RaceOutcome& o) { outcomes.push_back(o); });
        ui = UIManager::Instance();
        preRun = ui->GetScreen<PreRunScreen>();
        ASSERT_NE(preRun, nullptr);
    }
    bool UntilReady() { return testing_support::RunUntilRaceReady(E()); }
    // Tests the condition before each frame and once more after the last one. A condition that
    // already holds costs no frame, and one that turns true on the very last frame still counts.
    template <class T>
    bool Until(T condition, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }
    std::string CountDownText() const { return preRun->countDownText->GetText(); }
    // The start, then the countdown to its end.
    void StartAndRace() {
        // A fatal assertion in a helper returns from the helper only, so the test body runs on
        // after a failed start.
        game->GameStartBtn();
        ASSERT_TRUE(Until([this] { return ui->CurrentScreen() == ui->GetScreen<InGameScreen>(); }));
    }
    // Plays the player's death as the game reports it: touch goes off first, then the two
    // game-over steps in order. The revive screen is the current one directly afterwards, though
    // it may still be fading in.
    void Die() {
        PlayerLink& link = PlayerLink::Of(E());
        link.DisableTouch();
        link.PreGameOver();
        link.GameOver();
    }

    GameManager* game = nullptr;
    UIManager* ui = nullptr;
    PreRunScreen* preRun = nullptr;
    std::vector<RaceOutcome> outcomes;
};

TEST_F(RaceScreens, TheCountdownShowsItsStepsThenStartsTheRaceAndOpensTheInRaceScreen) {
    // One log for three events, so that their order can be compared as well as their number.
    std::vector<std::string> seen;
    EventBus::OnCountDownStart().Add([&] { seen.push_back("start:" + CountDownText()); });
    EventBus::OnCountDownFinish().Add([&] {
        seen.push_back(std::string("finish:") + (RaceFlags::Of(E()).GameStarted ? "started" : "not started"));
    });
    EventBus::OnRaceStart().Add([&] { seen.push_back("race"); });
    int starts = 0;
    EventBus::OnStartButton().Add([&] { ++starts; });

    game->GameStartBtn();
    EXPECT_EQ(ui->CurrentScreen(), preRun);
    EXPECT_EQ(starts, 1) << "opening the countdown initialises the start once";
    EXPECT_TRUE(RaceFlags::Of(E()).GameStarted);
    EXPECT_EQ(CountDownText(), "3");
    // The countdown has four texts of equal length, so one step is a quarter of the total.
    const float step = preRun->countDownTotalTime * 0.25f;
    ASSERT_FLOAT_EQ(preRun->countDownStepTime, step);

    // Each digit stays one step; "G0!" is the last and the race starts one step after it.
    const double t0 = E().GetTime().GameTimePrecise();
    // Starts with the "3" already checked above, because the loop records changes only. With a
    // step s the list becomes 3 at 0, 2 at s, 1 at 2s and G0! at 3s, and the in-race screen opens
    // at 4s.
    std::vector<std::pair<std::string, double>> shown{{"3", 0}};
    ASSERT_TRUE(Until([&] {
        if (CountDownText() != shown.back().first)
            shown.emplace_back(CountDownText(), E().GetTime().GameTimePrecise() - t0);
        return ui->CurrentScreen() == ui->GetScreen<InGameScreen>();
    }));
    ASSERT_EQ(shown.size(), 4u);
    const char* digits[] = {"3", "2", "1", "G0!"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].first, digits[i]);
        // The slack of 0.02 s is a little more than one frame at 60 frames a second, since a
        // change is noticed only once its frame has run.
        EXPECT_NEAR(shown[i].second, step * static_cast<double>(i), 0.02) << digits[i];
    }
    EXPECT_NEAR(E().GetTime().GameTimePrecise() - t0, step * 4, 0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"start:", "finish:started", "race"}))
        << "the countdown's start comes before \"3\"; its end and the race start after StartGame";
    EXPECT_EQ(game->State(), RaceFlowState::Racing);
}

TEST_F(RaceScreens, LobbyCardsFillWithThePlayerFirstAndSkipMissingBots) {
    // The second card shows the bot at index 1, not index 0, so one bot would not be enough.
    ASSERT_GE(BotManager::Instance()->botControllers.size(), 2u);
    // Two cards: the player's is always the first, bot 1 comes after a wait in [0.1, total / 2].
    preRun->botPreRunProfiles.resize(2);
    game->GameStartBtn();
    BotPreRunProfile& first = *preRun->botPreRunProfiles[0];
    BotPreRunProfile& second = *preRun->botPreRunProfiles[1];
    EXPECT_TRUE(first.IsFilled());
    EXPECT_TRUE(first._youTag->ActiveSelf());
    EXPECT_FALSE(second.IsFilled());
    // Taken right after the start. The fixed time before the profiles is subtracted below, which
    // leaves only the random wait of the second card.
    const double t0 = E().GetTime().GameTimePrecise();
    ASSERT_TRUE(Until([&] { return second.IsFilled(); }));
    const double waited = E().GetTime().GameTimePrecise() - t0 - preRun->beforeProfilesTime;
    EXPECT_GE(waited, 0.1 - 0.02);
    EXPECT_LE(waited, preRun->countDownTotalTime / 2 + 0.02);
    EXPECT_EQ(second.profileView->nameText->GetText(), BotManager::Instance()->botControllers[1]->nickname);
    EXPECT_FALSE(second._youTag->ActiveSelf());
}

TEST_F(RaceScreens, CardsPastTheRacesBotsStayVacantAndTheNextRaceStartsThemEmpty) {
    const std::size_t bots = BotManager::Instance()->botControllers.size();
    // Card numbers above the bot count must stay vacant. With 4 bots this asks for at least 6
    // cards, so the loop below has card 5 to check.
    ASSERT_LT(bots + 1, preRun->botPreRunProfiles.size()) << "the fixture needs more cards than bots";
    StartAndRace();
    Frames(120);
    int filled = 0;
    for (std::size_t i = 0; i < preRun->botPreRunProfiles.size(); ++i) {
        BotPreRunProfile& card = *preRun->botPreRunProfiles[i];
        // IsFilled adds 1 or 0. With 4 bots the player's card and bots 1 to 3 make 4, the least
        // the check after the loop accepts.
        filled += card.IsFilled();
        if (i > bots) {
            EXPECT_FALSE(card.IsFilled()) << "card " << i << " has no bot to show";
        }
    }
    EXPECT_GE(filled, static_cast<int>(bots));  // the player's, and every bot but the one under it

    // Leaving the race and starting the next: the cards are empty again and the background back.
    game->OnExitFromFailureClick();
    ASSERT_TRUE(UntilReady());
    preRun->botPreRunProfiles.resize(1);
    game->GameStartBtn();
    EXPECT_TRUE(preRun->countDownBg->GetGameObject().ActiveSelf());
    // The second start adds no outcome. The one entry is the race that was left, and -1 stands for
    // a race without a finishing place.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].finishPosition, -1);
}

TEST_F(RaceScreens, ACountdownWhoseRaceWasLeftStartsNothing) {
    game->GameStartBtn();
    // A few frames let the countdown get going, so the exit interrupts it midway.
    Frames(5);
    game->OnExitFromFailureClick();  // the race is left during the countdown
    ASSERT_TRUE(UntilReady());
    // Runs longer than the abandoned countdown would have needed: a total of 4 s gives 240 + 30 =
    // 270 frames. If it were still alive, it would start the new race within this time.
    Frames(static_cast<long>(preRun->countDownTotalTime * 60) + 30);
    EXPECT_EQ(game->State(), RaceFlowState::Ready) << "the next race waits for its own start";
    EXPECT_NE(ui->CurrentScreen(), ui->GetScreen<InGameScreen>());
}

TEST_F(RaceScreens, ThePlaceShowsARankImageOrTheOrdinalText) {
    StartAndRace();
    InGameScreen& screen = *ui->GetScreen<InGameScreen>();
    ASSERT_EQ(screen.ranks.size(), 3u);
    // One place and what it must show: the index of the rank image in `ranks`, and the ordinal
    // text, which is set even while an image hides it.
    struct Case {
        int pos;
        int image;  // -1: the text shows
        const char* text;
    };
    // The order alternates between image and text, so each step has to switch off what the step
    // before it showed. Place 2 lights image 1, place 5 brings the text back, and place 0 falls to
    // the text as well.
    for (const Case& c : {Case{2, 1, "2<size=50%>nd"}, Case{5, -1, "5<size=50%>th"},
                          Case{1, 0, "1<size=50%>st"}, Case{0, -1, "0<size=50%>th"}}) {
        screen.UpdatePositionText(c.pos);
        // With an image of -1 no k matches, so all three images must be off.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(screen.ranks[static_cast<std::size_t>(k)]->ActiveSelf(), k == c.image)
                << "place " << c.pos;
        EXPECT_EQ(screen.playerPosText->GetGameObject().ActiveSelf(), c.image < 0) << "place " << c.pos;
        EXPECT_EQ(screen.playerPosText->GetText(), c.text);
    }
    // The score manager's place changes reach the screen.
    ScoreManager::Instance()->OnPlayerPosChanged.Invoke(4);
    EXPECT_EQ(screen.playerPosText->GetText(), "4<size=50%>th");
    // Each change punches the number: it swells by up to a quarter, flat in depth (its elastic
    // ease spends the swings in the first frames), and is back at rest when the punch's 0.35 s
    // are over.
    const engine::Transform& holder = *screen.playerPosText->GetTransform().Parent();
    // Starts at the rest scale. 21 frames at 60 a second are exactly the punch's 0.35 s, so the
    // equality after the loop tests its very end.
    float most = 1;
    for (int f = 0; f < 21; ++f) {
        Frames(1);
        most = std::max(most, holder.LocalScale().x);
        EXPECT_FLOAT_EQ(holder.LocalScale().y, holder.LocalScale().x);
        EXPECT_FLOAT_EQ(holder.LocalScale().z, 1);
    }
    // The lower bound proves that the number moved at all; without it a punch that did nothing
    // would pass.
    EXPECT_GT(most, 1.05f);
    EXPECT_LE(most, 1.25f);
    EXPECT_EQ(holder.LocalScale(), engine::Vec3(1));
    // A number switched off mid-punch comes back at rest.
    ScoreManager::Instance()->OnPlayerPosChanged.Invoke(5);
    Frames(1);
    // Makes sure the punch is really under way, otherwise the rest scale checked below would prove
    // nothing.
    EXPECT_NE(holder.LocalScale(), engine::Vec3(1));
    // No frame runs between the switch and the check, so the scale must be reset by the switching
    // itself and not by the punch playing out.
    screen.GetGameObject().SetActive(false);
    screen.GetGameObject().SetActive(true);
    EXPECT_EQ(holder.LocalScale(), engine::Vec3(1));
}

TEST_F(RaceScreens, TheReviveBarDrainsAndItsEndLeavesTheRaceBehindTheCurtain) {
    StartAndRace();
    // Coins collected before the death are the stake that the offer names.
    ScoreManager::Instance()->AddBonusCoinAndDontNotify(30);
    Die();
    auto* revive = ui->GetScreen<ReviveScreen>();
    ASSERT_EQ(ui->CurrentScreen(), revive);
    EXPECT_EQ(revive->bonusCoinsText->GetText(), "LOSE 30");
    EXPECT_TRUE(revive->bonusCoinsText->GetGameObject().ActiveSelf());
    // Pins the duration that the waits below are built on: 2.5 s is half of it, and 2.5 + 2.6 =
    // 5.1 s is just past its end.
    ASSERT_FLOAT_EQ(ReviveScreen::ReviveCountDownDuration(), 5.0f);

    Seconds(2.5f);
    EXPECT_NEAR(revive->reviveCountDown->Fill(), 0.5f, 0.02f) << "a linear drain over 5 s";
    EXPECT_EQ(game->State(), RaceFlowState::KnockedOut);
    Seconds(2.6f);
    ASSERT_TRUE(Until([&] { return !outcomes.empty(); })) << "the drained bar runs the restart";
    EXPECT_EQ(outcomes[0].finishPosition, -1);
    // The 30 bonus coins are lost with the race.
    EXPECT_EQ(outcomes[0].coinsPaid, 0);
    ASSERT_TRUE(UntilReady());
}

TEST_F(RaceScreens, ReviveJustBeforeTheEndStopsTheBarAndReturnsToTheRace) {
    game->isDevMode = true;  // revives at once, without a video
    StartAndRace();
    Die();
    auto* revive = ui->GetScreen<ReviveScreen>();
    ASSERT_EQ(ui->CurrentScreen(), revive);
    // A tap while the screen is still fading in does nothing.
    revive->Callback_OnReviveButtonClicked();
    // The callback was called directly, so it is the screen itself that has to refuse the early
    // tap.
    EXPECT_EQ(game->State(), RaceFlowState::KnockedOut);
    // Leaves about 0.1 s of the 5 s drain.
    Seconds(4.9f);
    ASSERT_TRUE(revive->IsOpen());
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("ReviveButton"));
    EXPECT_EQ(game->State(), RaceFlowState::Racing);
    EXPECT_EQ(ui->CurrentScreen(), ui->GetScreen<InGameScreen>());
    // Goes well past the moment at which the bar would have run out, so a drain that was not
    // stopped would show up as an outcome.
    Seconds(1.0f);
    EXPECT_TRUE(outcomes.empty()) << "the restart never follows a revive";
    EXPECT_EQ(game->State(), RaceFlowState::Racing);
}

TEST_F(RaceScreens, TheRestartButtonLeavesTheRaceOnceAndHidesTheLossWithoutCoins) {
    StartAndRace();
    Die();
    auto* revive = ui->GetScreen<ReviveScreen>();
    EXPECT_FALSE(revive->bonusCoinsText->GetGameObject().ActiveSelf()) << "nothing at stake";
    // Taps made during the fade-in are ignored, so the click has to wait for the open screen.
    ASSERT_TRUE(Until([&] { return revive->IsOpen(); }));
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("RestartButton"));
    // Both callbacks are called again after the click, as a quick second tap would do. Neither may
    // end the race a second time or bring it back.
    revive->Callback_OnRestartButtonClicked();
    revive->Callback_OnReviveButtonClicked();
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(RaceScreens, AReviveCountdownOfZeroOrLessUsesTheDefault) {
    auto* meta = Pelmar::Features::FeatureManager::Configuration()->HybridMeta.Config();
    ASSERT_NE(meta, nullptr);
    // NaN needs its own case: every ordering comparison with it is false, so a plain test for
    // "zero or less" would let it through.
    for (float seconds : {0.0f, -3.0f, std::nanf("")}) {
        meta->ReviveCountDownDuration = seconds;
        EXPECT_FLOAT_EQ(ReviveScreen::ReviveCountDownDuration(), 5.0f) << seconds;
    }
    meta->ReviveCountDownDuration = 8;
    EXPECT_FLOAT_EQ(ReviveScreen::ReviveCountDownDuration(), 8.0f);
}

TEST_F(RaceScreens, TheKickCounterCountsThePlayersKicksAndStartsAgainAtEachOpening) {
    // Set before the start, so the in-race screen opens with the counter switched on.
    Pelmar::Features::FeatureManager::Configuration()->HybridMeta.Config()->KillCountEnabled = true;
    game->isDevMode = true;
    StartAndRace();
    KillCountPopUp& counter = *ui->GetScreen<InGameScreen>()->killCountPopUp;
    EXPECT_EQ(counter.killCountText->GetText(), "0");
    CharController* racer = PlayerController::Instance()->characterController.Get();
    // Two kicks on the racer itself. The event after them carries 7, so a counter that showed the
    // argument would read 7 and not 2.
    racer->KilledSomeone(nullptr);
    racer->KilledSomeone(nullptr);
    EventBus::OnPlayerKill().Invoke(7, racer);  // the racer's own count is shown, not the argument
    EXPECT_EQ(counter.killCountText->GetText(), "2");
    Die();
    ASSERT_TRUE(Until([&] { return ui->GetScreen<ReviveScreen>()->IsOpen(); }));
    // Dev mode revives at once, so the in-race screen is open again when the click returns.
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("ReviveButton"));
    EXPECT_EQ(counter.killCountText->GetText(), "0") << "reset as the in-race screen opens again";
}

TEST_F(RaceScreens, ABonusShownInTheRaceBecomesACoinNotification) {
    StartAndRace();
    NotificationView* view = InGameNotificationManager::Instance()->GetNotificationView();
    ASSERT_NE(view, nullptr);
    // Goes through the score manager and not the view, so the test covers the whole way from the
    // bonus to its message.
    ScoreManager::Instance()->PlayerKilledSomeone();
    ASSERT_EQ(view->Notifications().size(), 1u);
    const Notification& note = *view->Notifications()[0];
    EXPECT_EQ(note.Label()->GetText(),
              Nimbari::Distribution::Localization::GetTranslation("notification_kill") + "+10");
    // The label starts at its base height plus the view's push offset.
    EXPECT_FLOAT_EQ(note.Info()->Height(), 0.75f + view->pushPosition);
    EXPECT_EQ(note.Info()->IconID(), NotifInfo::kCoinIcon);
}

}  // namespace
