#pragma once
// The electric sparks: for 4 s plus the upgrade seconds the player crackles, and every time the
// player rides the water a pair of sparks shoots out along the track, one forwards and one
// backwards. A bot on the water that lies between a spark and the player, while the spark is
// still within affectArea of the player, is struck and knocked aside. Everything the effect set
// up is undone through Settings.OnDisable, in the order it was added, when the effect ends.
//
// The racer's spark loop (a pair on each return to the water, removed when the racer leaves it)
// runs on the player's racer, as the racer's own routines do; it is started from here.
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "powerups/Powerup.hpp"

class CharController;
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
        engine::Event<> OnDisable;
        // defaultDuration + the upgrade's whole seconds.
        float duration() const;
    };

    SettingsClass Settings;
    engine::RoutineHandle startingUpCo;

    void StartElectric(CharController& charController);
    // The racer's spark loop on `racer`, undone through the effect's Settings.OnDisable.
    static void StartElectricPowerUp(CharController& racer, ElectricPowerupController& effect);

    ElectricPowerupController() = default;
    ElectricPowerupController(const ElectricPowerupController& other);
    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void OnPowerupDisabled() override;

private:
    engine::Routine Main(engine::Ref<CharController> racer);
    static engine::Routine SparkLoop(engine::Ref<CharController> racer,
                                     engine::Ref<ElectricPowerupController> effect);
};
