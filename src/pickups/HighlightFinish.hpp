#pragma once
// A glow over the finish that marks it from afar and fades as the player arrives: its own
// material's "_Glow" follows the player's plan distance (x and z only), 0 at minMaxRange.x metres
// or nearer, 0.8 at minMaxRange.y or farther, linear between. It exists only while the remote
// switch GeneralConfig.HighlightFinish is on (otherwise it removes itself when created) and waits
// for the player's racer before it glows. A range that is empty or reversed has no in-between:
// the glow is 0.8 from minMaxRange.y on, else 0.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Material.hpp"

class HighlightFinish : public engine::Component {
public:
    static constexpr float kMaxGlow = 0.8f;

    HighlightFinish() = default;
    HighlightFinish(const HighlightFinish& other) : Component(other), minMaxRange(other.minMaxRange) {}

    engine::Vec2 minMaxRange{10, 60};  // metres
    engine::Ref<engine::Transform> player;
    std::shared_ptr<engine::Material> material;
    engine::Vec2 position{0, 0};

    // The glow for a plan distance d.
    static float GlowAt(float d, engine::Vec2 range);

protected:
    void Awake() override;
    void Update() override;

private:
    bool FindPlayer();
};
