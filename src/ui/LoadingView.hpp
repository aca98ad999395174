#pragma once
// The full-screen loading curtain. Show covers the screen with the circular wipe, runs the
// caller's work once it covers everything (work queued by several Show calls runs in call
// order; work that covered work hands to Show runs next, under the same curtain), waits until the caller's
// condition holds (asked once per frame, on the UI manager's component, so the wait survives the curtain's
// own object), then uncovers.
//
// The curtain is opened directly on its view, never through UIManager::OpenPopup, so it is never
// the current popup and UIManager::Clean, run by the very work it covers, cannot lift it early.
// A missing curtain is logged and the work runs at once: leaving a race must not be lost to a
// setup mistake.
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.hpp"
#include "ui/CircularTransition.hpp"
#include "ui/UIPopup.hpp"

namespace Pelmar::Common::View {

class LoadingView : public Pelmar::UISystem::UIPopup {
public:
    LoadingView() = default;
    LoadingView(const LoadingView& other) : UIPopup(other) {}

    std::vector<std::function<void()>> _loadingCallback;
    std::function<bool()> _loadingFinishedCondition;
    bool _inTransition = false;
    bool _outTransition = false;
    engine::Ref<CircularTransition> _transition;

    std::type_index Type() const override { return typeid(LoadingView); }

    static void Show(std::function<void()> loadingCallback, std::function<bool()> loadingFinishedCondition,
                     bool inTransition, bool outTransition);

    // Covering, covered or uncovering.
    bool IsShowing() const;

protected:
    void OnOpened() override;

private:
    static LoadingView* Instance();
    void Hide();
    engine::Routine WaitThenHide();
    engine::RoutineHandle m_Wait;
    bool m_RunningWork = false;  // inside OnOpened's work loop
};

}  // namespace Pelmar::Common::View
