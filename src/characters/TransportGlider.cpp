#include "characters/TransportGlider.hpp"

#include "characters/CharController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/TransportView.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "foundation/EventBus.hpp"
#include "race/TubeSceneController.hpp"

void TransportGlider::Awake() {
    if (!gliderModel) gliderModel = GetComponent<engine::MeshRenderer>();
}

void TransportGlider::OnEnable() {
    m_Status = EventBus::OnCharacterStatusChange().Add(this, &TransportGlider::OnCharacterStatusChange);
    m_Completed = EventBus::OnGameCompleted().Add(this, [this] { DisableModel(); });
    m_Default = EventBus::OnDefaultGliderTaken().Add(this, &TransportGlider::OnDefaultGliderTaken);
    m_FinishOf = EventBus::OnFinishJumpStart_CharController().Add(this, &TransportGlider::DisableModel_CC);
    m_Die = EventBus::OnDie().Add(this, &TransportGlider::DisablePlayerModel);
}

void TransportGlider::OnDisable() {
    EventBus::OnCharacterStatusChange().Remove(m_Status);
    EventBus::OnGameCompleted().Remove(m_Completed);
    EventBus::OnDefaultGliderTaken().Remove(m_Default);
    EventBus::OnFinishJumpStart_CharController().Remove(m_FinishOf);
    EventBus::OnDie().Remove(m_Die);
}

void TransportGlider::EnableModel(bool showcase, bool showcaseEffect) {
    if (engine::MeshRenderer* r = gliderModel.Get()) r->SetEnabled(true);
    isShowcase = showcase;
    if (!showcaseEffect) transport_view::HideFirstEffect(GetGameObject());
}

void TransportGlider::DisableModel() {
    if (isShowcase) return;
    if (engine::MeshRenderer* r = gliderModel.Get()) r->SetEnabled(false);
}

void TransportGlider::DisableModel_CC(CharController* charCon) {
    if (charCon && charCon == charController.Get()) DisableModel();
}

void TransportGlider::OnCharacterStatusChange(CharController* controller, CharacterStatus,
                                              CharacterStatus current) {
    if (!controller || controller != charController.Get()) return;
    switch (current) {
        case CharacterStatus::TrampolineJump:
        case CharacterStatus::BumpedJump:
        case CharacterStatus::ControlJumped:
        case CharacterStatus::CutTubeJumped:
            EnableModel(false, true);
            if (controller->IsPlayer() && !transport_view::SfxMuted())
                racer_feedback::Sfx(SFXAudioType::gliderJump);
            return;
        default:
            DisableModel();
    }
}

bool TransportGlider::IsShown() const {
    const engine::MeshRenderer* r = gliderModel.Get();
    return r && r->IsEnabled();
}

void TransportGlider::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    RemapRef(gliderModel, map);
    RemapRef(charController, map);
}
