#pragma once
// The game's older phase machine (menu, shop, race, results). The current race flow no longer
// drives it; it announces its first phase, the main menu, on its first frame.
#include "engine/core/Event.hpp"
#include "foundation/base/GamePhase.hpp"
#include "foundation/base/SingletonMB.hpp"

class FSMManager : public SingletonMB<FSMManager> {
public:
    engine::Event<GamePhase> OnGamePhaseChanged;

    GamePhase CurrentPhase() const { return m_CurrentPhase; }
    void ChangePhase(GamePhase phase);

protected:
    void Start() override;

private:
    GamePhase m_CurrentPhase = GamePhase::MAIN_MENU;
};
