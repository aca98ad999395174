// Menu, preparation and start of a race. Death, revive, finish and the level end are in
// GameManagerEnd.cpp.
#include "flow/GameManager.hpp"

#include <cmath>

#include "characters/CameraController.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerLink.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/services/PlaneModeController.hpp"
#include "foundation/audio/SoundEffectHooks.hpp"
#include "meta/WorldManager.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "opponents/CharsIteractionManager.hpp"
#include "race/track/ColorManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/LevelModeLink.hpp"
#include "race/track/PathFollower.hpp"
#include "race/rules/RaceFlags.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TrackDrawReach.hpp"
#include "race/input/TouchManager.hpp"
#include "flow/RaceScreensLink.hpp"
#include "flow/ScoreManager.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/UIManager.hpp"
#include "menu/MainMenuLink.hpp"
#include "menu/MainMenuScreen.hpp"

namespace {
// What a race leaves behind, destroyed at each build in this order.
constexpr std::string_view kLeftoverTags[] = {"BoosterContainer", "obstacleContainer", "midAirCollectable",
                                              "keyCollectable", "airRing"};
}  // namespace

// Static and tolerant of a missing engine, so the hooks can ask it at any time; without an engine
// the answer is false.
bool GameManager::GameStarted() {
    engine::Engine* e = engine::Engine::Current();
    return e && RaceFlags::Of(*e).GameStarted;
}

void GameManager::Awake() {
    SingletonMB<GameManager>::Awake();
    // A duplicate stops here, before it could replace the live instance's hooks with its own.
    if (!IsTheInstance()) return;
    GetEngine().GetTime().SetTargetFrameRate(60);
    // Taken again on the first frame; until then a restore keeps what the engine has.
    m_StartTimescale = GetEngine().GetTime().TimeScale();
    m_StartFixedTimescale = GetEngine().GetTime().FixedDeltaTime();
    BindLinks();
}

void GameManager::Start() {
    if (IsTheInstance()) StartRoutine(FirstFrame());
}

// The hooks bound in BindLinks hold this object's address, so they are emptied before it goes; a
// later call would otherwise reach a destroyed object. A duplicate returns first, since clearing
// them would cut off the live instance. A new hook that captures this needs its line here too.
void GameManager::OnDestroy() {
    if (!IsTheInstance()) return;
    MainMenuLink& menu = GetEngine().GetSystem<MainMenuLink>();
    menu.GameStartBtn = nullptr;
    menu.GameStartWithBoostBtn = nullptr;
    PlayerLink& player = PlayerLink::Of(GetEngine());
    player.RaceFinished = nullptr;
    player.DisableTouch = player.PreGameOver = player.GameOver = nullptr;
    RacerLink& racer = GetEngine().GetSystem<RacerLink>();
    racer.GameStarted = nullptr;
    racer.RaceFinished = nullptr;
    racer.EnteredPool = racer.ExitedPool = nullptr;
    GetEngine().GetSystem<RaceTrackLink>().GameStarted = nullptr;
    LevelModeLink& modes = GetEngine().GetSystem<LevelModeLink>();
    modes.DeleteBots = modes.RemoveExistingLevel = modes.GenerateAndPlay = modes.OpenMenu = nullptr;
    modes.InitScore = nullptr;
    UnbindSkins();
    GetEngine().GetSystem<SoundEffectHooks>().gameStarted = nullptr;
}

