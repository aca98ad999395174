/*
 * Steers a bot by turning action requests into a coroutine that hands the bot's controller one
 * signed roll step per fixed step. PlayAction stops the running routine and starts Wrapper, which
 * awaits Dodge or RandomAction and then, unless the bot is gliding, goes on to a further random
 * action. The routines read the bot's roll back through currentRot to decide when to stop or turn
 * round. isGlider is shared state: it travels with each step to the controller and also decides
 * whether Wrapper carries on.
 */
#include "opponents/BotV2Brain.hpp"

#include <cmath>

#include "characters/CharController.hpp"
#include "engine/core/Engine.hpp"
#include "opponents/BotControllerV2.hpp"

namespace {
float Uniform(engine::Engine& e) {
    return e.GetRandom().Value();
}
}  // namespace

// Falls back to 0 when the controller or its racer is gone. That value counts as centred and as
// off both rims, so callers need no null check of their own.
float BotV2Brain::currentRot() const {
    const BotControllerV2* bot = controllerV2.Get();
    CharController* racer = bot ? bot->characterController.Get() : nullptr;
    return racer ? racer->GetCurrentRot() : 0.0f;
}

void BotV2Brain::UpdateDeltaPosX(float deltaPosX) {
    if (BotControllerV2* bot = controllerV2.Get()) bot->UpdatePos(deltaPosX, 0, isGlider);
}

void BotV2Brain::PlayAction(ActionData data) {
    isGlider = data._isGlider;
    currentAction = data.actionType;
    // The old routine must stop before the new one starts, or both would send roll steps in the
    // same fixed step.
    if (ActionCo) StopRoutine(ActionCo);
    ActionCo = {};
    // On an inactive object no routine starts, yet isGlider and currentAction already hold the
    // request.
    if (!GetGameObject().ActiveInHierarchy()) return;
    ActionCo = StartRoutine(Wrapper(data));
}

void BotV2Brain::Disable() {
    if (ActionCo) StopRoutine(ActionCo);
    ActionCo = {};
}

// Takes data by value because the coroutine outlives the call that started it and overwrites data
// for each following action.
engine::Routine BotV2Brain::Wrapper(ActionData data) {
    while (true) {
        switch (data.actionType) {
            case ActionTypeEnum::Random:
                co_await RandomAction();
                break;
            case ActionTypeEnum::GoLeft:
            case ActionTypeEnum::GoRight:
            case ActionTypeEnum::GoCenter:
                co_await Dodge(data.actionType, data._isSprinkle);
                break;
            // Awaits nothing: a gliding bot's routine ends at once, any other goes straight on to
            // a random action.
            case ActionTypeEnum::None:
                break;
        }
        currentAction = ActionTypeEnum::None;
        // Outside the air the bot always runs some action: the next random one follows (in this
        // same routine, which is the one running).
        if (isGlider) co_return;
        data = ActionData{ActionTypeEnum::Random, false, false};
        currentAction = ActionTypeEnum::Random;
    }
}

// Speed and clamp are drawn once and hold for the whole dodge. Without clamp the loop has no end
// of its own: it steers until PlayAction or Disable stops the routine.
engine::Routine BotV2Brain::Dodge(ActionTypeEnum type, bool sprinkle) {
    engine::Engine& e = GetEngine();
    const float speed = sprinkle ? settings.SprinklerSwipingSpeed.RandomValue()
                                 : settings.AvoidObstacleSwipingSpeed.RandomValue();
    // A chance drawn as 0.04 leaves clamp true for about 96 of 100 uniform draws.
    const bool clamp = Uniform(e) > settings.ChanceToFlyOnAvoidingObstacle.RandomValue();
    while (true) {
        const bool reached = type == ActionTypeEnum::GoLeft    ? isOnTubLastLeft()
                             : type == ActionTypeEnum::GoRight ? isOnTubLastRight()
                                                               : isCentered();
        if (clamp && reached) {
            UpdateDeltaPosX(0);
            currentAction = ActionTypeEnum::None;
            co_return;
        }
        co_await engine::NextFixedStep{};
        // At 100 degrees per second and a fixed step of 0.02 s this is 2 degrees, so the roll can
        // pass the rim by up to one step before the test above sees it.
        const float step = e.GetTime().FixedDeltaTime() * speed;
        if (type == ActionTypeEnum::GoLeft)
            UpdateDeltaPosX(-step);
        else if (type == ActionTypeEnum::GoRight)
            UpdateDeltaPosX(step);
        else
            UpdateDeltaPosX(currentRot() > 0 ? -step : step);
    }
}

