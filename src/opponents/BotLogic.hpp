#pragma once
// The classic bot's decision maker: it picks the target roll its executor (BotControllerV1)
// steers to. Alone, the bot waves from side to side; when its side or front sensor reports a
// racer it reacts by a type rolled from the race's hardness (bump or kill from the side, block
// or avoid ahead); when its centre sensor reports an obstacle it steers to the free lane its
// frontal cells show.
//
// Rules kept here:
// - Exactly one decision routine runs at a time (idle, kill/bump, avoid, prevent or obstacle).
// - Once avoiding an obstacle the obstacle routine owns the steering until the next obstacle
//   report restarts it: racers, impacts and idle requests are ignored meanwhile.
// - A type set by the onboarding (SetDefaultIteractionType) is never re-rolled.
#include <vector>

#include "engine/core/Component.hpp"
#include "race/rules/IRaceRacer.hpp"

class BotControllerV1;
class CharController;
class CharUltrasonicController;

class BotLogic : public engine::Component {
public:
    static constexpr int LeftSensor = 1, FrontSensor = 2, RightSensor = 3, CentreSensor = 0;

    engine::Ref<BotControllerV1> botController;
    engine::Ref<CharUltrasonicController> ultrasonicController;  // the bot's sensor rig
    float agressiveness = 1;
    BotIteractionType CurrentBotIteractionType = BotIteractionType::Killer;
    bool isInteractableBot = true;
    float deltaFrontalAngle = 22;
    bool LogicStarted = false;
    engine::RoutineHandle IdleControlC, AvoidCharRoutineC, PreventCharRoutineC, KillCharRoutineC,
        AvoidObstacleC;
    bool AvoidingObstacle = false;
    int mostRightFree = -1, mostLeftFree = -1;
    int freeSpaceAtRight = 0, freeSpaceAtLeft = 0;
    // Occupancy of the frontal sensor cells, kept by the sensor rig (true: an obstacle inside).
    std::vector<bool> frontalCells = std::vector<bool>(10, false);

    void Idle();
    void SetDefaultIteractionType(BotIteractionType t);
    void InitLogic() { isInteractableBot = true; }
    void StartLogic();
    void StopAllRoutines();

    // The interaction type for hardness h and roll b in [0, 10] (the live table).
    static BotIteractionType IteractionTypeFor(float h, int b);
    void CalculateIteractionType();
    void FindFreeSpace();
    // The roll the obstacle routine steers towards for the current search results and roll.
    float FreeLaneAngle(float roll) const;

    // ---- sensor entries ----
    void CharLocal(CharController* other, int index);
    void ObstacleLocal(int index);
    void NoObstacleAtFront();

    // Takes the room for each of the bot's routines as the race is made ready: late in a race
    // many bots react at once (a crowd at an obstacle), and the routines' kept frames and entries
    // must already hold all of them then.
    void KeepRoutineRoom();

    void KillChar(int index, CharController* other, bool kill);
    void AvoidChar(int index, CharController* other);
    void PreventChar(int index, CharController* other);

private:
    engine::Routine IdleControl();
    engine::Routine KillCharRoutine(int index, engine::Ref<CharController> other, bool kill);
    engine::Routine AvoidCharRoutine(engine::Ref<CharController> other);
    engine::Routine PreventCharRoutine(engine::Ref<CharController> other);
    engine::Routine AvoidObstacle();
    float OwnRoll() const;
    float MaxRotation() const;
};
