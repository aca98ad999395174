/*
 * Brings a world's two scenery scenes in and out and keeps their roots lined up with the track.
 * Load and Unload are routines that poll one scene operation per frame. Each scenery root reaches
 * Add, which stores it by kind and places it at once if a track generator exists. The two Update
 * methods repeat that placement for a track built later.
 */
#include "meta/WorldEnvironment.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/TubeSceneController.hpp"

namespace {
// Null while there is no LevelManager, so callers test the result before placing anything.
ILevelGenerator* Generator() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->LevelGenerator() : nullptr;
}
}  // namespace

engine::Routine WorldEnvironment::Load() {
    const std::string id = WorldSettings_._id;
    const std::string start = WorldSettings_._startScene;
    const std::string finish = WorldSettings_._finishScene;
    engine::SceneManager& scenes = engine::Engine::Current()->Scenes();
    for (const auto& [name, kind] : {std::pair{start, "start"}, std::pair{finish, "finish"}}) {
        if (name.empty()) {
            engine::Log::Error("World {} does not have a {} scene.", id, kind);
            // Only this scene is skipped; an empty start name still lets the finish scene load.
            continue;
        }
        // A scene that cannot be loaded (logged by the scene manager) gives no operation.
        std::shared_ptr<engine::AsyncOperation> op =
            scenes.LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        while (op && !op->IsDone()) co_await engine::NextFrame{};
    }
}

engine::Routine WorldEnvironment::Unload() {
    const std::string start = WorldSettings_._startScene;
    const std::string finish = WorldSettings_._finishScene;
    engine::SceneManager& scenes = engine::Engine::Current()->Scenes();
    // Nothing to release by hand afterwards: unloading a scene destroys what it holds.
    for (const std::string& name : {start, finish}) {
        // Passed over silently here; only Load logs an empty name.
        if (name.empty()) continue;
        std::shared_ptr<engine::AsyncOperation> op = scenes.UnloadSceneAsync(name);
        while (op && !op->IsDone()) co_await engine::NextFrame{};
    }
}

void WorldEnvironment::Add(EnvironmentController& environmentController) {
    // The root's own flag picks the slot, and placing it here covers a root that registers after
    // the track is built.
    if (environmentController.isStartEnvironment) {
        m_Start = &environmentController;
        UpdateStartPosition();
    } else {
        m_Finish = &environmentController;
        UpdateFinishPosition();
    }
}

void WorldEnvironment::UpdateStartPosition() {
    ILevelGenerator* generator = Generator();
    // Does nothing until both the root and the generator exist, so it may be called in either
    // order.
    if (m_Start && generator) m_Start->SetPosition(generator->StartingTube());
}

void WorldEnvironment::UpdateFinishPosition() {
    ILevelGenerator* generator = Generator();
    if (m_Finish && generator) m_Finish->SetPosition(generator->FinishTube());
}
