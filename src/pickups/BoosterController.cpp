/*
 * Places a booster ahead of the player, riding at a speed derived from the player's, and replays
 * its animation on request. Init() needs a player ride to start from; without one the booster
 * destroys its own object.
 */
#include "pickups/BoosterController.hpp"

#include "engine/core/Engine.hpp"

BoosterController::BoosterController(const BoosterController& other)
    : RidingPickup(other),
      BoosterSpeedLessFromPlayer(other.BoosterSpeedLessFromPlayer),
      BoosterVisual(other.BoosterVisual),
      BoosterMaxAngle(other.BoosterMaxAngle),
      animator(other.animator) {}

void BoosterController::VisitRefs(engine::RefVisitor& visit) {
    RidingPickup::VisitRefs(visit);
    visit("BoosterVisual", BoosterVisual);
    visit("animator", animator);
}

void BoosterController::Init() {
    float distance = 0, speed = 0;
    if (!PlayerRide(distance, speed)) {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    // With a player speed of 20 and BoosterSpeedLessFromPlayer at 5, it rides at 15.
    BeginRide(distance + SpawnDistanceFromPlayer, speed - BoosterSpeedLessFromPlayer, BoosterMaxAngle,
              boosterAngle);
}

void BoosterController::Boost() {
    if (engine::Animator* a = animator.Get()) a->Play("Boost", -1, 0);
}
