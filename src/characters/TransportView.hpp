#pragma once
// The mount of a racer's floatie and glider on its skin model (the object with the skin's
// HumanoidController). The player's view and the bots' view differ in where the models come
// from; both place them by the presets of TransportLocationData for their racer kind and skin
// kind, replacing what was mounted before.
//
// Rules kept here:
// - A skin model without an animator or a racer, or a model that cannot be had (no card, no
//   fallback), skips that mount with a log line; nothing half-mounted is left.
// - A floatie takes its preset scale as its world scale; a glider does so on a skin with an
//   avatar, and scales with the skin model otherwise.
// - Until the card collection is bound (RacerLink::TransportTemplate) racers keep the floatie
//   and glider of the racer template; a mount replaces them (or the last mounted ones).
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class Engine;
class Transform;
}  // namespace engine
class CharController;
class TransportBuoy;
class TransportGlider;
struct TransportLocationInfo;

class TransportView : public engine::Component {
public:
    engine::Ref<TransportBuoy> currentBuoy;
    engine::Ref<TransportGlider> currentGlider;

    virtual void SetGlider(engine::GameObject* model) = 0;
    virtual void SetBuoy(engine::GameObject* model) = 0;

    CharController* GetCharController() const;
    // Whether the animator on that object has an avatar; false (logged) without an animator.
    static bool IsHumanoid(const engine::Transform& character);

protected:
    void MountBuoy(engine::GameObject* model, bool isAi);
    void MountGlider(engine::GameObject* model, bool isAi);

private:
    enum class SkinKind { Character, Humanoid, NonHumanoid };
    bool SkinKindOf(SkinKind& out) const;
};

namespace transport_view {
// The first particle effect on the model or under it, stopped and hidden.
void HideFirstEffect(engine::GameObject& model);
// The saved sound-effects mute.
bool SfxMuted();
// Whether the card collection names the models (RacerLink::TransportTemplate is bound).
bool CardsBound(engine::Engine& engine);
// The model the card collection names for a racer; null for a card without one.
engine::GameObject* CardModel(engine::Engine& engine, bool isPlayer, bool glider);
}  // namespace transport_view
