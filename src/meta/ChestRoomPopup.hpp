#pragma once
// The chest room as a popup over the menu: opened at race ready when three keys are held (or by
// the developer menu); opening it shows its panel, which closes it again on leaving.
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
};
