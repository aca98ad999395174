/*
 * Wires a floatie to the race events while it is enabled and lets TransportModel do the showing
 * and hiding. The base then calls OnShown, which moves the player's visual. Status changes and the
 * finish jump that names a racer are matched to this floatie's racer in the base; the handlers
 * without arguments skip that match.
 */
#include "characters/TransportBuoy.hpp"

#include "characters/CharController.hpp"
#include "foundation/base/EventBus.hpp"

void TransportBuoy::OnEnable() {
    m_Status = EventBus::OnCharacterStatusChange().Add(static_cast<TransportModel*>(this),
                                                       &TransportModel::OnCharacterStatusChange);
    // This overload passes false for the showcase flag, so later calls to DisableModel can hide
    // the model.
    m_Start = EventBus::OnStartButton().Add(this, [this] { EnableModel(); });
    m_Count = EventBus::OnCountDownStart().Add(this, [this] { EnableModel(); });
    m_Finish = EventBus::OnFinishJumpStart().Add(this, [this] { DisableModel(); });
    m_Completed = EventBus::OnGameCompleted().Add(this, [this] { DisableModel(); });
    m_FinishOf = EventBus::OnFinishJumpStart_CharController().Add(static_cast<TransportModel*>(this),
                                                                  &TransportModel::DisableModel_CC);
}

void TransportBuoy::OnDisable() {
    EventBus::OnCharacterStatusChange().Remove(m_Status);
    EventBus::OnStartButton().Remove(m_Start);
    EventBus::OnCountDownStart().Remove(m_Count);
    EventBus::OnFinishJumpStart().Remove(m_Finish);
    EventBus::OnGameCompleted().Remove(m_Completed);
    EventBus::OnFinishJumpStart_CharController().Remove(m_FinishOf);
}

void TransportBuoy::OnShown(bool shown) {
    CharController* c = charController.Get();
    if (!c || !c->IsPlayer()) return;
    // The whole local position is written, so x and z return to 0 and repeated shows don't add up.
    if (engine::GameObject* visual = c->CharVisualContainer.Get())
        visual->GetTransform().SetLocalPosition({0, shown ? PlayerLift : 0.0f, 0});
}
