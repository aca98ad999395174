/*
 * Gathers readings about races, cards and wallet changes and hands them as reports to the
 * platform's game services. Values come from DataManager, from arguments and from the callbacks in
 * the engine's AnalyticsContext, and are packed into a property list or an item transaction.
 * Wallet changes go through Track into OnItemTransaction, and most custom events through
 * SendCustom. The service is looked up for each report, which is dropped with a warning if there
 * is none. The one state kept is the game time of the last GameStart, which SharkModeFinished
 * subtracts, so GameStart has to run first for that figure to count from the race's start.
 */
#include "foundation/services/AnalyticsController.hpp"

#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/PlatformServices.hpp"

namespace Tracking {
// The enum's number is the index into the table, so a new sub-placement needs its name at the same
// position: glider_shop is 7 and names[7] is "glider_shop". A number past the end reads "NULL",
// and so does a negative one, which the cast turns into a huge index. OnItemTransaction strips the
// "NULL" marker before sending.
std::string_view SubPlacementName(TransactionSubPlacement s) {
    static constexpr std::string_view names[] = {"NULL",
                                                 "shopSkinsCommon",
                                                 "shopSkinsRare",
                                                 "shopSkinsLegendary",
                                                 "shopSkinsCommonVisualUpgraded",
                                                 "shopSkinsRareVisualUpgraded",
                                                 "shopSkinsLegendaryVisualUpgraded",
                                                 "glider_shop",
                                                 "buoy_shop"};
    const auto i = static_cast<std::size_t>(s);
    return i < std::size(names) ? names[i] : "NULL";
}
}  // namespace Tracking

// Copies the values without judging them: NULL_ placements and an empty level are still in the
// result. A TransactionInfo built from two placements has no level, so the record must pass
// through OnItemTransaction, which fills the level and clears the markers.
platform::ItemTransaction TransactionInfo::GetItemTransactionParameters(
    TransactionItem item, platform::ItemCategory itemType, platform::TransactionDirection direction,
    int units, int balance) const {
    platform::ItemTransaction t;
    t.item = static_cast<int>(item);
    t.category = itemType;
    t.direction = direction;
    t.units = units;
    t.balance = balance;
    t.placement = static_cast<int>(placement);
    t.subPlacement = std::string(Tracking::SubPlacementName(subPlacement));
    t.level = level;
    return t;
}

namespace {

// Held by the engine through GetSystem, so one engine's start time does not leak into the next. It
// stays 0 until the first GameStart.
struct AnalyticsState {
    explicit AnalyticsState(engine::Engine&) {}
    float lastGameStartTime = 0;
};

// Can return null, so callers check the result. It is asked again for each report instead of being
// kept, because the services belong to whatever is current at that moment.
platform::IGameServices* Services() {
    platform::IGameServices* s = foundation::CurrentGameServices();
    if (!s) engine::Log::Warning("No game services: an analytics report is dropped");
    return s;
}

// Asks for the manager before its configuration; with either one absent the feature counts as off
// and the race reports go out without their extra properties.
bool HybridMetaOn() {
    auto* config = Pelmar::Features::FeatureManager::Instance()
                       ? Pelmar::Features::FeatureManager::Configuration()
                       : nullptr;
    return config && static_cast<bool>(config->HybridMeta);
}

// Reports "" in three cases: no engine, no callback handed over, or a callback that finds nothing
// selected.
std::string SelectedCard(std::string_view type) {
    AnalyticsContext* c = AnalyticsContext::Current();
    if (!c || !c->selectedCardId) return "";
    return c->selectedCardId(type).value_or("");  // no selection reports ""
}

// The callback is tested before the call because calling an empty std::function throws.
int CupIndex() {
    AnalyticsContext* c = AnalyticsContext::Current();
    return c && c->currentCupIndex ? c->currentCupIndex() : 0;
}
bool SharkUsed() {
    AnalyticsContext* c = AnalyticsContext::Current();
    return c && c->sharkUsed ? c->sharkUsed() : false;
}
// The race reports and mainview use this number plus one, so a saved 4 is reported as race "5";
// OnItemTransaction writes it as it is.
int RaceNum() {
    return DataManager::GetRaceSettings().RaceNum;
}

}  // namespace

// The context lives in the current engine, so fetch it for each use rather than keep the pointer
// beyond that engine.
AnalyticsContext* AnalyticsContext::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetSystem<AnalyticsContext>() : nullptr;
}

const std::vector<int>& AnalyticsController::Providers() {
    static const std::vector<int> providers{1, 2, 0};
    return providers;
}

