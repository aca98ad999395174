#include "characters/TransportBuoy.hpp"

#include "characters/CharController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/TransportView.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "foundation/EventBus.hpp"
#include "race/TubeSceneController.hpp"

void TransportBuoy::Awake() {
    if (!buoyModel) buoyModel = GetComponent<engine::MeshRenderer>();
}

void TransportBuoy::OnEnable() {
    m_Status = EventBus::OnCharacterStatusChange().Add(this, &TransportBuoy::OnCharacterStatusChange);
    m_Start = EventBus::OnStartButton().Add(this, [this] { EnableModel(); });
    m_Count = EventBus::OnCountDownStart().Add(this, [this] { EnableModel(); });
    m_Finish = EventBus::OnFinishJumpStart().Add(this, [this] { DisableModel(); });
    m_Completed = EventBus::OnGameCompleted().Add(this, [this] { DisableModel(); });
    m_FinishOf = EventBus::OnFinishJumpStart_CharController().Add(this, &TransportBuoy::DisableModel_CC);
}

void TransportBuoy::OnDisable() {
    EventBus::OnCharacterStatusChange().Remove(m_Status);
    EventBus::OnStartButton().Remove(m_Start);
    EventBus::OnCountDownStart().Remove(m_Count);
    EventBus::OnFinishJumpStart().Remove(m_Finish);
    EventBus::OnGameCompleted().Remove(m_Completed);
    EventBus::OnFinishJumpStart_CharController().Remove(m_FinishOf);
}

void TransportBuoy::SetPlayerLift(float y) {
    CharController* c = charController.Get();
    if (!c || !c->IsPlayer()) return;
    if (engine::GameObject* visual = c->CharVisualContainer.Get())
        visual->GetTransform().SetLocalPosition({0, y, 0});
}

void TransportBuoy::EnableModel(bool showcase, bool showcaseEffect) {
    if (engine::MeshRenderer* r = buoyModel.Get()) r->SetEnabled(true);
    isShowcase = showcase;
    SetPlayerLift(PlayerLift);
    if (!showcaseEffect) transport_view::HideFirstEffect(GetGameObject());
}

void TransportBuoy::DisableModel() {
    if (isShowcase) return;
    if (engine::MeshRenderer* r = buoyModel.Get()) r->SetEnabled(false);
    SetPlayerLift(0);
}

void TransportBuoy::DisableModel_CC(CharController* charCon) {
    if (charCon && charCon == charController.Get()) DisableModel();
}

void TransportBuoy::OnCharacterStatusChange(CharController* controller, CharacterStatus,
                                            CharacterStatus current) {
    if (!controller || controller != charController.Get()) return;
    if (current != CharacterStatus::OnTube) {
        DisableModel();
        return;
    }
    EnableModel(false, true);
    if (controller->IsPlayer() && !transport_view::SfxMuted()) racer_feedback::Sfx(SFXAudioType::floatieLand);
}

bool TransportBuoy::IsShown() const {
    const engine::MeshRenderer* r = buoyModel.Get();
    return r && r->IsEnabled();
}

void TransportBuoy::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    RemapRef(buoyModel, map);
    RemapRef(charController, map);
}
