#pragma once
// The race gem: one per race, spawned by the generator's gem timer, it rides ahead of the player
// like a booster pad (see RidingPickup), but starts beyond the farthest item box when the boxes
// are already ahead of where it would start, so the two never overlap. The player takes it
// through its "gem" trigger: the collect effect shows, the visual (and its trigger with it) is
// hidden, and the object stays until the race is over (RaceGemManager puts it back). The gem
// comes from the race's pool, so Init starts a taken copy as a new gem: visual shown, collect
// effect hidden back in its place, not collected.
#include "pickups/RidingPickup.hpp"

class RaceGemController : public RidingPickup {
public:
    RaceGemController() = default;
    RaceGemController(const RaceGemController& other);

    float SpawnDistanceFromEachother = 20;  // metres kept ahead of the farthest item box
    float PowerupSpeedLessFromPlayer = 4;   // m/s
    engine::Ref<engine::Transform> PowerupContainer;
    float PowerupMaxAngle = 40;
    engine::Ref<engine::GameObject> visualObject;
    engine::Ref<engine::GameObject> collectFX;
    float powerupAngle = 0;

    void Init();
    // Where the gem starts for a player at `playerDistance` (the item boxes' rule).
    float StartDistance(float playerDistance) const;
    void PlayCollectFX();
    void SetVisualActive();
    bool IsCollected() const { return m_Collected; }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    engine::Transform* Surface() const override { return PowerupContainer.Get(); }

private:
    bool m_Collected = false;
    // Where the collect effect waits, as the template has it.
    engine::Ref<engine::Transform> m_FxParent;
    engine::Vec3 m_FxPosition{0, 0, 0};
    engine::Quat m_FxRotation{1, 0, 0, 0};
    engine::Vec3 m_FxScale{1, 1, 1};
};