void GameManager::BindLinks() {
    engine::Engine& e = GetEngine();
    MainMenuLink& menu = e.GetSystem<MainMenuLink>();
    menu.GameStartBtn = [this] { GameStartBtn(); };
    menu.GameStartWithBoostBtn = [this](std::string_view placement) { GameStartWithBoostBtn(placement); };
    BindSkins();
    PlayerLink& player = PlayerLink::Of(e);
    player.RaceFinished = [this](bool withTrigger) { RaceFinished(withTrigger); };
    player.DisableTouch = [this] { DisableTouch(); };
    player.PreGameOver = [this] { PreGameOver(); };
    player.GameOver = [this] { GameOver(); };
    RacerLink& racer = e.GetSystem<RacerLink>();
    racer.GameStarted = [] { return GameStarted(); };
    // The racer's argument is dropped: a finish reported through this hook always counts as one
    // made with the trigger.
    racer.RaceFinished = [this](bool) { RaceFinished(true); };
    racer.EnteredPool = [this] { enteredPool(); };
    racer.ExitedPool = [this] { exitedPool(); };
    e.GetSystem<RaceTrackLink>().GameStarted = [] { return GameStarted(); };
    e.GetSystem<SoundEffectHooks>().gameStarted = [] { return GameStarted(); };  // the power-ups' sounds
    LevelModeLink& modes = e.GetSystem<LevelModeLink>();
    modes.DeleteBots = [] {
        if (BotManager* bots = BotManager::Instance()) bots->DeleteBots();
    };
    modes.InitScore = [](bool resetCoins) {
        if (ScoreManager* score = ScoreManager::Instance()) score->InitScore(resetCoins);
    };
    modes.RemoveExistingLevel = [this] { RemoveExistingLevel(); };
    modes.GenerateAndPlay = [this] { GenerateAndPlay(); };
    modes.OpenMenu = [this] { OpenMenu(); };
    // Bound only if the race manager already exists at this point, so its set-up has to come
    // before this Awake. With no score manager at the time of the call the coins read 0.
    if (RaceManager* race = RaceManager::Instance())
        race->RaceCoins = [] {
            ScoreManager* score = ScoreManager::Instance();
            return score ? static_cast<int>(score->PlayerRacePositionBonusCoins(false)) : 0;
        };
}

// Looked up at each call instead of being stored, so a generator exchanged by the level manager is
// picked up. Null without a level manager, which callers must allow for.
ILevelGenerator* GameManager::Generator() const {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->LevelGenerator() : nullptr;
}

// Waits one frame before taking the time scale and fixed step that later restores return to. The
// scenery handler is added before OpenMenu, because the build OpenMenu leads to becomes ready only
// through that report when a world manager exists.
engine::Routine GameManager::FirstFrame() {
    co_await engine::NextFrame{};
    m_StartTimescale = GetEngine().GetTime().TimeScale();
    m_StartFixedTimescale = GetEngine().GetTime().FixedDeltaTime();
    if (WorldManager* worlds = WorldManager::Instance())
        worlds->EnvironmentsReady.Add(this, &GameManager::EnvironmentsReady);
    else
        engine::Log::Warning("GameManager: no world manager; races start without scenery");
    OpenMenu();
    if (CustomModeServed()) {
        // The custom generator starts from the normal starting piece: the first race is built
        // before the switch hands it over.
        co_await engine::WaitUntil{[this] { return m_State == RaceFlowState::Ready; }};
        LevelManager* levels = LevelManager::Instance();
        if (levels && levels->Mode == LevelMode::Normal && !levels->CustomLevels.empty())
            levels->SwitchToCustom(levels->CustomLevels.front());
        else
            engine::Log::Warning("GameManager: custom modes are served but the game has no custom design");
    }
}

// Anything missing, the feature manager or its configuration, reads as not served, so the game
// then opens in the normal mode.
bool GameManager::CustomModeServed() {
    using Pelmar::Features::FeatureManager;
    if (!FeatureManager::Instance()) return false;
    const auto* features = FeatureManager::Configuration();
    return features && features->CustomGameModes();
}

// Stops a menu routine still under way before starting a new one, so two calls in quick succession
// lead to one build and not two.
void GameManager::OpenMenu() {
    StopRoutine(m_Menu);
    m_Menu = StartRoutine(OpenMenuRoutine());
}

