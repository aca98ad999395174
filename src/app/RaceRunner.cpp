#include "app/RaceRunner.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "characters/CameraController.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerLink.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "economy/CurrencyManager.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomController.hpp"
#include "meta/ChestroomPanel.hpp"
#include "meta/ChestroomSlot.hpp"
#include "powerups/Sprint1Container.hpp"
#include "flow/GameManager.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/ReviveScreen.hpp"
#include "screens/WorldwideLeaderboardScreen.hpp"
#include "ui/LoadingView.hpp"
#include "ui/TypeName.hpp"
#include "ui/UIManager.hpp"

namespace app {

bool ParseReviveRule(const std::string& text, ReviveRule& rule) {
    if (text == "never")
        rule = ReviveRule::Never;
    else if (text == "skipit")
        rule = ReviveRule::SkipIt;
    else if (text == "advert")
        rule = ReviveRule::Advert;
    else
        return false;
    return true;
}

namespace {

// A finger held on the open track while the player rides the tube, with small drags that bring
// the player back to the tube's bottom (the fastest line, as a player learns): the player's
// sideways offset from the pivot's down direction sets the drag. The drag's sign that reduces the offset is
// learnt from the first drags, so the runner needs no knowledge of the steering's conventions.
class Steering {
public:
    void Step(engine::Engine& engine) {
        PlayerController* player = PlayerController::Instance();
        CharController* racer = player ? player->characterController.Get() : nullptr;
        // Only on the tube: a finger held in the air opens the glider.
        if (!racer || !racer->CharControlGO || !racer->charRigidContainer || !GameManager::GameStarted() ||
            racer->characterStatus() != CharacterStatus::OnTube) {
            Lift(engine);
            return;
        }
        const engine::Transform& pivot = racer->CharControlGO->GetTransform();
        const engine::Vec3 offset = racer->charRigidContainer->GetTransform().Position() - pivot.Position();
        const float side = engine::Vector3f::Dot(offset, pivot.Right());
        if (m_Down && std::fabs(side) > std::fabs(m_LastSide) + 0.01f && m_Moved) m_Sign = -m_Sign;
        m_LastSide = side;
        m_Moved = false;
        engine::Input& input = engine.GetInput();
        const engine::Vec2 centre{input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.3f};
        if (!m_Down) {
            // A finger put down on the menu still making way would belong to the menu for the
            // whole gesture: wait for the open track.
            if (engine.GetSystem<engine::EventSystem>().Raycast(centre).IsValid()) return;
            m_Down = true;
            m_At = centre;
            input.TouchDown(0, m_At);
            return;
        }
        // Steering at all, even a hair's breadth, is what gives the water's speed at the bottom.
        m_At.x += m_Sign * std::clamp(side, -1.0f, 1.0f) * 2.0f;
        input.TouchMove(0, m_At);
        m_Moved = true;
    }
    void Lift(engine::Engine& engine) {
        if (!m_Down) return;
        engine.GetInput().TouchUp(0, m_At);
        m_Down = false;
    }

private:
    bool m_Down = false, m_Moved = false;
    float m_Sign = -1, m_LastSide = 0;
    engine::Vec2 m_At{0, 0};
};

// Uses each power-up the player receives, a short random delay (0.5 to 2 s of game time, drawn
// from the run's seed) after a box is on the track. It takes the box through the hub's pick-up
// entry, the one a box's touch calls: the race screen has no power-up button of its own.
class PowerupUse {
public:
    explicit PowerupUse(std::uint32_t seed) : m_Draw(seed) {}
    void Step(engine::Engine& engine) {
        Sprint1Container* hub = Sprint1Container::Instance();
        PlayerController* player = PlayerController::Instance();
        CharController* racer = player ? player->characterController.Get() : nullptr;
        const bool boxAhead = hub && std::any_of(hub->allPowerups.begin(), hub->allPowerups.end(),
                                                 [](const PowerupBoxHandle& h) { return !h.IsEmpty(); });
        if (!racer || !boxAhead || hub->isPowerupCollected || !GameManager::GameStarted()) {
            m_Left = -1;
            return;
        }
        if (m_Left < 0) m_Left = 0.5f + static_cast<float>(m_Draw() % 1501u) / 1000.0f;
        m_Left -= engine.GetTime().DeltaTime();
        if (m_Left > 0) return;
        m_Left = -1;
        hub->PowerupTriggered(*racer);
    }
    // The hub's counts so far (power-ups used, bots they hit).
    static Sprint1Container::Tally Tally() {
        const Sprint1Container* hub = Sprint1Container::Instance();
        return hub ? hub->tally : Sprint1Container::Tally{};
    }

private:
    std::minstd_rand m_Draw;
    float m_Left = -1;
};
// The race's knock-outs as the game raises them: racers the player knocked out, bots knocked
// out by bots, each death of the player by its cause (a knock-out: the player left the tube
// pushed by a bot, credited to it, pressed by it or within the second after its push, and no
// tube caught it; a fall: any other way off the track), and bots that left the track with
// nothing to land on.
class KnockoutLog {
public:
    struct Counts {
        int playerKills = 0, botKnockOutsByBots = 0, botFalls = 0;
        std::vector<std::string> playerDeaths;
    };
    explicit KnockoutLog(engine::Engine& engine) : m_Engine(engine) {
        m_Tokens[0] = EventBus::OnPlayerKill().Add([this](int, CharController*) { ++m_Counts.playerKills; });
        m_Tokens[1] = EventBus::OnCharacterKill().Add([this](int, CharController*, CharController* dead) {
            if (dead && dead->IsPlayer())
                m_PlayerKnockedOut = true;
            else
                ++m_Counts.botKnockOutsByBots;
        });
        m_Tokens[2] = EventBus::OnLanded().Add([this] { m_PlayerKnockedOut = false; });
        m_Tokens[5] = EventBus::OnCharacterStatusChange().Add(
            [this](CharController* c, CharacterStatus old, CharacterStatus) {
                if (!c || !c->IsPlayer() || old != CharacterStatus::OnTube) return;
                const CharController* bumper = c->Contacts().Bumper();
                const bool pressed = std::any_of(
                    c->TouchingRacers().begin(), c->TouchingRacers().end(),
                    [](const engine::Ref<CharController>& r) { return r && !r->IsPlayer(); });
                m_PlayerKnockedOut =
                    pressed || (bumper && !bumper->IsPlayer() &&
                                m_Engine.GetTime().GameTime() - c->Contacts().LastBumpedTime() < 1.0f);
            });
        m_Tokens[3] = EventBus::OnRevive().Add([this] { m_PlayerKnockedOut = false; });
        m_Tokens[4] = EventBus::OnDie().Add([this] {
            m_Counts.playerDeaths.push_back(m_PlayerKnockedOut ? "knockout" : "fall");
            m_PlayerKnockedOut = false;
        });
        m_FallToken = engine.GetSystem<RacerLink>().RacerFellOffTrack.Add([this](CharController& c) {
            if (!c.IsPlayer()) ++m_Counts.botFalls;
        });
    }
    ~KnockoutLog() {
        EventBus::OnPlayerKill().Remove(m_Tokens[0]);
        EventBus::OnCharacterKill().Remove(m_Tokens[1]);
        EventBus::OnLanded().Remove(m_Tokens[2]);
        EventBus::OnRevive().Remove(m_Tokens[3]);
        EventBus::OnDie().Remove(m_Tokens[4]);
        EventBus::OnCharacterStatusChange().Remove(m_Tokens[5]);
        m_Engine.GetSystem<RacerLink>().RacerFellOffTrack.Remove(m_FallToken);
    }
    // What the race since the last call raised.
    Counts Take() {
        m_PlayerKnockedOut = false;
        return std::exchange(m_Counts, {});
    }

private:
    engine::Engine& m_Engine;
    engine::EventToken m_Tokens[6] = {}, m_FallToken = 0;
    bool m_PlayerKnockedOut = false;
    Counts m_Counts;
};

// The race camera's field of view against the player's speed, sampled every racing frame after
// the frame has drawn its camera: the mean view at each whole speed reached (the racer's total
// speed, floored), and the narrowest and widest view and the top speed of the race.
class FovLog {
public:
    void Sample() {
        const PlayerController* player = PlayerController::Instance();
        const CameraController* rig = CameraController::Instance();
        const CharController* racer = player ? player->characterController.Get() : nullptr;
        const engine::Camera* camera = rig ? rig->camera.Get() : nullptr;
        if (!racer || !camera) return;
        const double speed = racer->GetCurrentTotalSpeed(), fov = camera->FieldOfView();
        if (!std::isfinite(speed) || !std::isfinite(fov)) return;
        auto& [sum, count] = m_BySpeed[static_cast<int>(std::floor(std::clamp(speed, 0.0, 1000.0)))];
        sum += fov;
        ++count;
        m_Min = std::min(m_Min, fov);
        m_Max = std::max(m_Max, fov);
        m_TopSpeed = std::max(m_TopSpeed, speed);
    }
    // `"fov_by_speed":{"12":72.5,...},"fov_min":..,"fov_max":..,"speed_max":..` for the race since
    // the last call.
    std::string Take() {
        std::string out = "\"fov_by_speed\":{";
        char buf[96];
        bool first = true;
        for (const auto& [speed, entry] : m_BySpeed) {
            std::snprintf(buf, sizeof buf, "%s\"%d\":%.2f", first ? "" : ",", speed,
                          entry.first / static_cast<double>(entry.second));
            out += buf;
            first = false;
        }
        const bool any = !m_BySpeed.empty();
        std::snprintf(buf, sizeof buf, "},\"fov_min\":%.2f,\"fov_max\":%.2f,\"speed_max\":%.2f", any ? m_Min : 0.0,
                      any ? m_Max : 0.0, m_TopSpeed);
        out += buf;
        *this = {};
        return out;
    }

private:
    std::map<int, std::pair<double, long>> m_BySpeed;
    double m_Min = 1e9, m_Max = -1e9, m_TopSpeed = 0;
};

// Whether the loading curtain covers the screen (a tap would land on it).
bool CurtainUp(engine::Engine& engine) {
    const auto* curtain = engine.FindObjectOfType<Pelmar::Common::View::LoadingView>();
    return curtain && curtain->IsShowing();
}

// The results screen's way on, tapped through the canvas once it is up and answering: the cup's
// card pack when it is offered, else Continue or Retry. True when a tap was made.
bool TapThroughResults(engine::Engine& engine) {
    Pelmar::UISystem::UIManager* ui = Pelmar::UISystem::UIManager::Instance();
    auto* screen = ui ? dynamic_cast<LevelEndScreen*>(ui->CurrentScreen()) : nullptr;
    if (!screen || !screen->IsOpenForInput()) return false;
    auto shown = [](const engine::Ref<engine::Button>& b) {
        return b && b->GetGameObject().ActiveInHierarchy();
    };
    engine::EventSystem& events = engine.GetSystem<engine::EventSystem>();
    if (shown(screen->claimCardPackButton)) return events.ClickObject("ClaimCardPackButton");
    if (shown(screen->continueButton)) return events.ClickObject("ContinueButton");
    return false;
}

// The card-pack screen while a pack is being opened on it, or null.
CardPackOpeningScreen* OpeningPack() {
    Pelmar::UISystem::UIManager* ui = Pelmar::UISystem::UIManager::Instance();
    auto* screen = ui ? ui->GetScreen<CardPackOpeningScreen>() : nullptr;
    return screen && screen->IsOpening() ? screen : nullptr;
}

// The pack screen's Continue, tapped once the pack is empty and its cards are in the grid (the
// offer of more cards for a video is left alone). True when a tap was made.
bool TapThroughPack(engine::Engine& engine, CardPackOpeningScreen& screen) {
    if (!screen.continueButton || !screen.continueButton->ActiveInHierarchy() || CurtainUp(engine)) return false;
    return engine.GetSystem<engine::EventSystem>().ClickObject("ContinueButton");
}

// What the worldwide leaderboard showed after a race: the rank it opened at, the rank its climb
// reached (after the doubling, when one was watched) and the rank stored as the player left.
struct BoardVisit {
    bool seen = false;
    bool doubled = false;
    bool left = false;
    int rankBefore = 0, rankReached = 0, rankAfter = 0;
    int points = 0;
    int stillFrames = 0;  // frames since the board came to rest
};

// The worldwide leaderboard, tapped through as a player would once it answers: a second after its
// climb has stopped, the doubling video (once per show) while it is offered, then Continue.
void TapThroughBoard(engine::Engine& engine, BoardVisit& visit) {
    Pelmar::UISystem::UIManager* ui = Pelmar::UISystem::UIManager::Instance();
    auto* board = ui ? dynamic_cast<WorldwideLeaderboardScreen*>(ui->CurrentScreen()) : nullptr;
    if (!board || !board->IsOpen() || visit.left) return;
    if (!visit.seen) {
        visit.seen = true;
        visit.rankBefore = board->currentRank;
    }
    auto shown = [](const engine::Ref<engine::Button>& b) {
        return b && b->GetGameObject().ActiveInHierarchy() && b->IsInteractable();
    };
    if (board->IsClimbing() || !shown(board->continueButton)) {
        visit.stillFrames = 0;
        return;
    }
    if (++visit.stillFrames < 60) return;
    visit.stillFrames = 0;
    engine::EventSystem& events = engine.GetSystem<engine::EventSystem>();
    if (!visit.doubled && shown(board->rvButton)) {
        visit.doubled = true;
        events.ClickObject("LeaderboardRVButton");
        return;
    }
    visit.rankReached = board->currentRank;
    visit.points = static_cast<int>(board->playerCoins);
    if (!events.ClickObject("LeaderboardContinueButton")) return;
    visit.left = true;
    visit.rankAfter = SavedNumbers::ReadInt(SaveKeys::Sprint1PlayerRank.name, 0, SaveKeys::Sprint1PlayerRank.range);
}

std::string BoardSummary(const BoardVisit& v) {
    if (!v.left) return {};
    return ", leaderboard #" + std::to_string(v.rankBefore) + " to #" + std::to_string(v.rankReached) +
           " (stored #" + std::to_string(v.rankAfter) + ")";
}

std::string BoardJson(const BoardVisit& v) {
    if (!v.left) return "null";
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "{\"rank_before\":%d,\"rank_reached\":%d,\"rank_after\":%d,\"points\":%d,\"doubled\":%s}",
                  v.rankBefore, v.rankReached, v.rankAfter, v.points, v.doubled ? "true" : "false");
    return buf;
}

// What the chest room paid when it opened before a race: chests opened, coins and gems paid,
// card packs won (handed to the pack screen on leaving) and the keys left.
struct ChestVisit {
    bool seen = false, left = false, videoTaken = false;
    int chests = 0, coins = 0, gems = 0, packs = 0, keysAfter = 0;
    int coinsBefore = 0, gemsBefore = 0;
};

int Balance(CurrencyType type) {
    const CurrencyManager* wallet = CurrencyManager::Instance();
    return wallet ? wallet->GetBalance(type) : 0;
}

// The chest room, tapped through as a player would once it answers: every chest while keys are
// held (one at a time, as each opening ends), the video for three more keys once a visit, then
// claim (or no thanks). True while the room is up.
// The chest room when it is up: the current popup, or shown directly (the older room).
ChestRoomPopup* ShownChestRoom() {
    Pelmar::UISystem::UIManager* ui = Pelmar::UISystem::UIManager::Instance();
    if (!ui) return nullptr;
    if (auto* popup = dynamic_cast<ChestRoomPopup*>(ui->CurrentPopup())) return popup;
    ChestRoomPopup* popup = ui->GetPopup<ChestRoomPopup>();
    return popup && popup->GetGameObject().ActiveInHierarchy() ? popup : nullptr;
}

bool TapThroughChestRoom(engine::Engine& engine, ChestVisit& visit) {
    ChestRoomPopup* popup = ShownChestRoom();
    ChestroomPanel* panel = popup ? popup->ChestRoomPanelHybrid() : nullptr;
    if (!panel || visit.left) return false;
    if (!visit.seen) {
        visit.seen = true;
        visit.coinsBefore = Balance(CurrencyType::Coins);
        visit.gemsBefore = Balance(CurrencyType::Gems);
    }
    if (!popup->IsOpen() || panel->chestOpening) return true;
    auto shown = [](const engine::Ref<engine::Button>& b) {
        return b && b->GetGameObject().ActiveInHierarchy() && b->GetTransform().LocalScale().x > 0.99f;
    };
    engine::EventSystem& events = engine.GetSystem<engine::EventSystem>();
    if (ChestroomController::KeysCount() > 0) {
        for (std::size_t i = 0; i < panel->_chestroomSlots.size(); ++i)
            if (const ChestroomSlot* slot = panel->_chestroomSlots[i].Get(); slot && !slot->Reedemed()) {
                events.ClickObject("Chest" + std::to_string(i));
                break;
            }
        return true;
    }
    auto leave = [&](const char* button) {
        visit.chests = static_cast<int>(panel->redeemedPrizes.size());
        for (const auto& [origin, prize] : panel->redeemedPrizes)
            if (prize.rewardType == ChestRoomChestRewardType::CardPack) ++visit.packs;
        if (!events.ClickObject(button)) return;
        visit.left = true;
        visit.coins = Balance(CurrencyType::Coins) - visit.coinsBefore;
        visit.gems = Balance(CurrencyType::Gems) - visit.gemsBefore;
        visit.keysAfter = ChestroomController::KeysCount();
    };
    if (shown(panel->claimButton)) {
        leave("ChestRoomClaimButton");
    } else if (!visit.videoTaken && shown(panel->_rvButton)) {
        visit.videoTaken = true;
        events.ClickObject("ChestRoomMoreKeysButton");
    } else if (shown(panel->_noThanksButton)) {
        leave("ChestRoomNoThanksButton");
    }
    return true;
}

bool ChestRoomUp() {
    return ShownChestRoom() != nullptr;
}

std::string ChestJson(const ChestVisit& v) {
    if (!v.left) return "null";
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"chests\":%d,\"coins\":%d,\"gems\":%d,\"card_packs\":%d,\"keys_after\":%d}",
                  v.chests, v.coins, v.gems, v.packs, v.keysAfter);
    return buf;
}

