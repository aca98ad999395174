#pragma once
// The racer's content, built in code: one template with the follower, the control
// pivot, the body (rigid body, trigger sphere, contacts), the visual with its skin container,
// the glider, the trails and the labels, plus the default skin that racers wear until the card
// collection names theirs. SpawnRacer copies the template into the scene, ready for
// InitCharacter.
#include "characters/CharController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace characters {

// The body's trigger sphere: its radius, and how far it sits above the body's origin (the floatie
// on the wall), towards the tube's axis while the racer rides. Tube volumes are shaped from them
// (content/TrackContent.cpp): what a racer touches is this sphere.
inline constexpr float kBodyTriggerRadius = 0.5f;
inline constexpr float kBodyTriggerLift = 0.6f;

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
