#pragma once
// The current cup's widget (main menu, pre-run, revive and results screens): the cup's name, its
// dots and reward icon, and an active or completed look. It takes the current cup each time it is
// enabled and follows the cup manager's events while enabled. At the end of a race the results
// screen animates the dot of the race just run (progress - 1: the cup only advances when the
// results screen is left) or, on a cup's last race won, punches the completed look.
#include <functional>

#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "meta/CupProgressView.hpp"

class CupData;

class CupHUD : public engine::Component {
public:
    engine::Ref<engine::Text> _cupName;
    engine::Ref<engine::GameObject> _activeState;
    engine::Ref<engine::GameObject> _completedState;
    engine::Ref<CupProgressView> _progressView;
    engine::Ref<engine::GameObject> _reward;

    void Initialize();
    void SetCup(CupData* cup);
    void UpdateCup(CupData* cup);
    void ForceSetCompletedState();
    void ForceSetCurrentDotToCompleted();
    void ForceSetCurrentDotToFailed();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetState(const CupData& cup);
    void PlaceReward();
    int CurrentRaceIndex() const;
    bool m_Subscribed = false;
};
