/*
 * Turns events into a switched renderer plus an OnShown call, the hook where a model kind adds its
 * own reaction. ShowsIn, ShowSound and Model supply what differs between kinds, so the flow here
 * is shared.
 */
#include "characters/TransportModel.hpp"

#include "characters/CharController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/TransportView.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "race/track/TubeSceneController.hpp"

void TransportModel::Awake() {
    if (!Model()) Model() = GetComponent<engine::MeshRenderer>();
}

void TransportModel::EnableModel(bool showcase, bool showcaseEffect) {
    if (engine::MeshRenderer* r = Model().Get()) r->SetEnabled(true);
    // Rewritten on each show: a call with false ends the protection that makes DisableModel return
    // early.
    isShowcase = showcase;
    OnShown(true);
    if (!showcaseEffect) transport_view::HideFirstEffect(GetGameObject());
}

void TransportModel::DisableModel() {
    if (isShowcase) return;
    if (engine::MeshRenderer* r = Model().Get()) r->SetEnabled(false);
    OnShown(false);
}

void TransportModel::DisableModel_CC(CharController* charCon) {
    if (charCon && charCon == charController.Get()) DisableModel();
}

void TransportModel::OnCharacterStatusChange(CharController* controller, CharacterStatus,
                                             CharacterStatus current) {
    // The null test matters because a showcase model has an empty charController, which a null
    // controller would otherwise match.
    if (!controller || controller != charController.Get()) return;
    if (!ShowsIn(current)) {
        DisableModel();
        return;
    }
    // There is no check for an already shown model, so a glider going from TrampolineJump to
    // BumpedJump plays its sound again.
    EnableModel(false, true);
    if (controller->IsPlayer() && !transport_view::SfxMuted()) racer_feedback::Sfx(ShowSound());
}

bool TransportModel::IsShown() const {
    const engine::MeshRenderer* r = Model().Get();
    return r && r->IsEnabled();
}

void TransportModel::VisitRefs(engine::RefVisitor& visit) {
    visit("Model", Model());
    visit("charController", charController);
}
