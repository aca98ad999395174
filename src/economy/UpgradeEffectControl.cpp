/*
 * Turns the racer's speed into a wider camera view and a stream of speed lines. Countdown events
 * prepare the player reference, the saved level and the particle object, then start SpeedEffect,
 * which reads the speed once a frame and hands it to CameraFOV and SpeedFX. Both scale it through
 * SpanProgress. The missing-object checks share m_MissingLogged, so the first one to log silences
 * the others until the next countdown starts.
 */
#include "economy/UpgradeEffectControl.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CameraController.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "race/rules/RaceFlags.hpp"

namespace {

bool UpgradeV3() {
    // A build switch: on in this game, and a constant whatever the registry holds.
    return Pelmar::Features::FeatureConfiguration{}.UpgradeV3();
}

}  // namespace

void UpgradeEffectControl::OnEnable() {
    if (!UpgradeV3()) return;
    // In this order: at a countdown's start the player is taken before Initialize runs.
    EventBus::OnCountDownStart().Add(this, &UpgradeEffectControl::OnCountDownStart);
    EventBus::OnCountDownFinish().Add(this, &UpgradeEffectControl::OnCountDownFinish);
    EventBus::OnCountDownStart().Add(this, &UpgradeEffectControl::Initialize);
    EventBus::OnMainMenuShow().Add(this, &UpgradeEffectControl::Initialize);
    EventBus::OnEnterPool().Add(this, &UpgradeEffectControl::StopParticle);
    EventBus::OnLandedPoolDirectly().Add(this, &UpgradeEffectControl::StopParticle);
}

// Each Remove mirrors an Add in OnEnable; a handler added there needs its line here too.
void UpgradeEffectControl::OnDisable() {
    if (!UpgradeV3()) return;
    EventBus::OnCountDownStart().Remove(this, &UpgradeEffectControl::OnCountDownStart);
    EventBus::OnCountDownFinish().Remove(this, &UpgradeEffectControl::OnCountDownFinish);
    EventBus::OnCountDownStart().Remove(this, &UpgradeEffectControl::Initialize);
    EventBus::OnMainMenuShow().Remove(this, &UpgradeEffectControl::Initialize);
    EventBus::OnEnterPool().Remove(this, &UpgradeEffectControl::StopParticle);
    EventBus::OnLandedPoolDirectly().Remove(this, &UpgradeEffectControl::StopParticle);
}

void UpgradeEffectControl::OnCountDownStart() {
    PlayerController* player = PlayerController::Instance();
    _player = player ? player->characterController.Get() : nullptr;
    m_MissingLogged = false;
}

void UpgradeEffectControl::Initialize() {
    if (!UpgradeV3()) return;
    _speedLevel = static_cast<float>(SavedNumbers::ReadInt(SaveKeys::Glide.name, 1, SaveKeys::Glide.range));
    // The level 1 ceiling is a fifth of the way up the range: 70 + 0.2 * (100 - 70) = 76.
    _maxFOVAtfirstLevel = _fovMinValue + 0.2f * (_fovMaxValue - _fovMinValue);
    CreateSpeedFx();
    // Lines made or left over from before stay silent until SpeedFX sets a rate in the race.
    if (engine::ParticleSystem* fx = _speedFx.Get()) fx->Emission().rateOverTime = 0;
}

void UpgradeEffectControl::OnCountDownFinish() {
    // Two loops running together would ease the camera twice per frame.
    if (m_Effect.IsRunning()) StopRoutine(m_Effect);
    m_Effect = StartRoutine(SpeedEffect());
}

// Only the particles are halted; the routine ends by itself once GameStarted is false.
void UpgradeEffectControl::StopParticle() {
    if (engine::ParticleSystem* fx = _speedFx.Get()) fx->Stop();
}

engine::Routine UpgradeEffectControl::SpeedEffect() {
    if (!UpgradeV3()) co_return;
    engine::Engine& engine = GetEngine();
    // GameStarted has to be set by the time the routine first runs, or the effect ends before its
    // first frame.
    while (RaceFlags::Of(engine).GameStarted) {
        CharController* player = _player.Get();
        if (player) {
            _playerSpeed = player->GetCurrentTotalSpeed();
            CameraFOV(_playerSpeed);
            SpeedFX(_playerSpeed);
        } else if (!m_MissingLogged) {
            engine::Log::Error("UpgradeEffectControl: no player's racer; the speed effect waits");
            m_MissingLogged = true;
        }
        co_await engine::EndOfFrame{};
    }
}

