// Life cycle, states, speed and steering of a racer.
#include "characters/CharController.hpp"

#include <algorithm>
#include <cmath>

#include "characters/CharPositionIndicatorController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/GliderController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/EventBus.hpp"

using engine::Vec3;

// The parts hold a reference to their racer, so each is rebuilt here against the new one, and the
// speed part also against the new racer's own pathFollower. Whatever the list leaves out starts
// from its default: owner callbacks are empty, both states are at rest, the contacts and spacing
// parts are fresh, and rb is unset until Awake takes it from charRigidController. A new field that
// a copied template must carry has to be added to this list.
CharController::CharController(const CharController& other)
    : engine::Component(other),
      FlyForwardModifier(other.FlyForwardModifier),
      charType(other.charType),
      pathFollower(other.pathFollower),
      charPositionIndicatorController(other.charPositionIndicatorController),
      SplineFollowerGO(other.SplineFollowerGO),
      CharControlGO(other.CharControlGO),
      charRigidContainer(other.charRigidContainer),
      charRigidController(other.charRigidController),
      gliderController(other.gliderController),
      CharVisualContainer(other.CharVisualContainer),
      charVisualController(other.charVisualController),
      boosterTrails(other.boosterTrails),
      bubble_GO(other.bubble_GO),
      CollectGliderEffects(other.CollectGliderEffects),
      m_Speed(other.m_Speed, *this, pathFollower),
      m_Steering(other.m_Steering, *this),
      m_Flight(other.m_Flight, *this),
      m_Riding(other.m_Riding, *this) {}

// rb is not listed because Awake and InitCharacter derive it from charRigidController.
void CharController::VisitRefs(engine::RefVisitor& visit) {
    visit("pathFollower", pathFollower);
    visit("charPositionIndicatorController", charPositionIndicatorController);
    visit("SplineFollowerGO", SplineFollowerGO);
    visit("CharControlGO", CharControlGO);
    visit("charRigidContainer", charRigidContainer);
    visit("charRigidController", charRigidController);
    visit("gliderController", gliderController);
    visit("CharVisualContainer", CharVisualContainer);
    visit("charVisualController", charVisualController);
    visit("boosterTrails", boosterTrails);
    visit("bubble_GO", bubble_GO);
    visit("CollectGliderEffects", CollectGliderEffects);
}

RacerLink& CharController::Link() const {
    // Looked up once: the riding step asks for it in every physics step, and the engine's
    // systems live as long as the engine.
    if (!m_Link) m_Link = &GetEngine().GetSystem<RacerLink>();
    return *m_Link;
}

engine::Transform* CharController::Pivot() const {
    return CharControlGO ? &CharControlGO->GetTransform() : nullptr;
}
engine::Transform* CharController::Body() const {
    return charRigidContainer ? &charRigidContainer->GetTransform() : nullptr;
}
engine::Transform* CharController::Visual() const {
    return CharVisualContainer ? &CharVisualContainer->GetTransform() : nullptr;
}
engine::Transform* CharController::Follower() const {
    return SplineFollowerGO ? &SplineFollowerGO->GetTransform() : nullptr;
}

// Returns true when the value must be dropped, so callers return at once. Infinities are refused
// as well as NaN.
bool CharController::Refuse(float value, const char* what) const {
    if (std::isfinite(value)) return false;
    engine::Log::Error("Racer {}: {} is not a number ({}); ignored", Name(), what, value);
    return true;
}

void CharController::Awake() {
    m_Steering.Validate();
    // An rb already assigned is kept here, whereas InitCharacter takes the rigid controller's one
    // again regardless.
    if (charRigidController && !rb) rb = charRigidController->rb;
    // A racer keeps at most a handful of tube volumes; reserving keeps the step allocation-free.
    m_Riding.Reserve();
    m_Spacing.Reserve();
}

void CharController::OnEnable() {
    // The handler captures this, so the token is kept for OnDisable to remove it; otherwise the
    // bus would go on calling a disabled or destroyed racer.
    m_NextLevelToken = EventBus::OnNextLevel().Add(this, [this] { m_Riding.NextLevel(); });
    HideBubble();
}

void CharController::OnDisable() {
    EventBus::OnNextLevel().Remove(m_NextLevelToken);
}

