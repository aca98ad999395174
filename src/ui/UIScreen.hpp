#pragma once
// A full screen, opened one at a time through the UI manager. On creation it registers with the
// manager under its Type, the class a lookup by class finds it by; the first screen registered
// under a type stays registered.
#include <typeindex>

#include "ui/UIView.hpp"

namespace Pelmar::UISystem {

class UIScreen : public UIView {
public:
    UIScreen() = default;
    UIScreen(const UIScreen&) = default;
    virtual std::type_index Type() const = 0;

protected:
    void Awake() override;
};

}  // namespace Pelmar::UISystem