engine::Routine GameManager::OpenMenuRoutine() {
    if (LevelManager* levels = LevelManager::Instance()) levels->SetLevelLoaded(false);
    // Set before the first wait, so a start pressed in the frames before the build is refused by
    // GameStartBtn.
    m_State = RaceFlowState::Building;
    EventBus::OnMainMenu().Invoke();
    co_await engine::NextFrame{};
    RaceFlags::Of(GetEngine()).GameInitialized = false;
    SetWaterOverlay(false);
    using Pelmar::UISystem::Navigation::NavigationBar;
    if (auto* ui = Pelmar::UISystem::UIManager::Instance()) ui->Clean();
    if (auto* bar = NavigationBar::Instance()) {
        bar->Hide(true, false);
        bar->OpenTab<Pelmar::Features::MainMenu::MainMenuScreen>();
    }
    // The build waits one more frame, so the menu tab has been opened before the track work
    // begins. InitRace also has to come after Clean, which clears the screens of the last race.
    co_await engine::NextFrame{};
    InitRace();
    AnalyticsController::mainview();
}

// Clears the last race before a build: tagged leftovers first, then the gem, the bots and finally
// the track itself. The gem hook may be unbound, so it is tested before the call. The player's
// racer is not touched here; it is kept from race to race.
void GameManager::DestroyObjects() {
    engine::Engine& e = GetEngine();
    for (std::string_view tag : kLeftoverTags)
        for (engine::GameObject* go : e.FindGameObjectsWithTag(tag)) Despawn(*go);
    RaceTrackLink& track = e.GetSystem<RaceTrackLink>();
    if (track.DestroyCurrentGem) track.DestroyCurrentGem();
    if (BotManager* bots = BotManager::Instance()) bots->DeleteBots();
    if (ILevelGenerator* generator = Generator()) generator->Clear();
}

// Builds the next race in a fixed order: reset the flags, clear the old race, read the new race's
// values, hand them to the track, then generate. It does not make the race ready;
// EnvironmentsReady does that once the scenery is reported.
void GameManager::InitRace() {
    m_State = RaceFlowState::Building;
    // Reopens the once-per-race guards; left set, they would make the new race's finish and level
    // end count as already handled.
    m_RaceSettled = m_LevelEndSettled = false;
    // A race left in slow motion must not pass its time scale on to the next one.
    RestoreTimeScale();
    RaceFlags& flags = RaceFlags::Of(GetEngine());
    flags.GameStarted = false;
    DestroyObjects();
    if (CharsIteractionManager* contacts = CharsIteractionManager::Instance()) contacts->Init();
    RaceManager* race = RaceManager::Instance();
    RaceTrackLink& track = GetEngine().GetSystem<RaceTrackLink>();
    if (race) {
        race->StopRaceManager();
        race->GetRaceSettings();
        race->CalculateRaceHardness();
        race->SetLevelGenerator(Generator());
        // The race manager is the one source of what the track is built for.
        track.raceNum = race->m_RaceNum();
        // Copied after the settings and hardness calls above and before Generate below, so the
        // track is built from this race's values. Without a race manager the link keeps what it
        // held.
        track.SceneLength = race->SceneLength;
        track.m_GenerateNewScene = race->m_GenerateNewScene;
        track.BoostersEnabled = race->BoostersEnabled;
    }
    if (ColorManager* colors = ColorManager::Instance()) colors->Init();
    ILevelGenerator* generator = Generator();
    // Returning here leaves the state at Building, so a later press of start is refused instead of
    // running a race without a track.
    if (!generator) {
        engine::Log::Error("GameManager: no track generator; the race cannot be built");
        return;
    }
    generator->Generate();
    // Without a world manager nothing would report the scenery ready.
    if (!WorldManager::Instance() && m_State == RaceFlowState::Building) EnvironmentsReady();
}

void GameManager::AllTubesAreLoaded() {
    GetEngine().GetSystem<RaceTrackLink>().AllTubesAreLoaded();
}

// The last step of a build: saves, resets the score, places the racers and only then opens the
// race for starting. The state test also makes a repeated report harmless, since the first one
// moves the state on to Ready.
void GameManager::EnvironmentsReady() {
    if (m_State != RaceFlowState::Building) return;  // scenery loaded for another reason
    if (RaceManager* race = RaceManager::Instance()) race->SaveData();
    if (TouchManager* touch = TouchManager::Instance()) touch->SetTouchActive(true);
    if (ScoreManager* score = ScoreManager::Instance()) score->InitScore(true);
    StartGameIntro();
    m_State = RaceFlowState::Ready;
    // Has to follow the change to Ready, or GameStartBtn would ignore the call. The flag is
    // cleared first, so one restart request starts one race.
    if (m_ComingFromHomeButton) {
        m_ComingFromHomeButton = false;
        GameStartBtn();
    }
    if (LevelManager* levels = LevelManager::Instance()) levels->SetLevelLoaded(true);
    EventBus::OnEnvironmentLoad().Invoke();
}

