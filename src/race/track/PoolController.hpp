#pragma once
// The finish pool at the end of the last piece. PoolWater is the water's surface: the racers'
// finish, landing and sink read the water's height from it (a racer sinks 13 or 14 m below it
// before it swims up, so the "poolWater" volume under the surface is deeper than that).
//
// The pool registers itself as the race flow's pool (RaceTrackLink::poolController) when it
// wakes. A template never wakes, so only the pool of a placed finish piece is ever registered;
// the slot is a handle, so a pool destroyed with its track reads empty there.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class PoolController : public engine::Component {
public:
    engine::Ref<engine::GameObject> PoolWater;

    // World height of the water's surface (the pool's own height without a surface object).
    float WaterHeight() const;

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
};
