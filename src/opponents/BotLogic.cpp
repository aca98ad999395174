// The classic bot's decisions: the idle wave, the reactions to racers and the free-lane search.
#include "opponents/BotLogic.hpp"

#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/RoutineRoom.hpp"
#include "opponents/BotControllerV1.hpp"
#include "opponents/CharUltrasonicController.hpp"
#include "race/rules/RaceManager.hpp"

namespace {
float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
// An unset racer reads as roll 0, so the reaction routines need no null check of their own.
float RollOf(const engine::Ref<CharController>& c) {
    return c ? c->GetCurrentRot() : 0.0f;
}
}  // namespace

float BotLogic::OwnRoll() const {
    const BotControllerV1* bot = botController.Get();
    return bot ? bot->GetAngle() : 0.0f;
}

float BotLogic::MaxRotation() const {
    const BotControllerV1* bot = botController.Get();
    return bot ? bot->BotControlMaxRotation : 60.0f;
}

void BotLogic::SetDefaultIteractionType(BotIteractionType t) {
    CurrentBotIteractionType = t;
    // Clearing the flag makes CharLocal skip its roll, which is how the given type lasts.
    isInteractableBot = false;
}

// A routine added to this class needs a line here as well, or its room is not taken ahead of the
// race.
void BotLogic::KeepRoutineRoom() {
    engine::KeepRoutineRoom(*this, IdleControl());
    engine::KeepRoutineRoom(*this, KillCharRoutine(0, {}, false));
    engine::KeepRoutineRoom(*this, AvoidCharRoutine({}));
    engine::KeepRoutineRoom(*this, PreventCharRoutine({}));
    engine::KeepRoutineRoom(*this, AvoidObstacle());
}

void BotLogic::StartLogic() {
    LogicStarted = true;
    Idle();
}

void BotLogic::StopAllRoutines() {
    for (engine::RoutineHandle* h :
         {&PreventCharRoutineC, &AvoidCharRoutineC, &KillCharRoutineC, &IdleControlC}) {
        if (*h) StopRoutine(*h);
        *h = {};
    }
    // Handled apart from the others because AvoidingObstacle has to fall together with its
    // routine. Left set, it would make Idle and the reactions to racers return at once with
    // nothing steering the bot.
    if (AvoidObstacleC.Id() != 0) {
        AvoidingObstacle = false;
        StopRoutine(AvoidObstacleC);
        AvoidObstacleC = {};
    }
}

void BotLogic::Idle() {
    if (AvoidingObstacle) return;
    StopAllRoutines();
    IdleControlC = StartRoutine(IdleControl());
}

// Waits 0.5 to 1.5 s, then moves the roll to and fro between the limits. The rate is waveSpeed
// times speed: 60 and 0.2 give 12 units of roll a second.
engine::Routine BotLogic::IdleControl() {
    engine::Random& rnd = GetEngine().GetRandom();
    co_await engine::WaitForSeconds{rnd.Range(0.5f, 1.5f)};
    const float waveSpeed = static_cast<float>(rnd.Range(40, 80));
    float dir = 1;
    const BotControllerV1* bot = botController.Get();
    const PlayerController* player = PlayerController::Instance();
    const int playerPos = player ? player->currentRacePos : 0;
    // Holds for bots at most one position number below the player's: with the player at 5, from
    // position 4 upwards. Their wave quickens with the race's hardness relative to its default,
    // and a default of 0 counts as ratio 0 to avoid the division.
    if (bot && bot->currentRacePos > playerPos - 2) {
        const RaceManager* race = RaceManager::Instance();
        const float h =
            race && race->RaceDefaultHardness != 0 ? race->TotalHardness / race->RaceDefaultHardness : 0;
        agressiveness = h < 0.33f ? 1.0f : h < 0.66f ? 1.1f : 1.5f;
    } else if (rnd.Range(0, 2) == 0) {
        // Bots further ahead take 6 to 9 half the time, as the integer range leaves out its upper
        // end. Otherwise they keep the value from their previous idle.
        agressiveness = static_cast<float>(rnd.Range(6, 10));
    }
    const float speed = rnd.Range(0.1f, 0.3f) * agressiveness;
    for (;;) {
        co_await engine::EndOfFrame{};
        BotControllerV1* b = botController.Get();
        if (!b) co_return;
        // Keeps the routine waiting while control is off, so the wave starts by itself once
        // StartBot enables it.
        if (!b->ControlEnabled) continue;
        const float max = b->BotControlMaxRotation;
        const float a = b->GetAngle() + GetEngine().GetTime().DeltaTime() * waveSpeed * dir * speed;
        // The direction is set from the side that was crossed instead of being flipped. With a
        // limit of 60, a roll of 61 gives -1 and still gives -1 on the next frame if the bot is
        // not back inside, where a flip would send it out again.
        if (a > max || a < -max) dir = a < -max ? 1.0f : -1.0f;
        b->SetAngle(a, true);
    }
}

