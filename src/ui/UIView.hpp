#pragma once
// Base of every view of the game: a component on a canvas element that is shown and hidden,
// with or without the animation its transition asset builds. Open activates the object at alpha
// 0 and plays the in-sequence; when it completes (or at once without one) the alpha goes to 1
// and Opened is raised. Close plays the out-sequence, then alpha 0, the object deactivated and
// Closed raised. A new Open or Close kills the running sequence first: only the last request
// takes effect and the killed one's completion never runs.
//
// First frame: a view is placed active so that its creation registers it; on its first frame it
// hides itself. From its creation to then, a view nobody has opened is held invisible (alpha 0,
// not interactable, not blocking taps), so a view that starts hidden is never drawn or tapped;
// the first Open, Close or first-frame hide gives its canvas group back its own settings. That hide only
// applies to a view nobody has opened or closed yet. A view opened before its first frame (the navigation bar
// opens its first tab on its own first frame, and the order of first frames among objects of one scene is
// creation order, so it can come before the screen's) stays open; without this rule the main menu would open
// and then hide itself in the same frame.
//
// A transition that gives no sequence (wrong parameters, a closing it cannot animate) is logged
// and the view opens or closes at once, raising its events, so a screen never stays half shown.
#include <memory>
#include <optional>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/tween/Sequence.hpp"
#include "ui/UITransitionParams.hpp"

namespace Pelmar::UISystem {

namespace Transitions {
class UITransition;
}

class UIView : public engine::Component {
public:
    UIView() = default;
    UIView(const UIView& other) : Component(other), transition(other.transition) {}

    engine::Ref<engine::Canvas> canvas;
    engine::Sequence sequence;
    // The transition asset, shared between views; empty: no animation.
    std::shared_ptr<Transitions::UITransition> transition;
    engine::Event<> Opened;
    engine::Event<> Closed;

    engine::CanvasGroup* GetCanvasGroup() const { return m_CanvasGroup.Get(); }
    // Whether the view's canvas is enabled.
    bool IsActive() const;
    // Whether the view has finished opening and not begun closing: buttons of a view act only
    // then, so a tap during the opening transition (or on the way out) does nothing.
    bool IsOpen() const { return m_Open; }

    virtual void PreOpen() {}
    virtual void Open(bool useTransition, TransitionParamsPtr transitionParams);
    virtual void Close(bool useTransition, TransitionParamsPtr transitionParams);

protected:
    void Awake() override;
    void Start() override;
    virtual void OnOpened();

private:
    void OnClosed();
    void KillRunning();
    void SetAlpha(float alpha);

    void Release();

    struct HeldState {
        float alpha;
        bool interactable;
        bool blocksRaycasts;
    };
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    bool m_Open = false;
    bool m_OpenedOrClosed = false;                   // some Open or Close came before the first frame
    std::optional<HeldState> m_HeldUntilFirstFrame;  // the group's own settings while held hidden
};

}  // namespace Pelmar::UISystem