// After a move that ended leftwards, or past the left rim, the draw leaves out GoLeft and
// SwingRightLeft; the right side mirrors this. SwingLeftRight stays allowed at the left rim
// because RandomAction then skips its first half.
std::vector<BotV2Brain::RandomActionTypeEnum> BotV2Brain::RandomCandidates(
    RandomActionTypeEnum previous) const {
    using R = RandomActionTypeEnum;
    if (isOnTubLastLeft() || previous == R::SwingRightLeft || previous == R::GoLeft)
        return {R::GoRight, R::SwingLeftRight, R::Center};
    if (isOnTubLastRight() || previous == R::GoRight || previous == R::SwingLeftRight)
        return {R::GoLeft, R::SwingRightLeft, R::Center};
    std::vector<R> out{R::GoLeft, R::GoRight, R::SwingLeftRight, R::SwingRightLeft};
    if (!isCentered()) out.push_back(R::Center);
    return out;
}

engine::Routine BotV2Brain::RandomAction() {
    using R = RandomActionTypeEnum;
    engine::Engine& e = GetEngine();
    UpdateDeltaPosX(0);
    co_await engine::WaitForSeconds{settings.DelayForRandomMovement.RandomValue()};

    const float duration = settings.RandomActionDuration.RandomValue();
    float elapsed = 0;
    const float speed = settings.RandomSwipingSpeed.RandomValue();
    const bool clamp = Uniform(e) > settings.ChanceToFlyOnRandom.RandomValue();
    // Must run before the next statement overwrites currentRandomActionType, since the previous
    // kind limits the draw.
    const std::vector<R> candidates = RandomCandidates(currentRandomActionType);
    currentRandomActionType =
        candidates[static_cast<std::size_t>(e.GetRandom().Range(0, static_cast<int>(candidates.size())))];
    const R type = currentRandomActionType;
    const bool swing = type == R::SwingLeftRight || type == R::SwingRightLeft;

    // Swings must number at least one; a range below that still gives one.
    const int swings = std::max(1, settings.SwingsCount.RandomValue());
    // For example, 1.8 s with 3 swings gives 0.6 s each, turning round after 0.3 s.
    const float swingLength = duration / static_cast<float>(swings);
    float swingTime = 0;
    int swingCount = 0;
    bool firstHalfDone = false;

    while (true) {
        const float roll = currentRot();
        // Swings are exempt from the rim test because they turn round at the rim themselves.
        if (elapsed >= duration || (!swing && clamp && (roll < -Edge || roll > Edge))) {
            UpdateDeltaPosX(0);
            if (swing) co_await engine::WaitForSeconds{settings.DelayForSwingMovement.RandomValue()};
            co_return;
        }
        const float dt = e.GetTime().FixedDeltaTime();
        elapsed += dt;
        swingTime += dt;
        co_await engine::NextFixedStep{};
        const float step = dt * speed;
        float delta = 0;
        switch (type) {
            case R::GoLeft:
                delta = -step;
                break;
            case R::GoRight:
                delta = step;
                break;
            case R::SwingLeftRight:
            case R::SwingRightLeft: {
                // Swings cut short at a rim can use up their count early; the bot then holds its
                // roll until duration has passed.
                if (swingCount >= swings) break;
                // Left then right, or mirrored: first towards `first`, then back past the start.
                const float first = type == R::SwingLeftRight ? -1.0f : 1.0f;
                const float now = currentRot();
                const bool pastFirstEdge = first < 0 ? now < -Edge : now > Edge;
                // firstHalfDone latches the turn: without it, a bot coming back inside the rim
                // before half time would head outwards again.
                if (swingTime < swingLength / 2 && !pastFirstEdge && !firstHalfDone) {
                    delta = first * step;
                } else {
                    firstHalfDone = true;
                    delta = -first * step;
                    const bool pastOtherEdge = first < 0 ? now > Edge : now < -Edge;
                    if (swingTime >= swingLength || pastOtherEdge) {
                        ++swingCount;
                        swingTime = 0;
                        firstHalfDone = false;
                    }
                }
                break;
            }
            case R::Center: {
                const float now = currentRot();
                // Inside the band no step is sent, so the bot does not jitter around 0.
                if (std::fabs(now) > CentreBand) delta = now > 0 ? -step : step;
                break;
            }
            case R::None:
                break;
        }
        UpdateDeltaPosX(delta);
    }
}
