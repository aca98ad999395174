#pragma once
// The 3D looks the cards give a racer, built from primitive shapes since the game ships no art:
// the riders (characters), the floaties they sit in and the gliders that open over them in the
// air. Each look has colours, shapes and proportions of its own, so a player tells the cards apart
// on the track from behind, in the menu's showcase from the front and on the card tiles.
//
// Every model is one merged, vertex-coloured mesh on one renderer (a racer costs one draw per
// look), on a white material so a tint (the meteor's black) colours all of it:
// - a rider is a skin template like the racer's default one: an animator with the skins'
//   vocabulary, a HumanoidController, the crown shown on the race leader and the head stars; its
//   front (face) looks along +z, the way a racer rides, so the race camera sees its back;
// - a floatie carries a TransportBuoy, a glider a TransportGlider, both on the renderer's object.
// Lengths are metres in the skin's frame, the floatie ring's centre at the floatie's origin.
#include <string_view>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace characters {

enum class CardModelKind { Character, Floatie, Glider };

struct CardModelSpec {
    CardModelKind kind;
    std::string_view viewId;
};

// The looks built into the game, by the view ids of the card roster.
const std::vector<CardModelSpec>& BuiltInCardModels();

// Whether the game has a look for that view id, without building it.
bool HasCardModel(CardModelKind kind, std::string_view viewId);

// A template of that look, named after it; null (logged) for a view id the game has no look for.
engine::GameObject* BuildCardModel(engine::Engine& engine, CardModelKind kind, std::string_view viewId);

}  // namespace characters
