/*
 * Queues a caller's work on the shared popup, opens it, runs the work once the screen is covered
 * and then closes it. Show fills the queue, the condition and the transition flags; OnOpened
 * drains the queue and either hides at once or starts WaitThenHide. These fields live on the
 * popup, so Hide closes with the flags that Show stored.
 */
#include "ui/LoadingView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "ui/UIManager.hpp"

namespace Pelmar::Common::View {

using Pelmar::UISystem::UILoadingTransitionParams;
using Pelmar::UISystem::UIManager;

LoadingView* LoadingView::Instance() {
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        engine::Log::Error("Popup of type LoadingView not found in scene.");
        return nullptr;
    }
    return manager->GetPopup<LoadingView>();
}

bool LoadingView::IsShowing() const {
    return GetGameObject().ActiveInHierarchy();
}

void LoadingView::Show(std::function<void()> loadingCallback, std::function<bool()> loadingFinishedCondition,
                       bool inTransition, bool outTransition) {
    LoadingView* view = Instance();
    if (!view) {
        engine::Log::Warning("No loading curtain: the work it should cover runs at once");
        if (loadingCallback) loadingCallback();
        return;
    }
    if (loadingCallback) view->_loadingCallback.push_back(std::move(loadingCallback));
    // The condition is replaced, not queued: when Show calls overlap, the last one decides when
    // the curtain lifts, even if it passes an empty condition.
    view->_loadingFinishedCondition = std::move(loadingFinishedCondition);
    // Asked from inside covered work: the screen is covered already, so the new work joins the
    // queue and runs under the same curtain, after the work that asked.
    if (view->m_RunningWork) return;
    view->_inTransition = inTransition;
    view->_outTransition = outTransition;
    // A wait left from an earlier showing must not lift this one.
    if (UIManager* manager = UIManager::Instance(); manager && view->m_Wait)
        manager->StopRoutine(view->m_Wait);
    view->Open(true, std::make_shared<UILoadingTransitionParams>(view->_transition.Get(), inTransition,
                                                                 outTransition));
}

void LoadingView::OnOpened() {
    UIPopup::OnOpened();
    // The work may destroy this view, so the reference is tested after each item before a member
    // is touched again.
    engine::Ref<LoadingView> self(this);
    m_RunningWork = true;
    while (!_loadingCallback.empty()) {
        // The batch is moved out because work may call Show, which appends to the member and could
        // invalidate a running iteration. With A and B queued and A asking for C, B still runs
        // next and C follows in the second pass.
        std::vector<std::function<void()>> work = std::move(_loadingCallback);
        _loadingCallback.clear();
        for (auto& w : work) {
            if (w) w();
            if (!self) return;
        }
    }
    m_RunningWork = false;
    if (!_loadingFinishedCondition || _loadingFinishedCondition()) {
        Hide();
        return;
    }
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        Hide();
        return;
    }
    m_Wait = manager->StartRoutine(WaitThenHide());
}

engine::Routine LoadingView::WaitThenHide() {
    engine::Ref<LoadingView> self(this);
    // The view is looked up again at each poll; once it is gone the wait ends and nothing is
    // hidden.
    co_await engine::WaitUntil{[self] {
        LoadingView* v = self.Get();
        return !v || !v->_loadingFinishedCondition || v->_loadingFinishedCondition();
    }};
    if (LoadingView* v = self.Get()) v->Hide();
}

void LoadingView::Hide() {
    Close(true,
          std::make_shared<UILoadingTransitionParams>(_transition.Get(), _inTransition, _outTransition));
}

}  // namespace Pelmar::Common::View
