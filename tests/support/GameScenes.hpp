#pragma once
// The game's own scenes in a test engine: load them from the repository's assets, and run frames
// until the first race is built and waits for its start button (where the flow tests begin).
#include "content/GameScenes.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "flow/GameManager.hpp"

namespace testing_support {

inline void LoadGameScenes(engine::Engine& e) {
    e.GetSystem<foundation::SettingsAssets>().SetFolder(FLOATRACE_ASSETS_DIR);
    content::RegisterGameScenes(e);
    e.Scenes().LoadScene("Preload");
}

inline bool RunUntilRaceReady(engine::Engine& e, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
        e.RunFrames(1);
        if (GameManager* g = GameManager::Instance(); g && g->State() == RaceFlowState::Ready) return true;
    }
    return false;
}

}  // namespace testing_support
