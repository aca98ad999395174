#pragma once
// The second-generation bot's decisions: an endless chain of actions. From the race's start it
// runs random actions (a pause, then a drift left or right, a swing or a return to the centre),
// each followed by the next; a ray hit on an obstacle or a water jet interrupts with a dodge
// towards the free side; a jump starts a steering action in the air and its landing restarts the
// random chain. Exactly one action routine runs at a time: a new action stops the one running.
// Rolls are degrees around the tube (0 at the bottom); this bot's rim is at -70 and 70.
#include "engine/core/Component.hpp"
#include "opponents/BotV2Settings.hpp"

class BotControllerV2;

class BotV2Brain : public engine::Component {
public:
    static constexpr float Edge = 70;
    static constexpr float CentreBand = 5;

    enum class ActionTypeEnum { None = 0, Random = 1, GoLeft = 2, GoRight = 3, GoCenter = 4 };
    enum class RandomActionTypeEnum {
        None = 0,
        GoLeft = 1,
        GoRight = 2,
        SwingLeftRight = 3,
        SwingRightLeft = 4,
        Center = 5
    };
    struct ActionData {
        ActionTypeEnum actionType = ActionTypeEnum::None;
        bool _isGlider = false;
        bool _isSprinkle = false;
    };

    engine::Ref<BotControllerV2> controllerV2;
    BotV2Settings settings;
    ActionTypeEnum currentAction = ActionTypeEnum::None;
    RandomActionTypeEnum currentRandomActionType = RandomActionTypeEnum::None;
    engine::RoutineHandle ActionCo;
    bool isGlider = false;

    void PlayAction(ActionData data);
    void PlayAction(ActionTypeEnum type) { PlayAction(ActionData{type, false, false}); }
    void UpdateDeltaPosX(float deltaPosX);
    void Disable();

    float currentRot() const;
    bool isOnTubLastLeft() const { return currentRot() < -Edge; }
    bool isOnTubLastRight() const { return currentRot() > Edge; }
    bool isCentered() const { return currentRot() >= -CentreBand && currentRot() <= CentreBand; }

    // The random action kinds the bot may draw from where it rides now (after `previous`).
    std::vector<RandomActionTypeEnum> RandomCandidates(RandomActionTypeEnum previous) const;

private:
    engine::Routine Wrapper(ActionData data);
    engine::Routine RandomAction();
    engine::Routine Dodge(ActionTypeEnum type, bool sprinkle);
};
