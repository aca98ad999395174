#pragma once
// ABTestLoader: the start-up loader and the holder of every remote configuration item. Each item
// holds its built-in defaults from construction; once the game services report that they have
// started, the items are fetched in a fixed order (an item that is not served, or does not fit its
// record, keeps its defaults), the feature registry is set up, and "UI" and "Game" are loaded
// additively behind the launch progress bar. "Game" is held at 90 % until "UI" is done; the bar
// shows max(0.2, the mean of the two loads). Then the loader waits, frame by frame, for the UI
// and world managers, and switches to "Game" behind the loading curtain.
#include <memory>
#include <string_view>

#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "foundation/remote/RemoteConfigItems.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "platform/GameServices.hpp"

class ABTestLoader : public SingletonMB<ABTestLoader> {
public:
    enum class SceneType { Preload = 0, Game = 1, UI = 2 };
    static std::string_view SceneName(SceneType type);

    GeneralConfig generalConfig;
    StartBoostRVConfig startBoostRVConfig;
    MiscImprovementsConfig miscImprovementsConfig;
    ::FeatureConfig featureConfig;
    RemoteConfigs::OptimizationS1Config S1Config;
    RemoteConfigs::OptimizationS2Config S2Config;
    RemoteConfigs::OptimizationS3Config S3Config;
    ::PowerUpV2 PowerUpV2;
    RemoteConfigs::PowerupsV1 PowerupsV1;
    BotV2Feature BotV2;
    ::IAPShopRemoteConfig IAPShopRemoteConfig;
    ::CupRemoteConfiguration CupRemoteConfiguration;
    ::PowerUpsRemoteConfiguration PowerUpsRemoteConfiguration;
    ::CardRemoteConfiguration CardRemoteConfiguration;
    ::ChestRoomRemoteConfig ChestRoomRemoteConfig;
    Pelmar::Features::FTUE::FlowRemoteConfiguration FlowConfiguration;

    // The general remote configuration of the live loader, or its built-in defaults when no
    // loader is up (a bare race or test scene).
    static const GeneralConfig& General();

    // The start-up sequence, run when the game services have started (the result is not read).
    void OnCaldrixInitFinished(const platform::InitializationResult& result);
    void LoadRemoteConfigs();
    void InitializeFeatures();
    void OnLoadingProgressUpdate(float progress);
    void FinalizeLoading();

    // The last progress shown on the launch canvas, and whether the switch to "Game" was made.
    float LastReportedProgress() const { return m_LastProgress; }
    bool IsFinished() const { return m_Finished; }
    const std::shared_ptr<engine::AsyncOperation>& UILoad() const { return m_UILoad; }
    const std::shared_ptr<engine::AsyncOperation>& GameLoad() const { return m_GameLoad; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadGame();
    // Lays each served item over its record, under the record's served name, in the order given.
    template <class... T>
    void Fetch(platform::IGameServices& services, T&... items);

    float m_MinimumProgress = 0.2f;
    float m_LastProgress = 0;
    bool m_Finished = false;
    bool m_Started = false;
    std::shared_ptr<engine::AsyncOperation> m_UILoad;
    std::shared_ptr<engine::AsyncOperation> m_GameLoad;
    engine::EventToken m_InitToken = 0;
};
