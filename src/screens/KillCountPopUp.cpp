/*
 * Shows the player's kicks and follows the kill event while subscribed. Show resets the text and
 * subscribes; each event then reads the count from the player's contacts and punches the label.
 * Disabling or destroying the object unsubscribes.
 */
#include "screens/KillCountPopUp.hpp"

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"

bool KillCountPopUp::KillCountEnabled() {
    auto* features = Pelmar::Features::FeatureManager::Configuration();
    auto* meta = features ? features->HybridMeta.Config() : nullptr;
    // A missing manager or configuration counts as switched off.
    return meta && meta->KillCountEnabled;
}

void KillCountPopUp::Start() {
    // The view hides itself on its first frame, which disables it: that is not its screen
    // closing, so a counter the screen has just shown keeps listening once it slides in.
    const bool listening = m_Listening != 0;
    UIView::Start();
    uISidePopUpTransitionParams =
        std::make_shared<Pelmar::UISystem::UISidePopUpTransitionParams>(inPosition.Get(), outPosition.Get());
    Open(true, uISidePopUpTransitionParams);
    // UIView::Start disabled the object, which ran OnDisable and dropped the subscription, so it
    // is made again here.
    if (listening) Listen();
}

void KillCountPopUp::Show() {
    if (!KillCountEnabled()) return;
    if (killCountText) killCountText->SetText("0");
    Listen();
}

void KillCountPopUp::Listen() {
    // Dropping the old subscription first leaves one handler however often Show runs.
    StopListening();
    m_Listening = EventBus::OnPlayerKill().Add(
        [this](int count, CharController* racer) { UpdateKillCount(count, racer); });
}

void KillCountPopUp::UpdateKillCount(int, CharController*) {
    engine::Text* label = killCountText.Get();
    PlayerController* player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    if (!label || !racer) return;
    label->SetText(std::to_string(racer->Contacts().Kills()));
    engine::Transform& t = label->GetTransform();
    // An earlier punch may still be waiting or running; it is ended and the scale reset so punches
    // do not add up. The number changes at once, the punch follows 0.2 s later.
    engine::Tweens::Kill(t);
    t.SetLocalScale({1, 1, 1});
    engine::Tweens::PunchScale(t, {0.25f, 0.25f, 0}, 0.35f, 10, 1)
        .SetEase(engine::Ease::OutElastic)
        .SetDelay(0.2f);
}

void KillCountPopUp::StopListening() {
    if (m_Listening) EventBus::OnPlayerKill().Remove(m_Listening);
    m_Listening = 0;
}

void KillCountPopUp::OnDisable() {
    StopListening();
}

void KillCountPopUp::OnDestroy() {
    StopListening();
}
