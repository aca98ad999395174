#include "tour/Tour.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

#include <nlohmann/json.hpp>

#include "app/RaceRunner.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomPanel.hpp"
#include "meta/ChestroomSlot.hpp"
#include "meta/CupManager.hpp"
#include "meta/RewardBubble.hpp"
#include "platform/PlatformSystem.hpp"
#include "economy/TransportShop.hpp"
#include "economy/TransportShopPanel.hpp"
#include "flow/GameManager.hpp"
#include "screens/InGameNotificationManager.hpp"
#include "screens/InGameScreen.hpp"
#include "screens/LevelEndManager.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/PreRunScreen.hpp"
#include "screens/ReviveScreen.hpp"
#include "screens/WorldwideLeaderboardScreen.hpp"
#include "ui/DebugMenuView.hpp"
#include "ui/LoadingView.hpp"
#include "ui/UIManager.hpp"
#include "menu/MainMenuScreen.hpp"
#include "support/GameScenes.hpp"

namespace tour {

namespace {

Pelmar::UISystem::UIScreen* Current() {
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    return ui ? ui->CurrentScreen() : nullptr;
}

template <class T>
T* Showing() {
    auto* screen = dynamic_cast<T*>(Current());
    return screen && screen->IsOpen() ? screen : nullptr;
}

bool CurtainUp(engine::Engine& e) {
    const auto* curtain = e.FindObjectOfType<Pelmar::Common::View::LoadingView>();
    return curtain && curtain->IsShowing();
}

}  // namespace

Tour::Tour(int raceNum, std::uint32_t seed, const std::string& served) {
    static std::atomic<int> count{0};
    m_Dir = std::filesystem::temp_directory_path() /
            ("floatrace_tour_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
    std::filesystem::create_directories(m_Dir);
    engine::EngineOptions options;
    options.seed = seed;
    m_Engine = std::make_unique<engine::Engine>(options);
    engine::Engine& e = *m_Engine;
    auto prefs =
        std::make_unique<engine::Preferences>(engine::Preferences::FileIn(engine::DataDir(m_Dir.string())));
    // The saved race record, as the game keeps it: members not named keep their defaults.
    if (raceNum > 0) prefs->SetString("RaceSettings", "{\"RaceNum\":" + std::to_string(raceNum) + "}");
    e.SetSystem(std::move(prefs));
    platform::PlatformSettings settings;
    settings.dataDir = m_Dir.string();
    settings.store.prices = platform::DesktopStorePrices();  // the shop's packs priced, as in the game
    if (!served.empty()) {
        const nlohmann::json items = nlohmann::json::parse(served);
        for (const auto& [item, value] : items.items()) settings.gameServices.remoteConfig[item] = value;
    }
    platform::PlatformSystem::Install(e, platform::MakeHeadlessPlatform(settings));
    e.GetInput().SetScreen(1080, 1920, e.GetInput().Dpi());
    testing_support::LoadGameScenes(e);
}

Tour::~Tour() {
    if (m_Engine) m_Engine->Quit();
    m_Engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
}

void Tour::Frames(int n) {
    for (int i = 0; i < n; ++i) m_Engine->Step();
}

bool Tour::Until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        m_Engine->Step();
    }
    return done();
}

bool Tour::Tap(std::string_view object) {
    return m_Engine->GetSystem<engine::EventSystem>().ClickObject(object);
}

bool Tour::ToMenu() {
    const bool ready = Until([this] {
        const GameManager* game = GameManager::Instance();
        return game && game->State() == RaceFlowState::Ready &&
               Showing<Pelmar::Features::MainMenu::MainMenuScreen>() && !CurtainUp(*m_Engine);
    });
    Frames(40);  // the menu's opening and its widgets settle
    return ready;
}

bool Tour::PlayUntil(const std::function<bool()>& stop, long limit) {
    bool reached = false;
    app::RaceRunOptions options;
    options.races = 1;
    options.plannedFrames = limit;
    options.reportPath = (m_Dir / "report.jsonl").string();
    app::RunRaces(*m_Engine, options, [&] {
        m_Engine->Step();
        reached = stop();
        return !reached;
    });
    return reached;
}