float AnalyticsController::LastGameStartTime() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetSystem<AnalyticsState>().lastGameStartTime : 0;
}

// The properties are filled only while HybridMeta is on; otherwise the start is reported with an
// empty list.
void AnalyticsController::GameStart() {
    platform::Properties p;
    if (HybridMetaOn()) {
        p.push_back({"character", SelectedCard("Character")});
        p.push_back({"glider", SelectedCard("Glider")});
        p.push_back({"floatie", SelectedCard("Floatie")});
        p.push_back({"cup_index", CupIndex()});
        p.push_back({"shark_used", SharkUsed()});
    }
    if (auto* s = Services()) s->ReportGameStarted(std::to_string(RaceNum() + 1), p);
    // Stored whether or not a service took the report, so later time differences still count from
    // this race.
    if (engine::Engine* e = engine::Engine::Current())
        e->GetSystem<AnalyticsState>().lastGameStartTime = e->GetTime().GameTime();
}

// The race number is read again here, so the saved number must not move on between GameStart and
// this call if both reports are to name the same race.
void AnalyticsController::GameEnd(bool win) {
    AnalyticsContext* c = AnalyticsContext::Current();
    // Without the callback the reading is all zeros, and the finish is still reported.
    RaceEndReading r = c && c->raceEnd ? c->raceEnd() : RaceEndReading{};
    platform::Properties p;
    if (HybridMetaOn()) {
        // The score property is r.score, while the report itself carries r.bonusCoins as its
        // score. A lost race sends leaderboard position 0 whatever the reading holds.
        p = {{"character", SelectedCard("Character")},
             {"glider", SelectedCard("Glider")},
             {"floatie", SelectedCard("Floatie")},
             {"score", r.score},
             {"cup_index", CupIndex()},
             {"completion_percentage", r.completionPercentage},
             {"kills", r.kills},
             {"shark_kills", r.sharkKills},
             {"leaderboard_position", win ? r.leaderboardPosition : 0},
             {"shark_used", SharkUsed()},
             {"glider_used", r.gliderUsed},
             {"speedboost_used", r.speedBoostUsed},
             {"jetstream_used", r.jetstreamUsed},
             {"free_jumps", r.freeJumps},
             {"hit_jumps", r.hitJumps},
             {"obstacles_hit", r.obstaclesHit},
             {"time_on_tube", r.timeOnTube},
             {"time_in_air", r.timeInAir},
             {"item_box_used", r.itemBoxUsed},
             {"duck_used", r.duckUsed},
             {"buoy_used", r.buoyUsed},
             {"ice_used", r.iceUsed},
             {"electric_used", r.electricUsed}};
    }
    if (auto* s = Services())
        s->ReportGameFinished(win, static_cast<float>(r.bonusCoins), std::to_string(RaceNum() + 1), p);
}

// Adds the "custom" type and the provider list, so callers supply just a name and properties. Both
// are taken by value and moved into the event, which spares a copy for temporaries.
void AnalyticsController::SendCustom(std::string name, platform::Properties properties) {
    platform::CustomEvent e;
    e.name = std::move(name);
    e.properties = std::move(properties);
    e.type = "custom";
    e.providers = Providers();
    if (auto* s = Services()) s->ReportCustomEvent(e);
}

// The property holds a span of time, not a count: a start at 42.5 in a race begun at 30 sends
// 12.5. startTime must come from the same game clock that GameStart stores.
void AnalyticsController::SharkModeFinished(float startTime, int kills) {
    SendCustom("shark_mode_triggered",
               {{"shark_mode_triggered_times", startTime - LastGameStartTime()}, {"kills_shark", kills}});
}

// There is no default case, so a compiler can warn when a new item is left out; a number outside
// the enum falls through to Unknown.
platform::ItemCategory AnalyticsController::GetItemType(TransactionItem item) {
    switch (item) {
        case TransactionItem::coins:
            return platform::ItemCategory::SoftCurrency;
        case TransactionItem::gems:
            return platform::ItemCategory::HardCurrency;
        case TransactionItem::skipits:
            return platform::ItemCategory::Other;
    }
    return platform::ItemCategory::Unknown;
}

// The balance is read at the time of this call, so call it after the wallet has changed if the
// record is to show the new balance. With no balance callback it is 0.
void AnalyticsController::Track(TransactionItem item, int amount, Tracking::TransactionPlacement placement,
                                Tracking::TransactionSubPlacement subPlacement,
                                platform::TransactionDirection direction) {
    TransactionInfo info(placement, subPlacement);
    AnalyticsContext* c = AnalyticsContext::Current();
    const int balance = c && c->balance ? c->balance(item) : 0;
    OnItemTransaction(info.GetItemTransactionParameters(item, GetItemType(item), direction, amount, balance));
}

