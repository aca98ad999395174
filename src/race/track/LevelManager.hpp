#pragma once
// Holder of the active track generator, its booster settings and its follower registry, the
// level mode and whether the race being prepared is loaded. Everything on the track asks this
// manager for the active generator rather than holding the default one.
//
// The custom modes: SwitchToCustom hands the normal starting piece to the custom generator,
// binds it with the design's mode setting and builds a race that starts at once; the race flow
// calls SwitchToNormal when a custom race is given up or left, which binds the normal generator
// again and opens the menu. A custom race that is finished is followed by another one on the
// same design.
#include <vector>

#include "foundation/base/SingletonMB.hpp"
#include "race/track/GameModeSetting.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/LevelDesign.hpp"

namespace Lirrow {
class SceneManager;
}

class LevelGenerator;

class LevelManager : public SingletonMB<LevelManager> {
public:
    engine::Ref<TubeSceneController> startingTube;
    engine::Ref<Lirrow::SceneManager> DefaultController;
    engine::Ref<::LevelGenerator> CustomLevelGenerator;
    LevelMode Mode = LevelMode::Normal;
    int EnvironmentIndex = 0;
    GameModeSetting ModeSetting = GameModeSetting::GetNormalMode();
    // The custom designs the game offers, in order ("Dodge Wall" first); set by the content.
    std::vector<LevelDesign> CustomLevels;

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
    // Into a custom mode on `levelDesign` (its race starts as soon as it is built); false (logged)
    // without a custom generator.
    bool SwitchToCustom(const LevelDesign& levelDesign);
    // Back to the normal race and the menu.
    void SwitchToNormal();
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
