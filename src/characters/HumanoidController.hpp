#pragma once
// The driver of one skin's animator, on each skin template. It speaks the skin's fixed
// vocabulary of parameter names (idle, left/center/right roll poses, boost, glider, fall, dive,
// swim, stand-up, podium and upgrade triggers), and carries the skin's family, rarity, crown and
// head stars. A skin without an animator is driven silently.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine
class CharVisualController;

enum class CharTypes { Char = 0, Animal = 1, Human = 2, NewSkins = 3 };
enum class SkinRarityType { Common = 0, Rare = 1, Legendary = 2 };

struct GiantShieldClass {
    float ScaleUpSize = 2;
    float ScaleUpDownDuration = 2;
};

class HumanoidController : public engine::Component {
public:
    // The roll beyond which the skin leans into the left or right pose.
    static constexpr float kRollPoseAngle = 20;

    engine::Ref<engine::Animator> animator;
    engine::Ref<CharVisualController> charVisualController;
    engine::Ref<engine::GameObject> Crown;
    GiantShieldClass GiantShield;
    engine::Color startColor{1, 1, 1, 1};
    bool isMeteorInProgress = false;
    CharTypes CharType = CharTypes::Char;
    SkinRarityType RarityType = SkinRarityType::Common;
    bool isPlayer = false;
    bool RollAnimationEnabled = true;
    engine::Ref<engine::GameObject> HeadStarEffects;

    // An animator controller with every parameter and state of the vocabulary.
    static std::shared_ptr<const engine::AnimatorController> VocabularyController();

    void IdleAnimation();
    void Idle();
    void Fall();
    void Glider();
    void DiveJump();
    void Swim();
    void IdleSwim();
    void StandUp(bool stars);
    void BoostAnimation();
    void StopBoostAnimation();
    void PodiumShowcase(int pos);
    void PodiumShowcaseNoSad(int pos);
    void PowerAnimation();
    void SpeedAnimation();
    void PassiveIncomeAnimation();
    void SpinAnimation();
    void SetFallSpeedMult(float v);
    void RollAnimation(float currentRotation);
    void StartMeteor();
    void StopMeteor();
    void RotateCharacter(float time);
    void ApplyRootMotion(bool isApplied);

    void VisitRefs(engine::RefVisitor& visit) override;
private:
    void SetBool(const char* name, bool value);
    void SetTrigger(const char* name);
    void ClearPodiumBools();
};
