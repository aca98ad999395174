#pragma once
// The electric sparks: for 4 s plus the upgrade seconds the player crackles, and every time the
// player rides the water a pair of sparks shoots out along the track, one forwards and one
// backwards. A bot on the water that lies between a spark and the player, while the spark is
// still within affectArea of the player, is struck and knocked aside. When the effect ends it
// undoes what it set up: the racer's spark loop and glow stop, the sparks still out go back to
// the race's pool, every struck bot's glow goes off, and the effect's own object goes back too.
// The effect keeps those in lists with room made with the copy, so a race's effects are undone
// without the heap.
//
// The racer's spark loop (a pair on each return to the water, put back when the racer leaves it)
// runs on the player's racer, as the racer's own routines do; it is started from here.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "powerups/Powerup.hpp"

class CharController;
class CharRigidController;
class ElectricSpark;

class ElectricPowerupController : public Powerup {
public:
    static constexpr float BaseSeconds = 4;

    struct SettingsClass {
        float defaultDuration = BaseSeconds;
        float affectArea = 10;
        float electricSpeedMultiplier = 2;
        engine::Vec3 ElectrickLineOffset{0, -1.4f, 0};
        engine::Ref<engine::GameObject> ElectricSparkPrefab;
        // defaultDuration + the upgrade's whole seconds.
        float duration() const;
    };

    SettingsClass Settings;
    engine::RoutineHandle startingUpCo;

    void StartElectric(CharController& charController);
    // The racer's spark loop on `racer`, stopped when the effect ends.
    static void StartElectricPowerUp(CharController& racer, ElectricPowerupController& effect);
    // A spark of this effect left; it is put back at the effect's end if still out.
    void AddSpark(ElectricSpark& spark);
    // A spark struck `body`: its glow goes off at the effect's end.
    void AddStruck(CharRigidController& body);

    ElectricPowerupController() = default;
    ElectricPowerupController(const ElectricPowerupController& other);
    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void OnPowerupDisabled() override;

private:
    engine::Routine Main(engine::Ref<CharController> racer);
    void Undo();
    engine::Ref<CharController> m_Racer;
    engine::RoutineHandle m_Loop;
    std::vector<engine::Ref<ElectricSpark>> m_Sparks;
    std::vector<engine::Ref<CharRigidController>> m_Struck;
    static engine::Routine SparkLoop(engine::Ref<CharController> racer,
                                     engine::Ref<ElectricPowerupController> effect);
};
