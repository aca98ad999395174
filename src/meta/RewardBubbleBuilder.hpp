#pragma once
// Builds the main menu's reward bubble under the menu's content: the drifting area, the bubble
// (a glassy disc with the gem, its reward and the video mark, one button), its confetti, and the
// controller that offers it.
namespace engine {
class Engine;
class Transform;
}  // namespace engine
namespace Pelmar::RandomRewardBubble {
class RewardBubbleController;
}

namespace RewardBubbleBuilder {

Pelmar::RandomRewardBubble::RewardBubbleController& BuildRewardBubble(engine::Engine& e, engine::Transform* menuContent);

}  // namespace RewardBubbleBuilder
