#pragma once
// The main menu's reward bubble. From a served race level on (race number + 1 >= its first
// appearance, 8 by default) a bubble showing its gem reward drifts about an area of the menu;
// a tap plays a rewarded video ("reward_bubble", or spends a skip-it) and, when it succeeds, pays
// the gems with a confetti burst, a sound and a haptic. After a payout at level L it is offered
// again only past level L + the served interval. The menu offers it at each opening while a
// video is available; a race start hides it.
//
// Rules kept here:
// - One controller: a second one removes its own object, and Instance() is the live one only
//   (never a controller already destroyed).
// - The drift stays within the bounds: a bubble outside turns back towards their middle (a new
//   drift length drawn).
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace engine {
class ParticleSystem;
}

namespace Pelmar::RandomRewardBubble {

class FloatingRewardBubble : public engine::Component {
public:
    static constexpr const char* RewardBubbleRVTag = "reward_bubble";

    FloatingRewardBubble() = default;
    FloatingRewardBubble(const FloatingRewardBubble&) = default;

    float radius = 90;
    bool isMoving = false;
    engine::Vec2 direction{0, 0}, lastDirection{0, 0};
    float movingDuration = 0, movingStartTime = 0;
    float speed = 120;  // canvas units per second
    float minMovingDuration = 1.5f, maxMovingDuration = 3.5f;
    float wobbleInterval = 2;
    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::RectTransform> bounds;
    engine::Ref<engine::Component> rvButton;  // the bubble's video button (its rect is the skip-its' origin)
    engine::Event<> Popped;

    bool IsShowing() const { return m_Showing; }
    void Show(int value);
    void Hide();
    void TriggerRV();
    void OnRvWatched(bool success);
    // Whether an anchored position lies within the bounds, for this bubble's radius.
    bool Inside(engine::Vec2 position) const;
    // A random anchored position within the bounds.
    engine::Vec2 RandomPoint();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::RectTransform& Rect() { return static_cast<engine::RectTransform&>(GetTransform()); }
    void MoveRandomly();
    void Move(engine::Vec2 towards);
    bool m_Showing = false;
    bool m_VideoAsked = false;
};

class RewardBubbleController : public SingletonMB<RewardBubbleController> {
public:
    static constexpr const char* IsActiveKey = "RewardBubbleIsActive";
    static constexpr const char* LastAppearLevelKey = "RewardBubbleLastAppearLevel";

    RewardBubbleController() = default;
    RewardBubbleController(const RewardBubbleController&) = default;

    engine::Ref<FloatingRewardBubble> floatingRewardBubble;
    engine::Ref<engine::ParticleSystem> confettiParticle;
    int FirstTimeAppearLevel = 8;
    int AppearLevelInterval = 2;

    static bool IsActive();
    static int LastAppearLevel();
    // The menu's entry at every opening.
    void TryShow();
    void Hide();
    void Initialize(int firstTimeAppearLevel, int appearLevelInterval);
    static void Save();
    bool CanShow(int level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBubblePopped();
    engine::EventToken m_Popped = 0;
};

}  // namespace Pelmar::RandomRewardBubble
