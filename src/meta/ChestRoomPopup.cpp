/*
 * Shows and hides the chest room's popup, either through the popup base class or directly as a
 * plain view, with the controller filling in the panel.
 */
#include "meta/ChestRoomPopup.hpp"

#include "meta/ChestroomController.hpp"
#include "meta/ChestroomPanel.hpp"
#include "ui/UIManager.hpp"

void ChestRoomPopup::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIPopup::Open(useTransition, std::move(transitionParams));
    if (ChestroomController* bank = ChestroomController::Instance()) bank->ShowChestroomPanel(nullptr);
}

ChestroomPanel* ChestRoomPopup::ChestRoomPanelHybrid() const {
    return chestRoomPanelHybrid.Get();
}

void ChestRoomPopup::ShowDirectly() {
    // The qualified call bypasses this class's own Open, which would ask the controller for the
    // panel a second time.
    if (!GetGameObject().ActiveSelf()) UIView::Open(true, nullptr);
}

void ChestRoomPopup::PutAway() {
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    if (ui && ui->CurrentPopup() == this)
        Close();
    else if (GetGameObject().ActiveSelf())
        UIView::Close(true, nullptr);
}