std::string ChestSummary(const ChestVisit& v) {
    if (!v.left) return {};
    return ", chest room before it: " + std::to_string(v.chests) + " chests, " + std::to_string(v.coins) +
           " coins, " + std::to_string(v.gems) + " gems, " + std::to_string(v.packs) + " card packs";
}

std::string Json(const RaceOutcome& o, const std::vector<std::string>& screens, double simSeconds,
                 long frames, long wallMs, const Sprint1Container::Tally& powerups,
                 const KnockoutLog::Counts& knockouts, int cardsCredited, const BoardVisit& board,
                 const std::string& fov, const ChestVisit& chest, long lateAllocations) {
    std::string standings = "[";
    for (std::size_t i = 0; i < o.standings.size(); ++i)
        standings += (i ? "," : "") + std::to_string(o.standings[i]);
    standings += "]";
    // Type names are plain identifiers: nothing to escape.
    std::string shown = "[";
    for (std::size_t i = 0; i < screens.size(); ++i) shown += (i ? ",\"" : "\"") + screens[i] + "\"";
    shown += "]";
    std::string deaths = "[";
    for (std::size_t i = 0; i < knockouts.playerDeaths.size(); ++i)
        deaths += (i ? ",\"" : "\"") + knockouts.playerDeaths[i] + "\"";
    deaths += "]";
    // Places count from 1, as the summary line's do.
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"race\":%d,\"track_length\":%.1f,\"bots\":%d,\"finish_position\":%s,\"died\":%s,"
                  "\"coins_paid\":%d,\"wallet_after\":%d,\"standings\":%s,\"screens\":",
                  o.raceNum, o.trackLength, o.botCount,
                  o.finishPosition < 0 ? "null" : std::to_string(o.finishPosition + 1).c_str(),
                  o.finishPosition < 0 ? "true" : "false", o.coinsPaid, o.walletAfter, standings.c_str());
    char tail[368];
    std::snprintf(tail, sizeof tail,
                  ",\"sim_seconds\":%.3f,\"frames\":%ld,\"wall_ms\":%ld,\"powerups_used\":%d,\"bots_hit\":%d,"
                  "\"player_kills\":%d,\"bots_knocked_out_by_bots\":%d,\"player_deaths\":%s,"
                  "\"death_cause\":%s,\"bot_falls\":%d,\"cards_credited\":%d,",
                  simSeconds, frames, wallMs, powerups.used, powerups.botsHit, knockouts.playerKills,
                  knockouts.botKnockOutsByBots, deaths.c_str(),
                  o.finishPosition >= 0 || knockouts.playerDeaths.empty()
                      ? "null"
                      : ("\"" + knockouts.playerDeaths.back() + "\"").c_str(),
                  knockouts.botFalls, cardsCredited);
    const std::string late =
        lateAllocations < 0 ? std::string() : ",\"allocations_after_first_second\":" + std::to_string(lateAllocations);
    return buf + shown + tail + fov + ",\"leaderboard\":" + BoardJson(board) + ",\"chest_room\":" + ChestJson(chest) +
           late + "}";
}

