// The results screen's coins: the score lines with their running total, and the buttons that
// pay the race's coins (Continue / Retry, the doubled reward, the cup's card pack).
#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "platform/PlatformSystem.hpp"
#include "screens/LevelEndManager.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/VictoryScreenReworkManager.hpp"
#include "ui/UIManager.hpp"

using Pelmar::UISystem::UIManager;

namespace {

// Both ways to the reward, the skip and the plain video, are requested under this one placement.
constexpr std::string_view DoubleRewardPlacement = "double_reward";

// Ends any running tween first, so it cannot write over the zero scale. Unlike the rows' pop-in,
// this grows to a scale of 1 whatever scale the object had before.
void PopScale(engine::Transform& t, float duration) {
    engine::Tweens::Kill(t);
    t.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(t, 1.0f, duration).SetEase(engine::Ease::OutSine);
}

void HideButton(const engine::Ref<engine::Button>& button) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(false);
}

}  // namespace

// The position counts from 0 and the printed place from 1, so position 0 asks for the text of
// place 1.
std::string LevelEndScreen::GetScoreInfoPositionText() const {
    return LevelEndPlayerRankWidget::GetPositionText(PlayerPosition() + 1) + " Place";
}

std::string LevelEndScreen::GetScoreKillsText() const {
    const PlayerController* player = PlayerController::Instance();
    const CharController* racer = player ? player->characterController.Get() : nullptr;
    const int kills = racer ? racer->Contacts().Kills() : 0;
    // Only exactly one takes the singular: 0 gives "0 Kicks", 1 gives "1 Kick".
    return std::to_string(kills) + (kills == 1 ? " Kick" : " Kicks");
}

void LevelEndScreen::EnableAndAnimateScoreInfoAndTotalReward() {
    if (engine::GameObject* o = scoreDefeatBackgroundObject.Get()) o->SetActive(isInDefeatSequence);
    if (engine::GameObject* o = scoreVictoryBackgroundObject.Get()) o->SetActive(!isInDefeatSequence);
    if (engine::RectTransform* line = scoreInfoRectTransform.Get()) {
        line->GetGameObject().SetActive(true);
        PopScale(*line, 0.25f);
    }
    if (engine::GameObject* total = totalRewardObject.Get()) {
        total->SetActive(true);
        PopScale(total->GetTransform(), 0.25f);
    }
    StartAnimateEarnedCoinsSequence();
}

// Sets totalRaceCoinAmount, which all three paying buttons use, so it must run before any of them
// can be tapped. Without a tally the parts and the total are 0; without a UI manager the total and
// the double label are still set and only the animation is left out.
void LevelEndScreen::StartAnimateEarnedCoinsSequence() {
    const VictoryScreenReworkManager* tally = VictoryScreenReworkManager::Instance();
    const int position = tally ? tally->earnedPositionGold : 0;
    const int kills = tally ? tally->earnedKillGold : 0;
    // Glide and landing coins share one line, shown as the landing bonus.
    const int landing = tally ? tally->earnedGlideGold + tally->earnedLandingGold : 0;
    totalRaceCoinAmount = position + kills + landing;
    if (engine::Text* text = doubleRewardAmount.Get())
        text->SetText(std::to_string(SavedNumbers::Add(0, 1LL * totalRaceCoinAmount * RV_COIN_MULTIPLIER)));
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    m_ScoreLines =
        ui->StartRoutine(ScoreLinesRoutine(engine::Ref<LevelEndScreen>(this), position, kills, landing));
}

// Shows up to three lines one after another and adds each to the running total. With 100, 0 and 30
// the total counts 0 to 100, then 100 to 130. At the default duration a shown line takes 0.75 s,
// so three lines end about 2.75 s after the start. The screen is fetched again for each line
// because it may go away during the waits.
engine::Routine LevelEndScreen::ScoreLinesRoutine(engine::Ref<LevelEndScreen> self, int position, int kills,
                                                  int landing) {
    // Gives the 0.25 s pop of the score line and the total time to finish before the first amount
    // appears.
    co_await engine::WaitForSeconds{0.5f};
    int sum = 0;
    for (int line = 0; line < 3; ++line) {
        LevelEndScreen* screen = self.Get();
        if (!screen) co_return;
        const int amount = line == 0 ? position : (line == 1 ? kills : landing);
        // A part that earned nothing gets no line and costs one frame instead of 0.75 s.
        if (amount == 0) {
            co_await engine::NextFrame{};
            continue;
        }
        sum += amount;
        screen->AnimateScoreInfoElements();
        if (engine::Text* text = screen->scoreInfoAmountText.Get())
            text->SetText("+" + std::to_string(amount));
        if (engine::Text* text = screen->scoreInfoLabelText.Get())
            text->SetText((line == 0   ? screen->GetScoreInfoPositionText()
                           : line == 1 ? screen->GetScoreKillsText()
                                       : std::string("Landing Bonus")) +
                          ":");
        screen->StartCount(sum - amount, sum);
        const float wait = screen->totalRewardAnimationDuration;
        // Lasts as long as the count just started; the half second after it holds the finished
        // total before the next line.
        co_await engine::WaitForSeconds{wait};
        co_await engine::WaitForSeconds{0.5f};
    }
    // Reached only when the lines run to their end. If a button stops them earlier,
    // MoveDownRoutine hides the line instead.
    if (LevelEndScreen* screen = self.Get())
        if (engine::RectTransform* scoreLine = screen->scoreInfoRectTransform.Get())
            scoreLine->GetGameObject().SetActive(false);
}

