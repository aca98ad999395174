#pragma once
// A booster pad: spawned by the generator's booster timer, it rides ahead of the player (see
// RidingPickup) and speeds up the racer that rides over it. Its trigger is tagged "booster" and
// sits two levels below this component (root, visual, pad), as the racer looks for the pad on
// the trigger's grandparent; the root is tagged "BoosterContainer", which the race flow clears
// at each build. The pad stays on the track after a boost: every racer that crosses it boosts.
#include "engine/render/Animator.hpp"
#include "pickups/RidingPickup.hpp"

class BoosterController : public RidingPickup {
public:
    BoosterController() = default;
    BoosterController(const BoosterController& other);

    float BoosterSpeedLessFromPlayer = 4;  // m/s
    engine::Ref<engine::Transform> BoosterVisual;
    float BoosterMaxAngle = 40;  // degrees either side of the tube's bottom
    engine::Ref<engine::Animator> animator;
    float boosterAngle = 0;

    // Start riding ahead of the player.
    void Init();
    // The pad's answer to a racer taking it: the "Boost" animation from its beginning.
    void Boost();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    engine::Transform* Surface() const override { return BoosterVisual.Get(); }
};
