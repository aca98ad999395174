// The racer's riding operations, handed to RacerRiding: the follower's hooks, the tube volumes
// the contact dispatch reports, the track objects met while riding, the finish and the pool.
#include "characters/CharController.hpp"
#include "characters/RacerLink.hpp"

void CharController::checkFollowing360Tube(bool is360) {
    if (IsPlayer() && Link().CameraFollowing360Tube) Link().CameraFollowing360Tube(is360);
    m_Riding.BindStep(is360);
}

engine::Vec3 CharController::RiderBodyPosition() const {
    engine::Transform* b = Body();
    return b ? b->Position() : engine::Vec3{0, 0, 0};
}

void CharController::CharacterEnteredTube(engine::GameObject& tube) { m_Riding.EnteredTube(tube); }
void CharController::CharacterExitedTube(engine::GameObject& tube) { m_Riding.ExitedTube(tube); }
void CharController::CharacterExitedTube_() { m_Riding.LeaveTube(); }

void CharController::RoofTriggered() { m_Riding.Roof(); }
void CharController::JetstreamTriggered() { m_Riding.Jetstream(); }
void CharController::AirRingTriggered(engine::GameObject& volume) { m_Riding.AirRing(volume); }
void CharController::GemTriggered() { m_Riding.Gem(); }

void CharController::NearestPositionNotFound() { m_Riding.ReachedLastTube(); }
void CharController::TopPoolWaterEntered() { m_Riding.TopPoolWaterEntered(); }
void CharController::PoolWaterEntered(engine::GameObject* water) { m_Riding.PoolWaterEntered(water); }
void CharController::PoolWaterExit() { m_Riding.PoolWaterExit(); }
