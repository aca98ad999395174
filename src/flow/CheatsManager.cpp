/*
 * Carries out the cheats by driving the managers that own each piece of state, looking them up at
 * the moment of the call because any of them may be absent. Race-number changes all go through
 * ChangeRaceNum, and the cup cheats pair one-race steps with a call to the cup manager so that
 * race number and cup progress move together. The reset empties the store first, then deletes the
 * game's own entries from the data folder, stopping at the first error.
 */
#include "flow/CheatsManager.hpp"

#include <algorithm>
#include <array>
#include <vector>
#include <system_error>

#include "characters/PlayerController.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/core/Log.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "meta/CardManager.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomController.hpp"
#include "meta/CupData.hpp"
#include "meta/CupManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "ui/LoadingView.hpp"
#include "ui/UIManager.hpp"

bool CheatsManager::IsInitialized = false;

namespace {

// `name` is just for the log. A refused AddBalance leaves no log line, so "Added" means the wallet
// took the amount.
void Add(CurrencyType type, int amount, const char* name) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (!wallet) {
        engine::Log::Warning("Cheats: no wallet to add {} {} to", amount, name);
        return;
    }
    if (wallet->AddBalance(type, amount, Tracking::TransactionPlacement::cheat))
        engine::Log::Info("Added {} {}", amount, name);
}

// The files beside the store that the game writes itself (the store's own journal files go with
// the store); and its folders: the character icons and the cache.
constexpr std::array<std::string_view, 3> kGameFiles{"prefs.sqlite3-journal", "prefs.sqlite3-wal",
                                                     "prefs.sqlite3-shm"};
constexpr std::array<std::string_view, 2> kGameFolders{"Img", "cache"};

}  // namespace

void CheatsManager::Start() {
    IsInitialized = true;
}

void CheatsManager::OnDestroy() {
    // A duplicate that is destroyed must not clear the flag while the real instance is still
    // running.
    if (IsTheInstance()) IsInitialized = false;
}

int CheatsManager::CurrentLevel() const {
    RaceManager* race = RaceManager::Instance();
    return race ? race->m_RaceNum() + 1 : 0;
}

int CheatsManager::CurrentCupIndex() const {
    CupManager* cups = CupManager::Instance();
    return cups ? cups->CurrentCupIndex() + 1 : 0;
}

CupData* CheatsManager::CurrentCup() const {
    CupManager* cups = CupManager::Instance();
    return cups ? cups->CurrentCup() : nullptr;
}

// `raceNum` counts from 0 while the log counts from 1, so 4 is logged as level 5. Without a race
// manager the number is still saved.
void CheatsManager::ChangeRaceNum(int raceNum, const char* change) {
    RaceManager* race = RaceManager::Instance();
    RaceSettings& settings = DataManager::GetRaceSettings();
    settings.RaceNum = raceNum;
    if (race) race->m_RaceNum(raceNum);
    DataManager::SetRaceSettings(settings);
    foundation::PrefsStore().Flush();
    if (change) engine::Log::Info("Level {} to {}", change, raceNum + 1);
}

void CheatsManager::IncrementLevel() {
    // Steps from the saved number, not the race manager's, so repeated calls add up even when no
    // race manager exists.
    ChangeRaceNum(DataManager::GetRaceSettings().RaceNum + 1, "increased");
}

void CheatsManager::DecrementLevel() {
    const int raceNum = DataManager::GetRaceSettings().RaceNum;
    // Race 0 is the floor: a further step down changes and logs nothing, which also bounds the
    // loop in ResetCupProgress.
    if (raceNum <= 0) return;
    ChangeRaceNum(raceNum - 1, "decreased");
}

// Takes the number counted from 0, unlike CurrentLevel, which reports one more: SetLevel(4) makes
// CurrentLevel return 5.
void CheatsManager::SetLevel(int level) {
    if (level < 0) return;
    ChangeRaceNum(level, "set");
}

void CheatsManager::RestartCurrentLevel() {
    // Cleared before the curtain goes up; otherwise the second callback would see the flag of the
    // track being left and report ready at once.
    if (LevelManager* levels = LevelManager::Instance()) levels->SetLevelLoaded(false);
    Pelmar::Common::View::LoadingView::Show(
        [] {
            if (GameManager* game = GameManager::Instance()) game->OnExitFromFailureClick();
        },
        [] {
            LevelManager* levels = LevelManager::Instance();
            // Without a level manager there is nothing to wait for, so the wait must count as
            // over.
            return !levels || levels->IsLoaded();
        },
        false, true);
}

void CheatsManager::WinGame() {
    if (GameManager* game = GameManager::Instance()) {
        game->RaceFinished(true);
        game->GameCompleted();
    }
}

void CheatsManager::LoseGame() {
    if (PlayerController* player = PlayerController::Instance()) player->GameOver();
}

void CheatsManager::AddCoins(int coins) {
    Add(CurrencyType::Coins, coins, "coins");
}

