#pragma once
// Binds the track's pickups into the race while it is enabled: the booster pads the generator's
// timer spawns start riding (RaceTrackLink::InitBooster), a racer's boost plays the pad's answer
// (RacerLink::BoosterPadBoost), and the player's glider or key pick-up is collected onto the
// player's body (PlayerLink::CollectMidAir). The race gem has its own keeper (RaceGemManager).
#include "foundation/base/SingletonMB.hpp"

class TrackPickups : public SingletonMB<TrackPickups> {
protected:
    void OnEnable() override;
    void OnDisable() override;
};
