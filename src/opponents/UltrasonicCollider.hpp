#pragma once
// One proximity sensor of a bot's sensor rig (CharUltrasonicController): a box that counts the
// racers and the obstacles (jet streams count as obstacles) inside it and reports each entry and
// exit to its rig with its type and index. Its group's trigger volume (UltrasonicVolume) tells
// it what enters and leaves its box, through the same trigger calls a volume of its own would
// get. The carrying racer's own body is never counted. Counts live as long as the racer:
// nothing resets them between races.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class Collider;
}
class CharUltrasonicController;

enum class UltrasonicColliderType { Frontal = 0, Local = 1 };

class UltrasonicCollider : public engine::Component {
public:
    engine::Ref<engine::GameObject> characterGO;  // the carrying racer's body, ignored
    engine::Ref<CharUltrasonicController> charUltrasonicController;
    UltrasonicColliderType type = UltrasonicColliderType::Local;
    int index = 0;
    std::string charTag = "character";
    std::string obstacleTag = "obstacle";
    std::string jetStreamTag = "jetstream";
    int CharacterInsideAmount = 0;
    int ObstacleInsideAmount = 0;
    bool CharacterInside = false;
    bool ObstacleInside = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