namespace {

bool Menu(Tour& t) {
    return t.ToMenu();
}

// A tab of the navigation bar, tapped from the main menu.
std::function<bool(Tour&)> TabStop(std::string tab) {
    return [tab](Tour& t) {
        if (!t.ToMenu() || !t.Tap(tab)) return false;
        t.Frames(45);  // the slide between the screens
        return true;
    };
}

bool Settings(Tour& t) {
    if (!t.ToMenu() || !t.Tap("SettingsButton")) return false;
    t.Frames(30);
    return Pelmar::UISystem::UIManager::Instance()->CurrentPopup() != nullptr;
}

bool PreRun(Tour& t) {
    if (!t.ToMenu()) return false;
    const bool counting = t.PlayUntil([] { return Showing<PreRunScreen>() != nullptr; });
    t.Frames(20);
    return counting && Showing<PreRunScreen>();
}

bool Race(Tour& t) {
    if (!t.ToMenu()) return false;
    int racing = 0;
    return t.PlayUntil([&] { return Showing<InGameScreen>() && ++racing > 300; });
}

// A race with an in-race notification up (the coins of a landing after a flight, the first one
// the race gives), half-way through its animation.
bool RaceNotice(Tour& t) {
    if (!t.ToMenu()) return false;
    const auto live = [] {
        const auto* notices = InGameNotificationManager::Instance();
        const NotificationView* view = notices ? notices->GetNotificationView() : nullptr;
        return view && !view->Notifications().empty();
    };
    if (!t.PlayUntil([&] { return Showing<InGameScreen>() && live(); })) return false;
    t.Frames(20);
    return live();
}

// The revive offer: in the race the player holds a drag to the right until the racer rides
// over the rim and falls.
bool Revive(Tour& t) {
    if (!t.ToMenu()) return false;
    int racing = 0;
    if (!t.PlayUntil([&] { return Showing<InGameScreen>() && ++racing > 120; })) return false;
    engine::Input& input = t.E().GetInput();
    const engine::Vec2 from{540, 700};
    input.TouchDown(0, from);
    bool offered = false;
    for (int frame = 0; frame < 60 * 40 && !offered; ++frame) {
        input.TouchMove(0, from + engine::Vec2{std::min(400.0f, 20.0f * static_cast<float>(frame)), 0});
        t.Frames(1);
        offered = Showing<ReviveScreen>() != nullptr;
    }
    input.TouchUp(0, from + engine::Vec2{400, 0});
    if (!offered) return false;
    t.Frames(40);
    return Showing<ReviveScreen>() != nullptr;
}

// The results once they answer taps, when the player's place is a win (first or second) or not.
std::function<bool(Tour&)> Results(bool won) {
    return [won](Tour& t) {
        if (!t.ToMenu()) return false;
        // Once the rows and the tally have played in, the way on shows.
        const bool shown = t.PlayUntil([] {
            auto* results = Showing<LevelEndScreen>();
            auto shown = [](const engine::Ref<engine::Button>& b) {
                return b && b->GetGameObject().ActiveInHierarchy();
            };
            return results && results->IsOpenForInput() &&
                   (shown(results->continueButton) || shown(results->claimCardPackButton));
        });
        if (!shown) return false;
        t.Frames(60);
        const auto* level = LevelEndManager::Instance();
        return level && level->IsWin() == won;
    };
}

// The worldwide leaderboard after a race's results, served on, once its climb has come to rest;
// with `rank` stored, the show starts there (120 or better: the final approach to first place).
std::function<bool(Tour&)> Leaderboard(int rank) {
    return [rank](Tour& t) {
        if (!t.ToMenu()) return false;
        auto* meta = Pelmar::Features::FeatureManager::Configuration()->HybridMeta.Config();
        meta->WorldwideLeaderboardEnabled = true;
        if (rank > 0) foundation::PrefsStore().SetInt(SaveKeys::Sprint1PlayerRank.name, rank);
        const bool settled = t.PlayUntil([] {
            auto* board = Showing<WorldwideLeaderboardScreen>();
            return board && !board->IsClimbing() &&
                   board->continueButton->GetGameObject().ActiveInHierarchy();
        });
        t.Frames(20);  // the buttons' pop-in
        return settled;
    };
}

// A cup's card pack, claimed on the podium of the cup's last race and opened until its cards are
// all in the grid and Continue shows.
bool CardPack(Tour& t) {
    if (!t.ToMenu()) return false;
    CupData* cup = CupManager::Instance() ? CupManager::Instance()->CurrentCup() : nullptr;
    if (!cup) return false;
    cup->progress.SetValue(cup->Settings._levels);
    const bool claim = t.PlayUntil([] {
        auto* results = Showing<LevelEndScreen>();
        return results && results->IsOpenForInput() && results->claimCardPackButton &&
               results->claimCardPackButton->GetGameObject().ActiveInHierarchy();
    });
    if (!claim || !t.Tap("ClaimCardPackButton")) return false;
    return t.Until([] {
        auto* pack = Showing<CardPackOpeningScreen>();
        return pack && pack->continueButton && pack->continueButton->ActiveInHierarchy();
    });
}

// The main menu at the reward bubble's first level, the bubble drifting over it.
bool RewardBubble(Tour& t) {
    if (!t.ToMenu()) return false;
    const auto* bubble = t.E().FindObjectOfType<Pelmar::RandomRewardBubble::FloatingRewardBubble>();
    t.Frames(60);  // it drifts a while
    return bubble && bubble->IsShowing();
}

// The chest room, opened at race ready by a save holding three keys: three chests opened, their
// coins and gems paid into the wallet, and the offer of three more keys (with no thanks) shown.
bool ChestRoom(Tour& t) {
    t.E().FindSystem<engine::Preferences>()->SetInt(SaveKeys::ChestroomKeys.name, 3);
    if (!t.ToMenu()) return false;
    auto* popup = dynamic_cast<ChestRoomPopup*>(Pelmar::UISystem::UIManager::Instance()->CurrentPopup());
    ChestroomPanel* panel = popup ? popup->ChestRoomPanelHybrid() : nullptr;
    if (!panel) return false;
    const auto settled = [](const engine::Ref<engine::Button>& b) {
        return b && b->GetGameObject().ActiveInHierarchy() && b->GetTransform().LocalScale().x > 0.99f;
    };
    for (int chest : {0, 1, 2}) {
        const ChestroomSlot* slot = panel->_chestroomSlots[static_cast<std::size_t>(chest)].Get();
        const auto shown = [&] {
            return panel->_gridBody->LocalScale().x > 0.99f && slot->_chest->GetTransform().LocalScale().x > 0.99f &&
                   !panel->chestOpening;
        };
        if (!t.Until(shown) || !t.Tap("Chest" + std::to_string(chest)) || !panel->chestOpening) return false;
    }
    // Paid, and the buttons of the offer popped in.
    if (!t.Until([&] { return !panel->chestOpening && settled(panel->_noThanksButton); })) return false;
    t.Frames(30);
    return panel->redeemedPrizes.size() == 3;
}

// The developer menu over the main menu, opened by its key, on its "Cheats" page.
bool DeveloperMenu(Tour& t) {
    if (!t.ToMenu()) return false;
    engine::Input& input = t.E().GetInput();
    input.SetKey(Pelmar::UISystem::DebugMenuView::OpenKey, true);
    t.Frames(1);
    input.SetKey(Pelmar::UISystem::DebugMenuView::OpenKey, false);
    t.Frames(5);
    const auto* menu = t.E().FindObjectOfType<Pelmar::UISystem::DebugMenuView>();
    return menu && menu->IsOpen() && menu->Page() == "Cheats";
}

}  // namespace

