// A proximity sensor volume: counting racers and obstacles by tag.
#include "opponents/UltrasonicCollider.hpp"

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "engine/physics/Collider.hpp"
#include "opponents/CharUltrasonicController.hpp"

namespace {
// The sensor counts by tag alone, so a tagged object without a CharRigidController still counts,
// and the rig is then handed null as its racer.
CharController* RacerOf(engine::GameObject& go) {
    CharRigidController* rigid = go.GetComponent<CharRigidController>();
    return rigid ? rigid->charController.Get() : nullptr;
}
}  // namespace

void UltrasonicCollider::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (&go == characterGO.Get()) return;
    CharUltrasonicController* rig = charUltrasonicController.Get();
    const std::string& tag = go.Tag();
    if (tag == charTag) {
        ++CharacterInsideAmount;
        CharacterInside = true;
        // The count and flag are updated before the rig is told, so a rig that reads this sensor
        // during the call sees the new state.
        if (rig) rig->CharTriggerEnter(RacerOf(go), type, index);
    } else if (tag == obstacleTag || tag == jetStreamTag) {
        // The time-out that clears a stuck obstacle belongs to an A/B mode this game never runs.
        ObstacleInside = true;
        ++ObstacleInsideAmount;
        if (rig) rig->ObstacleTriggerEnter(&go, type, index);
    }
}

void UltrasonicCollider::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (&go == characterGO.Get()) return;
    CharUltrasonicController* rig = charUltrasonicController.Get();
    const std::string& tag = go.Tag();
    if (tag == charTag) {
        // The floor at zero absorbs an exit that had no counted entry. At -1, two entries and one
        // exit would give 0 and clear the flag with a racer still inside.
        if (CharacterInsideAmount > 0) --CharacterInsideAmount;
        CharacterInside = CharacterInsideAmount > 0;
        // The rig hears of the exit even when the count was already zero.
        if (rig) rig->CharTriggerExit(RacerOf(go), type, index);
    } else if (tag == obstacleTag || tag == jetStreamTag) {
        if (ObstacleInsideAmount > 0) --ObstacleInsideAmount;
        ObstacleInside = ObstacleInsideAmount > 0;
        if (rig) rig->ObstacleTriggerExit(&go, type, index);
    }
}
