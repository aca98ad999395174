/*
 * Runs the lobby between the start button and the race. Open clears what an earlier visit left,
 * passes a pending boost to the GameManager, works out the countdown step, starts the game setup
 * and then hands two coroutines to the UI manager: one shows the digits and ends in EndCountDown,
 * the other fills the racer cards. Both hold an engine::Ref to the screen and resolve it again
 * after a wait, because the screen can go while they sleep. countDownStepTime must be set before
 * they start, since the fades and the text scaling read it.
 */
#include "screens/PreRunScreen.hpp"

#include "characters/PlayerController.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/canvas/UiTweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/base/FlowController.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/localization/Localization.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "race/rules/RaceFlags.hpp"
#include "flow/GameManager.hpp"
#include "flow/RaceScreensLink.hpp"
#include "screens/InGameNotificationManager.hpp"
#include "screens/InGameScreen.hpp"
#include "screens/RacerProfiles.hpp"
#include "ui/UIManager.hpp"

using Pelmar::UISystem::UIManager;

void PreRunScreen::Awake() {
    UIScreen::Awake();
    // Lets other code open this screen through the link; the call returns false when there is no
    // UI manager or the screen does not open.
    RaceScreensLink::Of(GetEngine()).OpenPreRun = [] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->OpenScreen<PreRunScreen>() != nullptr;
    };
}

void PreRunScreen::OnDestroy() {
    RaceScreensLink::Of(GetEngine()).OpenPreRun = nullptr;
}

void PreRunScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    // A repeat visit is reset before anything else: ResetScreen clears boostEnabled, so from here
    // only hasSharkStartBoost can bring a boost into the new start.
    if (visited) ResetScreen();
    visited = true;
    if (sharkButton) sharkButton->SetActive(false);
    GameManager* game = GameManager::Instance();
    if ((game && game->hasSharkStartBoost) || boostEnabled) {
        if (sharkButton) sharkButton->SetActive(false);
        if (PlayerController* player = PlayerController::Instance()) player->EnableSharkVisuals();
        if (game) game->hasSharkStartBoost = true;
    }
    UIScreen::Open(useTransition, std::move(transitionParams));
    // A quarter of the total, for three digits and the go text: 2.4 gives 0.6 at time scale 1.
    countDownStepTime = countDownTotalTime * 0.25f * GetEngine().GetTime().TimeScale();
    StartGame();
    if (UIManager* ui = UIManager::Instance()) {
        ui->StartRoutine(CountDownRoutine(this, countDownStepTime));
        ui->StartRoutine(SetBotProfilesRoutine(this));
    } else {
        engine::Log::Error("PreRunScreen: no UI manager to run the countdown on");
    }
    auto* flow = Pelmar::Features::FTUE::FlowController::Instance();
    if (cupHUD) cupHUD->GetGameObject().SetActive(flow && flow->IsCupsEnabled());
}

// Restores the opening look for another visit: the backdrop that the last countdown faded out and
// switched off is active and opaque again. Open sets visited back to true right after.
void PreRunScreen::ResetScreen() {
    boostEnabled = false;
    if (sharkButton) sharkButton->SetActive(false);
    if (countDownBg) {
        countDownBg->GetGameObject().SetActive(true);
        countDownBg->SetAlpha(1);
    }
    ResetProfiles();
    visited = false;
    UIScreen::Close(true, nullptr);
}

void PreRunScreen::ResetProfiles() {
    for (auto& card : botPreRunProfiles)
        if (card) card->Reset();
}

void PreRunScreen::StartGame() {
    RaceFlags::Of(GetEngine()).GameStarted = true;
    // When there is a GameManager, Open has already given it the boost, so the flag only decides
    // the notice here and is cleared to announce it once.
    if (boostEnabled) {
        if (InGameNotificationManager* notes = InGameNotificationManager::Instance())
            if (NotificationView* view = notes->GetNotificationView())
                view->NewNotif(NotifInfo()
                                   .SetText(Nimbari::Distribution::Localization::GetTranslation(
                                       "notification_startboost"))
                                   .SetIconID(NotifInfo::kBoostIcon)
                                   .SetIsBig(true)
                                   .SetIsLong(true));
        boostEnabled = false;
    }
    if (GameManager* game = GameManager::Instance()) game->InitializeGameWithStartButton();
}

// Takes four steps in all, one for each digit and one for the go text, so a step of 0.6 ends after
// 2.4. If the screen goes meanwhile, the remaining waits run on without it and EndCountDown is not
// called.
engine::Routine PreRunScreen::CountDownRoutine(engine::Ref<PreRunScreen> self, float step) {
    static constexpr const char* kDigits[] = {"3", "2", "1"};
    EventBus::OnCountDownStart().Invoke();
    if (PreRunScreen* s = self.Get()) s->CountDownBgVisibility(true);
    for (const char* digit : kDigits) {
        if (PreRunScreen* s = self.Get()) s->ShowSecLeft(digit, false);
        co_await engine::WaitForSeconds{step};
    }
    if (PreRunScreen* s = self.Get()) {
        s->CountDownBgVisibility(false);
        s->ShowSecLeft(kGo, true);
    }
    co_await engine::WaitForSeconds{step};
    if (PreRunScreen* s = self.Get()) s->EndCountDown();
}

