#pragma once
// One trigger volume round a group of a bot's proximity sensors (the ring on its body, the fan
// ahead of its follower). The physics step finds the racers and obstacles that enter and leave
// the group's box; the volume then places each one it holds in the sensors it touches, when it
// enters and again after every physics step while it stays, and hands each sensor the entries
// and exits its own trigger would have seen (UltrasonicCollider). A trigger per sensor made
// twenty bots' sensors cost the broad phase more than the racers' riding: one volume per group
// keeps the physics work to one moving box per group and one pair per neighbour.
//
// Rules kept here:
// - The volume box encloses every sensor; it lives on the group's kinematic root, whose
//   object the sensors' objects are children of, so their callbacks reach no racer.
// - Only what a sensor counts is held: colliders tagged as racers, obstacles or jet streams,
//   never the carrying racer's own body.
// - Spheres and boxes are placed in the sensors exactly (touching counts, as for a trigger);
//   any other shape counts in every sensor while it is inside the volume.
// - An occupant that is destroyed or disabled leaves silently, as a trigger's does: its sensors
//   hear no exit. The volume disabled (the fan sleeping) forgets what it held the same way.
// - Within one placement a sensor hears exits before entries, sensors in index order.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine
class UltrasonicCollider;

class UltrasonicVolume : public engine::Component {
public:
    UltrasonicVolume() = default;
    UltrasonicVolume(const UltrasonicVolume&) = default;

    engine::Ref<engine::GameObject> characterGO;  // the carrying racer's body, never held
    engine::Ref<engine::BoxCollider> box;         // the trigger round the sensors, on this object

    // A sensor's box in this object's space; the trigger box grows to enclose it.
    void AddSensor(UltrasonicCollider& sensor, engine::Vec3 centre, engine::Quat rotation, engine::Vec3 size);

    // Places what the volume holds in its sensors again (after every physics step while it
    // holds anything; the system that calls it lives in the .cpp).
    void Place();

    std::size_t Held() const { return m_Held.size(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Sensor {
        engine::Ref<UltrasonicCollider> sensor;
        engine::Vec3 centre;
        glm::mat3 axes;  // columns: the box's axes
        engine::Vec3 half;
    };
    struct Occupant {
        engine::Ref<engine::Collider> collider;
        std::uint32_t inside = 0;  // bit i: in sensor i
    };
    std::uint32_t Touched(const engine::Collider& c) const;
    void Update(Occupant& o, std::uint32_t now);

    std::vector<Sensor> m_Sensors;
    std::vector<Occupant> m_Held;
    engine::Vec3 m_Min{0, 0, 0}, m_Max{0, 0, 0};
};
