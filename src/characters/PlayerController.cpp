// The player's controller: set-up, the racer's owner callbacks, finish, death, revive and the
// race position relay.
#include "characters/PlayerController.hpp"

#include <cmath>

#include "characters/CameraController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/IpadScaler.hpp"
#include "characters/PlayerLink.hpp"
#include "characters/PlayerTransportView.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/rules/RaceFlags.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/input/TouchManager.hpp"

PlayerLink& PlayerController::Link() const {
    return PlayerLink::Of(GetEngine());
}

float PlayerController::Now() const {
    return GetEngine().GetTime().GameTime();
}

float PlayerController::IpadScreenK() {
    return IpadScaler::IpadScreenK;
}

// The mode is kept by the racer, not here, so without a racer it reads as off and
// SetSharkModeEnabled has no effect.
bool PlayerController::SharkModeEnabled() const {
    return characterController && characterController->SharkModeEnabled();
}

void PlayerController::SetSharkModeEnabled(bool on) {
    if (characterController) characterController->Speed().SetSharkMode(on);
}

void PlayerController::VisitRefs(engine::RefVisitor& visit) {
    visit("characterController", characterController);
    visit("playerCollider", playerCollider);
    visit("playerInput", playerInput);
    visit("m_sharkVisuals", m_sharkVisuals);
    visit("Stars_PS", Stars_PS);
    visit("JumpFlightArrow", JumpFlightArrow);
}

// ---- life cycle ----

void PlayerController::Awake() {
    SingletonMB<PlayerController>::Awake();
    // Without a collider, colliderSize keeps its default of 1 on each axis.
    if (playerCollider) colliderSize = playerCollider->Size();
    if (engine::GameObject* shark = m_sharkVisuals.Get()) shark->SetActive(false);
}

void PlayerController::Start() {
    ComputeScreenK();
    if (TouchManager* touch = TouchManager::Instance()) {
        touch->OnTouchDown.Add(this, &PlayerController::TouchDown);
        touch->OnTouchUp.Add(this, &PlayerController::TouchUp);
        touch->OnTouchDrag.Add(this, &PlayerController::ControlPlayer);
        // Set only when a touch manager existed to subscribe to, and OnDestroy relies on it to
        // know whether there is anything to remove.
        m_Subscribed = true;
    }
}

void PlayerController::OnDestroy() {
    if (!m_Subscribed) return;
    // The manager is looked up again rather than remembered from Start, since it may already be
    // gone when the player is destroyed.
    if (TouchManager* touch = TouchManager::Instance()) {
        touch->OnTouchDown.Remove(this, &PlayerController::TouchDown);
        touch->OnTouchUp.Remove(this, &PlayerController::TouchUp);
        touch->OnTouchDrag.Remove(this, &PlayerController::ControlPlayer);
    }
}

// Works out how many pixels of drag make one degree of roll. On a 1080 pixel wide screen with
// sensitivity 300 and a tablet factor of 1, screenK.x is 1080 / 300 = 3.6, so a drag across the
// full width is worth 300 degrees. Start calls this once, so a later change to Sensitivity needs
// another call to take effect.
void PlayerController::ComputeScreenK() {
    const engine::Input& input = GetEngine().GetInput();
    float sensitivity = Sensitivity;
    // The negated comparison refuses NaN along with zero and negative values, which a plain
    // "sensitivity <= 0" would let through. Infinity passes it and is caught by the second test.
    // Only the local copy is replaced; the Sensitivity field keeps its value.
    if (!(sensitivity > 0) || !std::isfinite(sensitivity)) {
        engine::Log::Warning("PlayerController: sensitivity {} cannot steer, using {}", Sensitivity,
                             DefaultSensitivity);
        sensitivity = DefaultSensitivity;
    }
    const float k = sensitivity * IpadScreenK();
    screenK = engine::Vec2{static_cast<float>(input.ScreenWidth()) / k,
                           static_cast<float>(input.ScreenHeight()) / k};
    // A screen side of 0 gives a factor of 0, which is no usable pixels-per-degree value. One bad
    // axis replaces both, so the two axes never mix a real factor with the fallback.
    if (!(screenK.x > 0) || !(screenK.y > 0) || !std::isfinite(screenK.x) || !std::isfinite(screenK.y)) {
        engine::Log::Warning(
            "PlayerController: screen {}x{} gives no steering factor, using 1 pixel a degree",
            input.ScreenWidth(), input.ScreenHeight());
        screenK = engine::Vec2{1, 1};
    }
}

