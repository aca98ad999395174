/*
 * Builds the tween sequences that bring views in and out: fade, popup scale, slide, side pop-up,
 * loading wipe and card reveal. Each method checks the view or parameters it needs, usually puts
 * things in their starting state straight away, and returns a sequence holding the timed part.
 * Where a check fails it logs a warning and returns an empty sequence, so callers must cope with
 * one that has no tweens.
 */
#include "ui/Transitions.hpp"

#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/UiTweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "ui/CircularTransition.hpp"
#include "ui/UIManager.hpp"
#include "ui/UIPopup.hpp"
#include "ui/UIView.hpp"

namespace Pelmar::UISystem {

UILoadingTransitionParams::UILoadingTransitionParams(CircularTransition* transition, bool inTransition,
                                                     bool outTransition)
    : Transition(transition), InTransition(inTransition), OutTransition(outTransition) {}

}  // namespace Pelmar::UISystem

namespace Pelmar::UISystem::Transitions {

using engine::Sequence;
using engine::Vec3;

// Lets a transition log and leave in one return statement. Null parameters end up here as well,
// because dynamic_cast of a null pointer gives null.
engine::Sequence UITransition::WrongParams() const {
    engine::Log::Warning("Wrong transition params passed to {}", ClassName());
    return {};
}

namespace {

void SetAlpha(UIView& view, float alpha) {
    if (engine::CanvasGroup* g = view.GetCanvasGroup()) g->SetAlpha(alpha);
}

// A fade of the view's alpha, or an empty wait of the same length when it has no group.
engine::Tween Fade(UIView& view, float end, float duration) {
    if (engine::CanvasGroup* g = view.GetCanvasGroup()) return engine::UiTweens::Fade(*g, end, duration);
    return engine::Tweens::DelayedCall(view.GetEngine(), duration, [] {});
}

// Where a screen rests: the UI manager's object, which sits at the centre of the screen.
Vec3 Centre() {
    // Without a manager the world origin stands in as the resting place.
    UIManager* manager = UIManager::Instance();
    return manager ? manager->GetTransform().Position() : Vec3(0, 0, 0);
}

float ScreenWidth(engine::Engine& engine) { return engine.GetSystem<engine::CanvasSystem>().ScreenSize().x; }

}  // namespace

// ---- fade ----

Sequence UIFadeTransition::InTransitionSequence(UIView& view, const UITransitionParams*) {
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    // Only the end alpha is given; the starting alpha is not set here, so a view that is already
    // opaque shows no visible fade.
    s.Append(Fade(view, 1, Duration));
    return s;
}

Sequence UIFadeTransition::OutTransitionSequence(UIView& view, const UITransitionParams*) {
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    s.Append(Fade(view, 0, Duration));
    return s;
}

// ---- popup ----

namespace {
UIPopup* AsPopup(UIView& view) {
    auto* popup = dynamic_cast<UIPopup*>(&view);
    if (!popup) engine::Log::Warning("View {} is not a UIPopup", view.GetGameObject().Name());
    return popup;
}
}  // namespace

Sequence UIPopupTransition::InTransitionSequence(UIView& view, const UITransitionParams*) {
    UIPopup* popup = AsPopup(view);
    if (!popup) return {};
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    if (engine::RectTransform* panel = popup->Popup.Get()) {
        // Shrunk immediately rather than by the tween, so the panel is not seen at full size
        // before the sequence begins.
        panel->SetLocalScale(Vec3(0, 0, 0));
        // OutBack carries the scale a little past 1 before it settles.
        s.Append(engine::Tweens::Scale(*panel, Vec3(1, 1, 1), Duration).SetEase(engine::Ease::OutBack));
        // Join starts the fade together with the scale; Append would make it wait until the scale
        // had finished.
        s.Join(Fade(view, 1, Duration));
    } else {
        s.Append(Fade(view, 1, Duration));
    }
    return s;
}

Sequence UIPopupTransition::OutTransitionSequence(UIView& view, const UITransitionParams*) {
    UIPopup* popup = AsPopup(view);
    if (!popup) return {};
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    // With no panel to shrink, the popup just fades, over the same Duration.
    if (engine::RectTransform* panel = popup->Popup.Get()) {
        s.Append(engine::Tweens::Scale(*panel, Vec3(0, 0, 0), Duration).SetEase(engine::Ease::InSine));
        s.Join(Fade(view, 0, Duration));
    } else {
        s.Append(Fade(view, 0, Duration));
    }
    return s;
}

// ---- slide ----

namespace {
// The side the new screen comes from: going from index 0 to 2 gives +1 on x, going back gives -1,
// and equal indices give no movement. The closing screen uses the same vector negated, so both
// travel the same way.
Vec3 SlideDirection(const UISlideTransitionParams& p) {
    if (p.PrevIndex() < p.NextIndex()) return {1, 0, 0};
    if (p.NextIndex() < p.PrevIndex()) return {-1, 0, 0};
    return {0, 0, 0};
}
}  // namespace

Sequence UISlideTransition::InTransitionSequence(UIView& view, const UITransitionParams* params) {
    auto* p = dynamic_cast<const UISlideTransitionParams*>(params);
    if (!p) return WrongParams();
    // An earlier fade may have left the view transparent, and sliding does not touch alpha.
    SetAlpha(view, 1);
    const Vec3 centre = Centre();
    engine::Transform& t = view.GetTransform();
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    // An index of -1 means there is no screen to slide away from, so the view is placed at rest at
    // once. The interval keeps the sequence as long as a real slide.
    if (p->PrevIndex() == -1) {
        t.SetPosition(centre);
        s.AppendInterval(Duration);
    } else {
        // With the centre at x = 540 and a width of 1080, a move to a higher index starts the new
        // screen at 1620 and slides it to 540, while the old one ends at -540.
        t.SetPosition(centre + SlideDirection(*p) * ScreenWidth(view.GetEngine()));
        s.Append(engine::Tweens::MoveX(t, centre.x, Duration).SetEase(EaseType));
    }
    return s;
}

Sequence UISlideTransition::OutTransitionSequence(UIView& view, const UITransitionParams* params) {
    auto* p = dynamic_cast<const UISlideTransitionParams*>(params);
    if (!p) return WrongParams();
    SetAlpha(view, 1);
    const Vec3 end = Centre() - SlideDirection(*p) * ScreenWidth(view.GetEngine());
    engine::Transform& t = view.GetTransform();
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    if (p->PrevIndex() == -1) {
        // Jumps straight to the off-screen end position, again with an interval in place of the
        // movement.
        t.SetPosition(end);
        s.AppendInterval(Duration);
    } else {
        s.Append(engine::Tweens::MoveX(t, end.x, Duration).SetEase(EaseType));
    }
    return s;
}

// ---- side pop-up ----

Sequence UISidePopUpTransition::InTransitionSequence(UIView& view, const UITransitionParams* params) {
    auto* p = dynamic_cast<const UISidePopUpTransitionParams*>(params);
    if (!p || !p->InPosition() || !p->OutPosition()) return WrongParams();
    SetAlpha(view, 1);
    engine::Transform& t = view.GetTransform();
    // Takes the whole position of the out anchor; the tweens below change only x, so height and
    // depth stay those of this anchor.
    t.SetPosition(p->OutPosition()->Position());
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    s.Append(engine::Tweens::MoveX(t, p->InPosition()->Position().x, Duration).SetEase(EaseType));
    // A non-zero ShowDuration makes the opening sequence cover the whole visit: in, wait, and out
    // again. With Duration 0.3 and ShowDuration 2 it lasts 2.6 seconds.
    if (ShowDuration != 0) {
        s.AppendInterval(ShowDuration);
        s.Append(engine::Tweens::MoveX(t, p->OutPosition()->Position().x, Duration).SetEase(EaseType));
    }
    return s;
}

Sequence UISidePopUpTransition::OutTransitionSequence(UIView& view, const UITransitionParams* params) {
    auto* p = dynamic_cast<const UISidePopUpTransitionParams*>(params);
    if (!p || !p->InPosition() || !p->OutPosition()) return WrongParams();
    SetAlpha(view, 1);
    engine::Transform& t = view.GetTransform();
    // Snaps to the in anchor whatever the current position, then waits ShowDuration before
    // leaving.
    t.SetPosition(p->InPosition()->Position());
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    s.AppendInterval(ShowDuration);
    s.Append(engine::Tweens::MoveX(t, p->OutPosition()->Position().x, Duration).SetEase(EaseType));
    return s;
}

// ---- loading wipe ----

namespace {
// The start value is fixed by the caller instead of being read from the wipe. The setter goes
// through a Ref, so a wipe destroyed in the middle of the tween is simply no longer updated.
engine::Tween WipeTween(CircularTransition& wipe, float from, float to, float duration) {
    engine::Ref<CircularTransition> ref(&wipe);
    float start = from;
    return engine::Tweens::To(
        wipe, [start] { return start; },
        [ref](float v) {
            if (CircularTransition* w = ref.Get()) w->SetValue(v);
        },
        to, duration);
}
}  // namespace

Sequence UILoadingTransition::InTransitionSequence(UIView& view, const UITransitionParams* params) {
    auto* p = dynamic_cast<const UILoadingTransitionParams*>(params);
    if (!p || !p->Transition) return WrongParams();
    SetAlpha(view, 1);
    CircularTransition& wipe = *p->Transition.Get();
    // Opening runs the wipe from 1 to 0 and closing from 0 to 1, so an opening starts at the value
    // where a closing ended. Setting it here avoids showing an old value before the first tween
    // step.
    wipe.SetValue(1);
    // A disabled direction still gets its tween, with zero length, so the wipe reaches its end
    // value in either case.
    const float d = p->InTransition ? Duration : 0.0f;
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    s.Append(WipeTween(wipe, 1, 0, d));
    s.SetEase(engine::Ease::OutSine);
    return s;
}

Sequence UILoadingTransition::OutTransitionSequence(UIView& view, const UITransitionParams* params) {
    auto* p = dynamic_cast<const UILoadingTransitionParams*>(params);
    if (!p || !p->Transition) return WrongParams();
    SetAlpha(view, 1);
    CircularTransition& wipe = *p->Transition.Get();
    wipe.SetValue(0);
    const float d = p->OutTransition ? Duration : 0.0f;
    Sequence s = engine::Tweens::CreateSequence(view.GetEngine());
    s.AppendInterval(OutWait);
    s.Append(WipeTween(wipe, 0, 1, d));
    // The ease is set on the sequence rather than on the wipe tween, so it applies to the wait and
    // the wipe together.
    s.SetEase(engine::Ease::InSine);
    return s;
}

// ---- card reveal ----

Sequence UICardRevealTransition::CardRevealSequence(engine::RectTransform*, const UITransitionParams* params) {
    // The card to move comes from the parameters; the rectangle argument is unnamed and ignored,
    // so it may be null when the view's transform is not a RectTransform.
    auto* p = dynamic_cast<const UICardTransitionParams*>(params);
    if (!p || !p->ThisRect() || !p->StartRect() || !p->EndRect()) return WrongParams();
    engine::RectTransform& card = *p->ThisRect();
    // The card takes the start rectangle's place and scale at once, so it sits there during
    // scaleDelay.
    card.SetPosition(p->StartRect()->Position());
    card.SetLocalScale(p->StartRect()->LocalScale());
    Sequence s = engine::Tweens::CreateSequence(card.GetEngine());
    s.Insert(scaleDelay, engine::Tweens::Scale(card, p->EndScale(), Duration).SetEase(scaleEaseType));
    // Insert uses times from the start of the sequence, so moveDelay counts from the start of the
    // scaling and the two can overlap. With delays of 0.2 and 0.1 and a Duration of 0.5, scaling
    // runs from 0.2 to 0.7 and moving from 0.3 to 0.8.
    s.Insert(scaleDelay + moveDelay,
             engine::Tweens::Move(card, p->EndRect()->Position(), Duration).SetEase(moveEaseType));
    return s;
}

Sequence UICardRevealTransition::InTransitionSequence(UIView& view, const UITransitionParams* params) {
    return CardRevealSequence(dynamic_cast<engine::RectTransform*>(&view.GetTransform()), params);
}

Sequence UICardRevealTransition::OutTransitionSequence(UIView&, const UITransitionParams*) {
    // A card is revealed once and never flies back.
    engine::Log::Warning("UICardRevealTransition has no closing transition");
    return {};
}

}  // namespace Pelmar::UISystem::Transitions
