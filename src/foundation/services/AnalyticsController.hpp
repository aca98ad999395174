#pragma once
// AnalyticsController: the game's analytics reports (race start and end, one item transaction per
// wallet change, custom events) sent through the game services, and the advert placement names.
//
// The reports read the race, the score, the cards and the cups, which live in later subsystems;
// those hand their readings over through AnalyticsContext (per engine). A reading that was never
// handed over reports its empty value ("" for a card, 0 for a number).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "platform/GameServices.hpp"

enum class TransactionItem { coins = 0, gems = 1, skipits = 2 };

namespace Tracking {
enum class TransactionPlacement {
    NULL_ = 0,
    cheat = 1,
    shop = 2,
    shop_free_deal = 3,
    shop_rv = 4,
    shop_special_offer = 5,
    skins_shop = 6,
    skins_shop_rv = 7,
    level_end = 8,
    level_end_rv = 9,
    chestroom = 10,
    transport_shop = 11,
    in_game = 12,
    card_upgrade = 13,
    powerup_upgrade = 14,
    skipit_introduction = 15,
    skipit = 16,
    reward_bubble = 17
};
enum class TransactionSubPlacement {
    NULL_ = 0,
    shopSkinsCommon = 1,
    shopSkinsRare = 2,
    shopSkinsLegendary = 3,
    shopSkinsCommonVisualUpgraded = 4,
    shopSkinsRareVisualUpgraded = 5,
    shopSkinsLegendaryVisualUpgraded = 6,
    glider_shop = 7,
    buoy_shop = 8
};
std::string_view SubPlacementName(TransactionSubPlacement s);
}  // namespace Tracking

// The analytics context of one wallet change.
struct TransactionInfo {
    Tracking::TransactionPlacement placement = Tracking::TransactionPlacement::NULL_;
    Tracking::TransactionSubPlacement subPlacement = Tracking::TransactionSubPlacement::NULL_;
    std::string level;
    TransactionInfo() = default;
    TransactionInfo(Tracking::TransactionPlacement p, Tracking::TransactionSubPlacement s)
        : placement(p), subPlacement(s) {}
    TransactionInfo Copy() const { return TransactionInfo(placement, subPlacement); }
    platform::ItemTransaction GetItemTransactionParameters(TransactionItem item,
                                                           platform::ItemCategory itemType,
                                                           platform::TransactionDirection direction,
                                                           int units, int balance) const;
};

// What the card reports say of a card.
struct AnalyticsCard {
    std::string name;
    std::string type;    // "Character", "Floatie", "Glider"
    std::string rarity;  // "Common", "Rare", "Epic", "Legendary"
    int savedCount = 0;
    int savedLevel = 0;
    bool canUpgrade = false;
};

// The race's readings at its end.
struct RaceEndReading {
    double score = 0;  // the position bonus coins
    float completionPercentage = 0;
    int kills = 0, sharkKills = 0, leaderboardPosition = 0;
    int gliderUsed = 0, speedBoostUsed = 0, jetstreamUsed = 0, freeJumps = 0, hitJumps = 0, obstaclesHit = 0;
    float timeOnTube = 0, timeInAir = 0;
    int itemBoxUsed = 0, duckUsed = 0, buoyUsed = 0, iceUsed = 0, electricUsed = 0;
    double bonusCoins = 0;  // the finished report's score
};

struct AnalyticsContext {
    explicit AnalyticsContext(engine::Engine&) {}
    std::function<std::optional<std::string>(std::string_view cardType)> selectedCardId;
    std::function<int()> currentCupIndex;
    std::function<bool()> sharkUsed;
    std::function<RaceEndReading()> raceEnd;
    std::function<int(TransactionItem)> balance;
    static AnalyticsContext* Current();
};

class AnalyticsController {
public:
    // Placements and event names.
    static constexpr std::string_view BeforeLeaderboard = "before_leaderboard";
    static constexpr std::string_view AfterDeath = "after_death";
    static constexpr std::string_view AfterLeaderboard = "after_leaderboard";
    static constexpr std::string_view BeforeGameFS = "before_game_fs";
    static constexpr std::string_view MoreCoins = "more_coin_shop";
    static constexpr std::string_view Revive = "revive";
    static constexpr std::string_view DoubleCoinLeaderboard = "double_coin_leaderboard";
    static constexpr std::string_view MoreCoinMenu = "more_coin_menu";
    static constexpr std::string_view StartBoost = "start_boost";
    static constexpr std::string_view StartBoostPrerun = "start_boost_prerun";
    static constexpr std::string_view GliderFS = "glider_fs";
    static constexpr std::string_view HombeBUuttoFS = "home_button_fs";
    static constexpr std::string_view CardPack = "cardpack_rv";
    static constexpr std::string_view CardCollected = "card_collected";
    static constexpr std::string_view CardUpgraded = "card_upgraded";
    static constexpr std::string_view LeaderboardHybridMetaRV = "leaderboard_rv_hybrid_meta";
    static constexpr std::string_view SkipItUsed = "skipit_used";
    static const std::vector<int>& Providers();

    static void GameStart();
    static void GameEnd(bool win);
    static void SharkModeFinished(float startTime, int kills);
    static void TrackCurrencyReceived(TransactionItem item, int amount,
                                      Tracking::TransactionPlacement placement,
                                      Tracking::TransactionSubPlacement subPlacement);
    static void TrackCurrencySpent(TransactionItem item, int amount, Tracking::TransactionPlacement placement,
                                   Tracking::TransactionSubPlacement subPlacement);
    static platform::ItemCategory GetItemType(TransactionItem item);
    static void OnItemTransaction(platform::ItemTransaction record);
    // `placement` is sent as given: the caller adds the "skipit_" prefix.
    static void TrackSkipItUsed(const std::string& placement);
    static void TrackCardCollected(const AnalyticsCard& card, int cardCount, const std::string& placement);
    static void TrackCardUpgraded(const AnalyticsCard& card);
    static void mainview();
    static void RVButtonDisplayed(std::string_view placement);
    static void CustomEvent_StartBoostTriggered(const std::string& mode);
    static void PowerUpUpgradeBought(const std::string& powerUpType, int powerUpLevel);

    // Scaled time of the last game-started report (per engine).
    static float LastGameStartTime();

private:
    static void SendCustom(std::string name, platform::Properties properties);
    static void Track(TransactionItem item, int amount, Tracking::TransactionPlacement placement,
                      Tracking::TransactionSubPlacement subPlacement,
                      platform::TransactionDirection direction);
};
