#pragma once
// A hand-made track for a custom mode: the middle pieces in track order, the finish piece, the
// world it is raced in and the mode's rules. The custom generator lays the pieces end to end
// behind the normal starting piece (LevelGenerator).
#include <vector>

#include "engine/core/GameObject.hpp"
#include "race/track/GameModeSetting.hpp"
#include "race/track/ILevelGenerator.hpp"

struct LevelDesign {
    engine::Ref<engine::GameObject> FinishTube;          // a piece template with its TubeSceneController
    std::vector<engine::Ref<engine::GameObject>> Tubes;  // piece templates, in track order
    int EnvironmentIndex = 5;
    LevelMode Mode = LevelMode::Normal;
    GameModeSetting Setting;
};
