#pragma once
// Builds the chest room popup into the "UI" scene: a panel with the best reward, a 3 x 3 grid of
// chests, the keys held, the video offer for three more keys, no thanks and claim.
namespace engine {
class Engine;
class Transform;
}  // namespace engine
class ChestRoomPopup;

namespace ChestroomBuilders {

inline constexpr int kChests = 9;

ChestRoomPopup& BuildChestRoom(engine::Engine& e, engine::Transform* parent);

}  // namespace ChestroomBuilders
