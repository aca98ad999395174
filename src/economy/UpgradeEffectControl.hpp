#pragma once
// The speed-driven camera effect: while the player races, the player's speed widens the race
// camera's field of view and drives a speed-lines effect in front of the camera. How far both go
// depends on the glide upgrade's level (saved under "Glide", 1 when never written): at level 1 the
// field of view spans 70 to 76 degrees between speeds 25 and 50 and the lines emit nothing; each
// further level adds 1.5 degrees at speed 50 and lets the lines stream, up to 100 degrees.
//
// Rules kept here:
// - The player is taken at each countdown's start, before the glide level is read again; the effect
//   runs every frame (at the end of the frame, after the camera has moved) from the countdown's end
//   while the race runs, and stops for good the first frame the race is found stopped (a fall, the
//   pool, leaving the race): a revive gets no effect until the next countdown.
// - The target is not clamped (it falls below 70 under speed 25 and keeps rising past speed 50);
//   the field of view eases towards it and is clamped to [70, 100] after each step.
// - A speed span of zero width (min speed = max speed) makes the effect a step at that speed
//   rather than a division by zero.
// - The pool stops the speed lines; the effect object is made once, under the race camera.
// - A missing race camera or player is logged once per race and the effect skips that frame.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "foundation/base/SingletonMB.hpp"

class CharController;
namespace engine {
class ParticleSystem;
}

class UpgradeEffectControl : public SingletonMB<UpgradeEffectControl> {
public:
    UpgradeEffectControl() = default;
    UpgradeEffectControl(const UpgradeEffectControl&) = delete;

    float _fovMinValue = 70, _fovMaxValue = 100;
    float _minSpeed = 25, _maxSpeed = 50;
    float _fovSpeed = 2;  // easing rate per second
    float _speedFxMultiple = 1;
    float _speedFxMinEmitionRate = 0, _speedFxMaxEmitionRate = 400;
    engine::Ref<engine::GameObject> speedFXTemplate;

    engine::Ref<CharController> _player;
    float _speedLevel = 1;
    float _maxFOVAtfirstLevel = 76;
    engine::Ref<engine::ParticleSystem> _speedFx;
    float _playerSpeed = 0;

    void OnCountDownStart();
    void Initialize();
    void OnCountDownFinish();
    void StopParticle();
    // One step of each, as the race frame runs them.
    void CameraFOV(float speed);
    void SpeedFX(float speed);
    // The field of view the speed aims at (before easing and clamping).
    float TargetFOV(float speed) const;
    float EmissionRate(float speed) const;
    bool EffectRunning() const { return m_Effect.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SpeedEffect();
    void CreateSpeedFx();
    // (speed - min) / (max - min), or a step at min when the span has no width.
    float SpanProgress(float speed) const;
    engine::RoutineHandle m_Effect;
    bool m_MissingLogged = false;
};
