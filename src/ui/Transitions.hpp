#pragma once
// The transition assets of the game's views. Durations come from each asset's Duration (and the
// side pop-up's ShowDuration, the card reveal's delays); the eases written here (popup OutBack /
// InSine, loading OutSine / InSine) and the loading out-wait of 0.1 s are fixed. Fades tween
// the view's canvas-group alpha with the library's default ease.
//
//   Fade        in: alpha to 1; out: alpha to 0.
//   Popup       the view must be a UIPopup: its Popup panel scales 0 -> 1 (OutBack) with a fade
//               in, 1 -> 0 (InSine) with a fade out.
//   Slide       one screen width, centred on the UI manager's object; higher tab index comes in
//               from the right, the old screen leaves to the left; previous index -1: no slide,
//               the screen is placed and the sequence only waits Duration.
//   SidePopUp   in: from the out place to the in place, wait ShowDuration, back out (all in the
//               in-sequence, so the view counts as opened once it is out again); ShowDuration 0:
//               it slides in and stays. Out: from the in place, wait ShowDuration, slide out.
//   Loading     drives the curtain's wipe: in 1 -> 0 (eased OutSine as a whole), out: 0, wait
//               0.1 s, 0 -> 1 (eased InSine as a whole); a flag off makes that part one step.
//   CardReveal  flies and scales a rectangle from one place to another; it has no closing, so
//               asking for one logs a warning and gives no sequence.
#include "engine/tween/Ease.hpp"
#include "ui/UITransition.hpp"

namespace Pelmar::UISystem::Transitions {

class UIFadeTransition : public UITransition {
public:
    engine::Sequence InTransitionSequence(UIView& view, const UITransitionParams* p) override;
    engine::Sequence OutTransitionSequence(UIView& view, const UITransitionParams* p) override;
    std::string_view ClassName() const override { return "UIFadeTransition"; }
};

class UIPopupTransition : public UITransition {
public:
    engine::Sequence InTransitionSequence(UIView& view, const UITransitionParams* p) override;
    engine::Sequence OutTransitionSequence(UIView& view, const UITransitionParams* p) override;
    std::string_view ClassName() const override { return "UIPopupTransition"; }
};

class UISlideTransition : public UITransition {
public:
    engine::Ease EaseType = engine::Ease::OutQuad;
    engine::Sequence InTransitionSequence(UIView& view, const UITransitionParams* p) override;
    engine::Sequence OutTransitionSequence(UIView& view, const UITransitionParams* p) override;
    std::string_view ClassName() const override { return "UISlideTransition"; }
};

class UISidePopUpTransition : public UITransition {
public:
    engine::Ease EaseType = engine::Ease::OutQuad;
    float ShowDuration = 2.5f;
    engine::Sequence InTransitionSequence(UIView& view, const UITransitionParams* p) override;
    engine::Sequence OutTransitionSequence(UIView& view, const UITransitionParams* p) override;
    std::string_view ClassName() const override { return "UISidePopUpTransition"; }
};

class UILoadingTransition : public UITransition {
public:
    static constexpr float OutWait = 0.1f;
    engine::Sequence InTransitionSequence(UIView& view, const UITransitionParams* p) override;
    engine::Sequence OutTransitionSequence(UIView& view, const UITransitionParams* p) override;
    std::string_view ClassName() const override { return "UILoadingTransition"; }
};

class UICardRevealTransition : public UITransition {
public:
    engine::Ease moveEaseType = engine::Ease::OutElastic;
    engine::Ease scaleEaseType = engine::Ease::OutElastic;
    float scaleDelay = 0;
    float moveDelay = 0;

    // The scale starts scaleDelay after the sequence, the move scaleDelay + moveDelay after it.
    // `thisRectTransform` is not used: the moving rectangle is the arguments' ThisRect.
    engine::Sequence CardRevealSequence(engine::RectTransform* thisRectTransform, const UITransitionParams* p);
    engine::Sequence InTransitionSequence(UIView& view, const UITransitionParams* p) override;
    engine::Sequence OutTransitionSequence(UIView& view, const UITransitionParams* p) override;
    std::string_view ClassName() const override { return "UICardRevealTransition"; }
};

}  // namespace Pelmar::UISystem::Transitions