// Connects the racer to this controller by two routes: callbacks set on the racer itself, and
// hooks in the engine's single RacerLink. The hooks are plain assignments, so binding a new racer
// replaces the earlier ones instead of adding to them.
void PlayerController::BindRacer() {
    CharController* cc = characterController.Get();
    if (!cc) return;
    cc->SetDisableControlCallback([this] { DisableControl(); });
    cc->SetEnableControlCallback([this] { EnableControl(); });
    cc->SetJumpedCallback([this](bool isSuicide, CharController* killer, bool bumpedBot, bool tramp) {
        CharacterJumped(isSuicide, killer, bumpedBot, tramp);
    });
    cc->SetJumpAnimationsFinishedCallback([] {});
    // A landing reported by this callback counts as one on a tube, with its notification. The
    // PlayerCharacterLanded hook below passes its own two flags instead.
    cc->SetLandedCallback([this] { CharacterLanded(true, true); });
    cc->SetKilledCallback([this](CharController* killed) { KilledSomeone(killed); });
    cc->SetImpactCallback([this] { racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerImpact); });
    cc->SetFinishJumpCallback([this] { FinishJump(); });

    RacerLink& racer = GetEngine().GetSystem<RacerLink>();
    racer.PlayerNoTubesAtBottom = [this] { NoTubesAtBottom(); };
    racer.PlayerPerfectLand = [this] { PerfectLand(); };
    racer.PlayerGoodLand = [this] { GoodLand(); };
    racer.PlayerReachedLastTubeEnd = [this] { ReachedLastTubeEnd(); };
    racer.PlayerStopSharkMode = [this] { StopSharkMode(); };
    racer.PlayerGameOver = [this] { GameOver(); };
    racer.PlayerTriggeredFinishCollider = [this] { TriggeredFinishCollider(); };
    racer.PlayerCharacterLanded = [this](bool show, bool onTube) { CharacterLanded(show, onTube); };
    racer.PlayerBoost = [this] { Boost(); };
    racer.PlayerMidAirCollectable = [this](engine::GameObject& go) { MidAirCollectableTriggered(go); };
    racer.PlayerPoolCollectable = [this](engine::GameObject& go) { PoolCollectableHit(go); };
    racer.PlayerKeyCollectable = [this](engine::GameObject& go) { KeyCollectableTriggered(go); };
    racer.PlayerKilledWhileShark = [this] { ++killsWhileShark; };
    // This hook is a query: the caller pulls the current position, which stays -1 until
    // SetRacePosition first changes it.
    racer.PlayerRacePos = [this] { return currentRacePos; };
}

// Prepares the racer for a race and must run before StartPlayer. With no racer it logs an error
// and leaves the callbacks, the race manager and the finish flags untouched.
void PlayerController::InitPlayer() {
    CharController* cc = characterController.Get();
    if (!cc) {
        engine::Log::Error("PlayerController has no racer to drive");
        return;
    }
    cc->InitCharacter(CharController::CharType::Player);
    cc->SetDefaultSpeed(Speed);
    BindRacer();
    // The racer of each race carries its own shark; it stays hidden until shark mode.
    if (engine::GameObject* body = cc->charRigidContainer.Get())
        if (engine::Transform* shark = body->GetTransform().Find("SharkVisuals"))
            m_sharkVisuals = &shark->GetGameObject();
    // Awake could only hide the shark known at that time, so the one just found on this racer's
    // body is hidden here.
    if (engine::GameObject* shark = m_sharkVisuals.Get()) shark->SetActive(false);
    if (RaceManager* race = RaceManager::Instance()) race->SetPlayer(RaceRacerRef(*this));
    if (engine::GameObject* arrow = JumpFlightArrow.Get()) arrow->SetActive(false);
    // HasFinishedRace reports this flag to the race manager, so a value left from an earlier race
    // would mark the player as finished at the start.
    isFinishedWithCollider = false;
    alreadyMissed = false;
}

