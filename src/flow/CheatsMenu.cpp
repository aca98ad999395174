/*
 * Builds the "Cheats" page of the developer menu and runs entries given on the command line.
 * SetupScreen registers the page; its callbacks find the cheats manager when they are used, so the
 * page holds no pointer to it. RunWhenReady queues command strings in an engine system, whose Tick
 * waits for the race and then sends them through the same registered entries a person would press.
 */
#include "flow/CheatsMenu.hpp"

#include <charconv>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/core/Log.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "meta/CupData.hpp"
#include "flow/CheatsManager.hpp"
#include "flow/GameManager.hpp"

namespace {

CheatsManager* Cheats() {
    return CheatsManager::Instance();
}

// A button that calls the cheats manager when there is one.
platform::DebugEntry Do(std::string title, void (CheatsManager::*action)()) {
    // Captures just the member pointer; the manager is looked up at each press, so a press without
    // one does nothing.
    return platform::DebugEntry::Button(std::move(title), [action] {
        if (CheatsManager* cheats = Cheats()) (cheats->*action)();
    });
}

platform::DebugEntry AddAmount(std::string title, void (CheatsManager::*add)(int)) {
    return platform::DebugEntry::Input(std::move(title), "100", [add](std::string_view text) {
        int amount = 0;
        // Empty text counts as 100, and text that is not a whole number is dropped without a
        // message.
        if (!CheatsMenu::ParseAmount(text, 100, amount)) return;
        if (CheatsManager* cheats = Cheats()) (cheats->*add)(amount);
    });
}

// A step of the progression, then the race again from the menu so it is built for the new number.
platform::DebugEntry Progress(std::string title, void (CheatsManager::*step)()) {
    return platform::DebugEntry::Button(std::move(title), [step] {
        CheatsManager* cheats = Cheats();
        if (!cheats) return;
        (cheats->*step)();
        // Runs even if the step changed nothing, for example when there is no current cup.
        cheats->RestartCurrentLevel();
    });
}

// Runs the command line's entries once the race is ready, then removes itself from the frame.
class PendingCheats final : public engine::EngineSystem {
public:
    explicit PendingCheats(engine::Engine&) {}
    std::vector<std::string> commands;

    // Until the cheats manager, a ready race and the game services are all there, the queue is
    // left untouched and tried again on the next tick.
    void Tick(float, float) override {
        if (commands.empty() || !CheatsManager::IsInitialized) return;
        GameManager* game = GameManager::Instance();
        if (!game || game->State() != RaceFlowState::Ready) return;
        platform::IGameServices* services = foundation::CurrentGameServices();
        if (!services) return;
        // The queue is emptied before anything runs, so the batch runs once and a command that
        // queues more cannot disturb this loop; its additions wait for a later tick.
        const std::vector<std::string> run = std::move(commands);
        commands.clear();
        for (const std::string& command : run) {
            std::string page, entry, input;
            // A malformed command is skipped without stopping the ones after it.
            if (!platform::DebugMenu::ParseCommand(command, page, entry, input)) continue;
            if (services->RunDebugEntry(page, entry, input))
                engine::Log::Info("Developer menu: ran \"{}\"", command);
        }
    }
};

}  // namespace

// Writes `out` only on success. "250" gives 250 and "-5" gives -5, while "+5", " 5" and numbers
// too large for an int fail.
bool CheatsMenu::ParseAmount(std::string_view text, int empty, int& out) {
    if (text.empty()) {
        out = empty;
        return true;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so "12x" would pass as 12
    // without the check that it reached the end.
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

std::string CheatsMenu::StatusText() {
    CheatsManager* cheats = Cheats();
    // Both checks are needed: the flag is set in Start, so an instance can exist before it, and
    // the pointer is used below.
    if (!CheatsManager::IsInitialized || !cheats) return "Loading...";
    const CupData* cup = cheats->CurrentCup();
    // Without a current cup the name is empty and the counts are 0, so the label ends in "0/0".
    return fmt::format("Level {0}, Cup {1}: {2} - {3}/{4}", cheats->CurrentLevel(), cheats->CurrentCupIndex(),
                       cup ? cup->Settings._name : std::string(), cup ? cup->GetProgress() : 0,
                       cup ? cup->Settings._levels : 0);
}

platform::DebugPage CheatsMenu::InitScreen() const {
    using platform::DebugEntry;
    platform::DebugPage page;
    page.title = GetTitle();
    page.order = GetOrderIndex();
    page.entries = {
        DebugEntry::Label(&CheatsMenu::StatusText),
        Progress("Complete Level", &CheatsManager::AddCupProgress),
        Progress("Reset Cup Progress", &CheatsManager::ResetCupProgress),
        Progress("Complete Cup", &CheatsManager::CompleteCup),
        AddAmount("Add Coins", &CheatsManager::AddCoins),
        AddAmount("Add Gems", &CheatsManager::AddGems),
        AddAmount("Add SkipIts", &CheatsManager::AddSkipIts),
        DebugEntry::Input("Add Card Count", "Boy 10",
                          [](std::string_view text) {
                              // A card's name and a number, one space apart.
                              const auto space = text.find(' ');
                              // "Boy 10" splits into the name "Boy" and the number "10". A name
                              // containing a space cannot be entered.
                              if (space == std::string_view::npos) return;
                              const std::string_view name = text.substr(0, space);
                              const std::string_view number = text.substr(space + 1);
                              // Rejects a second space, so "Boy  10" and "Boy 10 " do nothing.
                              if (number.find(' ') != std::string_view::npos) return;
                              int count = 0;
                              // The empty check comes first because ParseAmount accepts empty
                              // text; "Boy " would otherwise go through as a count of 0.
                              if (number.empty() || !ParseAmount(number, 0, count)) return;
                              if (CheatsManager* cheats = Cheats()) cheats->AddCardCount(std::string(name), count);
                          }),
        Do("Unlock All Cards", &CheatsManager::UnlockAllCards),
        Do("Collect Three Keys", &CheatsManager::CollectThreeKeys),
        Do("Show Chest Room", &CheatsManager::ShowChestRoom),
        Do("Reset All Settings", &CheatsManager::ResetAllSettings),
    };
    return page;
}

// Without game services nothing is registered, and this function does not try again later.
void CheatsMenu::SetupScreen() const {
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->RegisterDebugPage(InitScreen());
}

void CheatsMenu::RunWhenReady(engine::Engine& engine, std::vector<std::string> commands) {
    auto& pending = engine.GetSystem<PendingCheats>();
    // Appends, so several calls before the race is ready add up and run in the order they were
    // queued.
    for (auto& c : commands) pending.commands.push_back(std::move(c));
}
