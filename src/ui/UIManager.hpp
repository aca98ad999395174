#pragma once
// The single UI manager: screens and popups register with it by type; it opens one screen at a
// time (the open one closes with the same transition parameters the new one opens with), keeps
// one current popup, raises an event for every opening and closing, and says through
// IsInitialized that the interface is up (from its first frame on). Its component also hosts the
// short routines of the navigation bar, the tab strips and the loading curtain, so they keep
// running while the view that started them is hidden; those routines hold weak handles.
//
// Lookups by class: the cache first; then the first live, active component of that class in the
// loaded scenes, which is cached. None: "Screen of type {0} not found in scene." (or "Popup ...")
// is logged and nothing is opened, before the stack or the current popup is touched.
//
// Event order of OpenScreen: OnScreenClosed(old) when the old one starts closing, then
// OnScreenOpened(new) when the new one starts opening (not when its transition ends).
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "ui/TypeName.hpp"
#include "ui/UIPopup.hpp"
#include "ui/UIScreen.hpp"

namespace Pelmar::UISystem {

// Per-engine flag behind UIManager::IsInitialized.
struct UIManagerState {
    explicit UIManagerState(engine::Engine&) {}
    bool initialized = false;
};

class UIManager : public SingletonMB<UIManager> {
public:
    std::unordered_map<std::type_index, engine::Ref<UIScreen>> screenCache;
    std::unordered_map<std::type_index, engine::Ref<UIPopup>> popupCache;
    std::vector<engine::Ref<UIScreen>> screenStack;  // top is back(); never more than one entry
    engine::Ref<UIPopup> currentPopup;

    engine::Event<UIScreen*> OnScreenOpened;
    engine::Event<UIScreen*> OnScreenClosed;
    engine::Event<UIPopup*> OnPopupOpened;
    engine::Event<UIPopup*> OnPopupClosed;

    static bool IsInitialized();
    UIScreen* CurrentScreen() const;
    UIPopup* CurrentPopup() const { return currentPopup.Get(); }

    template <class T>
    T* OpenScreen(TransitionParamsPtr transitionParams = nullptr) {
        T* screen = GetScreen<T>();
        if (!screen) return nullptr;
        return static_cast<T*>(OpenScreen(screen, std::move(transitionParams)));
    }
    UIScreen* OpenScreen(UIScreen* screen, TransitionParamsPtr transitionParams = nullptr);
    void Back();
    // The phone's back key (Escape in the window): closes the current popup, else goes back a
    // screen (which, with one screen open, changes nothing).
    void BackKey();

    template <class T>
    T* OpenPopup(TransitionParamsPtr transitionParams = nullptr) {
        // Looked up first, so a popup that is not there leaves the current one open.
        T* popup = GetPopup<T>();
        if (!popup) return nullptr;
        if (currentPopup) ClosePopup(currentPopup.Get());
        OpenAsCurrentPopup(*popup, std::move(transitionParams));
        return popup;
    }
    void ClosePopup(UIPopup* popup);
    void Clean();

    template <class T>
    void AddToScreenCache(std::type_index type, T* screen) {
        if (!screenCache.contains(type) || screenCache[type].IsEmpty()) screenCache[type] = screen;
    }
    template <class T>
    void AddToPopupCache(std::type_index type, T* popup) {
        if (!popupCache.contains(type) || popupCache[type].IsEmpty()) popupCache[type] = popup;
    }

    template <class T>
    T* GetScreen() {
        return Lookup<T, UIScreen>(screenCache, "Screen");
    }
    template <class T>
    T* GetPopup() {
        return Lookup<T, UIPopup>(popupCache, "Popup");
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OpenAsCurrentPopup(UIPopup& popup, TransitionParamsPtr transitionParams);

    template <class T, class Base>
    T* Lookup(std::unordered_map<std::type_index, engine::Ref<Base>>& cache, const char* kind) {
        auto it = cache.find(typeid(T));
        if (it != cache.end() && !it->second.IsEmpty()) return dynamic_cast<T*>(it->second.Get());
        T* found = GetEngine().template FindObjectOfType<T>();
        if (!found) {
            engine::Log::Error("{} of type {} not found in scene.", kind, ShortTypeName(typeid(T)));
            return nullptr;
        }
        cache[typeid(T)] = found;
        return found;
    }
};

}  // namespace Pelmar::UISystem