// Finds the skin's animator driver, then has the PlayerTransportView on the same object set up the
// floatie and glider. The view is added on the first call and reused later, so repeated calls
// don't stack components.
void PlayerController::SetTransports() {
    CharController* racer = characterController.Get();
    CharVisualController* visual = racer ? racer->charVisualController.Get() : nullptr;
    HumanoidController* skin = visual ? visual->humanoidController.Get() : nullptr;
    if (!skin && racer) {
        skin = racer->GetGameObject().GetComponentInChildren<HumanoidController>();
        // The driver found by the search is stored, so GameOver, which reads this same reference,
        // can pick the skin's death offset.
        if (visual) visual->humanoidController = skin;
    }
    if (!skin) {
        engine::Log::Warning(
            "PlayerController: the player's skin has no animator driver; no floatie or glider");
        return;
    }
    PlayerTransportView* view = skin->GetComponent<PlayerTransportView>();
    if (!view) view = &skin->GetGameObject().AddComponent<PlayerTransportView>();
    view->SetTransports();
}

void PlayerController::StartPlayer() {
    CharController* cc = characterController.Get();
    if (!cc) return;
    cc->SetFollowOffset(StartFollowOffset);
    cc->StartCharacter();
    // Steering acts only while control is enabled, so this has to come before the ControlPlayer
    // call.
    ControlEnabled = true;
    ControlPlayer(engine::Vec2{0, 0});
}

void PlayerController::EnableSharkVisuals() {
    if (engine::GameObject* shark = m_sharkVisuals.Get()) shark->SetActive(true);
}

// The hook AddTimeSpentOnTube receives the frame's seconds while the status is anything other than
// OnTube, so read its name with care.
void PlayerController::Update() {
    // The air-time counter: every frame off the tube counts.
    if (characterController && characterController->characterStatus() != CharacterStatus::OnTube &&
        Link().AddTimeSpentOnTube)
        Link().AddTimeSpentOnTube(GetEngine().GetTime().DeltaTime());
}

// ---- IRaceRacer ----

float PlayerController::DistancePassed() const {
    const CharController* cc = characterController.Get();
    return cc && cc->pathFollower ? cc->pathFollower->FollowerDistancePassed : 0.0f;
}

float PlayerController::RaceSpeed() const {
    return characterController ? characterController->Speed().RaceSpeed() : 0.0f;
}

float PlayerController::CurrentTotalSpeed() const {
    return characterController ? characterController->GetCurrentTotalSpeed() : 0.0f;
}

// Only the source's total speed is taken over; its race speed and position play no part.
void PlayerController::CopySpeed(const IRaceRacer& source) {
    if (CharController* cc = characterController.Get()) cc->CopySpeed(source.CurrentTotalSpeed());
}

CharacterStatus PlayerController::Status() const {
    // With no racer the player reads as riding a tube, not as flying or dead.
    return characterController ? characterController->characterStatus() : CharacterStatus::OnTube;
}

void PlayerController::SetRaceSpeed(float s) {
    if (characterController) characterController->SetRaceSpeed(s);
}

// Passes a changed position on to the event listeners, the race manager, the racer and the score,
// in that order. An unchanged position stops here, so none of them is told twice.
void PlayerController::SetRacePosition(int NewPos) {
    if (NewPos == currentRacePos) return;
    // The event carries the old position and then the new one, so it must fire before the
    // assignment. A first placing in third sends -1 and 3. A listener that calls CurrentRacePos
    // during the event still gets the old value.
    EventBus::OnRacePositionChange().Invoke(currentRacePos, NewPos);
    currentRacePos = NewPos;
    if (RaceManager* race = RaceManager::Instance()) race->CheckBotsNameVisibility();
    if (characterController) characterController->RacePositionUpdated(NewPos);
    if (Link().UpdatePlayerPos) Link().UpdatePlayerPos();
}