// The screens and popups opened while a race runs (from the start tap to its settlement), by
// type name, in order: what a player saw of the race.
class ScreenLog {
public:
    ~ScreenLog() { Unfollow(); }
    void Follow(Pelmar::UISystem::UIManager* ui) {
        if (ui == m_Ui.Get()) return;
        Unfollow();
        m_Ui = ui;
        if (!ui) return;
        m_ScreenToken = ui->OnScreenOpened.Add([this](Pelmar::UISystem::UIScreen* s) { Record(s); });
        m_PopupToken = ui->OnPopupOpened.Add([this](Pelmar::UISystem::UIPopup* p) { Record(p); });
    }
    std::vector<std::string> Take() { return std::exchange(m_Shown, {}); }

private:
    void Unfollow() {
        if (Pelmar::UISystem::UIManager* ui = m_Ui.Get()) {
            ui->OnScreenOpened.Remove(m_ScreenToken);
            ui->OnPopupOpened.Remove(m_PopupToken);
        }
        m_Ui.Reset();
    }
    void Record(const Pelmar::UISystem::UIView* view);

    engine::Ref<Pelmar::UISystem::UIManager> m_Ui;
    engine::EventToken m_ScreenToken = 0, m_PopupToken = 0;
    std::vector<std::string> m_Shown;
};