void CheatsManager::AddGems(int gems) {
    Add(CurrencyType::Gems, gems, "gems");
}

void CheatsManager::AddSkipIts(int skipIts) {
    Add(CurrencyType::SkipIts, skipIts, "skipits");
}

void CheatsManager::AddCardCount(const std::string& cardName, int count) {
    auto* cards = Pelmar::Features::Cards::CardManager::Instance();
    if (!cards) return;
    // The collection says when no card has that name.
    Pelmar::Features::Cards::CardData* card = cards->GetCardDataByName(cardName);
    if (!card) return;
    // Cards are counted by id, so the name typed by the user is resolved to its card first.
    cards->AddCardCount(card->Settings._id, count, "default");
    engine::Log::Info("Added {} {} cards", count, cardName);
}

void CheatsManager::UnlockAllCards() {
    auto* cards = Pelmar::Features::Cards::CardManager::Instance();
    if (!cards) return;
    cards->UnlockAllCards();
    engine::Log::Info("Unlocked all cards");
}

void CheatsManager::AddCupProgress() {
    // The race number goes up even when there is no cup manager; the two other cup cheats do
    // nothing without a current cup.
    IncrementLevel();
    if (CupManager* cups = CupManager::Instance()) cups->AddCurrentCupProgress();
}

void CheatsManager::ResetCupProgress() {
    CupData* cup = CurrentCup();
    if (!cup) return;
    // Progress 1 stands for the cup's first race, so progress 3 needs two steps back: from race
    // number 12 to 10. The count is read once, before the steps.
    for (int i = 0, n = cup->GetProgress() - 1; i < n; ++i) DecrementLevel();
    // Needs no null check: CurrentCup returns a cup only when the manager exists.
    CupManager::Instance()->ResetCurrentCupProgress();
}

void CheatsManager::CompleteCup() {
    CupData* cup = CurrentCup();
    if (!cup) return;
    // The extra one carries the race number past the cup's last race. With 5 levels and progress 3
    // that is 3 steps: from race number 12 to 15, where the cup covers 10 to 14.
    const int races = cup->Settings._levels - cup->GetProgress() + 1;
    for (int i = 0; i < races; ++i) IncrementLevel();
    CupManager::Instance()->CompleteCurrentCup();
}

void CheatsManager::CollectThreeKeys() {
    ChestroomController::KeysCount(ChestroomController::MaxKeys);
}

void CheatsManager::ShowChestRoom() {
    // The keys are filled before the popup is opened, and they stay filled if opening it fails.
    CollectThreeKeys();
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    if (!ui || !ui->OpenPopup<ChestRoomPopup>())
        engine::Log::Error("Cheats: the chest room could not be opened");
}

// Compares just the last part of the path, exactly and with case, and does not look at the disk:
// "x/Img" matches, "img" does not, and neither does "Img/", whose last part is empty.
bool CheatsManager::IsGameFile(const std::filesystem::path& name) {
    const std::string n = name.filename().string();
    for (std::string_view f : kGameFiles)
        if (n == f) return true;
    for (std::string_view f : kGameFolders)
        if (n == f) return true;
    return false;
}

void CheatsManager::ResetAllSettings() {
    // Resets the race manager's number in memory as well, which emptying the store alone would
    // leave at its old value. Null keeps the step out of the log.
    ChangeRaceNum(0, nullptr);
    engine::Preferences& store = foundation::PrefsStore();
    store.DeleteAll();
    store.Flush();

    platform::IApplication* app = foundation::CurrentApplication();
    const std::string folder = app ? app->PersistentDataPath() : std::string();
    if (!folder.empty()) {
        std::error_code ec;
        const std::filesystem::path dir(folder);
        std::vector<std::filesystem::path> doomed;
        // Matches are collected before anything is deleted, because removing entries during a
        // directory walk leaves it unspecified what the walk still returns. The error_code forms
        // keep a failed listing from throwing.
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (IsGameFile(it->path())) doomed.push_back(it->path());
        // Covers both a folder that cannot be opened and a listing that breaks off midway. Nothing
        // is deleted from a partial list, though the store is already empty by now.
        if (ec) {
            engine::Log::Error("Reset all settings: cannot list {}: {}", folder, ec.message());
            return;
        }
        // Plain files first, then folders with what they hold; a link is removed, never followed.
        std::stable_partition(doomed.begin(), doomed.end(), [](const std::filesystem::path& p) {
            std::error_code e;
            // symlink_status looks at the link itself, so a link to a folder sorts with the plain
            // files.
            return !std::filesystem::is_directory(std::filesystem::symlink_status(p, e));
        });
        for (const auto& path : doomed) {
            std::filesystem::remove_all(path, ec);
            // Stops at the first failure; entries deleted before it stay deleted, and the closing
            // success line is not logged.
            if (ec) {
                engine::Log::Error("Reset all settings: cannot delete {}: {}", path.string(), ec.message());
                return;
            }
        }
    }
    engine::Log::Info("Reset all settings");
}
