/*
 * Ties a glider's visibility to race events between OnEnable and OnDisable. A status change runs
 * through TransportModel, which asks ShowsIn whether to show or hide; the other subscriptions can
 * only hide. Each token taken in OnEnable is given back in OnDisable, since the handlers hold a
 * pointer to this object.
 */
#include "characters/TransportGlider.hpp"

#include "foundation/base/EventBus.hpp"

void TransportGlider::OnEnable() {
    m_Status = EventBus::OnCharacterStatusChange().Add(static_cast<TransportModel*>(this),
                                                       &TransportModel::OnCharacterStatusChange);
    m_Completed = EventBus::OnGameCompleted().Add(this, [this] { DisableModel(); });
    m_Default = EventBus::OnDefaultGliderTaken().Add(this, &TransportGlider::OnDefaultGliderTaken);
    m_FinishOf = EventBus::OnFinishJumpStart_CharController().Add(static_cast<TransportModel*>(this),
                                                                  &TransportModel::DisableModel_CC);
    // This handler receives no racer, so it relies on isAi, which the mount sets.
    m_Die = EventBus::OnDie().Add(this, &TransportGlider::DisablePlayerModel);
}

void TransportGlider::OnDisable() {
    EventBus::OnCharacterStatusChange().Remove(m_Status);
    EventBus::OnGameCompleted().Remove(m_Completed);
    EventBus::OnDefaultGliderTaken().Remove(m_Default);
    EventBus::OnFinishJumpStart_CharController().Remove(m_FinishOf);
    EventBus::OnDie().Remove(m_Die);
}

// A status not listed here, such as OnTube, makes OnCharacterStatusChange hide the glider.
bool TransportGlider::ShowsIn(CharacterStatus status) const {
    switch (status) {
        case CharacterStatus::TrampolineJump:
        case CharacterStatus::BumpedJump:
        case CharacterStatus::ControlJumped:
        case CharacterStatus::CutTubeJumped:
            return true;
        default:
            return false;
    }
}
