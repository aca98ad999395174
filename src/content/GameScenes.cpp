#include "content/GameScenes.hpp"

#include "characters/PlayerController.hpp"
#include "characters/RacerFactory.hpp"
#include "characters/Screenshotter.hpp"
#include "characters/TransportLocationData.hpp"
#include "content/CameraContent.hpp"
#include "content/EconomyContent.hpp"
#include "content/GameSounds.hpp"
#include "content/MetaContent.hpp"
#include "content/TrackContent.hpp"
#include "content/TrackObjectsContent.hpp"
#include "foundation/profiles/CountryCodeProvider.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/services/LocalNotificationManager.hpp"
#include "foundation/localization/Localization.hpp"
#include "foundation/services/PlaneModeController.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "foundation/localization/SRDebugLanguageSelector.hpp"
#include "foundation/base/StartupScenes.hpp"
#include "meta/ChestroomBuilders.hpp"
#include "meta/RewardBubbleBuilder.hpp"
#include "opponents/AITrasnportManager.hpp"
#include "opponents/BotManager.hpp"
#include "opponents/CharsIteractionManager.hpp"
#include "powerups/PowerupBuilders.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/input/TouchManager.hpp"
#include "flow/CheatsManager.hpp"
#include "flow/CheatsMenu.hpp"
#include "flow/GameManager.hpp"
#include "flow/ScoreManager.hpp"
#include "screens/RaceScreenBuilders.hpp"
#include "screens/LeaderboardBuilders.hpp"
#include "screens/ScreenBuilders.hpp"
#include "screens/VictoryScreenCharacterIcon.hpp"
#include "ui/DebugMenuView.hpp"
#include "ui/LoadingCanvas.hpp"
#include "ui/MainInstaller.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"
#include "menu/MainMenuScreen.hpp"
#include "menu/MenuBuilders.hpp"

