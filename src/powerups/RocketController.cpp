/*
 * Runs a rubber duck from its delayed launch to its hit or its end. SetTarget starts the Setup
 * routine, which waits, launches the duck and hooks FollowerUpdate to the track follower; when the
 * duck is already launched, the same call just swaps the target. FixedUpdate advances the life
 * timer, the weave and the speed, while FollowerUpdate uses them to check the target, test for a
 * hit and set the pose. Both do nothing until canMove is set, and OnPowerupDisabled clears it
 * again.
 */
#include "powerups/RocketController.hpp"

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerFeedback.hpp"
#include "engine/core/Log.hpp"
#include "opponents/BotController.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TubeSceneController.hpp"
#include "flow/GameManager.hpp"

using engine::Vec3;
namespace V = engine::Vector3f;
namespace Q = engine::Quaternions;

namespace {

CharController* PlayerRacer() {
    PlayerController* p = PlayerController::Instance();
    return p ? p->characterController.Get() : nullptr;
}

// A racer without a follower counts as distance 0, so a missing target can't pass for one ahead of
// the player.
float Distance(const CharController* cc) {
    return cc && cc->pathFollower ? cc->pathFollower->FollowerDistancePassed : 0.0f;
}

}  // namespace

void RocketController::VisitRefs(engine::RefVisitor& visit) {
    visit("GO", GO);
    visit("pathFollower", pathFollower);
    visit("HitVFX", HitVFX);
}

void RocketController::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    Powerup::OnCloned(map);
    if (PathFollower* f = pathFollower.Get()) RoomForTheTrack(*f);
}

// Records the local poses while both parts are still under the duck; Gather restores them later.
// Launch and hit detach the parts with their world pose, which would otherwise lose these values.
void RocketController::Awake() {
    auto place = [](const engine::GameObject* part, Place& into) {
        if (!part) return;
        const engine::Transform& t = part->GetTransform();
        into = {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    };
    place(pathFollower ? &pathFollower->GetGameObject() : nullptr, m_FollowerPlace);
    place(HitVFX.Get(), m_HitPlace);
}

void RocketController::Gather(engine::GameObject& part, const Place& place, bool switchOff) {
    engine::Transform& t = part.GetTransform();
    // A part still under the duck is left exactly as it is, and is not switched off either.
    if (t.Parent() == &GetTransform()) return;
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(place.position);
    t.SetLocalRotation(place.rotation);
    t.SetLocalScale(place.scale);
    if (switchOff) part.SetActive(false);
}

void RocketController::GatherParts() {
    if (PathFollower* f = pathFollower.Get()) {
        f->StopFollow();
        Gather(f->GetGameObject(), m_FollowerPlace, false);
    }
    if (engine::GameObject* vfx = HitVFX.Get()) Gather(*vfx, m_HitPlace, true);
}

void RocketController::OnEnable() {
    Powerup::OnEnable();
    // The first enable just marks the duck as used; the reset below is for later enables, when
    // values from the previous run are still there.
    if (!m_Lived) {
        m_Lived = true;
        return;
    }
    // Taken again from the race's pool: a new duck, waiting for its target.
    GatherParts();
    canMove = isInit = isCentered = false;
    currnetDuration = currentSpeed = tubePos = 0;
    dir = 1;
    // Dropping the old handle keeps SetTarget from stopping a routine that belonged to the
    // previous run.
    settingCor = {};
    target_CharVisualController.Reset();
    shooter_CharController.Reset();
    target_CharController.Reset();
}

void RocketController::OnDestroy() {
    // Parts left at the scene root; the ones still under the duck have gone with it already.
    engine::Engine& e = GetEngine();
    if (PathFollower* f = pathFollower.Get()) e.Destroy(f->GetGameObject());
    if (engine::GameObject* vfx = HitVFX.Get()) e.Destroy(*vfx);
}

void RocketController::SetTarget(CharController& shooterCharC, BotController* bot, float delay) {
    (void)shooterCharC;  // the shooter is the player, read when the duck leaves
    // One Setup at a time: a second call before launch replaces the first, and its waiting starts
    // over.
    if (settingCor) StopRoutine(settingCor);
    settingCor = StartRoutine(Setup(bot, delay));
}

void RocketController::TakeTarget(BotController& bot) {
    target_CharController = bot.characterController;
    CharController* cc = target_CharController.Get();
    target_CharVisualController = cc ? cc->charVisualController : engine::Ref<CharVisualController>();
}

engine::Routine RocketController::Setup(engine::Ref<BotController> bot, float delay) {
    if (!bot) co_return;
    // Already launched, so this is a change of target: no waiting, and place, timer and speed
    // carry on.
    if (isInit) {
        TakeTarget(*bot);
        co_return;
    }
    if (CharController* player = PlayerRacer(); player && player->CharVisualContainer) {
        const engine::Transform& v = player->CharVisualContainer->GetTransform();
        startPos_V1 = v.Position();
        startRot_V1 = v.Rotation();
    }
    if (engine::GameObject* model = GO.Get()) model->SetActive(false);
    co_await engine::WaitUntil{[] {
        const CharController* player = PlayerRacer();
        return player && player->characterStatus() == CharacterStatus::OnTube;
    }};
    // The delay starts once the player is on the tube, not when SetTarget is called.
    co_await engine::WaitForSeconds{delay};
    // The player is looked up again and the bot tested again, as either may have gone during the
    // waits.
    CharController* player = PlayerRacer();
    if (!bot || !player || !player->pathFollower) {
        DisablePowerup();
        co_return;
    }
    isInit = true;
    shooter_CharController = player;
    TakeTarget(*bot);
    currentSpeed = duckStartSpeed;
    if (PathFollower* f = pathFollower.Get()) {
        // The duck is posed from the follower, so the follower must not be its child, or moving
        // the duck would move the follower as well.
        f->GetTransform().SetParent(nullptr, true);
        engine::Ref<RocketController> self(this);
        f->SetFollowerUpdateCallback([self] {
            if (RocketController* duck = self.Get()) duck->FollowerUpdate();
        });
        const float p = Distance(player);
        f->InitFollower(0);
        f->SetFollowOffsetDistance(p);
        f->SetSpeed(0);
        f->StartFollow();
        f->SetReachedLastTubeEndCallback([self] {
            if (RocketController* duck = self.Get()) duck->DisablePowerup();
        });
        // Sets the distance halfway between player and target: with the player at 100 and the
        // target at 140 it becomes 100 + 40 * 0.5 = 120.
        f->FollowerDistancePassed = p + std::fabs(Distance(target_CharController.Get()) - p) * 0.5f;
    }
    currnetDuration = 0;
    if (player->CharVisualContainer)
        GetTransform().SetPosition(player->CharVisualContainer->GetTransform().Position());
    // Set after the follower, timer and position are ready, because it lets FixedUpdate and
    // FollowerUpdate start working.
    canMove = true;
    if (engine::GameObject* model = GO.Get()) model->SetActive(true);
    Sprint1Container* hub = Sprint1Container::Instance();
    const bool ahead = pathFollower && (hub ? !hub->EnemiesAhead(1, *pathFollower).empty()
                                            : !GameManager::FindAvailableEnemies(1, *pathFollower).empty());
    if (targetIsWorking() && ahead) {
        racer_feedback::Effect([](SoundEffect& s) { s.Play_RubberDuck(); });
        racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerLanded);
    } else if (PowerUpView* view = PowerUpView::Instance()) {
        view->StopPowerUp();
    }
}

