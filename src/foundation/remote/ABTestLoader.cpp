/*
 * Runs the game's start-up once the game services report in. Start registers a listener; its call
 * fetches the configuration items, fills the feature registry and starts the LoadGame routine,
 * which loads two scenes, waits for the hooks to report ready and hands over through
 * FinalizeLoading. The order matters: the fetches return before either scene is requested, so code
 * that starts with those scenes reads the served values. StartupHooks links the sequence to the
 * user interface and the world, and each hook used here may be unset.
 */
#include "foundation/remote/ABTestLoader.hpp"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Log.hpp"
#include "foundation/base/BackgroundLoadingPriorityScope.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/remote/JsonOverride.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/base/StartupHooks.hpp"
#include "platform/RemoteConfig.hpp"

std::string_view ABTestLoader::SceneName(SceneType type) {
    switch (type) {
        case SceneType::Preload:
            return "Preload";
        case SceneType::Game:
            return "Game";
        case SceneType::UI:
            return "UI";
    }
    return "";
}

template <class... T>
void ABTestLoader::Fetch(platform::IGameServices& services, T&... items) {
    // Each item is replaced by what the fetch returns. TryOverrideFromJsonValue works on a copy,
    // so a refused document leaves the record as it was handed in.
    auto fetch = [&services](auto& item) {
        using Record = std::remove_reference_t<decltype(item)>;
        // The reason travels in the exception so the refusal is one log line naming the item.
        item = platform::FetchRemoteConfig<Record>(
            services, foundation::ServedName<Record>::value, [](const nlohmann::json& served, Record& record) {
                std::string problem = foundation::TryOverrideFromJsonValue(served, record);
                if (!problem.empty()) throw std::runtime_error(problem);
            });
    };
    (fetch(items), ...);
}

bool GeneralConfig::CanTriggerFSBeforeGame() const {
    platform::IGameServices* services = foundation::CurrentGameServices();
    // Without services both counters count as 0. With the default limits of -1 the answer is still
    // yes, because 0 is above -1.
    if (!services) return CanTriggerFSBeforeGame(0, 0);
    return CanTriggerFSBeforeGame(services->GamesPlayed(), services->ApplicationLaunches());
}

const GeneralConfig& ABTestLoader::General() {
    // Built once and shared, so the reference stays valid when no loader is up. Otherwise it
    // points into the loader and lives only as long as that does.
    static const GeneralConfig defaults;
    const ABTestLoader* loader = Instance();
    return loader ? loader->generalConfig : defaults;
}

void ABTestLoader::LoadRemoteConfigs() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!services) {
        engine::Log::Error("No game services: remote configuration keeps its defaults");
        return;
    }
    Fetch(*services, startBoostRVConfig, miscImprovementsConfig, generalConfig, featureConfig, S2Config, PowerupsV1,
          PowerUpV2, BotV2);
    services->SetAudioAdvertPosition(platform::ScreenAnchor::CentreRight, 0, -200);
    Fetch(*services, IAPShopRemoteConfig, CupRemoteConfiguration, PowerUpsRemoteConfiguration, CardRemoteConfiguration,
          ChestRoomRemoteConfig, FlowConfiguration);
    // Last, the switches of the older power-up panel and transport shop (LegacySwitches).
    Fetch(*services, S1Config, S3Config);
}

void ABTestLoader::InitializeFeatures() {
    using Pelmar::Features::FeatureManager;
    // The level is the next race number: RaceNum 7 gives 8, which reaches a FirstTimeAppearance of
    // 8. It is set before the checks below, so it does not depend on the services or the registry.
    FeatureManager::Initialize([] { return DataManager::GetRaceSettings().RaceNum + 1; });
    platform::IGameServices* services = foundation::CurrentGameServices();
    Pelmar::Features::FeatureConfiguration* features = FeatureManager::Configuration();
    if (!services || !features) return;
    auto fetchInto = [&](auto&... feature) {
        auto one = [&](auto& f) {
            // A fresh record, so served values lie over the built-in defaults and not over an
            // earlier fetch. The wrapper then takes its own copy.
            std::remove_pointer_t<decltype(f.Config())> item;
            Fetch(*services, item);
            f.Initialize(item);
        };
        (one(feature), ...);
    };
    fetchInto(features->HybridMeta, features->SpecialOffer, features->RewardBubble, features->LocalNotification,
              features->RemoveLevelGlider, features->SkipIts);
    ServedSwitches switches;
    Fetch(*services, switches);
    // Both switches are written even when nothing was served; they are then set to false.
    features->realisticAI = switches.RealisticAI;
    features->customGameModes = switches.CustomGameModes;
}