// ---- the racer's callbacks ----

void PlayerController::CharacterJumped(bool isSuicide, CharController* killerChar, bool, bool) {
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerStartJump);
    // Start of the flight; CharacterLanded subtracts it to get the air time.
    CharJumpedTime = Now();
    if (RaceManager* race = RaceManager::Instance()) race->RecordGameStatus();
    // A suicide jump is reported as a jump even when a killer is given. With neither, no score
    // hook runs, though the haptic, the start time and the game status are still recorded.
    if (isSuicide) {
        if (Link().PlayerJumped) Link().PlayerJumped();
    } else if (killerChar) {
        if (Link().PlayerHit) Link().PlayerHit();
    }
}

// Closes a flight: a jump at 12.0 s and a landing at 13.5 s report 1.5 s of air time. The finish,
// a miss and a game over also come through here with both flags false, which settles the air coins
// without raising OnLanding.
void PlayerController::CharacterLanded(bool showNotification, bool landedOnTube) {
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerLanded);
    if (engine::GameObject* arrow = JumpFlightArrow.Get()) arrow->SetActive(false);
    const float airTime = Now() - CharJumpedTime;
    if (Link().BonusAirCoins) Link().BonusAirCoins(airTime, showNotification, landedOnTube);
    if (landedOnTube) {
        engine::Log::Info("laneded");
        OnLanding.Invoke(airTime);
    }
}

void PlayerController::KilledSomeone(CharController* killedChar) {
    if (Link().PlayerKilledSomeone) Link().PlayerKilledSomeone();
    // The count comes from the racer's contacts, and is 0 without a racer.
    const int kills = characterController ? characterController->Contacts().Kills() : 0;
    EventBus::OnPlayerKill().Invoke(kills, killedChar);
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerKilledSomeone);
}

void PlayerController::PerfectLand() {
    // Cancels a boost still waiting for its frame, so two perfect landings within one frame give a
    // single boost. The landing coin is still paid for each.
    StopRoutine(m_LandingBoost);
    m_LandingBoost = StartRoutine(LandingBoostRoutine(m_PerfectLandingBoostDuration));
    if (Link().BonusPerfectLandCoin) Link().BonusPerfectLandCoin();
}

engine::Routine PlayerController::LandingBoostRoutine(float duration) {
    co_await engine::NextFrame{};
    // A duration of zero or less turns the landing boost off. The racer is tested after the wait,
    // because it may have gone in the meantime.
    if (duration > 0 && characterController) characterController->Boost(nullptr, duration);
}

// Only reports the boost to the score; the racer's speed is not changed here.
void PlayerController::Boost() {
    if (Link().SpeedBoostUsed) Link().SpeedBoostUsed();
}

void PlayerController::CoinCollect() {
    if (Link().CollectCoin) Link().CollectCoin();
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::BoosterPickUp);
}

// The pickup is handled exactly like a key, and then the glider opens even if no hook took the
// pickup.
void PlayerController::MidAirCollectableTriggered(engine::GameObject& go) {
    KeyCollectableTriggered(go);
    if (characterController) characterController->OpenGlider();
}

void PlayerController::KeyCollectableTriggered(engine::GameObject& go) {
    CharController* cc = characterController.Get();
    engine::GameObject* body = cc ? cc->charRigidContainer.Get() : nullptr;
    if (body && Link().CollectMidAir) Link().CollectMidAir(go, body->GetTransform());
}

void PlayerController::PoolCollectableHit(engine::GameObject&) {
    if (Link().PoolCollectableHit) Link().PoolCollectableHit();
}

void PlayerController::FinishJump() {
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerFinishJump);
    if (CameraController* camera = CameraController::Instance()) camera->FinishJump();
}

void PlayerController::PlayStarsPS(int starsCount) {
    if (engine::ParticleSystem* stars = Stars_PS.Get()) stars->Emit(starsCount);
}

