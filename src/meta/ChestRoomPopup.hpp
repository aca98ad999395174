#pragma once
// The chest room as a popup over the menu: opened at race ready when three keys are held (or by
// the developer menu); opening it shows its panel, which closes it again on leaving. Under the
// older key rules (meta progression served off) the race manager shows the panel directly, over
// whatever popup is up, and leaving puts the popup away the same way.
#include <typeindex>

#include "ui/UIPopup.hpp"

class ChestroomPanel;

class ChestRoomPopup : public Pelmar::UISystem::UIPopup {
public:
    ChestRoomPopup() = default;
    ChestRoomPopup(const ChestRoomPopup&) = default;

    engine::Ref<ChestroomPanel> chestRoomPanelHybrid;
    ChestroomPanel* ChestRoomPanelHybrid() const;

    std::type_index Type() const override { return typeid(ChestRoomPopup); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    using UIPopup::Close;
    // Shown, or put away, without becoming the UI manager's current popup; put away through the
    // manager when it is the current one.
    void ShowDirectly();
    void PutAway();
};
