#pragma once
// The rules of one way of playing a race: which obstacles line the track and how densely, how
// many bots ride and how rough they are, and which coin bonuses are paid. A level design carries
// one for its mode; the level manager holds the one in force (GetNormalMode for the normal race).
//
// Only some fields steer the game: walls, sprinklers and their spacing (the custom lining), the
// bot count and aggressiveness (the bot manager) and the three bonuses (the score). The others
// (power-ups, boosters, speed, timer, rewards, texts, weekend availability) describe the mode
// and are not read by the race.
#include <string>

struct GameModeSetting {
    bool HasPowerUps = false;
    bool HasBoosters = false;
    bool HasWalls = false;
    bool HasSprinklers = false;
    int BotsCount = 0;  // bots of a custom race
    bool HasAggressiveBots = false;
    bool HasKillReward = false;
    bool HasPerfectLandingReward = false;
    bool HasGlideReward = false;
    float SpeedMultiplier = 1;
    bool IsAvailableForWeekend = false;
    float ObstacleStartFrom = 180;  // metres from the start of the track
    // An obstacle is drawn when a uniform draw in [0, ObstacleSpawnProbability] falls below 1, so
    // 1 always places one and 2 every other time.
    float ObstacleSpawnProbability = 1;
    float MinObstacleSpawnDistance = 0;  // metres between two obstacles
    float MaxObstacleSpawnDistance = 0;
    float Timer = 21;
    int Reward = 5;
    float StreakReward = 1;
    std::string Description = "Avoid Walls to get Huge Rewards!";
    std::string Title = "Dodge Wall";

    // The normal race: every bonus and obstacle kind on, and the bot count left to the standings
    // (-1).
    static GameModeSetting GetNormalMode() {
        GameModeSetting s;
        s.BotsCount = -1;
        s.HasAggressiveBots = false;
        s.HasKillReward = s.HasPerfectLandingReward = s.HasGlideReward = true;
        s.HasPowerUps = s.HasBoosters = s.HasWalls = s.HasSprinklers = true;
        return s;
    }
};
