#pragma once
// The popup of the skip-its introduction: "Get N Free" claims the gift (the skip-its fly from the
// button to the bar), marks the introduction done and closes the popup 1.5 s later.
#include <typeindex>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Text.hpp"
#include "ui/UIPopup.hpp"

class SkipItsIntroPopup : public Pelmar::UISystem::UIPopup {
public:
    SkipItsIntroPopup() = default;
    SkipItsIntroPopup(const SkipItsIntroPopup& other);

    static constexpr float CLOSE_DELAY_IN_SECONDS = 1.5f;
    engine::Ref<engine::Button> getFreeSkipItButton;
    engine::Ref<engine::Text> getFreeSkipItText;
    engine::Ref<engine::GameObject> fxConfettiTopObject;
    engine::Ref<engine::GameObject> fxConfettiBotObject;

    std::type_index Type() const override { return typeid(SkipItsIntroPopup); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void OnGetFreeSkipItButtonClick();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
};
