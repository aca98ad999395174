#pragma once
// The difficulty hooks the race's hardness, the booster timer and the obstacle spacing pass
// their values through. This game tunes nothing here: every hook gives back its input.
#include <utility>

class DifficultyManager {
public:
    static float GetSceneLength(int race, float length) { return (void)race, length; }
    static float GetBoosterDuration(int race, float duration) { return (void)race, duration; }
    static std::pair<float, float> GetBoosterSpawnTimer(int race, float a, float b) {
        return (void)race, std::pair{a, b};
    }
    static std::pair<float, float> GetObstacleSpacing(int race, float a, float b) {
        return (void)race, std::pair{a, b};
    }
    static float GetBotSpeedLength(int race) { return (void)race, 0.0f; }
};
