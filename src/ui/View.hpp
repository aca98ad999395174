#pragma once
// View<T>: the older view base, one live instance per class T, independent of UIView. It fades
// its canvas group in and out by itself, frame by frame on real time, so a paused game (time
// scale 0) does not stop it. Show activates the object and fades in; Hide fades out and
// deactivates the object once the fade-out's callback has run. A new fade drops the running
// fade's callback without calling it. A fade length of 0 (or less) ends the fade at once, inside
// the call that starts it, rather than dividing by zero.
//
// It can follow the phases of the older phase machine (OnGamePhaseChanged); nothing hooks it up
// in the game, so the views stay passive.
#include <functional>
#include <utility>

#include "engine/canvas/CanvasGroup.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "foundation/base/GamePhase.hpp"

template <class T>
class View : public SingletonMB<T> {
public:
    View() = default;
    View(const View& other)
        : SingletonMB<T>(other), m_FadeInDuration(other.m_FadeInDuration), m_FadeOutDuration(other.m_FadeOutDuration) {}

    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;

    virtual void OnGamePhaseChanged(GamePhase phase) { (void)phase; }

    virtual void Show(std::function<void()> callback) {
        if (m_Visible) return;
        this->GetGameObject().SetActive(true);
        StartFade(true, std::move(callback));
    }
    virtual void Hide(std::function<void()> callback) {
        if (!m_Visible) return;
        StartFade(false, std::move(callback));
    }

    bool IsVisible() const { return m_Visible; }
    bool InTransition() const { return m_InTransition; }
    engine::CanvasGroup* Group() const { return m_Group.Get(); }

protected:
    void Awake() override {
        SingletonMB<T>::Awake();
        m_Visible = false;
        m_Group = this->template GetComponent<engine::CanvasGroup>();
        SetGroup(0, false);
    }

    void OnEnable() override {
        m_InTransition = false;
        SetGroup(m_Visible ? 1.0f : 0.0f, m_Visible);
    }

    void Update() override {
        if (!m_InTransition) return;
        const float t = (Now() - m_StartTime) / m_Duration;
        if (t < 1) {
            if (engine::CanvasGroup* g = m_Group.Get()) g->SetAlpha(m_InOrOut ? t : 1 - t);
            return;
        }
        EndFade();
    }

    engine::Ref<engine::CanvasGroup> m_Group;
    bool m_Visible = false;
    float m_StartTime = 0;
    float m_Duration = 0;
    bool m_InTransition = false;
    bool m_InOrOut = false;
    std::function<void()> m_Callback;

private:
    float Now() const { return this->GetEngine().GetTime().RealtimeSinceStartup(); }

    void SetGroup(float alpha, bool live) {
        engine::CanvasGroup* g = m_Group.Get();
        if (!g) return;
        g->SetAlpha(alpha);
        g->SetInteractable(live);
        g->SetBlocksRaycasts(live);
    }

    void StartFade(bool in, std::function<void()> callback) {
        m_Visible = in;
        m_StartTime = Now();
        m_InTransition = true;
        m_InOrOut = in;
        m_Duration = in ? m_FadeInDuration : m_FadeOutDuration;
        if (engine::CanvasGroup* g = m_Group.Get()) {
            g->SetInteractable(false);
            g->SetBlocksRaycasts(false);
        }
        m_Callback = std::move(callback);
        if (!(m_Duration > 0)) EndFade();
    }

    void EndFade() {
        m_InTransition = false;
        SetGroup(m_InOrOut ? 1.0f : 0.0f, m_InOrOut);
        std::function<void()> callback = std::move(m_Callback);
        m_Callback = nullptr;
        if (callback) callback();
        // The callback may have shown the view again; only a view still hidden goes inactive.
        if (!m_Visible && !m_InTransition && this->IsAlive()) this->GetGameObject().SetActive(false);
    }
};
