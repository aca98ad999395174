#pragma once
// Holder of the active track generator, its booster settings and its follower registry, the
// level mode and whether the race being prepared is loaded. Everything on the track asks this
// manager for the active generator rather than holding the default one.
#include <vector>

#include "foundation/base/SingletonMB.hpp"
#include "race/track/ILevelGenerator.hpp"

namespace Lirrow {
class SceneManager;
}

class LevelManager : public SingletonMB<LevelManager> {
public:
    engine::Ref<TubeSceneController> startingTube;
    engine::Ref<Lirrow::SceneManager> DefaultController;
    LevelMode Mode = LevelMode::Normal;
    int EnvironmentIndex = 0;

    bool IsLoaded() const { return m_IsLoaded; }
    void SetLevelLoaded(bool isLoaded) { m_IsLoaded = isLoaded; }

    // The default generator's pieces, whatever the mode (empty without a generator).
    std::vector<engine::Ref<TubeSceneController>>& Tubes();

    ILevelGenerator* LevelGenerator() const;
    // The active generator's track (see TrackQuery.hpp), or none without a generator.
    const TrackQuery* Track() const;
    ILevelSettingProvider* LevelSettingProvider() const;
    IPathFallowListener* PathFallowListener() const;

    // Normal mode on the default generator (also when created).
    void SetNormal();
    // The active generator and registry for everything created after this call that asks.
    void BindManagers();

protected:
    void Awake() override;

private:
    Lirrow::SceneManager* Default();
    engine::Ref<engine::Component> m_LevelGenerator;
    engine::Ref<engine::Component> m_LevelSettingProvider;
    engine::Ref<engine::Component> m_PathFallowListener;
    bool m_IsLoaded = false;
    std::vector<engine::Ref<TubeSceneController>> m_NoTubes;
};