void ABTestLoader::Start() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!services) {
        engine::Log::Error("No game services: the start-up loader waits for nothing and never starts");
        return;
    }
    // The listener may be called after this object is gone, so it holds a Ref and tests it first.
    engine::Ref<ABTestLoader> self(this);
    m_InitToken =
        services->AddInitializationFinishedListener([self](const platform::InitializationResult& r) {
            if (self) self->OnCaldrixInitFinished(r);
        });
}

void ABTestLoader::OnDestroy() {
    platform::Platform* installed = foundation::InstalledPlatform();
    // A token of 0 means that Start registered nothing to remove.
    if (installed && installed->gameServices && m_InitToken)
        installed->gameServices->RemoveInitializationFinishedListener(m_InitToken);
}

void ABTestLoader::OnCaldrixInitFinished(const platform::InitializationResult&) {
    if (m_Started) return;  // the sequence runs once per run
    // Set before the work, so a second report cannot start the sequence again while the first is
    // under way.
    m_Started = true;
    LoadRemoteConfigs();
    InitializeFeatures();
    // The two loads are requested at high priority; the scope then sets normal.
    Pelmar::Common::Utils::BackgroundLoadingPriorityScope scope(platform::LoadingPriority::High);
    StartRoutine(LoadGame());
    scope.Dispose();
}

void ABTestLoader::OnLoadingProgressUpdate(float progress) {
    // Kept even when no hook is set, so LastReportedProgress does not depend on a launch canvas.
    m_LastProgress = progress;
    if (StartupHooks* hooks = StartupHooks::Current(); hooks && hooks->setProgress)
        hooks->setProgress(progress, true);
}

engine::Routine ABTestLoader::LoadGame() {
    m_MinimumProgress = 0.2f;
    OnLoadingProgressUpdate(m_MinimumProgress);
    auto& scenes = GetEngine().Scenes();
    m_UILoad = scenes.LoadSceneAsync(std::string(SceneName(SceneType::UI)), engine::LoadSceneMode::Additive);
    m_GameLoad =
        scenes.LoadSceneAsync(std::string(SceneName(SceneType::Game)), engine::LoadSceneMode::Additive);
    if (!m_UILoad || !m_GameLoad) {
        // On this path the bar stays at 0.2 and IsFinished stays false.
        engine::Log::Error("Start-up cannot load the \"UI\" and \"Game\" scenes; loading stops");
        co_return;
    }
    m_GameLoad->SetAllowSceneActivation(false);
    // "Game" cannot be done while its activation is held, so the release has to happen inside this
    // loop; placed after it, the loop would never end.
    while (!m_GameLoad->IsDone() || !m_UILoad->IsDone()) {
        // A held load reports at most 0.9.
        if (m_UILoad->IsDone() && m_GameLoad->Progress() >= 0.9f) m_GameLoad->SetAllowSceneActivation(true);
        // "Game" at 0.9 and "UI" at 0.5 show 0.45 + 0.25 = 0.7. At 0.1 and 0.2 the mean is 0.15,
        // so the floor of 0.2 shows instead.
        OnLoadingProgressUpdate(
            std::max(m_MinimumProgress, 0.5f * m_GameLoad->Progress() + 0.5f * m_UILoad->Progress()));
        co_await engine::NextFrame{};
    }
    StartupHooks* hooks = StartupHooks::Current();
    // A hook that is not set counts as ready, so a missing manager does not stall the start-up.
    auto ready = [](const std::function<bool()>& f) { return !f || f(); };
    while (hooks && (!ready(hooks->isUIReady) || !ready(hooks->isWorldReady))) co_await engine::NextFrame{};
    FinalizeLoading();
    OnLoadingProgressUpdate(1);
}

void ABTestLoader::FinalizeLoading() {
    engine::Ref<ABTestLoader> self(this);
    // The loading view receives this as a callback, so it holds a Ref and does nothing once the
    // loader is gone.
    auto work = [self] {
        if (!self) return;
        auto& scenes = self->GetEngine().Scenes();
        // "Game" is made active first, so that "Preload" is no longer the active scene when its
        // unload is requested.
        if (engine::Scene* game = scenes.GetSceneByName(std::string(SceneName(SceneType::Game))))
            scenes.SetActiveScene(game);
        scenes.UnloadSceneAsync(std::string(SceneName(SceneType::Preload)));
        if (platform::IGameServices* services = foundation::CurrentGameServices())
            services->ReportGameInteractive();
        // What the start-up chose for a new player (the first cup, the first cards, the race
        // record) goes to disk in one write now that the menu is up, instead of in writes of its
        // own on the way there.
        foundation::PrefsStore().Flush();
        if (StartupHooks* hooks = StartupHooks::Current(); hooks && hooks->applyWorldSky)
            hooks->applyWorldSky();
        // Set last, so IsFinished turns true only after the steps above have been called.
        self->m_Finished = true;
    };
    StartupHooks* hooks = StartupHooks::Current();
    if (hooks && hooks->showLoadingView)
        hooks->showLoadingView(work);
    else
        work();
}
