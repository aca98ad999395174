/*
 * Runs the open and close cycle of screens and popups around screenStack and currentPopup. Opening
 * a screen takes the old one off the stack and closes it before the new one is pushed and opened;
 * popups pass through OpenAsCurrentPopup and ClosePopup. Awake installs the start-up hooks, and
 * Start later raises the flag that their readiness check reads.
 */
#include "ui/UIManager.hpp"

#include "foundation/base/StartupHooks.hpp"
#include "ui/LoadingView.hpp"

namespace Pelmar::UISystem {

bool UIManager::IsInitialized() {
    engine::Engine* e = engine::Engine::Current();
    return e && e->GetSystem<UIManagerState>().initialized;
}

void UIManager::Awake() {
    SingletonMB<UIManager>::Awake();
    // Only the accepted instance may install the start-up hooks.
    if (!IsTheInstance()) return;
    // The start-up loader waits for this manager and reveals the game under the curtain.
    if (StartupHooks* hooks = StartupHooks::Current()) {
        hooks->isUIReady = [] { return UIManager::IsInitialized(); };
        hooks->showLoadingView = [](std::function<void()> work) {
            Pelmar::Common::View::LoadingView::Show(std::move(work), nullptr, false, true);
        };
    }
}

void UIManager::Start() {
    GetEngine().GetSystem<UIManagerState>().initialized = true;
}

void UIManager::Update() {
    if (GetEngine().GetInput().GetKeyDown("escape")) BackKey();
}

void UIManager::BackKey() {
    if (UIPopup* popup = currentPopup.Get()) {
        ClosePopup(popup);
        return;
    }
    Back();
}

UIScreen* UIManager::CurrentScreen() const {
    return screenStack.empty() ? nullptr : screenStack.back().Get();
}

UIScreen* UIManager::OpenScreen(UIScreen* screen, TransitionParamsPtr transitionParams) {
    if (!screen) {
        engine::Log::Error("OpenScreen was given no screen");
        return nullptr;
    }
    // Asking for the screen already on top returns it without a transition or any event.
    if (!screenStack.empty() && screenStack.back().Get() == screen) return screen;
    if (!screenStack.empty()) {
        engine::Ref<UIScreen> top = screenStack.back();
        // Popped before closing, so OnScreenClosed listeners no longer see the old screen as
        // current.
        screenStack.pop_back();
        if (UIScreen* old = top.Get()) {
            old->Close(true, transitionParams);
            OnScreenClosed.Invoke(old);
        }
    }
    screenStack.emplace_back(screen);
    screen->PreOpen();
    screen->Open(true, transitionParams);
    OnScreenOpened.Invoke(screen);
    return screen;
}

void UIManager::Back() {
    if (screenStack.size() < 2) return;
    engine::Ref<UIScreen> top = screenStack.back();
    screenStack.pop_back();
    if (UIScreen* old = top.Get()) {
        old->Close(true, nullptr);
        OnScreenClosed.Invoke(old);
    }
    if (UIScreen* next = screenStack.back().Get()) {
        next->PreOpen();
        next->Open(true, nullptr);
        OnScreenOpened.Invoke(next);
    }
}

void UIManager::OpenAsCurrentPopup(UIPopup& popup, TransitionParamsPtr transitionParams) {
    // Made current before opening, because ClosePopup ignores a popup that is not the current one.
    currentPopup = &popup;
    popup.PreOpen();
    popup.Open(true, std::move(transitionParams));
    OnPopupOpened.Invoke(&popup);
}

void UIManager::ClosePopup(UIPopup* popup) {
    if (!popup || currentPopup.Get() != popup) return;
    popup->Close(true, nullptr);
    // Cleared before the event, so a listener finds no current popup and can open another without
    // closing this one again.
    currentPopup.Reset();
    OnPopupClosed.Invoke(popup);
}

void UIManager::Clean() {
    if (UIPopup* popup = currentPopup.Get()) ClosePopup(popup);
    currentPopup.Reset();
    // The stack is read afresh on each pass, so a screen that a listener opens during
    // OnScreenClosed is closed too.
    while (!screenStack.empty()) {
        engine::Ref<UIScreen> top = screenStack.back();
        screenStack.pop_back();
        if (UIScreen* screen = top.Get()) {
            screen->Close(false, nullptr);
            OnScreenClosed.Invoke(screen);
        }
    }
}

}  // namespace Pelmar::UISystem
