#pragma once
// Fall detector on a racer: keeps the "tube" volumes its own body is inside and, once told that
// no tube is left below, reports the fall after one second of game time unless a tube volume is
// entered meanwhile. For the player while the race runs the report ends the race.
//
// The detector's body is a trigger-carrying rigid body of its own, moved to the racer's body at
// the end of every frame while checking, so the physics world sees it where the racer is.
// Exits reported in the first second after checking starts are ignored: the body is still being
// moved onto the racer then, and leaving a volume it was never really in must not count.
//
// Who calls startChecking, stopChecking and NoTube is the racer's business (a jump, a landing);
// the report goes to the racer's rigid body through onNoTubesAtBottom.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Rigidbody.hpp"

class DieQuickController : public engine::Component {
public:
    static constexpr float NoTubeDelay = 1.0f;
    static constexpr float ExitGrace = 1.0f;

    engine::Ref<engine::Transform> charrigid;  // the racer's rigid-body transform
    engine::Ref<engine::Rigidbody> rb;         // the detector's own body
    std::function<void()> onNoTubesAtBottom;   // CharRigidController.NoTubesAtBottom

    bool checkingEnabled = false;
    float checkingEnabledTime = 0;
    std::vector<engine::Ref<engine::GameObject>> tubesInside;  // one entry per entering

    void startChecking();
    void stopChecking();
    void NoTube();
    bool NoTubeTimerRunning() const { return m_NoTubeTimer.IsRunning(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine TubeCheckingRoutine();
    engine::Routine NoTubeTimer();

    engine::RoutineHandle m_TubeChecking;
    engine::RoutineHandle m_NoTubeTimer;
};
