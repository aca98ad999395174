/*
 * Carries out the showing and hiding of a view, and signs screens and popups up with the manager
 * as they wake. Open and Close take the same path: mark the view as used, return the held group
 * settings, stop the running sequence, then either finish directly or leave the finish to the new
 * sequence's completion. Awake, Start and both requests share m_OpenedOrClosed and the held
 * settings, which decide whether the first frame still hides the view.
 */
#include "ui/UIView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "ui/UIManager.hpp"
#include "ui/UITransition.hpp"

namespace Pelmar::UISystem {

bool UIView::IsActive() const {
    engine::Canvas* c = canvas.Get();
    return c && c->IsEnabled();
}

void UIView::Awake() {
    canvas = GetComponent<engine::Canvas>();
    if (canvas) canvas->SetEnabled(true);
    m_CanvasGroup = GetComponent<engine::CanvasGroup>();
    if (!m_CanvasGroup) {
        // Every view fades through a canvas group; one placed without it gets its own.
        engine::Log::Warning("View {} has no canvas group; adding one", GetGameObject().Name());
        m_CanvasGroup = &GetGameObject().AddComponent<engine::CanvasGroup>();
    }
    // Until its first frame deactivates it, a view nobody has opened is invisible and lets taps
    // through, so nothing shows or catches a tap for the frame it is built in.
    if (!m_OpenedOrClosed) {
        engine::CanvasGroup& group = *m_CanvasGroup;
        // The settings are read before the lines below overwrite them. A group made with alpha 1
        // is saved as 1, drawn at 0, and gets its 1 back in Release.
        m_HeldUntilFirstFrame = HeldState{group.Alpha(), group.Interactable(), group.BlocksRaycasts()};
        group.SetAlpha(0);
        group.SetInteractable(false);
        group.SetBlocksRaycasts(false);
    }
}

void UIView::Release() {
    // The saved settings go back once: the reset below makes later calls return here, so they
    // cannot overwrite an alpha set since.
    if (!m_HeldUntilFirstFrame) return;
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetAlpha(m_HeldUntilFirstFrame->alpha);
        group->SetInteractable(m_HeldUntilFirstFrame->interactable);
        group->SetBlocksRaycasts(m_HeldUntilFirstFrame->blocksRaycasts);
    }
    m_HeldUntilFirstFrame.reset();
}

void UIView::Start() {
    if (m_OpenedOrClosed) return;
    GetGameObject().SetActive(false);
    Release();  // hidden by deactivation from now on; a later Open finds the group as it was made
}

void UIView::SetAlpha(float alpha) {
    if (engine::CanvasGroup* g = m_CanvasGroup.Get()) g->SetAlpha(alpha);
}

void UIView::KillRunning() {
    if (sequence.IsActive()) {
        sequence.Kill();
        engine::Tweens::Kill(GetTransform());
    }
    sequence = engine::Sequence();
}

void UIView::Open(bool useTransition, TransitionParamsPtr transitionParams) {
    m_OpenedOrClosed = true;
    m_Open = false;
    // Release comes before SetAlpha(0); the other way round it would put the saved alpha back and
    // the view would show before its transition begins.
    Release();
    GetGameObject().SetActive(true);
    SetAlpha(0);
    KillRunning();
    if (!useTransition || !transition) {
        OnOpened();
        return;
    }
    engine::Sequence s = transition->InTransitionSequence(*this, transitionParams.get());
    if (!s.IsActive()) {
        engine::Log::Warning("View {} has no opening sequence; it opens at once", GetGameObject().Name());
        OnOpened();
        return;
    }
    engine::Ref<UIView> self(this);
    s.SetTarget(this).OnComplete([self] {
        if (UIView* v = self.Get()) v->OnOpened();
    });
    sequence = s;
}

void UIView::OnOpened() {
    sequence = engine::Sequence();
    m_Open = true;
    SetAlpha(1);
    // Listeners run last, with the view already open and no sequence stored, so nothing here
    // undoes a Close that one of them asks for.
    Opened.Invoke();
}

void UIView::Close(bool useTransition, TransitionParamsPtr transitionParams) {
    m_OpenedOrClosed = true;
    m_Open = false;
    Release();
    KillRunning();
    if (!useTransition || !transition) {
        OnClosed();
        return;
    }
    engine::Sequence s = transition->OutTransitionSequence(*this, transitionParams.get());
    if (!s.IsActive()) {
        engine::Log::Warning("View {} has no closing sequence; it closes at once", GetGameObject().Name());
        OnClosed();
        return;
    }
    engine::Ref<UIView> self(this);
    s.SetTarget(this).OnComplete([self] {
        if (UIView* v = self.Get()) v->OnClosed();
    });
    sequence = s;
}

void UIView::OnClosed() {
    sequence = engine::Sequence();
    SetAlpha(0);
    GetGameObject().SetActive(false);
    // Raised after the object is deactivated, so a listener that opens the view again is not
    // hidden by this close.
    Closed.Invoke();
}

void UIScreen::Awake() {
    UIView::Awake();
    if (UIManager* manager = UIManager::Instance())
        manager->AddToScreenCache(Type(), this);
    else
        engine::Log::Warning("Screen {} found no UI manager to register with", GetGameObject().Name());
}

void UIPopup::Awake() {
    UIView::Awake();
    if (UIManager* manager = UIManager::Instance())
        manager->AddToPopupCache(Type(), this);
    else
        engine::Log::Warning("Popup {} found no UI manager to register with", GetGameObject().Name());
}

void UIPopup::Close() {
    // Goes through the manager rather than straight to the view's own Close; with no manager
    // nothing happens.
    if (UIManager* manager = UIManager::Instance()) manager->ClosePopup(this);
}

engine::Routine UIPopup::DelayedClose(float delayInSeconds) {
    // The reference is taken before the wait and asked again after it, so a popup destroyed during
    // the delay is left alone.
    engine::Ref<UIPopup> self(this);
    co_await engine::WaitForSeconds{delayInSeconds};
    if (UIPopup* p = self.Get()) p->Close();
}

}  // namespace Pelmar::UISystem