float UpgradeEffectControl::SpanProgress(float speed) const {
    const float width = _maxSpeed - _minSpeed;
    // Written as a negated comparison so that a NaN width also takes the step. Otherwise the
    // result is not clamped: with 25 and 50, speed 20 gives -0.2, 37.5 gives 0.5 and 60 gives 1.4.
    if (!(std::fabs(width) > 0) || !std::isfinite(width)) return speed >= _minSpeed ? 1.0f : 0.0f;
    return (speed - _minSpeed) / width;
}

float UpgradeEffectControl::TargetFOV(float speed) const {
    // Each level above 1 adds a twentieth of the range. Level 3 gives 76 + 2 * 30 / 20 = 79, so
    // speed 37.5 aims at 70 + 0.5 * 9 = 74.5.
    const float top = _maxFOVAtfirstLevel + (_speedLevel - 1) * (_fovMaxValue - _fovMinValue) / 20;
    return _fovMinValue + SpanProgress(speed) * (top - _fovMinValue);
}

void UpgradeEffectControl::CameraFOV(float speed) {
    CameraController* rig = CameraController::Instance();
    engine::Camera* camera = rig ? rig->camera.Get() : nullptr;
    if (!camera) {
        if (!m_MissingLogged) engine::Log::Error("UpgradeEffectControl: no race camera to widen");
        m_MissingLogged = true;
        return;
    }
    const float target = TargetFOV(speed);
    // A 0.02 s frame at rate 2 covers 0.04 of the gap, so 70 moves to 70.24 on the way to 76. The
    // limit of 1 keeps a long frame from overshooting the target.
    const float t = std::clamp(GetEngine().GetTime().DeltaTime() * _fovSpeed, 0.0f, 1.0f);
    const float current = camera->FieldOfView();
    camera->SetFieldOfView(current + (target - current) * t);
    camera->SetFieldOfView(std::clamp(camera->FieldOfView(), _fovMinValue, _fovMaxValue));
}

float UpgradeEffectControl::EmissionRate(float speed) const {
    // Level 1 makes the product zero. Level 11 at speed 37.5 gives 10 * (0.5 * 400) / 20 = 100,
    // and a speed below the minimum turns negative and ends as 0.
    const float rate =
        _speedFxMultiple *
        ((_speedLevel - 1) * (SpanProgress(speed) * (_speedFxMaxEmitionRate - _speedFxMinEmitionRate)) / 20);
    if (!(rate > 0)) return 0;  // NaN included
    return std::min(rate, std::numeric_limits<float>::max());
}

void UpgradeEffectControl::SpeedFX(float speed) {
    // Tried again each frame, so a camera that was missing at Initialize can still get its lines
    // later.
    CreateSpeedFx();
    engine::ParticleSystem* fx = _speedFx.Get();
    if (!fx) return;
    fx->Emission().rateOverTime = 0;
    fx->Emission().rateOverTime = EmissionRate(speed);
}

void UpgradeEffectControl::CreateSpeedFx() {
    if (_speedFx) return;
    CameraController* rig = CameraController::Instance();
    engine::Camera* camera = rig ? rig->camera.Get() : nullptr;
    engine::GameObject* templ = speedFXTemplate.Get();
    if (!camera || !templ) {
        if (!m_MissingLogged)
            engine::Log::Error("UpgradeEffectControl: no {} for the speed lines",
                               camera ? "template" : "race camera");
        m_MissingLogged = true;
        return;
    }
    engine::GameObject& fx = GetEngine().Instantiate(*templ, &camera->GetTransform());
    // Local to the camera: 8 units along its z axis and turned half round, so the lines follow the
    // view.
    fx.GetTransform().SetLocalPosition({0, 0, 8});
    fx.GetTransform().SetLocalEulerAngles({0, 180, 0});
    _speedFx = fx.GetComponent<engine::ParticleSystem>();
    if (!_speedFx)
        engine::Log::Error("UpgradeEffectControl: the speed-lines template carries no particle effect");
}
