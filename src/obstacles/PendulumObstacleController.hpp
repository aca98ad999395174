#pragma once
// A swinging obstacle placed by hand in a piece's template: a simple pendulum (g = 10) swinging
// about its local z axis with the game clock, so every pendulum of a template swings in step and
// a replay swings the same. A racer touching it is bumped towards the side it swings to.
//
// A length of 0 or less (or not finite) would give a period of 0: such a pendulum is logged
// once and hangs still.
#include "engine/core/Component.hpp"

class PendulumObstacleController : public engine::Component {
public:
    enum class Direction { Left = 0, Right = 1 };

    float amplitude = 30;   // degrees
    float length = 10;      // metres
    float startOffset = 0;  // fraction of a half period
    float period = 0;       // seconds
    float ampRad = 0;
    float startOffsetRad = 0;
    float angle = 0;  // radians, the current swing

    Direction CurrentDirection() const { return angle <= 0 ? Direction::Right : Direction::Left; }
    // The swing at game time t (also what every frame applies).
    void Swing(float t);

protected:
    void Awake() override;
    void Update() override;

private:
    bool m_Still = false;
};