// Runs at every build but spawns only once: a player who already has a racer keeps it, and the
// camera wiring below is skipped with it.
void GameManager::SpawnPlayer() {
    PlayerController* player = PlayerController::Instance();
    if (!player || player->characterController) return;
    if (!racers.racer) {
        engine::Log::Error("GameManager: no racer template for the player");
        return;
    }
    CharController& racer =
        characters::SpawnRacer(GetEngine(), racers, CharController::CharType::Player, "Player");
    // The player's racer rides every race; the start-up's scene switch must not take it.
    GetEngine().DontDestroyOnLoad(racer.GetGameObject());
    player->characterController = &racer;
    if (CameraController* camera = CameraController::Instance()) {
        camera->characterController = &racer;
        camera->PlayerSplineFollowerGO = &racer.pathFollower->GetTransform();
        // The draw reach is optional on the camera's object; where present it follows the same
        // path follower as the camera.
        if (engine::Camera* lens = camera->MainCamera())
            if (auto* reach = lens->GetGameObject().GetComponent<TrackDrawReach>()) reach->follower = racer.pathFollower;
        camera->playerInput = player->playerInput;
    }
}

// Sets up the racers and leaves them standing on the track. Managers are initialised before they
// are started, and the followers are stopped after StartPlayer and StartBots, so the racers wait
// for StartGame. A missing manager skips its own steps and the rest goes on.
void GameManager::StartGameIntro() {
    SpawnPlayer();
    ILevelGenerator* generator = Generator();
    PlayerController* player = PlayerController::Instance();
    RaceManager* race = RaceManager::Instance();
    BotManager* bots = BotManager::Instance();
    if (bots) bots->InitBotManager();
    if (player) {
        // The generator is handed over at every build, because the racer outlives the track it was
        // last placed on.
        if (CharController* racer = player->characterController.Get())
            if (generator) racer->pathFollower->SetLevelGenerator(generator);
        player->InitPlayer();
        // The racer's set-up dressed it in its skin; the menu shows its floatie and glider too.
        SetPlayerFloatie(true);
        SetPlayerGlider(true);
    }
    if (CameraController* camera = CameraController::Instance()) camera->InitCamera();
    if (bots && race) bots->InitBots(race->m_RaceNum());
    if (player) player->StartPlayer();
    if (bots) bots->StartBots();
    if (generator && race) generator->OnRaceStart(race->m_RaceNum());
    if (player)
        if (CharController* racer = player->characterController.Get()) racer->pathFollower->StopFollow();
    if (race) race->Init();
    if (bots)
        for (BotController* bot : bots->botControllers)
            if (bot && bot->characterController) bot->characterController->pathFollower->StopFollow();
    // Control stays off through the menu and the countdown; StartGame gives it back.
    if (player) player->DisableControl();
    if (CharsIteractionManager* contacts = CharsIteractionManager::Instance()) contacts->StartChecking();
    // Raised last, because listeners rely on finished racers: ChestroomManager picks its key
    // carrier from the bots here. The state is still Building at this moment, so a start asked by
    // a listener would be ignored.
    EventBus::OnReadyToRace().Invoke();
}

void GameManager::GameStartBtn() {
    if (m_State != RaceFlowState::Ready) {
        engine::Log::Warning("GameManager: start asked while no race is ready; ignored");
        return;
    }
    m_State = RaceFlowState::Racing;  // one start per built race, whatever the gates do next
    // When an interstitial was asked for, the start goes on from there; calling ActualStartBtn
    // here as well would start the race twice.
    if (!ShowInterstitialBeforeRace()) ActualStartBtn();
}