engine::Transform* RocketController::TargetVisual() const {
    const CharVisualController* visual = target_CharVisualController.Get();
    if (!visual || !target_CharController || !visual->characterVisualContainer) return nullptr;
    return &visual->characterVisualContainer->GetTransform();
}

// Returns 0 when there is no target visual, which looks the same as touching it; callers need to
// check the target first.
float RocketController::distanceFromTarget() const {
    const engine::Transform* t = TargetVisual();
    return t ? V::Distance(GetTransform().Position(), t->Position()) : 0.0f;
}

// Beyond 2 m this is the target's follower, nearer it is the visual. Null means there is nothing
// to chase, and targetIsWorking relies on that.
engine::Transform* RocketController::target_Transform() const {
    engine::Transform* visual = TargetVisual();
    if (!visual) return nullptr;
    if (isPathFolowing()) {
        PathFollower* f = target_CharController->pathFollower.Get();
        return f ? &f->GetTransform() : nullptr;
    }
    return visual;
}

bool RocketController::targetIsWorking() const {
    return target_Transform() && Distance(target_CharController.Get()) > Distance(PlayerRacer());
}

void RocketController::FixedUpdate() {
    if (!canMove) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    currnetDuration += dt;
    // At a speed of 2 the weave crosses from -1 to 1 in one second. It may run slightly past the
    // limit before dir flips, and the next step brings it back.
    tubePos += sideMovmentSpeed * dt * static_cast<float>(dir);
    if (tubePos > 1 || tubePos < -1) dir = -dir;
    // Checked before isCentered, so a duck that never reaches its lane still ends on time.
    if (currnetDuration >= maxDuration) {
        DisablePowerup();
        return;
    }
    if (!isCentered) return;
    float from = duckStartSpeed, to = duckMaxSpeed;
    if (isPathFolowing()) {
        const CharController* player = PlayerRacer();
        from = player && player->pathFollower ? player->pathFollower->currentSpeed : duckStartSpeed;
        const CharController* target = target_CharController.Get();
        to = (target && target->pathFollower ? target->pathFollower->currentSpeed : duckMaxSpeed) + 30;
    }
    // With the player at 15 and the target at 20, the ramp runs from 15 to 50; after 3 of 6
    // seconds a is 0.5 and the speed 32.5. Within 2 m it runs between the duck's own start and
    // maximum speeds instead.
    const float a = maxDuration > 0 ? engine::Mathf::Clamp01(currnetDuration / maxDuration) : 0.0f;
    currentSpeed = from + (to - from) * a;
    if (PathFollower* f = pathFollower.Get()) f->SetSpeed(currentSpeed);
}

