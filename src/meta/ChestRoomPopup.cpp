#include "meta/ChestRoomPopup.hpp"

#include "meta/ChestroomController.hpp"
#include "meta/ChestroomPanel.hpp"

void ChestRoomPopup::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIPopup::Open(useTransition, std::move(transitionParams));
    if (ChestroomController* bank = ChestroomController::Instance()) bank->ShowChestroomPanel(nullptr);
}

ChestroomPanel* ChestRoomPopup::ChestRoomPanelHybrid() const {
    return chestRoomPanelHybrid.Get();
}