// ---- finish and death ----

void PlayerController::ReachedLastTubeEnd() {
    if (!RaceFlags::Of(GetEngine()).GameStarted) return;
    // False marks a finish by running out of tube, while TriggeredFinishCollider passes true.
    if (Link().RaceFinished) Link().RaceFinished(false);
}

// Finishes the race for a racer that reaches the finish collider off the tube. One still riding is
// ignored here and finishes through ReachedLastTubeEnd.
void PlayerController::TriggeredFinishCollider() {
    CharController* cc = characterController.Get();
    if (!cc || cc->characterStatus() == CharacterStatus::OnTube || !RaceFlags::Of(GetEngine()).GameStarted)
        return;
    // The time and the finished flag are both set before the RaceFinished hook runs, so a handler
    // that asks for FinishTime or HasFinishedRace gets the final answers.
    RaceFinishTime = Now();
    if (cc->charRigidController) cc->charRigidController->StickToTube();
    isFinishedWithCollider = true;
    CharacterLanded(false, false);
    if (Link().RaceFinished) Link().RaceFinished(true);
    if (CameraController* camera = CameraController::Instance()) camera->FinishJump();
}

// Ends the race for a player who fell with no tube below. Unlike GameOver it neither stops the
// racer nor changes its pose; it sets alreadyMissed and runs the three flow hooks in the same
// order.
void PlayerController::NoTubesAtBottom() {
    if (!RaceFlags::Of(GetEngine()).GameStarted) return;
    CharacterLanded(false, false);
    alreadyMissed = true;
    if (Link().DisableTouch) Link().DisableTouch();
    if (Link().PreGameOver) Link().PreGameOver();
    if (Link().GameOver) Link().GameOver();
}

// Ends the race on a death: settles the flight, ends shark mode, stops the racer and poses the
// skin. The GameOver hook comes last, once the pose is set, and runs even without a racer.
void PlayerController::GameOver() {
    if (!RaceFlags::Of(GetEngine()).GameStarted) return;
    CharacterLanded(false, false);
    StopSharkMode();
    if (Link().DisableTouch) Link().DisableTouch();
    if (Link().PreGameOver) Link().PreGameOver();
    CharController* cc = characterController.Get();
    if (cc) {
        cc->StopCharacter();
        CharVisualController* visual = cc->charVisualController.Get();
        CharacterVisualContainer* container = visual ? visual->characterVisualContainer.Get() : nullptr;
        if (container) {
            // Clears any earlier shift before the skin's own is given. By default a Human skin
            // gets -0.8, an Animal -0.6 and a NewSkins one -1.9, while a Char skin stays at the
            // reset position.
            container->ResetOffset();
            if (HumanoidController* skin = visual->humanoidController.Get()) {
                switch (skin->CharType) {
                    case CharTypes::NewSkins:
                        container->GiveOffset(newSkinDeathPosOffset);
                        break;
                    case CharTypes::Human:
                        container->GiveOffset(humanoidDeathPosOffset);
                        break;
                    case CharTypes::Animal:
                        container->GiveOffset(animalDeathPosOffset);
                        break;
                    case CharTypes::Char:
                        break;
                }
            }
        }
        cc->StandUp(1);
    }
    if (Link().GameOver) Link().GameOver();
}

// Undoes the death offset, puts the racer back on the track, then revives the camera and announces
// it. The camera and the event follow even when there is no racer.
void PlayerController::ReviveCharacter(float distance) {
    CharController* cc = characterController.Get();
    if (cc && cc->charVisualController && cc->charVisualController->characterVisualContainer)
        cc->charVisualController->characterVisualContainer->ResetOffset();
    // Past 100 the player comes back 10 short of the given distance, so 250 becomes 240. At 100 or
    // less the distance is used as it is, which keeps the result from going below zero near the
    // start.
    const float d = distance > 100 ? distance - 10 : distance;
    if (cc) cc->ReviveCharacter(d);
    if (CameraController* camera = CameraController::Instance()) camera->ReviveCamera();
    EventBus::OnRevive().Invoke();
}