BotIteractionType BotLogic::IteractionTypeFor(float h, int b) {
    using T = BotIteractionType;
    if (h > 0.8f) return T::Preventer;
    if (h <= 0.33f) return b <= 3 ? T::Avoider : b <= 6 ? T::Disabled : b <= 8 ? T::Preventer : T::Bumper;
    return b <= 4 ? T::Avoider : b <= 8 ? T::Disabled : T::Preventer;
}

void BotLogic::CalculateIteractionType() {
    const RaceManager* race = RaceManager::Instance();
    // Without a race manager 0.6 selects the middle row of the table.
    const float h = race ? race->TotalHardness : 0.6f;
    CurrentBotIteractionType = IteractionTypeFor(h, GetEngine().GetRandom().Range(0, 11));
}

void BotLogic::CharLocal(CharController* other, int index) {
    if (!LogicStarted) return;
    // The type is rolled anew on each report, so the same racer can meet a different reaction next
    // time. A type that does not suit the reporting sensor, such as Preventer at the side, falls
    // back to Idle.
    if (isInteractableBot) CalculateIteractionType();
    using T = BotIteractionType;
    if (index == LeftSensor || index == RightSensor) {
        if (CurrentBotIteractionType == T::Bumper)
            KillChar(index, other, false);
        else if (CurrentBotIteractionType == T::Killer)
            KillChar(index, other, true);
        else
            Idle();
    } else if (index == FrontSensor) {
        if (CurrentBotIteractionType == T::Preventer)
            PreventChar(index, other);
        else if (CurrentBotIteractionType == T::Avoider)
            AvoidChar(index, other);
        else
            Idle();
    }
}

void BotLogic::KillChar(int index, CharController* other, bool kill) {
    if (AvoidingObstacle) return;
    StopAllRoutines();
    KillCharRoutineC = StartRoutine(KillCharRoutine(index, engine::Ref<CharController>(other), kill));
}

void BotLogic::AvoidChar(int, CharController* other) {
    if (AvoidingObstacle) return;
    StopAllRoutines();
    AvoidCharRoutineC = StartRoutine(AvoidCharRoutine(engine::Ref<CharController>(other)));
}

void BotLogic::PreventChar(int, CharController* other) {
    if (AvoidingObstacle) return;
    StopAllRoutines();
    PreventCharRoutineC = StartRoutine(PreventCharRoutine(engine::Ref<CharController>(other)));
}

// Swings from the starting roll out by delta and back again at the same rate. A kill at rate 20
// takes about 0.05 s each way, a bump at rate 3 about 0.33 s.
engine::Routine BotLogic::KillCharRoutine(int index, engine::Ref<CharController> other, bool kill) {
    engine::Random& rnd = GetEngine().GetRandom();
    co_await engine::WaitForSeconds{rnd.Range(0.1f, 0.3f)};
    const float d = index == LeftSensor ? 1.0f : -1.0f;
    const float start = OwnRoll();
    // With own roll 10 and the other at 30, a kill swings 20 + 80 = 100, past the other racer,
    // while a bump swings 20 less a draw of 0 to 9.
    const float delta = kill ? std::abs(RollOf(other) - start) + 80
                             : std::abs(RollOf(other) - start) - static_cast<float>(rnd.Range(0, 10));
    const float rate = kill ? 20.0f : 3.0f;
    for (float t = 0; t < 1;) {
        co_await engine::NextFixedStep{};
        t += GetEngine().GetTime().FixedDeltaTime() * rate;
        // The last step can carry t beyond 1; the clamp ends the swing exactly at delta.
        if (BotControllerV1* b = botController.Get()) b->SetAngle(start + Clamp01(t) * d * delta, true);
    }
    for (float t = 0; t < 1;) {
        co_await engine::NextFixedStep{};
        t += GetEngine().GetTime().FixedDeltaTime() * rate;
        if (BotControllerV1* b = botController.Get()) b->SetAngle(start + d * delta * (1 - Clamp01(t)), true);
    }
    // The handle is emptied before Idle, whose StopAllRoutines would otherwise stop the very
    // routine that is running.
    KillCharRoutineC = {};
    Idle();
}

engine::Routine BotLogic::AvoidCharRoutine(engine::Ref<CharController> other) {
    engine::Random& rnd = GetEngine().GetRandom();
    co_await engine::WaitForSeconds{rnd.Range(0.1f, 0.3f)};
    const float start = OwnRoll();
    // Turns away from the other racer: with own roll 20 and the other at 5 the direction is +1 and
    // delta is 5 plus 60 to 79, so the target ends between 85 and 104.
    const float d = start > RollOf(other) ? 1.0f : -1.0f;
    const float delta = std::abs(RollOf(other)) + static_cast<float>(rnd.Range(60, 80));
    const float rate = static_cast<float>(rnd.Range(20, 40));
    for (float t = 0; t < 1;) {
        co_await engine::NextFixedStep{};
        t += GetEngine().GetTime().FixedDeltaTime() * rate;
        if (BotControllerV1* b = botController.Get()) b->SetAngle(start + Clamp01(t) * d * delta, false);
    }
}