bool TransportShopWindow(Tour& t) {
    if (!t.ToMenu() || !t.Tap("TransportShopButton")) return false;
    t.Frames(30);
    const auto* panel = t.E().FindObjectOfType<TransportShopPanel>();
    return panel && panel->IsOpen();
}

const std::vector<Stop>& Stops() {
    static const std::vector<Stop> stops = {
        {"menu-first-start", 0, {1}, Menu},
        {"menu", 5, {1}, Menu},
        {"reward-bubble", 7, {1}, RewardBubble},
        {"chest-room", 7, {1}, ChestRoom},
        {"settings", 5, {1}, Settings},
        {"shop", 5, {1}, TabStop("ShopTab")},
        {"powerups", 5, {1}, TabStop("PowerUpsTab")},
        {"cards", 5, {1}, TabStop("CardsTab")},
        {"cups", 5, {1}, TabStop("CupsTab")},
        {"prerun", 1, {1}, PreRun},
        {"race", 1, {1}, Race},
        {"race-notice", 1, {1, 2, 3}, RaceNotice},
        {"revive", 1, {1, 2, 3}, Revive},
        // A win against three bots and a loss against ten: the seeds are tried in turn until the
        // race goes that way.
        {"results-won", 1, {1, 2, 3, 4, 5, 6, 7, 8}, Results(true)},
        {"results-lost", 2, {1, 2, 3, 4, 5, 6, 7, 8}, Results(false)},
        {"leaderboard", 5, {1}, Leaderboard(0)},
        {"leaderboard-first", 5, {1}, Leaderboard(100)},
        {"card-pack", 1, {1, 2, 3, 4, 5, 6, 7, 8}, CardPack},
        {"developer-menu", 5, {1}, DeveloperMenu},
        // The transport shop, which a served switch turns on, opened from the main menu.
        {"transport-shop", 5, {1}, TransportShopWindow, true, R"({"OptimizationS3Config":{"TransportShop":{"Enabled":true}}})"},
    };
    return stops;
}

std::unique_ptr<Tour> Reach(const Stop& stop, std::string& why) {
    for (std::uint32_t seed : stop.seeds) {
        auto game = std::make_unique<Tour>(stop.raceNum, seed, stop.served);
        if (stop.reach(*game)) return game;
    }
    why = "the tour did not reach \"" + stop.name + "\" with any of its seeds";
    return nullptr;
}

}  // namespace tour