void LevelEndScreen::AnimateScoreInfoElements() {
    if (engine::Text* label = scoreInfoLabelText.Get()) PopScale(label->GetTransform(), 0.3f);
    if (engine::GameObject* amount = scoreInfoAmountParentObject.Get()) {
        if (!amount->ActiveSelf()) amount->SetActive(true);
        PopScale(amount->GetTransform(), 0.3f);
    }
}

void LevelEndScreen::StartCount(int start, int target) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // m_Count holds only the newest count, so a count still running must be stopped before this
    // call or its handle is lost.
    m_Count = ui->StartRoutine(CountRoutine(totalRewardAmount, start, target, totalRewardAnimationDuration));
}

engine::Routine LevelEndScreen::CountRoutine(engine::Ref<engine::Text> text, int start, int target,
                                             float duration) {
    float elapsed = 0;
    for (;;) {
        engine::Text* label = text.Get();
        if (!label) co_return;
        // Tested before the division below, so a duration of 0 writes the target at once. Writing
        // the integer itself also makes the count end exactly on the target, free of float
        // rounding.
        if (!(elapsed < duration)) {
            label->SetText(std::to_string(target));
            co_return;
        }
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // From 100 to 130 over 0.25 s, an elapsed time of 0.1 s gives t = 0.4 and shows 112.
        // Counting down to 0 works the same way, with a negative difference.
        const float value = static_cast<float>(start) + t * static_cast<float>(target - start);
        label->SetText(std::to_string(static_cast<int>(std::nearbyint(value))));
        co_await engine::NextFrame{};
        elapsed += label->GetEngine().GetTime().DeltaTime();
    }
}

void LevelEndScreen::MoveScoreInfoElementsDown() {
    UIManager* ui = UIManager::Instance();
    if (ui && scoreInfoRectTransform) ui->StartRoutine(MoveDownRoutine(scoreInfoRectTransform));
}

engine::Routine LevelEndScreen::MoveDownRoutine(engine::Ref<engine::RectTransform> line) {
    engine::RectTransform* rt = line.Get();
    if (!rt) co_return;
    const engine::Vec2 from = rt->AnchoredPosition();
    // The goal is a fixed height of -50, not an offset from the start; x stays as it was.
    const engine::Vec2 to{from.x, -50};
    float elapsed = 0;
    for (;;) {
        rt = line.Get();
        if (!rt) co_return;
        const float t = std::clamp(elapsed / 0.5f, 0.0f, 1.0f);
        // Eases in and out: t = 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1. From y = 30,
        // the line stands at 17.5 after 0.125 s.
        const float s = 3 * t * t - 2 * t * t * t;
        rt->SetAnchoredPosition(from + (to - from) * s);
        if (t >= 1) break;
        co_await engine::NextFrame{};
        elapsed += rt->GetEngine().GetTime().DeltaTime();
    }
    // Hidden first and put back afterwards, so the jump to the old position is not seen and the
    // next showing starts from the right place.
    rt->GetGameObject().SetActive(false);
    rt->SetAnchoredPosition(from);
}

// The buttons call this before they start the payout count. Score lines left running would start
// further counts on the same text, and calling it after StartCount would stop the payout count
// itself.
void LevelEndScreen::StopScoreRoutines() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->StopRoutine(m_ScoreLines);
    ui->StopRoutine(m_Count);
}

// The amount is the full sum, already multiplied when doubled is true. The origin is null when the
// caller wants none or the total object is absent. Without a manager the coins still reach the
// wallet through the static call.
void LevelEndScreen::Pay(int amount, bool doubled, bool withOrigin) {
    engine::Transform* origin = withOrigin && totalRewardObject ? &totalRewardObject->GetTransform() : nullptr;
    if (LevelEndManager* manager = LevelEndManager::Instance()) {
        manager->PayRaceCoins(amount, doubled, origin);
        return;
    }
    LevelEndManager::AddRaceCoinsToWallet(amount, doubled, origin, "LevelEndScreen");
}