engine::Routine BotLogic::PreventCharRoutine(engine::Ref<CharController> other) {
    engine::Random& rnd = GetEngine().GetRandom();
    co_await engine::WaitForSeconds{rnd.Range(0.1f, 0.3f)};
    const float started = GetEngine().GetTime().GameTime();
    const float rate = static_cast<float>(rnd.Range(30, 45));
    // Follows the other racer's roll for 10 s of game time. Both rolls are read afresh at each
    // step, so the bot keeps up with a racer that moves.
    while (GetEngine().GetTime().GameTime() - started < 10) {
        co_await engine::NextFixedStep{};
        const float own = OwnRoll();
        // Closes a share of the gap per step: rate 40 with a 0.02 s step gives 0.8 of it. The
        // clamp stops a long step from overshooting the target.
        if (BotControllerV1* b = botController.Get())
            b->SetAngle(own + (RollOf(other) - own) * Clamp01(rate * GetEngine().GetTime().FixedDeltaTime()),
                        false);
    }
    PreventCharRoutineC = {};
    Idle();
}

// ---- obstacles ----

void BotLogic::ObstacleLocal(int index) {
    if (index != CentreSensor || !LogicStarted) return;
    // This empties AvoidObstacleC before the new routine starts. AvoidObstacle calls
    // StopAllRoutines itself and would stop its own routine if it found its handle there.
    StopAllRoutines();
    AvoidObstacleC = StartRoutine(AvoidObstacle());
}

void BotLogic::NoObstacleAtFront() {
    // Idle returns at once while an obstacle is being avoided, so a clear front does not end the
    // avoidance.
    if (LogicStarted) Idle();
}

// Reads cells 1 to L-2, leaving out both end cells; 1 to 4 are the right side and the rest the
// left. With cells 3 and 5 of ten occupied, the right has 3 free cells and mostRightFree 2, the
// cell before the first obstacle; the left also has 3 and mostLeftFree 6, its first free cell.
void BotLogic::FindFreeSpace() {
    mostRightFree = mostLeftFree = -1;
    freeSpaceAtRight = freeSpaceAtLeft = 0;
    const int L = static_cast<int>(frontalCells.size());
    for (int j = 1; j <= L - 2; ++j) {
        const bool occupied = frontalCells[static_cast<std::size_t>(j)];
        if (j <= 4) {
            if (!occupied)
                ++freeSpaceAtRight;
            else if (mostRightFree == -1)
                mostRightFree = j - 1;
        } else {
            if (!occupied) {
                ++freeSpaceAtLeft;
                if (mostLeftFree == -1) mostLeftFree = j;
            }
        }
    }
}

// Picks the side whose lane needs the smaller turn. With mostRightFree 2, mostLeftFree 6 and a
// step of 22, the targets are 66 and -44, so from roll 0 the bot goes to -44.
float BotLogic::FreeLaneAngle(float roll) const {
    float a = deltaFrontalAngle * static_cast<float>(5 - mostRightFree);
    float costRight = std::abs(a - roll);
    // A side with no free cell gets target 0 at a cost of 100. With both sides blocked the costs
    // tie and the result is 0.
    if (freeSpaceAtRight <= 0) a = 0, costRight = 100;
    float c = deltaFrontalAngle * static_cast<float>(4 - mostLeftFree);
    float costLeft = std::abs(c - roll);
    if (freeSpaceAtLeft <= 0) c = 0, costLeft = 100;
    return std::clamp(costRight < costLeft ? a : c, -70.0f, 70.0f);
}

engine::Routine BotLogic::AvoidObstacle() {
    StopAllRoutines();
    // Raised after StopAllRoutines, which can clear it.
    AvoidingObstacle = true;
    // FindFreeSpace depends on the cells that the sensor rig fills, so the frontal sensors are
    // switched on before the loop.
    if (CharUltrasonicController* rig = ultrasonicController.Get()) rig->SetFrontalActive(true);
    // The loop has no exit of its own and runs until StopAllRoutines stops it. Each frame searches
    // again and closes part of the gap, about two thirds of it at 60 frames a second.
    for (;;) {
        co_await engine::EndOfFrame{};
        FindFreeSpace();
        const float roll = OwnRoll();
        const float e = FreeLaneAngle(roll);
        if (BotControllerV1* b = botController.Get())
            b->SetAngle(roll + (e - roll) * Clamp01(GetEngine().GetTime().DeltaTime() * 40), false);
    }
}