bool Racing(RaceFlowState state) {
    return state == RaceFlowState::Racing || state == RaceFlowState::KnockedOut ||
           state == RaceFlowState::Finished || state == RaceFlowState::Completed;
}

void ScreenLog::Record(const Pelmar::UISystem::UIView* view) {
    // The menu opens while the next race is built; only what opens during a race counts.
    GameManager* game = GameManager::Instance();
    if (view && game && Racing(game->State()))
        m_Shown.push_back(Pelmar::UISystem::ShortTypeName(typeid(*view)));
}

// The revive offer answered by the rule, tapping its button as a finger would once the screen has
// opened; without the screen (or a tap that reaches nothing) the answer goes straight to the flow.
// False while the screen is still opening.
bool AnswerRevive(engine::Engine& engine, GameManager& game, ReviveRule rule) {
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    auto* revive = ui ? dynamic_cast<ReviveScreen*>(ui->CurrentScreen()) : nullptr;
    if (revive && !revive->IsOpen()) return false;
    const bool never = rule == ReviveRule::Never;
    if (revive &&
        engine.GetSystem<engine::EventSystem>().ClickObject(never ? "RestartButton" : "ReviveButton"))
        return true;
    never ? game.DontRevive() : game.ReviveRequested();
    return true;
}

}  // namespace

