#pragma once
// A racer's visual facade: the racer's logic calls it for every change of look (animation
// state, boost, meteor, crown), and it forwards to the current skin's driver, the shark model and
// the race camera's speed lines. Calls made while no skin is mounted change nothing.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class CharController;
class CharacterVisualContainer;
class HumanoidController;

class CharVisualController : public engine::Component {
public:
    engine::Ref<CharacterVisualContainer> characterVisualContainer;
    engine::Ref<CharController> charController;
    engine::Ref<HumanoidController> humanoidController;
    bool sharkMode = false;

    void SetVisual(bool isPlayer, bool isInitialization);
    void CharacterAnimationIdle();
    void IdleAnimation();
    void CharacterAnimationFall();
    void CharacterAnimationGlider();
    void CharacterAnimationDiveJump(bool isdirectJump);
    void CharacterAnimationSwim();
    void CharacterAnimationIdleSwim();
    void CharacterAnimationStandUp(bool stars);
    void RollAnimation();
    void BoostAnimation();
    void StopBoostAnimation();
    void StartMeteor();
    void StopMeteor();
    void UpdateFirst3Effects(int newPos);
    void PodiumShowcase(int pos);
    void UpdateSpeedParticles(float x) { (void)x; }
    void ShowShark();
    void HideShark();
    void SharkKill();

    void VisitRefs(engine::RefVisitor& visit) override;
private:
    HumanoidController* Skin() const;
    void SharkFall(bool fall);
    bool IsPlayer() const;
};
