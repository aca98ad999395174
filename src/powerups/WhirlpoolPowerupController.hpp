#pragma once
// The whirlpool: after the roulette's cycle every bot of the race is held in place, spun once
// and covered with a whirlpool skin for 5 s, then released. It does not raise the hub's
// isFreezed, so contacts with whirled bots stay ordinary. Its object goes back to the race's pool
// at the end. The live choice never offers it; a
// choice table with more than one whirlpool row reaches it.
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "powerups/Powerup.hpp"

class WhirlpoolPowerupController : public Powerup {
public:
    struct SettingsClass {
        float duration = 5;
        float RotationDuration = 1;
        float affectArea = 10;
        engine::Ref<engine::GameObject> WhirlpoolPrefab;
    };
    SettingsClass Settings;

    void StartWhirlpool();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void OnPowerupDisabled() override;

private:
    engine::Routine Whirl();
    engine::RoutineHandle m_Routine;
};