void PreRunScreen::EndCountDown() {
    UIManager* ui = UIManager::Instance();
    // The race this countdown was for is gone when the screens were cleaned for the menu.
    if (!ui || ui->CurrentScreen() != this) {
        engine::Log::Info("PreRunScreen: the countdown ended after its race was left; nothing starts");
        return;
    }
    if (GameManager* game = GameManager::Instance()) game->StartGame();
    EventBus::OnCountDownFinish().Invoke();
    EventBus::OnRaceStart().Invoke();
    ui->OpenScreen<InGameScreen>();
}

void PreRunScreen::CountDownBgVisibility(bool value) {
    engine::Image* bg = countDownBg.Get();
    if (!bg) return;
    if (value) bg->GetGameObject().SetActive(true);
    engine::Ref<engine::Image> ref(bg);
    // On a fade out the image stays active until the tween completes, or the fade would not be
    // seen; the Ref covers an image destroyed before then.
    engine::UiTweens::Fade(*bg, value ? 1.0f : 0.0f, countDownStepTime).OnComplete([ref, value] {
        if (engine::Image* image = ref.Get()) image->GetGameObject().SetActive(value);
    });
}

void PreRunScreen::ShowSecLeft(const char* text, bool last) {
    if (engine::Text* label = countDownText.Get()) {
        label->SetText(text);
        engine::Transform& t = label->GetTransform();
        // The previous digit's scale tween is stopped first, or it would keep writing over the
        // scale set here.
        engine::Tweens::Kill(t);
        t.SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(t, 1.0f, countDownStepTime * GetEngine().GetTime().TimeScale())
            .SetEase(engine::Ease::OutElastic);
    }
    if (auto* haptics = GetEngine().FindObjectOfType<Haptic::HapticManager>())
        haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);
    if (SoundEffect* sound = SoundEffect::Instance())
        last ? sound->Play_CountdownGo() : sound->Play_Countdown();
}

engine::Routine PreRunScreen::SetBotProfilesRoutine(engine::Ref<PreRunScreen> self) {
    PreRunScreen* s = self.Get();
    if (!s) co_return;
    const int n = static_cast<int>(s->botPreRunProfiles.size());
    if (n == 0) co_return;
    engine::Random& random = s->GetEngine().GetRandom();
    // With one card n / 2 is 0 and the player takes card 0; with 8 cards the place comes from
    // Range(0, 4).
    const int playerPlace = n / 2 > 0 ? random.Range(0, n / 2) : 0;
    // Caps each wait so that the cards after the player's fit inside the countdown time: 8 cards
    // with the player at 2 give 2.4 / 6 = 0.4, and the five cards left take at most 2.0 in all.
    s->maxTime = s->countDownTotalTime / static_cast<float>(n - playerPlace);
    const float maxTime = s->maxTime;
    if (BotPreRunProfile* card = s->botPreRunProfiles[static_cast<std::size_t>(playerPlace)].Get())
        card->SetProfile(*race_profiles::OfPlayer(), true);
    co_await engine::WaitForSeconds{s->beforeProfilesTime};
    // Card i shows bot i of the live list; a card past the race's bots stays vacant, and so do
    // the ones after it.
    auto fill = [](PreRunScreen& screen, int i) {
        BotManager* bots = BotManager::Instance();
        if (!bots || i >= static_cast<int>(bots->botControllers.size())) return false;
        BotController* bot = bots->botControllers[static_cast<std::size_t>(i)];
        BotPreRunProfile* card = screen.botPreRunProfiles[static_cast<std::size_t>(i)].Get();
        if (!bot || !card) return false;
        card->SetProfile(*race_profiles::OfBot(*bot), false);
        return true;
    };
    for (int i = 0; i < n; ++i) {
        if (i == playerPlace) continue;
        // Cards before the player's fill in one go without a pause; the ones behind it come in
        // after random waits.
        if (i > playerPlace) co_await engine::WaitForSeconds{random.Range(0.1f, maxTime)};
        s = self.Get();
        if (!s || !fill(*s, i)) co_return;
    }
}

void PreRunScreen::Callback_BoostButtonClicked() {
    if (!IsOpen()) return;
    engine::Ref<PreRunScreen> self(this);
    auto done = [self](bool success) {
        if (PreRunScreen* s = self.Get()) s->StartWithBoostVideoCallback(success);
    };
    // With skip-its enabled and a manager present the boost goes that way; otherwise, also when
    // the manager is missing, it falls to the platform's rewarded video. Without game services the
    // click does nothing.
    if (SkipItsManager::IsSkipItsEnabled()) {
        if (SkipItsManager* skipIts = SkipItsManager::Instance()) {
            skipIts->ShowRewardedVideoOrConsumeSkipIts(done, "start_boost_prerun", nullptr);
            return;
        }
    }
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ShowRewardedVideo("start_boost_prerun", done);
}

// An unsuccessful video leaves everything as it was. ResetScreen later clears boostEnabled but
// leaves hasSharkStartBoost set.
void PreRunScreen::StartWithBoostVideoCallback(bool success) {
    if (!success) return;
    boostEnabled = true;
    if (PlayerController* player = PlayerController::Instance()) player->EnableSharkVisuals();
    if (sharkButton) sharkButton->SetActive(false);
    if (GameManager* game = GameManager::Instance()) game->hasSharkStartBoost = true;
}
