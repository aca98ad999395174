#pragma once
// A popup: a view opened through the UI manager as the one current popup. Its Popup panel is
// what the popup transition scales. Close() goes through the manager, so it only acts while this
// popup is the current one; DelayedClose is a routine the caller starts on a component of its own.
#include <typeindex>

#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Routine.hpp"
#include "ui/UIView.hpp"

namespace Pelmar::UISystem {

class UIPopup : public UIView {
public:
    UIPopup() = default;
    UIPopup(const UIPopup&) = default;

    engine::Ref<engine::RectTransform> Popup;

    virtual std::type_index Type() const = 0;
    void Close();
    using UIView::Close;
    // Waits `delayInSeconds` of game time, then Close(); ends quietly if the popup is gone.
    engine::Routine DelayedClose(float delayInSeconds);

protected:
    void Awake() override;
};

}  // namespace Pelmar::UISystem
