/*
 * Carries a finished race from the completion event to the menu, with a saved coin debt that
 * outlives a stop of the game. OnRaceCompleted stores the place and the debt, flushes, raises
 * RaceCompleted and opens the results once the advert call completes. m_Owing tells whether this
 * finish is still to be paid, and m_LeaveTaken lets one exit through; each finish arms both again.
 * The exits claim first, then settle the coins, take the cup step, stop the projection and move
 * on.
 */
#include "screens/LevelEndManager.hpp"

#include "characters/Camera3dToUIManager.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/CupManager.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/track/LevelManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "flow/ScoreManager.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/VictoryScreenReworkManager.hpp"
#include "screens/WorldwideLeaderboardScreen.hpp"
#include "ui/LoadingView.hpp"
#include "ui/UIManager.hpp"

using Pelmar::UISystem::UIManager;

void LevelEndManager::Start() {
    // The guard keeps both the handlers and the payment of an old debt to one run per object.
    if (m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnRaceStart().Add(this, &LevelEndManager::OnRaceStart);
    EventBus::OnGameCompleted().Add(this, &LevelEndManager::OnRaceCompleted);
    PayCoinsOwedByTheLastRun();
}

int LevelEndManager::CoinsOwed() {
    const SaveKeys::Key& owed = SaveKeys::LevelEndCoinsOwed;
    return SavedNumbers::ReadInt(owed.name, 0, owed.range);
}

void LevelEndManager::PayCoinsOwedByTheLastRun() {
    const int owed = CoinsOwed();
    if (owed <= 0) return;
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Returning before the debt is cleared leaves it saved, so a later start can still pay it.
    if (!wallet) {
        engine::Log::Error("LevelEndManager: {} coins are owed from the last race but there is no wallet", owed);
        return;
    }
    engine::Log::Info("LevelEndManager: the last race's {} coins were owed when the game stopped on its "
                      "results; paid now",
                      owed);
    // Cleared in memory first: the wallet's own flush writes both in one transaction.
    foundation::PrefsStore().SetInt(SaveKeys::LevelEndCoinsOwed.name, 0);
    wallet->AddBalance(CurrencyType::Coins, owed, Tracking::TransactionPlacement::level_end);
}

void LevelEndManager::OnDestroy() {
    if (!m_Subscribed) return;
    EventBus::OnRaceStart().Remove(this, &LevelEndManager::OnRaceStart);
    EventBus::OnGameCompleted().Remove(this, &LevelEndManager::OnRaceCompleted);
}

void LevelEndManager::OnRaceStart() {
    RaceStarted.Invoke();
}

void LevelEndManager::OnRaceCompleted() {
    const RaceManager* race = RaceManager::Instance();
    // Without a race manager the place falls back to 0, which IsWin counts as first.
    playerEndPosition = race ? race->GetPlayerPosInRace() : 0;
    m_LeaveTaken = false;
    // The race's coins are owed from here, whatever the place, in the same flush as the race
    // number (and the cup's step) of a win.
    const VictoryScreenReworkManager* tally = VictoryScreenReworkManager::Instance();
    const SaveKeys::Key& owed = SaveKeys::LevelEndCoinsOwed;
    foundation::PrefsStore().SetInt(owed.name, owed.range.Clamp(tally ? tally->Total() : 0));
    // Set even when the debt is 0, so that OnTallyChanged can still raise it and the way out still
    // goes through PayRaceCoins.
    m_Owing = true;
    if (IsWin()) {
        namespace Range = SaveKeys::RaceSettingsRange;
        RaceSettings& settings = DataManager::GetRaceSettings();
        settings.RaceNum = SavedNumbers::Add(settings.RaceNum, 1, Range::RaceNum);
        settings.EnvironmentProgress = SavedNumbers::Add(settings.EnvironmentProgress, 1, Range::EnvironmentProgress);
        DataManager::SetRaceSettings(settings);
        // The cup's step is taken on the way out; owed from here.
        if (CupManager* cups = CupManager::Instance()) cups->MarkRaceWon();
    }
    if (ScoreManager* score = ScoreManager::Instance()) score->SaveKillCount();
    // Comes before RaceCompleted and the advert, so a game stopped during either has the finish on
    // disk already.
    foundation::PrefsStore().Flush();
    // LevelEndScreen reads the place in its handler and starts its timeline there, so
    // playerEndPosition must be set by now and the screen is opened only afterwards.
    RaceCompleted.Invoke();
    // The callback holds a Ref and not `this`, because it may run after this object is gone; Get
    // then gives null and nothing is opened.
    engine::Ref<LevelEndManager> self(this);
    // The services call the completion whether or not an advert was shown.
    platform::PlatformSystem::Of(GetEngine())
        .gameServices->ShowInterstitial(AnalyticsController::BeforeLeaderboard, false, [self] {
            if (LevelEndManager* manager = self.Get()) manager->OpenLevelEndScreen();
        });
}

void LevelEndManager::OpenLevelEndScreen() {
    UIManager* ui = UIManager::Instance();
    if (ui) ui->Clean();
    if (ui && ui->OpenScreen<LevelEndScreen>()) return;
    // No results screen: the race's coins still reach the wallet, and the flow goes on.
    engine::Log::Error("LevelEndManager: the results screen could not be opened; back to the menu");
    const VictoryScreenReworkManager* tally = VictoryScreenReworkManager::Instance();
    // The live tally is preferred and the saved debt stands in for it. Paying lowers m_Owing, so
    // the leave call that follows reports 0 through SettleOwedCoins and does not pay again.
    PayRaceCoins(tally ? tally->Total() : CoinsOwed(), false, nullptr);
    LeaveLevelEndScreen();
}

void LevelEndManager::ReportPayment(int coins) {
    if (GameManager* game = GameManager::Instance()) game->LevelEndPaid(playerEndPosition, coins);
}

void LevelEndManager::OnTallyChanged(int total) {
    // Once the results have paid, a late change of the tally must not write a debt for coins
    // already in the wallet.
    if (!m_Owing) return;
    const SaveKeys::Key& owed = SaveKeys::LevelEndCoinsOwed;
    const int coins = owed.range.Clamp(total);
    // Compared after clamping, so a tally growing beyond the top of the range does not flush again
    // for the same stored value.
    if (coins == CoinsOwed()) return;
    foundation::PrefsStore().SetInt(owed.name, coins);
    foundation::PrefsStore().Flush();
}

void LevelEndManager::PayRaceCoins(int amount, bool doubled, engine::Transform* origin) {
    // Lowered before anything is paid, so a tally change arriving during the payment cannot save
    // the debt again.
    m_Owing = false;
    // Cleared in memory first: the wallet's own flush writes the payment and the cleared debt in
    // one transaction, so a kill never finds one without the other.
    foundation::PrefsStore().SetInt(SaveKeys::LevelEndCoinsOwed.name, 0);
    AddRaceCoinsToWallet(amount, doubled, origin, "LevelEndManager");
    foundation::PrefsStore().Flush();  // nothing paid: the cleared debt still goes to disk
    ReportPayment(amount);
}

void LevelEndManager::AddRaceCoinsToWallet(int amount, bool doubled, engine::Transform* origin, const char* payer) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    // With a wallet present, an amount of 0 or less is passed over without a log entry; the error
    // is kept for a missing wallet.
    if (wallet && amount > 0)
        wallet->AddBalance(CurrencyType::Coins, amount,
                           doubled ? Tracking::TransactionPlacement::level_end_rv
                                   : Tracking::TransactionPlacement::level_end,
                           origin);
    else if (!wallet)
        engine::Log::Error("{}: no wallet to pay {} coins into", payer, amount);
}