namespace content {

namespace {

namespace Builders = Pelmar::UISystem::Builders;

void BuildPreloadScene(engine::Engine& e, engine::Scene& scene) {
    foundation::BuildPreloadScene(e, scene);
    PlaceStartupSounds(e);
    Game::LoadingCanvas& launch = Builders::BuildLaunchCanvas(e);
    // The offline gate, placed once by the installer to outlive every scene.
    engine::GameObject& gate = e.CreateTemplate("PlaneModeController");
    gate.AddComponent<Nimbari::Distribution::PlaneModeController>();
    launch.GetGameObject().AddComponent<Game::MainInstaller>().NewPlaneModeControllerView = &gate;
    // The developer menu's pages, there from the start; the cheats wait for the race scene.
    CheatsMenu().SetupScreen();
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->RegisterDebugPage(Nimbari::Distribution::SRDebugLanguageSelector::Page());
}

void BuildUiScene(engine::Engine& e, engine::Scene&) {
    // The wallet and the meta managers first: the screens built below find them when they wake.
    BuildMetaManagers(e);
    // So do the profile views (menu, cups, race screens), and the bots of "Game" later.
    e.CreateObject("PlayerProfileGenerator")
        .AddComponent<Assets::PlayerProfiles::Source::PlayerProfileGenerator>();
    e.CreateObject("CountryCodeProvider").AddComponent<Assets::PlayerProfiles::CountryCodeProvider>();
    Builders::UiRoot root = Builders::BuildUiRoot(e);
    engine::Transform* parent = &root.canvas->GetTransform();
    Builders::BuildSkipIts(e, parent);
    BuildWorldManager(e);
    Builders::BuildMenus(e, parent);
    if (auto* menu = e.FindObjectOfType<Pelmar::Features::MainMenu::MainMenuScreen>(true); menu && menu->Content)
        RewardBubbleBuilder::BuildRewardBubble(e, &menu->Content->GetTransform());
    RaceScreenBuilders::BuildRaceScreens(e, parent);
    Builders::BuildLevelEnd(e, parent);
    LeaderboardBuilders::BuildLeaderboards(e, parent);
    BuildCardPackScreen(e, parent);
    ChestroomBuilders::BuildChestRoom(e, parent);
    Builders::BuildSettingsPopup(e, parent);
    Builders::BuildSkipItsIntroPopup(e, parent);
    Builders::BuildCurrencyFlyIn(e, parent);
    powerups::BuildRouletteDisplay(e, parent);
    BuildLegacyEconomy(e, parent);
    Builders::BuildLoadingCurtain(e, parent);
    Pelmar::UISystem::BuildDebugMenu(e);
    BuildLoadingSound(e);
    // Loaded after the remote configuration is fetched, so the notification feature reads it.
    e.CreateObject("LocalNotificationManager")
        .AddComponent<Pelmar::Features::LocalNotification::LocalNotificationManager>();
}

void BuildGameScene(engine::Engine& e, engine::Scene&) {
    TrackTemplates templates = BuildTrackTemplates(e);
    TrackRig rig = CreateTrackRig(e, templates);
    CreateTrackObjects(e, BuildTrackObjectTemplates(e), *rig.generator, templates.finish.Get());
    // The race's managers; the race flow builds the first track on its first frame.
    e.BeginBatch();
    e.CreateObject("TouchManager").AddComponent<TouchManager>();
    e.CreateObject("RaceManager").AddComponent<RaceManager>();
    e.CreateObject("ScoreManager").AddComponent<ScoreManager>();
    e.CreateObject("PlayerController").AddComponent<PlayerController>();
    CreateRaceCamera(e);
    CreateUpgradeEffectControl(e);
    const characters::RacerTemplates racers = characters::BuildRacerTemplates(e);
    if (engine::GameObject* skin = racers.defaultSkin.Get())
        skin->AddComponent<VictoryScreenCharacterIcon>().icon = "icon_character_default";
    e.CreateObject("BotManager").AddComponent<BotManager>().racerTemplates = racers;
    e.CreateObject("CharsIteractionManager").AddComponent<CharsIteractionManager>();
    e.CreateObject("AITrasnportManager").AddComponent<AITrasnportManager>();
    e.CreateObject("TransportLocationData").AddComponent<TransportLocationData>();
    auto& haptics = e.CreateObject("HapticManager").AddComponent<Haptic::HapticManager>();
    haptics._hapticsSettings = Haptic::HapticsSettings::Defaults();
    GameManager& game = e.CreateObject("GameManager").AddComponent<GameManager>();
    game.racers = racers;
    game._hapticManager = &haptics;
    powerups::BuildPowerupHub(e);
    BuildSoundEffect(e);
    e.CreateObject("CheatsManager").AddComponent<CheatsManager>();
    e.EndBatch();
}

}  // namespace

void MountCharacterIcons(engine::Engine& e, int width, int height) {
    Screenshotter::MountWhenReady(e, width, height, [] {
        const GameManager* game = GameManager::Instance();
        return game && game->State() == RaceFlowState::Ready;
    });
}

void RegisterGameScenes(engine::Engine& engine) {
    // Every sprite name's picture, before any scene shows one.
    Pelmar::UISystem::Style::RegisterPictures(engine);
    foundation::RegisterStartupScenes(engine);
    auto& scenes = engine.Scenes();
    // The foundation's scenes gain the screens and the track; its empty shells are replaced.
    scenes.RegisterBuilder("Preload", BuildPreloadScene);
    scenes.RegisterBuilder("UI", BuildUiScene);
    scenes.RegisterBuilder("Game", BuildGameScene);
    RegisterWorldScenes(engine);
    scenes.sceneLoaded.Add([](engine::Scene&, engine::LoadSceneMode) {
        // Every label of a new scene in the player's language, the hidden popups' too (a
        // label's own first-frame translation waits until its popup first opens). The first
        // scene's call chooses the language.
        Nimbari::Distribution::Localization::TranslateAll();
    });
}

}  // namespace content
