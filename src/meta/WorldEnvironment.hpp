#pragma once
// The world that is loaded, or being loaded: its settings and the two scenery roots once they have
// registered. Load brings in the start scene, then the finish scene (one after the other, never
// together); Unload takes them out in the same order. A scene name that is empty is logged and
// skipped by both, so a world missing one scene still loads the other and unloads cleanly.
#include "engine/core/Routine.hpp"
#include "meta/EnvironmentController.hpp"
#include "meta/WorldConfiguration.hpp"

class WorldEnvironment {
public:
    explicit WorldEnvironment(WorldSettings worldSettings) : WorldSettings_(std::move(worldSettings)) {}

    const WorldSettings& WorldSettingsOf() const { return WorldSettings_; }
    const std::string& WorldId() const { return WorldSettings_._id; }
    EnvironmentController* StartEnvironment() const { return m_Start.Get(); }
    EnvironmentController* FinishEnvironment() const { return m_Finish.Get(); }

    engine::Routine Load();
    engine::Routine Unload();
    // A later registration of the same kind replaces the earlier one.
    void Add(EnvironmentController& environmentController);
    void UpdateStartPosition();
    void UpdateFinishPosition();

private:
    WorldSettings WorldSettings_;
    engine::Ref<EnvironmentController> m_Start;
    engine::Ref<EnvironmentController> m_Finish;
};