// The amount is passed on unchanged; the In direction is what marks it as a gain.
void AnalyticsController::TrackCurrencyReceived(TransactionItem item, int amount,
                                                Tracking::TransactionPlacement placement,
                                                Tracking::TransactionSubPlacement subPlacement) {
    Track(item, amount, placement, subPlacement, platform::TransactionDirection::In);
}

void AnalyticsController::TrackCurrencySpent(TransactionItem item, int amount,
                                             Tracking::TransactionPlacement placement,
                                             Tracking::TransactionSubPlacement subPlacement) {
    Track(item, amount, placement, subPlacement, platform::TransactionDirection::Out);
}

// Takes its own copy because it rewrites the record. Records built elsewhere may be passed in
// directly and get the same treatment as those from Track.
void AnalyticsController::OnItemTransaction(platform::ItemTransaction record) {
    using Tracking::TransactionPlacement;
    // Cheat changes leave before the service lookup, so they cause neither a report nor a warning.
    if (record.placement == static_cast<int>(TransactionPlacement::cheat)) return;
    // A level set by the caller wins; the race number fills only an empty one.
    if (record.level.empty()) record.level = std::to_string(RaceNum());
    // Clearing the field reports no placement at all; otherwise 0 would go out as if it were a
    // real one. The sub-placement's "NULL" text is cleared for the same reason.
    if (record.placement == static_cast<int>(TransactionPlacement::NULL_)) record.placement.reset();
    if (record.subPlacement == "NULL") record.subPlacement.reset();
    if (auto* s = Services()) s->ReportItemTransaction(record);
}

void AnalyticsController::TrackSkipItUsed(const std::string& placement) {
    SendCustom(std::string(SkipItUsed), {{"placement", placement}});
}

// cardCount is what this one gift brought, while the total and level come from the card. Nothing
// is read from the save here, so the caller must fill the card with the figures it wants reported.
void AnalyticsController::TrackCardCollected(const AnalyticsCard& card, int cardCount,
                                             const std::string& placement) {
    SendCustom(std::string(CardCollected), {{"card_name", card.name},
                                            {"card_type", card.type},
                                            {"card_rarity", card.rarity},
                                            {"nb_received", cardCount},
                                            {"placement", placement},
                                            {"total_cards_cumulated", card.savedCount},
                                            {"current_card_level", card.savedLevel},
                                            {"can_be_upgraded", card.canUpgrade}});
}

// savedLevel is sent as the new level, so the card has to be filled after the upgrade is stored.
void AnalyticsController::TrackCardUpgraded(const AnalyticsCard& card) {
    SendCustom(std::string(CardUpgraded), {{"card_name", card.name},
                                           {"card_type", card.type},
                                           {"card_rarity", card.rarity},
                                           {"new_card_level", card.savedLevel},
                                           {"total_cards_cumulated", card.savedCount}});
}

// Without services the game count is 0 and SendCustom then drops the event.
void AnalyticsController::mainview() {
    platform::IGameServices* s = Services();
    const int games = s ? s->GamesPlayed() : 0;
    std::string screen = "normal";
    if (ABTestLoader* loader = ABTestLoader::Instance()) {
        const auto& boost = loader->startBoostRVConfig;
        // The minimum is compared with the race about to be played: with a minimum of 5, a saved
        // race number of 4 already shows "shark_boost".
        if (boost.Shark_Enabled && RaceNum() + 1 >= boost.ActivateFromMinRaceNum) screen = "shark_boost";
    }
    SendCustom("mainview",
               {{"game_count", games}, {"coin_balance", DataManager::GetCoins()}, {"screen_type", screen}});
}

void AnalyticsController::RVButtonDisplayed(std::string_view placement) {
    if (auto* s = Services()) s->ReportRewardedButtonShown(placement);
}

void AnalyticsController::CustomEvent_StartBoostTriggered(const std::string& mode) {
    platform::IGameServices* s = Services();
    SendCustom("start_booster_triggered", {{"game_count", s ? s->GamesPlayed() : 0}, {"mode", mode}});
}

// Builds the event itself instead of using SendCustom, so type and providers keep the defaults of
// CustomEvent.
void AnalyticsController::PowerUpUpgradeBought(const std::string& powerUpType, int powerUpLevel) {
    platform::CustomEvent e;
    e.name = "power_up_upgrade_bought";
    e.properties = platform::Properties{{"power_up_type", powerUpType}, {"power_up_level", powerUpLevel}};
    if (auto* s = Services()) s->ReportCustomEvent(e);
}