// Both exits call this right after ClaimWayOut. It pays the saved debt and not the tally, since
// OnTallyChanged has kept the two in step within the key's range.
void LevelEndManager::SettleOwedCoins() {
    if (m_Owing) {
        engine::Log::Warning("LevelEndManager: the results were left unpaid; paying the race's coins");
        PayRaceCoins(CoinsOwed(), false, nullptr);
        return;
    }
    ReportPayment(0);  // nothing reported yet means nothing was paid
}

bool LevelEndManager::ClaimWayOut() {
    if (m_LeaveTaken) {
        engine::Log::Warning("LevelEndManager: the results screen is already being left");
        return false;
    }
    m_LeaveTaken = true;
    return true;
}

// Waiting does not claim the way out. If another exit is taken during the delay, that one wins and
// this call ends at ClaimWayOut.
void LevelEndManager::LeaveLevelEndScreenDelayed(float delay) {
    engine::Ref<LevelEndManager> self(this);
    engine::Tweens::DelayedCall(
        GetEngine(), delay,
        [self] {
            if (LevelEndManager* manager = self.Get()) manager->LeaveLevelEndScreen();
        },
        true);
}

void LevelEndManager::LeaveLevelEndScreen() {
    // The claim comes first, so a repeated call cannot pay, report or advance the cup a second
    // time.
    if (!ClaimWayOut()) return;
    SettleOwedCoins();
    if (IsWin())
        if (CupManager* cups = CupManager::Instance()) cups->AddWonRaceProgress();
    if (Camera3dToUIManager* projection = Camera3dToUIManager::Instance()) projection->StopProjection();

    using Pelmar::Features::FeatureManager;
    // Each link is tested in turn, and a missing one leaves `hybrid` null, which sends the player
    // to the menu.
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    const HybridMetaRemoteConfiguration* hybrid =
        features && static_cast<bool>(features->HybridMeta) ? features->HybridMeta.Config() : nullptr;
    // The saved RaceNum already includes a win from this finish. With a first appearance of 5, a
    // saved 4 opens the leaderboard (4 + 1 >= 5) and a saved 3 does not.
    if (hybrid && hybrid->WorldwideLeaderboardEnabled &&
        DataManager::GetRaceSettings().RaceNum + 1 >= hybrid->WorldwideLeaderboardFirstTimeAppearance) {
        LeaveToWorldwideLeaderboardScreen();
        return;
    }
    // The first callback opens the menu and the second tells whether the level is loaded. A
    // missing level manager counts as loaded, so that the curtain has nothing to wait for.
    Pelmar::Common::View::LoadingView::Show(
        [] {
            if (GameManager* game = GameManager::Instance()) game->OpenMenu();
        },
        [] {
            const LevelManager* levels = LevelManager::Instance();
            return !levels || levels->IsLoaded();
        },
        true, true);
}