void CharController::HideBubble() {
    if (bubble_GO) bubble_GO->SetActive(false);
}

// ---- states ----

void CharController::SetCharacterStatus(CharacterStatus status) {
    // Writing the held value raises no event and also leaves the bubble as it is, which is why
    // RaceStarted hides the bubble itself.
    if (status == _characterStatus) return;
    const CharacterStatus old = _characterStatus;
    // Listeners hear the change before it is visible, as the game's design has it.
    EventBus::OnCharacterStatusChange().Invoke(this, old, status);
    // The store comes after the listeners have run, so it overwrites any status a listener sets.
    // If OnTube is changing to ControlJumped and a listener sets CutTubeJumped, the racer still
    // ends in ControlJumped.
    _characterStatus = status;
    HideBubble();
}

void CharController::SetCharacterIteractionStatus(CharIteractionStatus status) {
    if (status == _charIteractionStatus) return;
    // Only the player's changes are announced; a bot's value changes silently. The event carries
    // the old and new values but no racer.
    if (IsPlayer()) EventBus::OnCharInteractionStatusChange().Invoke(_charIteractionStatus, status);
    _charIteractionStatus = status;
}

// ---- life cycle ----

void CharController::InitCharacter(CharType ct) {
    m_Steering.Validate();
    m_Flight.CloseGlider();

    charType = ct;
    CharacterAlive = true;
    ActiveCharacter = true;
    if (charRigidController) rb = charRigidController->rb;
    // The parts drop the last race's state before the body, the follower and the states below are
    // set up again.
    m_Flight.ResetForRace();
    m_Riding.ResetForRace();
    m_Contacts.ResetForRace();
    m_Speed.ResetForRace();

    if (charRigidController) charRigidController->Init();
    if (pathFollower) pathFollower->SetReachedLastTubeEndCallback([this] { m_Riding.ReachedLastTube(); });

    // Pivot and body go back to the origin unrotated, so no pose from an earlier race remains when
    // the follower is initialised at distance 0 below.
    if (engine::Transform* p = Pivot()) p->SetPositionAndRotation({0, 0, 0}, engine::Quaternions::Identity);
    if (engine::Transform* b = Body()) b->SetPositionAndRotation({0, 0, 0}, engine::Quaternions::Identity);
    m_Steering.ResetRoll();
    SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    // Contacts held from before the reset no longer count, so they cannot push this racer round
    // the tube.
    m_Spacing.Clear();

    if (charVisualController) charVisualController->SetVisual(IsPlayer(), true);
    // The player can steer from here on, while a bot stays locked until RaceStarted unlocks it.
    m_Steering.SetUnlocked(IsPlayer());

    // A racer that is already OnTube, such as a newly built one, raises no status event here; one
    // reset in mid-jump does.
    SetCharacterStatus(CharacterStatus::OnTube);
    if (charRigidController) charRigidController->StickToTube();
    if (pathFollower) {
        // The follower gets its rider and its step binding before InitFollower runs.
        pathFollower->charController = engine::Ref<engine::Component>(this);
        m_Riding.BindStep(false);
        pathFollower->InitFollower(0);
    }

    m_Flight.StopJumpAnimations();
    if (charVisualController) charVisualController->CharacterAnimationIdle();
    powerupTracker = PowerupTracker{};
}

// Only sets the follower moving; unlike RaceStarted it does not unlock steering.
void CharController::StartCharacter() {
    if (pathFollower) pathFollower->StartFollow();
}

void CharController::RaceStarted() {
    m_Flight.ClearFinishJump();
    if (pathFollower) pathFollower->StartFollow();
    HideBubble();
    // Steering is accepted from the tween library's next update, whatever the time scale.
    engine::Ref<CharController> self(this);
    engine::Tweens::DelayedCall(
        GetEngine(), 0,
        [self] {
            // The call runs later, when the racer may already be destroyed, so it goes through a
            // Ref that is checked instead of a raw this.
            if (CharController* c = self.Get()) c->Steering().SetUnlocked(true);
        },
        true);
}

