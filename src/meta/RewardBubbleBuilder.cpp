/*
 * Puts the bubble together as four sibling objects under the menu's content: a rectangle that
 * limits the drift, the button that carries FloatingRewardBubble, a confetti emitter and a holder
 * for RewardBubbleController. The controller comes last because it refers to the bubble and the
 * confetti. Its holder stays inactive until both references are set.
 */
#include "meta/RewardBubbleBuilder.hpp"

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "meta/RewardBubble.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"

namespace RewardBubbleBuilder {

Pelmar::RandomRewardBubble::RewardBubbleController& BuildRewardBubble(engine::Engine& e,
                                                                      engine::Transform* menuContent) {
    namespace B = Pelmar::UISystem::Builders;
    namespace Style = Pelmar::UISystem::Style;
    using namespace Pelmar::RandomRewardBubble;
    // Between the cup widget and the play button, over the showcase's right half: the glider and
    // the floatie stand left of the middle, and the bubble drifting across them would hide them.
    const engine::Vec2 areaAt{210, 40};
    // The area is a sibling of the bubble, not its parent, and both start at areaAt, so the bubble
    // begins where its bounds are placed.
    engine::GameObject& area = B::CreateElement(e, "RewardBubbleArea", menuContent, {500, 560}, areaAt);
    engine::GameObject& holder = B::CreateElement(e, "RewardBubbleHolder", menuContent, {0, 0});
    holder.SetActive(false);

    engine::Button& button = Style::Button(e, "RewardBubble", menuContent, {180, 180}, areaAt, "",
                                           Style::ButtonKind::Light);
    engine::Transform* t = &button.GetTransform();
    if (auto* disc = button.GetGameObject().GetComponent<engine::Image>()) {
        disc->SetSprite(Style::Sprites::Dot);
        disc->SetColor(Style::Hex(0x74C0FC, 0.85f));
    }
    // The gem, value and video mark are children of the button, so they travel with it; their
    // offsets are relative to the bubble.
    Style::Icon(e, "Gem", t, Style::Sprites::Gems, {86, 86}, {0, 22});
    auto& bubble = button.GetGameObject().AddComponent<FloatingRewardBubble>();
    bubble.valueText = &Style::Label(e, "Value", t, "+10", Style::Type::Body, Style::Palette::White, {-18, -42}, 100);
    Style::Icon(e, "Video", t, Style::Sprites::Video, {46, 46}, {60, -42});
    // The cast is unchecked: the area's transform has to be a RectTransform.
    bubble.bounds = &static_cast<engine::RectTransform&>(area.GetTransform());
    bubble.rvButton = &button;
    // Half of the button's 180 units; change both together, as Inside() tests positions with this
    // radius.
    bubble.radius = 90;

    engine::GameObject& confettiObj = B::CreateElement(e, "RewardBubbleConfetti", menuContent, {60, 60}, {0, 40});
    auto& confetti = confettiObj.AddComponent<engine::ParticleSystem>();
    // Without this the confetti would burst as soon as the menu is built instead of at a payout.
    confetti.Main().playOnAwake = false;
    confetti.Main().startLifetime = 0.8f;
    confetti.Main().startSpeed = 5;
    confetti.Main().startColor = Style::Palette::Gold;

    auto& controller = holder.AddComponent<RewardBubbleController>();
    controller.floatingRewardBubble = &bubble;
    controller.confettiParticle = &confetti;
    // Activated only now, so the controller becomes active with its references already assigned.
    holder.SetActive(true);
    return controller;
}

}  // namespace RewardBubbleBuilder