// The start itself is a callback given to TryStartGame, so nothing in it may count on running
// before this method returns. The state is already Racing by then.
void GameManager::ActualStartBtn() {
    Nimbari::Distribution::PlaneModeController::TryStartGame([this] {
        // The menu makes way for the race: the pre-run screen initialises the start as it opens
        // and ends its countdown with StartGame and the in-race screen.
        if (auto* bar = Pelmar::UISystem::Navigation::NavigationBar::Instance()) bar->Hide(true, false);
        if (auto* ui = Pelmar::UISystem::UIManager::Instance()) ui->Clean();
        const bool countdown = OpenRaceScreen(RaceScreensLink::Of(GetEngine()).OpenPreRun, "pre-run");
        // Sent whether or not the pre-run screen opened, since the race runs either way;
        // development mode sends nothing.
        if (!isDevMode) AnalyticsController::GameStart();
        if (countdown) return;
        // Without it the countdown's end comes at once.
        RaceFlags::Of(GetEngine()).GameStarted = true;
        InitializeGameWithStartButton();
        EventBus::OnCountDownStart().Invoke();
        StartGame();
        EventBus::OnCountDownFinish().Invoke();
        EventBus::OnRaceStart().Invoke();
        OpenRaceScreen(RaceScreensLink::Of(GetEngine()).OpenInGame, "in-race");
    });
}

// An unbound hook and a screen that refuses to open are treated alike: logged and reported as
// false. The caller decides what that means; the pre-run case runs the start itself, while the
// in-race case ignores the result.
bool GameManager::OpenRaceScreen(const std::function<bool()>& open, std::string_view name) {
    if (open && open()) return true;
    engine::Log::Error("GameManager: the {} screen could not be opened; the race goes on without it", name);
    return false;
}

// The camera is made active before the start-button event and started after it, so listeners run
// in between. GameInitialized turns true only after both, and the callback comes last, when it can
// rely on the flag. The callback is not cleared, so it runs again at the next start.
void GameManager::InitializeGameWithStartButton() {
    CameraController* camera = CameraController::Instance();
    if (camera) camera->SetCameraActive(true);
    if (PlayerController* player = PlayerController::Instance()) player->SetTransports();
    EventBus::OnStartButton().Invoke();
    if (camera) camera->StartCamera();
    RaceFlags::Of(GetEngine()).GameInitialized = true;
    if (gameStartCallBack) gameStartCallBack();
}

void GameManager::StartGame() {
    PlayerController* player = PlayerController::Instance();
    // The boost is used up by one start. Without a player it stays pending, because the flag is
    // cleared only when shark mode was really activated.
    if (hasSharkStartBoost && player) {
        player->ActivateSharkMode();
        hasSharkStartBoost = false;
    }
    if (player)
        if (CharController* racer = player->characterController.Get()) racer->RaceStarted();
    if (RaceManager* race = RaceManager::Instance()) {
        // The race manager's bots are reached through a more general type, so each is cast; one
        // that is no BotController, or has no racer, is passed over.
        for (int b = 0; b < race->BotCount(); ++b)
            if (auto* bot = dynamic_cast<BotController*>(race->Bot(b)); bot && bot->characterController)
                bot->characterController->RaceStarted();
        race->CheckBotsNameVisibility();
    }
    RestoreTimeScale();
    // Undoes the DisableControl of StartGameIntro, after the racers have been told that the race
    // is on.
    if (player) player->EnableControl();
}

// Measures the distance passed against the length of track actually spawned. Without a generator
// the length handed over is 0, so ProgressPercent has to cope with that.
float GameManager::GetPlayerProgressPercent(const CharController& character) const {
    ILevelGenerator* generator = Generator();
    const float length = generator ? generator->SpawnedSceneLength() : 0.0f;
    return RaceManager::ProgressPercent(character.pathFollower->FollowerDistancePassed, length);
}

// Looks at the whole number and not its last digit: 1, 2 and 3 have their own endings and
// everything else gets "th", so 11 gives "th" as it should. This suits race places up to 20.
std::string_view GameManager::GetOrdinalPostfix(int number) {
    switch (number) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}
