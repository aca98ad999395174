#pragma once
// The base of the five power-up effects (freeze, giant, rubber duck, electric sparks, whirlpool).
// An effect ends through DisablePowerup, at most once: the hub's abort, the back button and the
// effect's own timer may all ask, and only the first does anything. While enabled, every effect
// listens to the back button. Effect objects come from the race's pools (see Sprint1Container):
// each effect's end puts its object back with Despawn, and a copy taken again starts a new
// effect, so enabling one clears isDisabled and each effect sets up the rest of its state anew.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

class Powerup : public engine::Component {
public:
    bool isDisabled = false;

    // Ends the effect; a second call does nothing.
    void DisablePowerup();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The back button's handler of this life: it holds only the effect, so joining the button's
    // list at each take asks the heap for nothing.
    engine::EventToken m_BackButton = 0;

protected:
    // The effect's own undo, run once by DisablePowerup after isDisabled is set.
    virtual void OnPowerupDisabled() = 0;
};
