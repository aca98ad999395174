#pragma once
// The game's older phase machine (menu, shop, race, results). The current race flow no longer
// drives it; it announces its first phase, the main menu, on its first frame.
#include "engine/core/Event.hpp"
#include "foundation/SingletonMB.hpp"

enum class GamePhase {
    MAIN_MENU = 0,
    SHOP = 1,
    GAME = 2,
    SUCCESS = 3,
    FAILURE = 4,
    SHOP_COINS = 5,
    MARKETING_OPTIONS = 6
};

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
