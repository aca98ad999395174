#pragma once
// The racer as the editor would have made it: one template with the follower, the control
// pivot, the body (rigid body, trigger sphere, contacts), the visual with its skin container,
// the glider, the trails and the labels, plus the default skin that racers wear until the card
// collection names theirs. SpawnRacer copies the template into the scene, ready for
// InitCharacter.
#include "characters/CharController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace characters {

struct RacerTemplates {
    engine::Ref<engine::GameObject> racer;
    engine::Ref<engine::GameObject> defaultSkin;
};

RacerTemplates BuildRacerTemplates(engine::Engine& engine);

// A live copy of the racer template; the player's racer shows the nickname board, a bot's the
// position label.
CharController& SpawnRacer(engine::Engine& engine, const RacerTemplates& templates,
                           CharController::CharType type, const std::string& name = "Racer");

}  // namespace characters
