#pragma once
// How one second-generation bot moves: steering speeds (degrees of roll per second), the length
// and pauses of its random actions, how often it dodges an obstacle or a water jet, and how often
// an action may carry it over the tube's rim. Every value is a range; each use draws in it. The
// bot manager hands each spawned bot one settings entry from its slot's pool.
#include <vector>

#include "foundation/base/Utilities.hpp"

struct BotV2Settings {
    MinMaxPair RandomSwipingSpeed{40, 90};
    MinMaxPair RandomActionDuration{0.8f, 2.0f};
    MinMaxPair ChanceToFlyOnRandom{0.0f, 0.04f};
    MinMaxPairInt SwingsCount{1, 3};  // at least 1
    MinMaxPair DelayForRandomMovement{0.1f, 0.6f};
    MinMaxPair DelayForSwingMovement{0.1f, 0.4f};
    MinMaxPair AvoidObstacleSwipingSpeed{100, 160};
    MinMaxPair ChanceToAvoidObstacle{0.6f, 0.9f};
    MinMaxPair ChanceToFlyOnAvoidingObstacle{0.0f, 0.04f};
    MinMaxPair ChanceToAvoidSprinkler{0.5f, 0.8f};
    MinMaxPair SprinklerSwipingSpeed{90, 150};
};

struct BotV2SettingsStruc {
    std::vector<BotV2Settings> BotV2SettingsArray;
};

// The pools the bot manager draws from: a calm, a lively and a reckless rider.
inline BotV2SettingsStruc DefaultBotV2Settings() {
    BotV2Settings calm;
    calm.RandomSwipingSpeed = {30, 60};
    calm.ChanceToFlyOnRandom = {0, 0.01f};
    BotV2Settings lively;
    BotV2Settings reckless;
    reckless.RandomSwipingSpeed = {70, 120};
    reckless.ChanceToFlyOnRandom = {0.02f, 0.1f};
    reckless.ChanceToAvoidObstacle = {0.3f, 0.7f};
    return BotV2SettingsStruc{{calm, lively, reckless}};
}