// Relies on LeaveLevelEndScreen having claimed the exit and settled the coins; called alone, it
// does neither.
void LevelEndManager::LeaveToWorldwideLeaderboardScreen() {
    UIManager* ui = UIManager::Instance();
    if (ui) ui->Clean();
    if (ui && ui->OpenScreen<WorldwideLeaderboardScreen>()) return;  // its Continue leads to the menu
    engine::Log::Error("LevelEndManager: the worldwide leaderboard screen could not be opened; back to the menu");
    Pelmar::Common::View::LoadingView::Show(
        [] {
            if (GameManager* game = GameManager::Instance()) game->OpenMenu();
        },
        [] {
            const LevelManager* levels = LevelManager::Instance();
            return !levels || levels->IsLoaded();
        },
        true, true);
}

void LevelEndManager::LeaveToCardPackScreen() {
    // Only tests the flag. The claim belongs to LeaveLevelEndScreenAfterCardPackScreen, which
    // would be turned away by ClaimWayOut if the flag were set here.
    if (m_LeaveTaken) {
        engine::Log::Warning("LevelEndManager: the results screen is already being left");
        return;
    }
    const CardPack pack{EndLevelCardPackId, EndLevelCardPackQuantity};
    UIManager* ui = UIManager::Instance();
    CardPackOpeningScreen* screen = ui ? ui->OpenScreen<CardPackOpeningScreen>() : nullptr;
    if (!screen) {
        engine::Log::Error("LevelEndManager: the card pack screen could not be opened; back to the menu");
        // Leaves by the same steps as a finished pack sequence, so the coins are settled and the
        // cup advances without the pack screen too.
        LeaveLevelEndScreenAfterCardPackScreen();
        return;
    }
    engine::Ref<LevelEndManager> self(this);
    screen->StartCardPackSequence(pack, ScreenPlacement::endLevel, [self] {
        if (LevelEndManager* manager = self.Get()) manager->LeaveLevelEndScreenAfterCardPackScreen();
    });
}

// Keeps the order of LeaveLevelEndScreen but opens the menu directly, with neither the worldwide
// leaderboard nor the loading curtain in between.
void LevelEndManager::LeaveLevelEndScreenAfterCardPackScreen() {
    if (!ClaimWayOut()) return;
    SettleOwedCoins();
    if (IsWin())
        if (CupManager* cups = CupManager::Instance()) cups->AddWonRaceProgress();
    if (Camera3dToUIManager* projection = Camera3dToUIManager::Instance()) projection->StopProjection();
    if (GameManager* game = GameManager::Instance()) game->OpenMenu();
}