void CharController::ReviveCharacter(float distance) {
    // Tested before anything changes, so a refused distance leaves the racer exactly as it was.
    if (Refuse(distance, "revive distance")) return;
    SetCharacterStatus(CharacterStatus::OnTube);
    CharacterAlive = true;
    if (pathFollower) pathFollower->SetFollowOffsetDistance(distance);
    // Sets the roll directly, without the lock test in ControlCharacter, so the racer comes back
    // at roll zero even while steering is locked.
    SetCurrentRot(0, false);
    if (charRigidController) {
        charRigidController->Init();
        charRigidController->StickToTube();
    }
    m_Flight.StopJumpAnimations();
    if (charVisualController) charVisualController->CharacterAnimationIdle();
    if (pathFollower) pathFollower->StartFollow();
}

void CharController::StopCharacter() {
    if (charRigidController) charRigidController->Stop();
    // Behind every other racer in the standings.
    if (pathFollower)
        pathFollower->FollowerDistancePassed = static_cast<float>(GetEngine().GetRandom().Range(-199, -99));
    // Only the alive flag is cleared, and ReviveCharacter or InitCharacter sets it again;
    // ActiveCharacter is untouched.
    CharacterAlive = false;
}

void CharController::SetFollowOffset(float offset) {
    if (Refuse(offset, "follow offset")) return;
    if (pathFollower) pathFollower->SetFollowOffsetDistance(offset);
}

// Body and follower are halted together, since either could otherwise move on without the other.
// States, the alive flag and the steering lock stay as they are, so UnFreezeCharacter only has to
// restart the two.
void CharController::FreezeCharacter() {
    if (charRigidController) charRigidController->Freeze();
    if (pathFollower) pathFollower->StopFollow();
}

void CharController::UnFreezeCharacter() {
    if (charRigidController) charRigidController->UnFreeze();
    if (pathFollower) pathFollower->StartFollow();
}

void CharController::RotateCharacter(float time) {
    if (charVisualController && charVisualController->humanoidController)
        charVisualController->humanoidController->RotateCharacter(time);
}

void CharController::RacePositionUpdated(int NewPos) {
    m_RacePos = NewPos;
    const int n = racer_race::LiveBotCount();
    // With 4 live bots, a NewPos of 3 gives (3 - 1) / 4 = 0.5 and 5 gives 1. The clamp holds the
    // share within 0 to 1 when NewPos exceeds the live count by more than one, and the zero test
    // avoids dividing by no bots.
    m_PositionShare =
        n == 0 ? 0 : engine::Mathf::Clamp01(static_cast<float>(NewPos - 1) / static_cast<float>(n));
    if (charVisualController) charVisualController->UpdateFirst3Effects(NewPos);
    if (!IsPlayer() && charPositionIndicatorController) charPositionIndicatorController->UpdatePosNum(NewPos);
}

// ---- steering ----

void CharController::ControlCharacter(float rot, float totalDeltaTouch, bool selfJump, float tilt) {
    // Input that arrives while steering is locked is dropped silently, before the finite checks
    // can log anything.
    if (!m_Steering.Unlocked()) return;
    // One bad value drops the whole call, and only the first bad one is logged.
    if (Refuse(rot, "steering angle") || Refuse(totalDeltaTouch, "steering drag") || Refuse(tilt, "tilt"))
        return;
    // Cleared on every accepted call, even for a status in which the switch does nothing.
    if (charRigidController) charRigidController->doGlider = false;
    switch (_characterStatus) {
        case CharacterStatus::OnTube:
            // On the tube the steering angle is used as an absolute roll; the airborne cases use
            // the drag and tilt instead.
            SetCurrentRot(rot, selfJump);
            break;
        case CharacterStatus::TrampolineJump:
            break;  // no operation enters a trampoline jump
        case CharacterStatus::ControlJumped:
            m_Flight.ControlInAir(totalDeltaTouch, tilt);
            break;
        case CharacterStatus::BumpedJump:
        case CharacterStatus::CutTubeJumped:
            // A bot cannot steer out of a bumped or cut-tube jump, though it can in ControlJumped.
            if (IsPlayer()) m_Flight.ControlInAir(totalDeltaTouch, tilt);
            break;
    }
}

void CharController::SetCurrentRot(float rot, bool selfJump) {
    (void)selfJump;
    m_Steering.SetRoll(rot);
}