void RocketController::FollowerUpdate() {
    if (!canMove) return;
    // Must come before the hit test: a lost visual gives distance 0, which would count as a hit.
    if (!targetIsWorking()) {
        Sprint1Container* hub = Sprint1Container::Instance();
        BotController* next = nullptr;
        if (pathFollower) {
            if (hub) {
                const auto& ahead = hub->EnemiesAhead(1, *pathFollower);
                next = ahead.empty() ? nullptr : ahead.front();
            } else if (const auto ahead = GameManager::FindAvailableEnemies(1, *pathFollower); !ahead.empty()) {
                next = ahead.front();
            }
        }
        CharController* player = PlayerRacer();
        if (next && player) {
            SetTarget(*player, next, 0);
            engine::Log::Info("change target");
        } else {
            DisablePowerup();
        }
        return;
    }
    engine::Transform& me = GetTransform();
    const float d = distanceFromTarget();
    if (d <= hitDistance) {
        racer_feedback::Effect([](SoundEffect& s) { s.PlayDuckHitSFX(); });
        if (engine::GameObject* vfx = HitVFX.Get()) {
            // Detached before DisablePowerup, so the effect doesn't go away with the duck.
            vfx->GetTransform().SetParent(nullptr, true);
            vfx->SetActive(true);
        }
        if (Sprint1Container* hub = Sprint1Container::Instance(); hub && target_CharController)
            hub->DuckHit(*target_CharController, shooter_CharController.Get());
        DisablePowerup();
        return;
    }
    const float a = DistanceAcceleration > 0 ? engine::Mathf::Clamp01(d / DistanceAcceleration) : 0.0f;
    const float dt = GetEngine().GetTime().DeltaTime();
    PathFollower* f = pathFollower.Get();
    if (d > 2 && f) {
        const engine::Transform& ft = f->GetTransform();
        // At tubePos 0.5 the duck sits 1 to the right, at height 0.5 - 1.523 = -1.023 and rolled
        // 25 degrees. The height is along world up, while the sideways shift follows the track.
        Vec3 T = ft.Position() + ft.Right() * (tubePos * xPosFactor);
        T += engine::Vectors::Up * (std::fabs(tubePos * yPosFactor) - 1.523f);
        const engine::Quat lane =
            ft.Rotation() * Q::AngleAxis(xRotFactor * tubePos, engine::Vectors::Forward);
        if (!isCentered) {
            if (V::Distance(T, me.Position()) < 0.5f) {
                isCentered = true;
                f->SetSpeed(currentSpeed);
                me.SetPositionAndRotation(T, lane);
            } else {
                f->SetSpeed(0);
                // The step grows with the distance to the target: at dt 0.02 it is 0.9 from 10 m
                // or more and 0.6 at 5 m. At 1 or above the duck counts as centred, and
                // FixedUpdate then gives the follower its speed back.
                const float t = (2 * a + 1) * (dt * 10) * 1.5f;
                me.SetPosition(V::Slerp(me.Position(), T, t));
                if (t >= 1) isCentered = true;
            }
            return;
        }
        me.SetPositionAndRotation(T, lane);
        return;
    }
    const engine::Transform* target = TargetVisual();
    if (!target) return;
    // Covers a share of the remaining gap, 0.6 of it at dt 0.02 and all of it from 1/30 s upwards.
    // The duck faces along the move it has just made.
    const float k = engine::Mathf::Clamp01(dt * 30);
    const Vec3 old = me.Position();
    const Vec3 next = old + (target->Position() - old) * k;
    me.SetPositionAndRotation(next, Q::LookRotation(next - old));
}

void RocketController::OnPowerupDisabled() {
    // A launch that is still waiting must not go off after the duck has ended.
    if (settingCor) StopRoutine(settingCor);
    canMove = false;
    if (PathFollower* f = pathFollower.Get()) {
        f->StopFollow();
        Gather(f->GetGameObject(), m_FollowerPlace, false);
    }
    engine::Log::Info("duck disabled");
    Despawn(GetGameObject());
}