int RunRaces(engine::Engine& engine, const RaceRunOptions& options, const std::function<bool()>& step) {
    std::unique_ptr<std::ofstream> file;
    if (!options.reportPath.empty()) {
        file = std::make_unique<std::ofstream>(options.reportPath, std::ios::trunc);
        if (!*file) {
            std::fprintf(stderr, "floatrace: cannot write the report %s\n", options.reportPath.c_str());
            return 1;
        }
    }
    std::ostream& out = file ? static_cast<std::ostream&>(*file) : std::cout;

    int played = 0;
    bool ended = false;
    RaceOutcome outcome;
    engine::EventToken token = 0;
    GameManager* hooked = nullptr;
    Steering steering;
    PowerupUse powerupUse(options.seed);
    Sprint1Container::Tally tallyAtStart;
    ScreenLog screens;
    KnockoutLog knockouts(engine);
    FovLog fovLog;
    long raceFrames = 0;
    double raceStart = 0;
    auto wallStart = std::chrono::steady_clock::now();
    bool reviveAsked = false;
    long readyFrames = 0;
    double racingSince = -1;     // game time the race proper began (the racers set off); -1: not yet
    // The set-off comes at the countdown's end, after the start tap that began the racing state.
    struct SetOffWatch {
        engine::EventToken token;
        explicit SetOffWatch(std::function<void()> seen) : token(EventBus::OnRaceStart().Add(std::move(seen))) {}
        ~SetOffWatch() { EventBus::OnRaceStart().Remove(token); }
    } setOff([&] {
        if (racingSince < 0) racingSince = engine.GetTime().GameTime();
    });
    // The heap allocations of the race's own frames: those that began and ended with the race under
    // way, a second or more after the set-off. The set-off's work and the finish's (the race saved and
    // reported, the results built) are not the race's frames. -1: no such frame yet.
    long lateAllocations = -1;
    long countedBefore = 0;      // the count when this frame began
    bool countThisFrame = false; // the last frame ended with the race a second or more under way
    // A settled race whose line is not written yet: it waits until the player has left the results
    // (for the menu, the cup's card pack or the worldwide leaderboard, and left those too).
    struct PendingLine {
        RaceOutcome outcome;
        std::vector<std::string> screens;
        double sim = 0;
        long frames = 0, wallMs = 0;
        Sprint1Container::Tally powerups;
        KnockoutLog::Counts knockouts;
        int creditedBefore = -1;  // the pack screen's credits when the pack was claimed; -1: no pack
        BoardVisit board;         // the worldwide leaderboard after the results, when it showed
        std::string fov;          // the race camera's view by speed
        ChestVisit chest;         // the chest room before the race, when it opened
        long lateAllocations = -1;  // after the first second of racing; -1: not counted
    };
    ChestVisit chestVisit, raceChest;
    long roomFrames = 0;
    std::optional<PendingLine> pending;

    long frame = 0, sinceLastRace = 0;
    bool closed = false;
    for (; sinceLastRace < options.frameLimit && played < options.races && !engine.QuitRequested() &&
           (options.plannedFrames <= 0 || frame < options.plannedFrames);
         ++frame, ++sinceLastRace) {
        if (!step) {
            engine.Step();
        } else if (!step()) {
            closed = true;
            break;
        }
        ++raceFrames;
        screens.Follow(Pelmar::UISystem::UIManager::Instance());
        GameManager* game = GameManager::Instance();
        const bool racing = game && game->State() == RaceFlowState::Racing;
        if (options.heapAllocations) {
            const long counted = options.heapAllocations();
            if (racing && countThisFrame) lateAllocations = std::max(lateAllocations, 0L) + counted - countedBefore;
            countedBefore = counted;
            countThisFrame = racing && racingSince >= 0 && engine.GetTime().GameTime() - racingSince >= 1.0;
        }
        if (!game) continue;
        if (game != hooked) {
            hooked = game;
            token = game->RaceEnded.Add([&](const RaceOutcome& o) {
                outcome = o;
                ended = true;
            });
        }
        switch (game->State()) {
            case RaceFlowState::Ready:
                // The chest room when it opened over the menu, and the packs it handed out, first.
                if (ChestRoomUp() || OpeningPack()) {
                    if (++roomFrames % 10 != 0 || CurtainUp(engine)) break;
                    if (!TapThroughChestRoom(engine, chestVisit))
                        if (CardPackOpeningScreen* pack = OpeningPack()) TapThroughPack(engine, *pack);
                    readyFrames = 0;
                    break;
                }
                // The play button, tapped as a finger would once the loading curtain has gone;
                // a menu that never shows it still gets its race, through the button's action.
                if (++readyFrames % 30 != 0 || CurtainUp(engine)) break;
                racingSince = -1;  // before the tap: a race without a countdown sets off within it
                if (!engine.GetSystem<engine::EventSystem>().ClickObject("PlayButton") && readyFrames >= 600)
                    game->GameStartBtn();
                if (game->State() == RaceFlowState::Ready) break;
                readyFrames = 0;
                raceChest = std::exchange(chestVisit, {});
                raceStart = engine.GetTime().GameTime();
                lateAllocations = -1;
                countThisFrame = false;
                raceFrames = 0;
                wallStart = std::chrono::steady_clock::now();
                reviveAsked = false;
                tallyAtStart = PowerupUse::Tally();
                knockouts.Take();
                fovLog.Take();
                break;
            case RaceFlowState::Racing:
                reviveAsked = false;  // a later fall gets its own answer
                steering.Step(engine);
                powerupUse.Step(engine);
                fovLog.Sample();
                break;
            case RaceFlowState::KnockedOut:
                steering.Lift(engine);
                if (!reviveAsked) reviveAsked = AnswerRevive(engine, *game, options.revive);
                break;
            case RaceFlowState::Completed:
                steering.Lift(engine);
                if (pending) TapThroughBoard(engine, pending->board);
                if (raceFrames % 10 != 0) break;
                if (CardPackOpeningScreen* pack = OpeningPack())
                    TapThroughPack(engine, *pack);
                else
                    TapThroughResults(engine);
                break;
            default:
                steering.Lift(engine);
                break;
        }
        if (ended) {
            ended = false;
            const long wallMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      std::chrono::steady_clock::now() - wallStart)
                                                      .count());
            const Sprint1Container::Tally now = PowerupUse::Tally();
            pending = PendingLine{outcome,
                                  screens.Take(),
                                  engine.GetTime().GameTime() - raceStart,
                                  raceFrames,
                                  wallMs,
                                  {now.used - tallyAtStart.used, now.botsHit - tallyAtStart.botsHit},
                                  knockouts.Take(),
                                  -1,
                                  {},
                                  fovLog.Take(),
                                  std::exchange(raceChest, {}),
                                  lateAllocations};
            // The cup's card pack is claimed with the race's pay: the race's line waits for the
            // pack to be opened, and counts the cards it credited.
            if (const CardPackOpeningScreen* pack = OpeningPack()) pending->creditedBefore = pack->CardsCredited();
        }
        if (!pending) continue;
        if (pending->creditedBefore >= 0 && OpeningPack()) continue;
        // Still on the results or the leaderboard: the line waits for the way out (the curtain,
        // or the menu opening at once).
        if (game->State() == RaceFlowState::Completed && !CurtainUp(engine)) continue;
        int cardsCredited = 0;
        if (pending->creditedBefore >= 0) {
            auto* ui = Pelmar::UISystem::UIManager::Instance();
            if (const auto* screen = ui ? ui->GetScreen<CardPackOpeningScreen>() : nullptr)
                cardsCredited = screen->CardsCredited() - pending->creditedBefore;
        }
        const PendingLine line = std::move(*pending);
        pending.reset();
        ++played;
        sinceLastRace = 0;
        std::vector<std::string> shown = line.screens;
        for (std::string& s : screens.Take()) shown.push_back(std::move(s));  // the board after the results
        out << Json(line.outcome, shown, line.sim, line.frames, line.wallMs, line.powerups, line.knockouts,
                    cardsCredited, line.board, line.fov, line.chest, line.lateAllocations)
            << "\n";
        out.flush();
        if (file && !out) {
            // A report that cannot be written ends the run (the caller's quit saves the game).
            std::fprintf(stderr, "floatrace: cannot write the report %s (%s)\n", options.reportPath.c_str(),
                         errno ? std::strerror(errno) : "the write failed");
            if (hooked && GameManager::Instance() == hooked) hooked->RaceEnded.Remove(token);
            return 1;
        }
        std::fprintf(stderr,
                     "race %d: %s, %d coins paid, wallet %d, %.1f m, %.1f s simulated in %ld frames, %ld ms, "
                     "%d power-ups used, %d bots hit, %d knocked out by the player, %d by bots, "
                     "%d cards credited%s%s\n",
                     line.outcome.raceNum,
                     line.outcome.finishPosition < 0
                         ? "died"
                         : ("finished " + std::to_string(line.outcome.finishPosition + 1) +
                            std::string(GameManager::GetOrdinalPostfix(line.outcome.finishPosition + 1)))
                               .c_str(),
                     line.outcome.coinsPaid, line.outcome.walletAfter, line.outcome.trackLength, line.sim,
                     line.frames, line.wallMs, line.powerups.used, line.powerups.botsHit, line.knockouts.playerKills,
                     line.knockouts.botKnockOutsByBots, cardsCredited, BoardSummary(line.board).c_str(),
                     ChestSummary(line.chest).c_str());
    }
    // The last race's results screen stays until the player is on the way out (the curtain comes
    // down, or the menu opens at once): the cup's step is saved then, and the run stops with the
    // results still on screen.
    for (int tail = 0; played == options.races && tail < 600 && !engine.QuitRequested(); ++tail) {
        const GameManager* game = GameManager::Instance();
        if (CurtainUp(engine) || !game || game->State() != RaceFlowState::Completed) break;
        engine.Step();
    }
    if (hooked && GameManager::Instance() == hooked) hooked->RaceEnded.Remove(token);
    if (closed || (options.plannedFrames > 0 && frame >= options.plannedFrames)) return 0;
    if (played < options.races) {
        engine::Log::Error(
            "race runner: {} of {} races played before the run stopped at frame {}{} (race flow state {})",
            played, options.races, frame, engine.QuitRequested() ? " (the game quit)" : "",
            GameManager::Instance() ? static_cast<int>(GameManager::Instance()->State()) : -1);
        return 1;
    }
    return 0;
}

}  // namespace app
