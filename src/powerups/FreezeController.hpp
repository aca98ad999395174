#pragma once
// The freeze: after the roulette's cycle every bot on the track stops where it is under an ice
// skin for the upgrade-driven freeze time, while the hub's isFreezed is up. Bots that join the
// race after the freeze began are left alone; at the end (or an abort) every bot in the list at
// that moment is unfrozen. The effect's object goes back to the race's pool once it has ended.
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "powerups/Powerup.hpp"

class FreezeController : public Powerup {
public:
    engine::Ref<engine::GameObject> freezeObj;  // the ice skin template

    void StartFreeze();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void OnPowerupDisabled() override;

private:
    engine::Routine FreezeRoutine();
    engine::RoutineHandle m_Routine;
};
