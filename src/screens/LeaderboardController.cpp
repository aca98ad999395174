/*
 * Runs a whole show of the board from the moment its object is enabled: OnEnable resets the state
 * of the last show and starts the animation, Update feeds frame time to the normal climb, and the
 * shared board code calls back into the overrides for names, scale and buttons. A player already
 * in first place has no climb, so ActivateAnimation finishes that show itself. Otherwise the
 * buttons appear from AfterStop or AfterSwitchToFirst.
 */
#include "screens/LeaderboardController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "platform/PlatformSystem.hpp"
#include "screens/LeaderboardLink.hpp"

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

void LeaderboardController::OnEnable() {
    ShowParticles(false);
    isDoubledPoints = false;
    modCalculated = false;
    botIndex = 0;
    averageBufferBetweenSlots = 10;
    AnimateAll();
    // Keeps a second enable without a disable from registering twice, which would lose the first
    // token and leave that listener in place.
    if (m_Listening) return;
    engine::Ref<LeaderboardController> self(this);
    // The callback holds a Ref, not a bare pointer, so a notification that comes after the board
    // is gone does nothing.
    m_VideoLoaded = platform::PlatformSystem::Of(GetEngine())
                        .gameServices->AddRewardedVideoLoadedListener([self](bool available) {
                            if (LeaderboardController* board = self.Get()) board->CheckRV(available);
                        });
    m_Listening = true;
}

void LeaderboardController::OnDisable() {
    if (!m_Listening) return;
    platform::PlatformSystem::Of(GetEngine()).gameServices->RemoveRewardedVideoLoadedListener(m_VideoLoaded);
    m_Listening = false;
}

void LeaderboardController::Update() {
    // The final approach clears isBotsMovingDown and moves the rows from its own routine, so the
    // two never add up.
    if (isBotsMovingDown && !isFirstOne) ClimbFrame(GetEngine().GetTime().DeltaTime());
}

const LeaderboardColorPicker* LeaderboardController::Colors() const {
    const auto& colors = LeaderboardLink::Of(GetEngine()).HubColors;
    return colors ? colors() : nullptr;
}

// ---- buttons ----

void LeaderboardController::ActivateButtonsBeforeRV() {
    Show(getButton, true);
    Show(rvMultiplierButton, true);
    Show(continueButton, false);
    if (engine::Button* x2 = X2RV_Button.Get())
        x2->SetInteractable(
            platform::PlatformSystem::Of(GetEngine()).gameServices->IsRewardedVideoAvailable());
}

void LeaderboardController::ActivateButtonsAfterRV() {
    Show(getButton, false);
    Show(rvMultiplierButton, false);
    Show(continueButton, true);
}

void LeaderboardController::DeactivateAllButtons() {
    Show(getButton, false);
    Show(rvMultiplierButton, false);
    Show(continueButton, false);
}

void LeaderboardController::CheckRV(bool hasRV) {
    if (engine::Button* x2 = X2RV_Button.Get()) x2->SetInteractable(hasRV);
}

// ---- where this board differs ----

void LeaderboardController::BeforeRankModel() {
    if (LeaderboardRow* p = player.Get())
        if (engine::Text* nickname = p->nicknameText.Get()) nickname->SetText(DataManager::GetNickName());
}

void LeaderboardController::AfterRowLayout() {
    const std::string name = foundation::PrefsStore().GetString(SaveKeys::PlayerName.name, "Player");
    if (LeaderboardRow* p = player.Get())
        if (engine::Text* text = p->nameText.Get()) text->SetText(name);
    // The slot carries the player's name too, since it is the row that ends up behind the player
    // row.
    if (LeaderboardRow* slot = PlayerSlot())
        if (engine::Text* text = slot->nameText.Get()) text->SetText(name);
}

// Remembers the scale before growing, for RestorePlayerScale: a row at 1.0 grows to 1.2 and later
// returns to 1.0. Call it only with the row at rest, or the enlarged scale is stored as the normal
// one.
void LeaderboardController::GrowPlayerRow(bool) {
    LeaderboardRow* p = player.Get();
    if (!p) return;
    engine::Transform& t = p->GetTransform();
    const engine::Vec3 scale = t.LocalScale();
    initialScale = {scale.x, scale.y, 0};
    engine::Tweens::Scale(t, scale + engine::Vec3(0.2f), 0.25f);
}

void LeaderboardController::RestorePlayerScale() {
    if (LeaderboardRow* p = player.Get())
        engine::Tweens::Scale(p->GetTransform(), engine::Vec3(initialScale.x, initialScale.y, 0), 0.45f);
}

void LeaderboardController::AfterStop() {
    const auto& reactivated = LeaderboardLink::Of(GetEngine()).IsReactivated;
    if (reactivated && reactivated())
        ActivateButtonsAfterRV();
    else
        ActivateButtonsBeforeRV();
}

void LeaderboardController::AfterSwitchToFirst() {
    // Goes by the board's own flag, cleared in OnEnable, whereas AfterStop asks the hub's hook.
    isDoubledPoints ? ActivateButtonsAfterRV() : ActivateButtonsBeforeRV();
}

engine::Routine LeaderboardController::ActivateAnimation() {
    co_await engine::WaitForSeconds{MotionDelaySeconds};
    // Held by reference, so a hook cleared during a wait is noticed; that is why it is tested
    // again before the later call.
    const auto& reactivated = LeaderboardLink::Of(GetEngine()).IsReactivated;
    const bool doubledAtStart = reactivated && reactivated();
    StartMotionState();
    // With a climb to run, the stop sequence stores the points and shows the buttons instead.
    if (!isFirstOne) co_return;
    auto settle = [this] {
        if (LeaderboardRow* p = player.Get()) engine::Tweens::Scale(p->GetTransform(), 1.0f, 0.25f);
    };
    settle();
    co_await engine::WaitForSeconds{0.25f};
    StorePoints(playerCoins);
    if (doubledAtStart) {
        ActivateButtonsAfterRV();
        co_return;
    }
    ActivateButtonsBeforeRV();
    // Reached only if the show was not doubled at the start, so a true answer now means the
    // doubling came during the wait. The points are stored again because playerCoins may have
    // grown.
    if (reactivated && reactivated()) {
        settle();
        co_await engine::WaitForSeconds{0.25f};
        StorePoints(playerCoins);
    }
}

std::string LeaderboardController::DumpState() const {
    std::string s =
        "rank=" + std::to_string(currentRank) + " points=" + LeaderboardRow::PointsText(playerCoins);
    if (IsClimbing()) s += " climbing";
    return s;
}
