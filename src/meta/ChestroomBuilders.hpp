#pragma once
// Builds the chest room popup into the "UI" scene: a panel with the best reward, a 3 x 3 grid of
// chests, the keys held, the video offer for three more keys, no thanks and claim.
namespace engine {
class Engine;
class Transform;
}  // namespace engine
class ChestRoomPopup;
class ChestroomKeysPanel;

namespace ChestroomBuilders {

inline constexpr int kChests = 9;

ChestRoomPopup& BuildChestRoom(engine::Engine& e, engine::Transform* parent);
// The race's side panel of keys (the older key rules), on the in-race screen at `at`, sliding in
// from beyond the left edge.
ChestroomKeysPanel& BuildKeysPanel(engine::Engine& e, engine::Transform* parent, float atX, float atY);

}  // namespace ChestroomBuilders
