/*
 * Turns what reaches a second-generation bot, which is ray hits, the race start and glider
 * changes, into actions for its brain, and passes steering on to its racer. Listen attaches the
 * callbacks and StopListening takes them off; the two event tokens and m_Listened carry the state
 * between them. OnSensorHit and OnGliderStateChange pick an action from the obstacle's place or
 * the racer's roll and hand it to PlayAction. UpdatePos works at the other end, turning a change
 * of roll into the racer's controls. The racer, brain and sensors may each be unset, so they are
 * checked before use.
 */
#include "opponents/BotControllerV2.hpp"

#include "characters/CharRigidController.hpp"
#include "engine/core/GameObject.hpp"
#include "obstacles/ObstacleController.hpp"
#include "opponents/BotV2Brain.hpp"

void BotControllerV2::OnEnable() {
    Listen();
}

void BotControllerV2::Listen() {
    // Listen can run more than once, on enable and again after wiring. Without this the race-start
    // handler would be added a second time while the token kept just the newer one.
    StopListening();
    if (BotV2SensorsManager* sensors = sensorsManager.Get())
        sensors->OnHit = [this](BotV2Sensor::SensorTypeEnum type, const engine::RaycastHit& hit) {
            OnSensorHit(type, hit);
        };
    m_RaceStartToken = EventBus::OnRaceStart().Add([this] {
        if (BotV2Brain* b = brain.Get()) b->PlayAction(BotV2Brain::ActionTypeEnum::Random);
    });
    if (CharController* racer = characterController.Get()) {
        // Remembers which racer was subscribed to, so that the token is later given back to that
        // racer's event even if characterController has been changed since.
        m_Listened = characterController;
        m_GliderToken = racer->OnGliderStateChange.Add([this](bool opened) { OnGliderStateChange(opened); });
    }
}

void BotControllerV2::OnDisable() {
    StopListening();
}

void BotControllerV2::StopListening() {
    if (BotV2SensorsManager* sensors = sensorsManager.Get()) sensors->OnHit = nullptr;
    if (m_RaceStartToken) EventBus::OnRaceStart().Remove(m_RaceStartToken);
    m_RaceStartToken = {};
    if (CharController* racer = m_Listened.Get()) racer->OnGliderStateChange.Remove(m_GliderToken);
    m_Listened = {};
}

void BotControllerV2::StartBot() {
    CharController* racer = characterController.Get();
    if (!racer) return;
    racer->SetFollowOffset(spawnOffset);
    ControlEnabled = true;
    racer->StartCharacter();
}

void BotControllerV2::SetSetting(const BotV2Settings& settings) {
    if (brain) brain->settings = settings;
}

void BotControllerV2::UpdatePos(float totalDeltaTouch, float xRot, bool isGlider) {
    CharController* racer = characterController.Get();
    if (!racer) return;
    const float roll = racer->GetCurrentRot();
    // The racer takes both the new absolute roll and the change: at roll 30 with a change of -5 it
    // gets 25 and -5.
    racer->ControlCharacter(roll + totalDeltaTouch, totalDeltaTouch, isGlider, 0);
    if (isGlider) racer->RotateGlider(xRot);
}

void BotControllerV2::OnSensorHit(BotV2Sensor::SensorTypeEnum, const engine::RaycastHit& hit) {
    CharController* racer = characterController.Get();
    engine::GameObject* obj = hit.gameObject.Get();
    if (!racer || !obj || !brain || racer->Flight().GliderOpened()) return;
    const bool jet = obj->CompareTag("jetstream");
    if (!jet && !obj->CompareTag("obstacleContainer") && !obj->CompareTag("obstacle") &&
        !obj->CompareTag("WallAvoid"))
        return;
    // The tagged object may be a child of the obstacle, so the controller that knows its position
    // is looked for up the parents.
    const ObstacleController* obstacle = obj->GetComponentInParent<ObstacleController>();
    if (!obstacle) return;
    const BotV2Settings& s = brain->settings;
    // The bot reacts when the draw does not exceed its chance: with a chance of 0.7, a draw of 0.5
    // goes on and 0.9 returns. Jet streams have a chance of their own.
    if (GetEngine().GetRandom().Value() >
        (jet ? s.ChanceToAvoidSprinkler : s.ChanceToAvoidObstacle).RandomValue())
        return;
    using A = BotV2Brain::ActionTypeEnum;
    A action = A::GoCenter;
    switch (obstacle->obstaclePos) {
        case ObstaclePos::Left:
            action = A::GoRight;
            break;
        case ObstaclePos::Right:
            action = A::GoLeft;
            break;
        // A centred obstacle is passed on the side the bot already rides: roll -10 gives GoLeft,
        // while 0 and above give GoRight.
        case ObstaclePos::Center:
            action = racer->GetCurrentRot() < 0 ? A::GoLeft : A::GoRight;
            break;
        case ObstaclePos::Left_Right:
            action = A::GoCenter;
            break;
    }
    brain->PlayAction(BotV2Brain::ActionData{action, false, jet});
}

void BotControllerV2::OnGliderStateChange(bool isOpened) {
    if (!brain) return;
    if (!isOpened) {
        brain->PlayAction(BotV2Brain::ActionTypeEnum::Random);
        return;
    }
    CharController* racer = characterController.Get();
    CharRigidController* body = racer ? racer->charRigidController.Get() : nullptr;
    const bool right = racer && racer->GetCurrentRot() > 0;
    // Played before the body check, so a racer without a rigid controller still steers in the air.
    // A roll of exactly 0 counts as left here.
    brain->PlayAction(BotV2Brain::ActionData{
        right ? BotV2Brain::ActionTypeEnum::GoRight : BotV2Brain::ActionTypeEnum::GoLeft, true, false});
    if (!body) return;
    // The push is in the bot's own frame (the track runs every way in the world): out to the side
    // it rides on, up, and on down the tube, each by PushForce.
    const engine::Vec3 push{right ? PushForce : -PushForce, PushForce, PushForce};
    engine::GameObject* frame = racer->charRigidContainer.Get();
    // Without a container to turn it, the push is applied as it stands. With PushForce 10 on the
    // left side it is (-10, 10, 10) before turning.
    body->Jump(frame ? frame->GetTransform().TransformDirection(push) : push);
}
