#pragma once
// The player's race progress, persisted as one compact JSON text under "RaceSettings". The
// members are written by name in this order; the names and order are part of the save format.
#include <vector>

#include "engine/data/Json.hpp"

struct RaceSettings {
    int RaceNum = 0;
    int EnvironmentProgress = 0;
    int CurrentEnvironment = 0;
    int CompletedEnvironment = 0;
    int LastGeneratedRaceNum = -1;
    int LastSavedColor = -1;
    std::vector<int> lastSavedScene;
    std::vector<bool> last10Plays;
    int isPrevTube360 = 0;
    bool isOldLayout = false;
    bool HasCompletedAllEnvironments = false;
    friend bool operator==(const RaceSettings&, const RaceSettings&) = default;
};

template <>
struct engine::JsonFields<RaceSettings> {
    static constexpr auto fields =
        std::make_tuple(Field("RaceNum", &RaceSettings::RaceNum),
                        Field("EnvironmentProgress", &RaceSettings::EnvironmentProgress),
                        Field("CurrentEnvironment", &RaceSettings::CurrentEnvironment),
                        Field("CompletedEnvironment", &RaceSettings::CompletedEnvironment),
                        Field("LastGeneratedRaceNum", &RaceSettings::LastGeneratedRaceNum),
                        Field("LastSavedColor", &RaceSettings::LastSavedColor),
                        Field("lastSavedScene", &RaceSettings::lastSavedScene),
                        Field("last10Plays", &RaceSettings::last10Plays),
                        Field("isPrevTube360", &RaceSettings::isPrevTube360),
                        Field("isOldLayout", &RaceSettings::isOldLayout),
                        Field("HasCompletedAllEnvironments", &RaceSettings::HasCompletedAllEnvironments));
};