// ---- the buttons ----

void LevelEndScreen::OnContinueButtonClicked() {
    if (!m_OpenForInput || m_Paid) return;
    // Set before anything is paid, so a second tap stops at the guard. A video still under way
    // then finds it set in OnRVWatched and pays nothing.
    m_Paid = true;
    if (engine::Button* b = continueButton.Get()) b->SetInteractable(false);
    HideButton(continueButton);
    HideButton(doubleRewardButton);
    StopScoreRoutines();
    MoveScoreInfoElementsDown();
    // The stopped count may have left a partial sum on the text, so the full total is written
    // before it runs down to 0.
    if (engine::Text* text = totalRewardAmount.Get()) text->SetText(std::to_string(totalRaceCoinAmount));
    StartCount(totalRaceCoinAmount, 0);
    Pay(totalRaceCoinAmount, false, true);
    if (LevelEndManager* manager = LevelEndManager::Instance()) manager->LeaveLevelEndScreenDelayed(1.5f);
}

void LevelEndScreen::OnDoubleRewardButtonClicked() {
    if (!m_OpenForInput || m_Paid || m_Doubling) return;
    // Set before the video is requested, because OnRVWatched drops any answer that arrives while
    // this is false.
    m_Doubling = true;
    engine::Button* button = doubleRewardButton.Get();
    if (button) button->SetInteractable(false);
    // The callback holds a reference instead of a bare this, since the screen may be gone by the
    // time the video ends.
    engine::Ref<LevelEndScreen> self(this);
    auto done = [self](bool success) {
        if (LevelEndScreen* screen = self.Get()) screen->OnRVWatched(success);
    };
    if (SkipItsManager* skipIts = SkipItsManager::Instance(); skipIts && SkipItsManager::IsSkipItsEnabled()) {
        skipIts->ShowRewardedVideoOrConsumeSkipIts(
            done, DoubleRewardPlacement,
            button ? &static_cast<engine::RectTransform&>(button->GetTransform()) : nullptr);
        return;
    }
    platform::PlatformSystem::Of(GetEngine()).gameServices->ShowRewardedVideo(DoubleRewardPlacement, done);
}

void LevelEndScreen::OnRVWatched(bool success) {
    // Drops an answer nobody waits for: a repeated one, or one that comes after the claim button
    // has cleared the flag.
    if (!m_Doubling) return;
    m_Doubling = false;
    if (!success || m_Paid) {
        // Nothing changes: the offer stays for another try.
        if (engine::Button* b = doubleRewardButton.Get()) b->SetInteractable(true);
        return;
    }
    m_Paid = true;
    // The same expression as the label in StartAnimateEarnedCoinsSequence, so the sum paid is the
    // sum offered: 120 coins pay 240. The 1LL makes the product 64-bit, so it cannot overflow an
    // int.
    const int amount = SavedNumbers::Add(0, 1LL * totalRaceCoinAmount * RV_COIN_MULTIPLIER);
    HideButton(continueButton);
    HideButton(doubleRewardButton);
    StopScoreRoutines();
    // Marks the Continue step as already done, so a reward doubled before its time code does not
    // bring the button up later.
    wasContinueTriggered = true;
    MoveScoreInfoElementsDown();
    if (engine::Text* text = totalRewardAmount.Get()) text->SetText(std::to_string(amount));
    StartCount(amount, 0);
    Pay(amount, true, true);
    // On a cup's last race after a podium finish the player claims the cup's pack next.
    if (isInVictorySequence && IsCupLastRace()) return;
    if (LevelEndManager* manager = LevelEndManager::Instance()) manager->LeaveLevelEndScreenDelayed(1.5f);
}

void LevelEndScreen::OnClaimCardPackButtonClicked() {
    engine::Button* button = claimCardPackButton.Get();
    if (!m_OpenForInput || m_Claimed) return;
    m_Claimed = true;
    if (button) button->SetInteractable(false);
    HideButton(doubleRewardButton);
    // A video answer that is still to come is now ignored by OnRVWatched, so it cannot pay on top
    // of the claim.
    m_Doubling = false;
    // Paid without an origin and without a count down, as the screen is left for the card pack at
    // once.
    Pay(totalRaceCoinAmount, false, false);
    if (LevelEndManager* manager = LevelEndManager::Instance()) manager->LeaveToCardPackScreen();
}
