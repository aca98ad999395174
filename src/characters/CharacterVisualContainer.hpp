#pragma once
// The parent of a racer's skin instance. It builds and replaces the skin, holds the racer's
// shark model (a child that survives skin changes) and the bite and meteor effects, and lifts or
// lowers the skin. A new skin is resolved before anything is destroyed: when no skin can be
// found the current one stays and the lack is logged.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine
class HumanoidController;
class CharVisualController;

class CharacterVisualContainer : public engine::Component {
public:
    engine::Ref<HumanoidController> humanoidController;
    engine::Ref<CharVisualController> charVisualController;
    engine::Ref<engine::Animator> shark;
    engine::Ref<engine::ParticleSystem> biteEffect, meteorEffect;
    float defaultYPos = 0.4f;
    // The skin worn until the card collection names one (a template).
    engine::Ref<engine::GameObject> defaultSkin;

    // False (logged, current skin kept) when no skin template can be had.
    bool SetSkin(bool isPlayer, bool isInitialization);
    void ShowShark();
    void HideShark();
    void SharkKill();
    void SharkFall();
    void SharkLand();
    void StartMeteor();
    void StopMeteor();
    void GiveOffset(float offset);
    void ResetOffset();

    void VisitRefs(engine::RefVisitor& visit) override;
};
