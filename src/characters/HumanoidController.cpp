/*
 * Translates pose requests into parameters on the skin's animator. Bools hold a pose until some
 * method clears them, so a pose method lowers flags of the poses it replaces and raises its own;
 * triggers start one-off moves such as upgrade and podium reactions. RollAnimationEnabled is
 * shared between methods: a boost turns it off, and the end of the boost or a return to idle turns
 * it on again. The meteor pair shares a saved colour and a progress flag in the same way.
 */
#include "characters/HumanoidController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "race/track/TubeSceneController.hpp"

namespace {
constexpr const char* kBools[] = {"idle",     "left", "center",   "right",   "boost", "glider",      "fall",
                                  "diveJump", "swim", "idleSwim", "standup", "surf",  "ShowcaseIdle"};
constexpr const char* kTriggers[] = {"newStandUp",    "standup",       "PodiumWin",
                                     "PodiumNeutral", "PodiumLose",    "upgradePower",
                                     "upgradeSpeed",  "UpgradeIncome", "SkinChange"};
}  // namespace

// Builds a controller holding the parameter names this class uses, plus three named states, of
// which "idle" is the one Idle plays directly.
std::shared_ptr<const engine::AnimatorController> HumanoidController::VocabularyController() {
    auto c = std::make_shared<engine::AnimatorController>("Humanoid");
    for (const char* b : kBools) c->AddBool(b);
    // The names are compared as text through string_view; comparing the bare pointers would only
    // compare addresses.
    for (const char* t : kTriggers) {
        // "standup" is both a bool and a trigger in the skins' controllers; the bool wins here.
        if (std::string_view(t) != "standup") c->AddTrigger(t);
    }
    c->AddFloat("fallSpeedMult", 1);
    c->AddState("idle", 1, true);
    c->AddState("presentItem", 1);
    c->AddState("falling", 1, true);
    return c;
}

void HumanoidController::VisitRefs(engine::RefVisitor& visit) {
    visit("animator", animator);
    visit("Crown", Crown);
    visit("HeadStarEffects", HeadStarEffects);
}

void HumanoidController::SetBool(const char* name, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(name, value);
}

void HumanoidController::SetTrigger(const char* name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

// Re-enables roll poses, since idle may interrupt a boost before StopBoostAnimation runs.
// ShowcaseIdle is not touched here.
void HumanoidController::IdleAnimation() {
    RollAnimationEnabled = true;
    for (const char* b : {"fall", "left", "center", "right", "boost", "standup", "diveJump", "swim",
                          "idleSwim", "glider", "surf"})
        SetBool(b, false);
    SetBool("idle", true);
}

void HumanoidController::Idle() {
    IdleAnimation();
    if (HeadStarEffects) HeadStarEffects->SetActive(false);
    // The player's skin is led to its showcase idle by a flag, which stays up until
    // ClearPodiumBools; other skins jump straight to the idle state.
    if (isPlayer)
        SetBool("ShowcaseIdle", true);
    else if (engine::Animator* a = animator.Get())
        a->Play("idle", -1, 0);
}

void HumanoidController::Fall() {
    for (const char* b : {"idle", "left", "center", "right", "boost", "glider"}) SetBool(b, false);
    SetBool("fall", true);
}

// Clears only the fall flag and so builds on Fall, which has already lowered idle, boost and the
// roll poses.
void HumanoidController::Glider() {
    SetBool("fall", false);
    SetBool("glider", true);
}

void HumanoidController::DiveJump() {
    for (const char* b : {"idle", "left", "center", "right", "boost", "fall"}) SetBool(b, false);
    SetBool("diveJump", true);
    SetBool("swim", false);
}

void HumanoidController::Swim() {
    SetBool("diveJump", false);
    SetBool("idleSwim", false);
    SetBool("swim", true);
}

void HumanoidController::IdleSwim() {
    SetBool("swim", false);
    SetBool("idleSwim", true);
}

void HumanoidController::StandUp(bool stars) {
    SetTrigger("newStandUp");
    if (stars && HeadStarEffects) HeadStarEffects->SetActive(true);
}

void HumanoidController::BoostAnimation() {
    // Roll updates must be off while boosting, or the next one would raise center, left or right
    // again beside the boost flag.
    RollAnimationEnabled = false;
    SetBool("boost", true);
    for (const char* b : {"fall", "center", "left", "right", "idle"}) SetBool(b, false);
}

// Raises no pose itself; the next RollAnimation call chooses one from the current angle.
void HumanoidController::StopBoostAnimation() {
    RollAnimationEnabled = true;
    SetBool("boost", false);
}

void HumanoidController::ClearPodiumBools() {
    for (const char* b : {"left", "center", "right", "boost", "glider", "diveJump", "fall", "swim",
                          "idleSwim", "surf", "ShowcaseIdle"})
        SetBool(b, false);
    SetBool("idle", true);
}

void HumanoidController::PodiumShowcase(int pos) {
    ClearPodiumBools();
    // Positions count from 0: 0 wins, 1 is neutral, and 2 or later loses. The held flags are
    // cleared first so that the trigger starts from idle.
    SetTrigger(pos == 0 ? "PodiumWin" : pos == 1 ? "PodiumNeutral" : "PodiumLose");
}

// Same as PodiumShowcase except that 2 and later get the neutral pose instead of the losing one.
void HumanoidController::PodiumShowcaseNoSad(int pos) {
    ClearPodiumBools();
    SetTrigger(pos == 0 ? "PodiumWin" : "PodiumNeutral");
}

void HumanoidController::PowerAnimation() {
    SetTrigger("upgradePower");
}
void HumanoidController::SpeedAnimation() {
    SetTrigger("upgradeSpeed");
}
void HumanoidController::PassiveIncomeAnimation() {
    SetTrigger("UpgradeIncome");
}
void HumanoidController::SpinAnimation() {
    SetTrigger("SkinChange");
}

void HumanoidController::SetFallSpeedMult(float v) {
    if (engine::Animator* a = animator.Get()) a->SetFloat("fallSpeedMult", v);
}

void HumanoidController::RollAnimation(float currentRotation) {
    if (!RollAnimationEnabled) return;
    // The limits are inclusive: an angle exactly at the threshold already takes the side pose, and
    // center is held only strictly between the two.
    const bool right = currentRotation >= kRollPoseAngle;
    const bool left = currentRotation <= -kRollPoseAngle;
    SetBool("center", !right && !left);
    SetBool("right", right);
    SetBool("left", left);
}

void HumanoidController::StartMeteor() {
    isMeteorInProgress = true;
    if (auto* r = GetGameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
        if (auto m = r->GetMaterial()) {
            // The colour is saved before the material is painted black, as StopMeteor has no other
            // source for it.
            startColor = m->GetMainColor();
            m->SetMainColor({0, 0, 0, 1});
        }
    }
}

void HumanoidController::StopMeteor() {
    // A stop can arrive without a start, because the visual controller forwards each one;
    // returning here keeps a colour that was not saved from being painted on the skin.
    if (!isMeteorInProgress) return;
    isMeteorInProgress = false;
    if (auto* r = GetGameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        if (auto m = r->GetMaterial()) m->SetMainColor(startColor);
}

// The 360 degrees are added to the current rotation, so the model makes one full turn and ends
// facing the way it began.
void HumanoidController::RotateCharacter(float time) {
    engine::Tweens::LocalRotate(GetTransform(), engine::Vec3{0, 360, 0}, time,
                                engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
}

void HumanoidController::ApplyRootMotion(bool isApplied) {
    (void)isApplied;  // the engine's animator has no root motion to switch
}
