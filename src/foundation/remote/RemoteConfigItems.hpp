/*
 * Defines the records that served configuration is laid over, and states for each how it is read
 * and which values it may hold. The macros near the end tie a record to its served name and its
 * JSON members, and ServedRanges adds limits on the values. A fetch uses all of these: it asks for
 * the item by ServedName, matches the document against the member list, and runs the range check
 * on a copy before the record is replaced. A new setting therefore needs a member with a default,
 * an entry in the member list and, where its type allows unusable values, a range line.
 */
#pragma once
// The remote configuration items: plain records whose member initialisers are the built-in
// defaults, served by name (the class name) through the game services and laid over those
// defaults. Readers go through ABTestLoader (or the feature registry for feature items) every
// time they need a value, never keeping a copy across the start-up fetch.
#include <string>
#include <vector>

#include "engine/data/Json.hpp"
#include "foundation/remote/FeatureConfig.hpp"
#include "foundation/remote/JsonOverride.hpp"

// ---- general tuning and switches ----

struct GeneralConfig {
    // A served document may name just some members; the others keep the values below.
    // {"SharkModeDuration": 8} changes the 5 and nothing else.
    bool SharkModeEnabled = false;
    float SharkModeDuration = 5.0f;
    bool FixGaps = false;
    bool FSBeforeGame = false;
    bool FSBeforeLeaderboard = true;
    float KillHelper = 1.0f;
    float SharkBaseSpeed = 1.2f;
    // Both limits are exclusive: the counter must be above the value. -1 therefore lets a counter
    // of 0 pass, while 0 asks for at least one.
    int FSBeforeGameMinSessions = -1;
    int FSBeforeGameMinGames = -1;
    bool UseShorterLevels = false;
    float ShorterLevelsStartLength = 450.0f;
    int ShorterLevelsStartBotsCount = 3;
    // The range check lets 0 through, so code that divides by this has to handle 0 itself.
    int ShorterLevelsAmountOfLevelsToLerp = 10;
    bool UseFinishMagnetism = false;
    bool HighlightFinish = false;
    bool UseSoundFX = false;
    float JumpAheadDistance = 700.0f;
    float JumpAheadDuration = 5.0f;
    bool ShowFSAfterGlider = false;
    bool UseMusicFX1 = false;
    bool UseMusicFX2 = false;

    // Whether an interstitial may come before a race, by the game services' counters of games
    // played and launches.
    bool CanTriggerFSBeforeGame() const;
    // Both conditions must hold. With a games limit of 3, the third game played still answers no
    // and the fourth passes on to the launch test; with a sessions limit of 2, that test needs a
    // third launch. FSBeforeGame is not read here, so a caller that depends on it tests it
    // separately.
    bool CanTriggerFSBeforeGame(int gamesPlayed, int applicationLaunches) const {
        if (FSBeforeGameMinGames >= gamesPlayed) return false;
        return FSBeforeGameMinSessions < applicationLaunches;
    }
};

struct StartBoostRVConfig {
    int ActivateFromMinRaceNum = 0;
    bool Shark_Enabled = true;
    // The two ranks have no range check beyond their type, so a reader cannot count on the first
    // being no greater than the second.
    int MinRank_TopRankingStart = 1;
    int MaxRank_TopRankingStart = 1;
    // Stands for all start boosts together; a flag added for another boost has to be joined in
    // here.
    bool AnyBoostsEnabled() const { return Shark_Enabled; }
};

struct MiscImprovementsConfig {
    bool ActivateBigNotifications = false;
    float RVCoinsMultiplier = 2.0f;
    float ActivateNoRVCoinsRewardButtonDelay = 0;
    bool ActivateAlternateFlight = false;
    float AlternateFlightGasTime = 2.0f;
    bool AlternateFlightRotation = false;
    // Text, not a number: a document has to serve "2" in quotes. A bare 2 is the wrong JSON kind
    // and would refuse the whole document, including its other members.
    std::string NbRevives = "1";
};

// The control-scheme switch (not the feature items' base of the same name).
struct FeatureConfig {
    // The one member that can be served. The two constants below belong to the type, not to a
    // record, and have no entry in the member list.
    bool NewFlyControl = false;
    static constexpr bool NewUI = true;
    static constexpr bool WinLoseScreenFixed = true;
};

namespace RemoteConfigs {

struct OptimizationS2Config {
    bool SingularMission = false;
    bool Chestroom = false;
    // LegacySwitches reads this flag and the next two, and turns on the older system behind each.
    bool Upgrade = false;
    bool UpgradeV2 = false;
    bool PassiveIncome = false;
    int FirstTimeAppearanceChestRoom = 8;
    int FirstTimeAppearancePassiveIncome = 8;
};

struct PowerupsV1 {
    int ShowingAfterRace = 2;
};

struct OptimizationS1Config {
    // The only flag of this record that LegacySwitches reads.
    bool Powerups = false;
    bool ShowcaseCharacter = false;
    bool WWLeaderboard = false;
    bool SoundEffects = false;
};

// A part of OptimizationS3Config and not an item of its own, so it has JSON members but no served
// name. The document nests it: {"TransportShop": {"Enabled": true}} turns the shop on and leaves
// FirstTimeAppearance at 2.
struct TransportShopConfig {
    bool Enabled = false;
    int FirstTimeAppearance = 2;
};

struct OptimizationS3Config {
    TransportShopConfig TransportShop;
    // LegacySwitches::TransportShop looks only at the nested Enabled, so none of these four flags
    // turns the shop on.
    bool TransportShop_OnlyBuoys = false;
    bool TransportShop_OnlyGliders = false;
    bool TransportShop_GliderIcon = false;
    bool TransportShop_BuoyIcon = false;
};

}  // namespace RemoteConfigs

// A plain record without the FeatureConfig base, so no Feature<T> wrapper compares its
// FirstTimeAppearance with the level. FeatureConfiguration::PowerUpV2() is a separate constant and
// does not read it.
struct PowerUpV2 {
    bool IsEnabled = false;
    int FirstTimeAppearance = 4;
};

// The build switches a served configuration may turn on ("FeatureConfiguration").
struct ServedSwitches {
    // Served under "FeatureConfiguration", not under the struct's own name. InitializeFeatures
    // copies both flags into the registry, where readers find them; the record itself is then
    // dropped.
    bool RealisticAI = false;
    // The game opens in its first custom mode ("Dodge Wall") once the first race is built.
    bool CustomGameModes = false;
};

// Like PowerUpV2, a plain record: whoever reads it has to apply both the flag and the first
// appearance.
struct BotV2Feature {
    bool IsEnabled = false;
    int FirstTimeAppearance = 4;
};

// ---- items read by the economy and the meta progression ----

struct IAPShopRemoteConfig {
    // Every member here must stay an int of 0 or more, because the range check walks the whole
    // member list with one rule.
    int SmallCardPacksQuantity = 6;
    int MediumCardPacksQuantity = 10;
    int LargeCardPacksQuantity = 15;
    int SmallCardPacksPrice = 30;
    int MediumCardPacksPrice = 60;
    int LargeCardPacksPrice = 100;
    int DealGemsQuantity = 3;
    // In hours, like DealCoinsCooldown; 0 is accepted.
    int DealGemsCooldown = 3;
    int SmallGemsQuantity = 50;
    int MediumGemsQuantity = 550;
    int LargeGemsQuantity = 1200;
    int ExtraLargeGemsQuantity = 3200;
    int SmallSkipItsQuantity = 10;
    int MediumSkipItsQuantity = 30;
    int LargeSkipItsQuantity = 100;
    int ExtraLargeSkipItsQuantity = 250;
    int DealCoinsQuantity = 250;
    int DealCoinsCooldown = 1;
    int SmallCoinsQuantity = 500;
    int MediumCoinsQuantity = 1500;
    int LargeCoinsQuantity = 3500;
    int ExtraLargeCoinsQuantity = 8000;
    int SmallCoinsPrice = 20;
    int MediumCoinsPrice = 50;
    int LargeCoinsPrice = 100;
    int ExtraLargeCoinsPrice = 200;
};

struct CupRemoteConfiguration {
    // The fetch checks only that this is a JSON string. What the string holds passes unseen, so
    // the code that parses it has to check it, and a nested object in place of the string is
    // refused.
    std::string Json;
};

struct PowerUpsRemoteConfiguration {
    // Four separate strings, each held to the same rule as the cup's: the fetch does not look
    // inside them.
    std::string FreezeConfigurationJson;
    std::string GiantConfigurationJson;
    std::string RubberDuckConfigurationJson;
    std::string ShockConfigurationJson;
};

struct CardRemoteConfiguration {
    int CardMaxLevel = 15;
    int BaseCardCountRequirement = 1;
    float CardCountRequirementMultiplier = 1.5f;
    int BaseCardUpgradePrice = 300;
    float CardUpgradePriceMultiplier = 1.05f;
    // The member's name is also its JSON key, so this spelling is part of the served format and a
    // rename would stop matching documents that use it. The defaults add up to 100, but neither
    // that total nor the number of entries is checked.
    std::vector<float> RarytyDropChances{67, 27, 5, 1};
    std::string Json;
};

struct ChestRoomRemoteConfig {
    std::string ChestsConfigurationJson;
    int FirstTimeAppearance = 8;
    // 0 passes the range check, so a reader that uses this as a divisor has to treat 0 apart.
    int KeyInRaceInterval = 1;
};

namespace Pelmar::Features::FTUE {
struct FlowRemoteConfiguration {
    std::string Json;
};
}  // namespace Pelmar::Features::FTUE

// ---- feature items ----

// Hybrid meta is on from the first race whatever is served: its answers are constants.
struct HybridMetaRemoteConfiguration : Pelmar::Features::FeatureConfig {
    // With the constant answers true and 0, the wrapper reads as on from level 0. That in turn
    // switches off the four answers of FeatureConfiguration that negate HybridMeta:
    // SkinShopPolish, TransportShop, RaritySkinShop and PassiveIncome.
    bool IsEnabled = true;
    int FirstTimeAppearance = 0;
    bool KillCountEnabled = false;
    float ReviveCountDownDuration = 5.0f;
    int RvCardPackCapCount = 2;
    int RvCardCount = 2;
    bool ChestRoomEnabled = true;
    bool WorldwideLeaderboardEnabled = false;
    int WorldwideLeaderboardFirstTimeAppearance = 4;
    std::string ChatInviteLink;
    bool GetIsEnabledValue() const override { return true; }
    int GetFirstTimeAppearanceValue() const override { return 0; }
};

struct SpecialOffer : Pelmar::Features::FeatureConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
    int DiscountPercent = 65;
    // The default quantities equal the shop's large coin pack, medium gem pack and large card pack
    // (3500, 550 and 15), but they are separate values: a change to the shop's items does not
    // carry over to the offer.
    int CoinsQuantity = 3500;
    int GemsQuantity = 550;
    std::string CardPackID = "largecardpacks";
    int CardsQuantity = 15;
    bool GetIsEnabledValue() const override { return true; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};

namespace Pelmar::RandomRewardBubble {
struct RewardBubbleConfig : Pelmar::Features::FeatureConfig {
    // On by default, but held back by the level: with the default of 8 it first appears when
    // RaceNum has reached 7, as the level is RaceNum + 1.
    bool IsEnabled = true;
    int FirstTimeAppearance = 8;
    // 0 is accepted here as well, so it cannot be used as a divisor without a test.
    int AppearanceInterval = 2;
    int RewardGems = 10;
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};
}  // namespace Pelmar::RandomRewardBubble

struct LocalNotificationConfig : Pelmar::Features::FeatureConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
    // The three lists are independent and nothing checks that their lengths agree. By default
    // there is one title and one body for three delays, so a reader must not index the texts by a
    // delay's position without a bounds check.
    std::vector<std::string> Titles{"Free Gems available! \U0001F911"};
    std::vector<std::string> Bodies{
        "Claim your Free Gems and Coins before they are gone! \U0001F48E\U0001F4B0"};
    // 1440 minutes make a day, so the defaults are 3, 7 and 14 days.
    std::vector<int> DelaysInMinutes{4320, 10080, 20160};
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};

namespace Pelmar::Features::RemoveLevelGlider {
struct RemoveLevelGliderConfig : Pelmar::Features::FeatureConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};
}  // namespace Pelmar::Features::RemoveLevelGlider

struct SkipItsRemoteConfiguration : Pelmar::Features::FeatureConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
    // Separate from the feature's own gate: the wrapper compares only FirstTimeAppearance with the
    // level, so the code for the intro has to compare this one itself.
    int IntroFirstTimeAppearance = 6;
    int IntroFreeQuantity = 1;
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};

// ---- legacy items, never fetched or read; kept with their defaults ----

struct TransportShopABConfig {
    // The records in this section have no ServedName, which is only declared for them, so passing
    // one to ABTestLoader::Fetch does not compile until it gets a served record entry below.
    bool IsEnabled = false;
    int FirstTimeAppearanceBouy = 2;
    int FirstTimeAppearanceGlider = 3;
};
struct TransportShopOnlyBuoysConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 2;
};
struct TransportShopOnlyGlidersConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 2;
};
struct NoAdsCrossPromoConfig {
    bool IsEnabled = false;
};
struct CrossPromoConfig {
    bool ActivateCrossPromo = true;
    int DisplayGameFrequency = -1;
    int DisplaySessionFrequency = -1;
    int NbDisplayBeforeHide = -1;
    std::vector<std::string> WaterfallGameList;
    std::string WaterfallId;
};
struct SkinsVisualUpgrade {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
};
struct SkinsVisualUpgradeYellow {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
};
// Answers like a feature item, as the next record does, but FeatureConfiguration has no wrapper
// for either, so no switch depends on them.
struct ImprovedRVConfiguration : Pelmar::Features::FeatureConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};
struct ImprovedFTUEConfig : Pelmar::Features::FeatureConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};

// ---- the served records: each one's name and JSON members (in field order), written once ----

namespace foundation {
// The name a record is served under (the item's key), declared with each served record below.
template <class T>
struct ServedName;
}  // namespace foundation

// engine::Field("m", &C::m) for each member m of the record C.
#define FOUNDATION_PARENS ()
// The preprocessor does not expand a macro again inside its own expansion, so a list is unrolled
// by repeated scans, about one more member each time. Three levels of three nested calls give 3 x
// 3 x 3 = 27 innermost scans, and the outer levels add their own. The longest list,
// IAPShopRemoteConfig, has 26 members. A list that outgrows the scans leaves a macro name
// unexpanded and fails to compile; another nested call then gives more room.
#define FOUNDATION_EXPAND(...) FOUNDATION_EXPAND3(FOUNDATION_EXPAND3(FOUNDATION_EXPAND3(__VA_ARGS__)))
#define FOUNDATION_EXPAND3(...) FOUNDATION_EXPAND2(FOUNDATION_EXPAND2(FOUNDATION_EXPAND2(__VA_ARGS__)))
#define FOUNDATION_EXPAND2(...) FOUNDATION_EXPAND1(FOUNDATION_EXPAND1(FOUNDATION_EXPAND1(__VA_ARGS__)))
#define FOUNDATION_EXPAND1(...) __VA_ARGS__
// __VA_OPT__ drops everything for an empty list, so a record without members gets an empty tuple.
#define FOUNDATION_FIELDS(C, ...) __VA_OPT__(FOUNDATION_EXPAND(FOUNDATION_FIELDS_NEXT(C, __VA_ARGS__)))
// Emits the first member and, if more remain, leaves a call for the next scan. For (C, a, b) the
// first pass gives engine::Field("a", &C::a) and a pending call with (C, b); the next scan turns
// that into engine::Field("b", &C::b), and nothing is left to follow.
#define FOUNDATION_FIELDS_NEXT(C, m, ...) \
    engine::Field(#m, &C::m) __VA_OPT__(, FOUNDATION_FIELDS_AGAIN FOUNDATION_PARENS(C, __VA_ARGS__))
// Names the macro above indirectly. The separate parentheses keep this from expanding in the same
// pass, where the inner call would be blocked as recursion.
#define FOUNDATION_FIELDS_AGAIN() FOUNDATION_FIELDS_NEXT

// The JSON members of a record (one served on its own, or a part of one).
#define FOUNDATION_JSON_RECORD(C, ...)                                                      \
    template <>                                                                             \
    struct engine::JsonFields<C> {                                                          \
        static constexpr auto fields = std::make_tuple(FOUNDATION_FIELDS(C, __VA_ARGS__)); \
    };
// A record served on its own: the name it is served under, then its JSON members.
#define FOUNDATION_SERVED_RECORD(C, served, ...)     \
    template <>                                      \
    struct foundation::ServedName<C> {               \
        static constexpr const char* value = served; \
    };                                               \
    FOUNDATION_JSON_RECORD(C, __VA_ARGS__)

// Each entry is both the JSON key and the member pointer, so a misspelt member does not compile,
// while a renamed one changes the served format. The entries specialise templates of other
// namespaces, so they stay at global scope, after the records they describe.
FOUNDATION_SERVED_RECORD(GeneralConfig, "GeneralConfig",
    SharkModeEnabled, SharkModeDuration, FixGaps, FSBeforeGame, FSBeforeLeaderboard, KillHelper,
    SharkBaseSpeed, FSBeforeGameMinSessions, FSBeforeGameMinGames, UseShorterLevels, ShorterLevelsStartLength,
    ShorterLevelsStartBotsCount, ShorterLevelsAmountOfLevelsToLerp, UseFinishMagnetism, HighlightFinish,
    UseSoundFX, JumpAheadDistance, JumpAheadDuration, ShowFSAfterGlider, UseMusicFX1, UseMusicFX2)
FOUNDATION_SERVED_RECORD(StartBoostRVConfig, "StartBoostRVConfig",
    ActivateFromMinRaceNum, Shark_Enabled, MinRank_TopRankingStart, MaxRank_TopRankingStart)
FOUNDATION_SERVED_RECORD(MiscImprovementsConfig, "MiscImprovementsConfig",
    ActivateBigNotifications, RVCoinsMultiplier, ActivateNoRVCoinsRewardButtonDelay, ActivateAlternateFlight,
    AlternateFlightGasTime, AlternateFlightRotation, NbRevives)
FOUNDATION_SERVED_RECORD(FeatureConfig, "FeatureConfig", NewFlyControl)
FOUNDATION_SERVED_RECORD(RemoteConfigs::OptimizationS2Config, "OptimizationS2Config",
    SingularMission, Chestroom, Upgrade, UpgradeV2, PassiveIncome, FirstTimeAppearanceChestRoom,
    FirstTimeAppearancePassiveIncome)
FOUNDATION_SERVED_RECORD(RemoteConfigs::PowerupsV1, "PowerupsV1", ShowingAfterRace)
FOUNDATION_SERVED_RECORD(RemoteConfigs::OptimizationS1Config, "OptimizationS1Config",
    Powerups, ShowcaseCharacter, WWLeaderboard, SoundEffects)
FOUNDATION_JSON_RECORD(RemoteConfigs::TransportShopConfig, Enabled, FirstTimeAppearance)
FOUNDATION_SERVED_RECORD(RemoteConfigs::OptimizationS3Config, "OptimizationS3Config",
    TransportShop, TransportShop_OnlyBuoys, TransportShop_OnlyGliders, TransportShop_GliderIcon,
    TransportShop_BuoyIcon)
FOUNDATION_SERVED_RECORD(PowerUpV2, "PowerUpV2", IsEnabled, FirstTimeAppearance)
FOUNDATION_SERVED_RECORD(ServedSwitches, "FeatureConfiguration", RealisticAI, CustomGameModes)
FOUNDATION_SERVED_RECORD(BotV2Feature, "BotV2Feature", IsEnabled, FirstTimeAppearance)
FOUNDATION_SERVED_RECORD(IAPShopRemoteConfig, "IAPShopRemoteConfig",
    SmallCardPacksQuantity, MediumCardPacksQuantity, LargeCardPacksQuantity, SmallCardPacksPrice,
    MediumCardPacksPrice, LargeCardPacksPrice, DealGemsQuantity, DealGemsCooldown, SmallGemsQuantity,
    MediumGemsQuantity, LargeGemsQuantity, ExtraLargeGemsQuantity, SmallSkipItsQuantity,
    MediumSkipItsQuantity, LargeSkipItsQuantity, ExtraLargeSkipItsQuantity, DealCoinsQuantity,
    DealCoinsCooldown, SmallCoinsQuantity, MediumCoinsQuantity, LargeCoinsQuantity, ExtraLargeCoinsQuantity,
    SmallCoinsPrice, MediumCoinsPrice, LargeCoinsPrice, ExtraLargeCoinsPrice)
FOUNDATION_SERVED_RECORD(CupRemoteConfiguration, "CupRemoteConfiguration", Json)
FOUNDATION_SERVED_RECORD(PowerUpsRemoteConfiguration, "PowerUpsRemoteConfiguration",
    FreezeConfigurationJson, GiantConfigurationJson, RubberDuckConfigurationJson, ShockConfigurationJson)
FOUNDATION_SERVED_RECORD(CardRemoteConfiguration, "CardRemoteConfiguration",
    CardMaxLevel, BaseCardCountRequirement, CardCountRequirementMultiplier, BaseCardUpgradePrice,
    CardUpgradePriceMultiplier, RarytyDropChances, Json)
FOUNDATION_SERVED_RECORD(ChestRoomRemoteConfig, "ChestRoomRemoteConfig",
    ChestsConfigurationJson, FirstTimeAppearance, KeyInRaceInterval)
FOUNDATION_SERVED_RECORD(Pelmar::Features::FTUE::FlowRemoteConfiguration, "FlowRemoteConfiguration", Json)
FOUNDATION_SERVED_RECORD(HybridMetaRemoteConfiguration, "HybridMetaRemoteConfiguration",
    IsEnabled, FirstTimeAppearance, KillCountEnabled, ReviveCountDownDuration, RvCardPackCapCount,
    RvCardCount, ChestRoomEnabled, WorldwideLeaderboardEnabled, WorldwideLeaderboardFirstTimeAppearance,
    ChatInviteLink)
FOUNDATION_SERVED_RECORD(SpecialOffer, "SpecialOffer",
    IsEnabled, FirstTimeAppearance, DiscountPercent, CoinsQuantity, GemsQuantity, CardPackID, CardsQuantity)
FOUNDATION_SERVED_RECORD(Pelmar::RandomRewardBubble::RewardBubbleConfig, "RewardBubbleConfig",
    IsEnabled, FirstTimeAppearance, AppearanceInterval, RewardGems)
FOUNDATION_SERVED_RECORD(LocalNotificationConfig, "LocalNotificationConfig",
    IsEnabled, FirstTimeAppearance, Titles, Bodies, DelaysInMinutes)
FOUNDATION_SERVED_RECORD(Pelmar::Features::RemoveLevelGlider::RemoveLevelGliderConfig, "RemoveLevelGliderConfig",
    IsEnabled, FirstTimeAppearance)
FOUNDATION_SERVED_RECORD(SkipItsRemoteConfiguration, "SkipItsRemoteConfiguration",
    IsEnabled, FirstTimeAppearance, IntroFirstTimeAppearance, IntroFreeQuantity)

// ---- the values the game can use, beyond each member's type ----
// Durations, distances, counts, quantities, prices, cooldowns, multipliers and chances are never
// negative; a level list starts at level 1; a discount is a percentage. Race gates (the first
// appearances) take any race number: one below 1 is simply always reached.

// The check of a record's values: FOUNDATION_SERVED_RANGES(C) { r.AtLeast("member", c.member, 0); }
#define FOUNDATION_SERVED_RANGES(C)                                   \
    template <>                                                      \
    struct foundation::ServedRanges<C> {                             \
        static void Check(const C& c, foundation::RangeCheck& r);    \
    };                                                               \
    inline void foundation::ServedRanges<C>::Check(const C& c, foundation::RangeCheck& r)

FOUNDATION_SERVED_RANGES(GeneralConfig) {
    // The limits run over the whole candidate, defaults included, so a default outside its own
    // limit would refuse every document for the record. That rules out a limit of 0 on
    // FSBeforeGameMinSessions and FSBeforeGameMinGames, which start at -1. The literal must have
    // the member's type, as both arguments decide one template parameter: 0.0f for a float, 0 for
    // an int.
    r.AtLeast("SharkModeDuration", c.SharkModeDuration, 0.0f);
    r.AtLeast("SharkBaseSpeed", c.SharkBaseSpeed, 0.0f);
    r.AtLeast("ShorterLevelsStartLength", c.ShorterLevelsStartLength, 0.0f);
    // A served -2 is refused with "ShorterLevelsStartBotsCount is out of range: -2 (it must be at
    // least 0)".
    r.AtLeast("ShorterLevelsStartBotsCount", c.ShorterLevelsStartBotsCount, 0);
    r.AtLeast("ShorterLevelsAmountOfLevelsToLerp", c.ShorterLevelsAmountOfLevelsToLerp, 0);
    r.AtLeast("JumpAheadDistance", c.JumpAheadDistance, 0.0f);
    r.AtLeast("JumpAheadDuration", c.JumpAheadDuration, 0.0f);
}
FOUNDATION_SERVED_RANGES(MiscImprovementsConfig) {
    // One value below its limit refuses the whole document, so valid members served beside it are
    // not applied either.
    r.AtLeast("RVCoinsMultiplier", c.RVCoinsMultiplier, 0.0f);
    r.AtLeast("ActivateNoRVCoinsRewardButtonDelay", c.ActivateNoRVCoinsRewardButtonDelay, 0.0f);
    r.AtLeast("AlternateFlightGasTime", c.AlternateFlightGasTime, 0.0f);
}
// Every member is a quantity, a price or a cooldown in hours.
FOUNDATION_SERVED_RANGES(IAPShopRemoteConfig) {
    // Walks the JSON member list, so a price or quantity added there is checked without a line of
    // its own. The int literal ties the list to int members: a float or a string would not compile
    // here.
    std::apply([&](const auto&... f) { (r.AtLeast(f.name, c.*(f.member), 0), ...); },
               engine::JsonFields<IAPShopRemoteConfig>::fields);
}
FOUNDATION_SERVED_RANGES(CardRemoteConfiguration) {
    // The one limit of 1 in this record; the counts, prices and multipliers below may be 0.
    r.AtLeast("CardMaxLevel", c.CardMaxLevel, 1);
    r.AtLeast("BaseCardCountRequirement", c.BaseCardCountRequirement, 0);
    r.AtLeast("CardCountRequirementMultiplier", c.CardCountRequirementMultiplier, 0.0f);
    r.AtLeast("BaseCardUpgradePrice", c.BaseCardUpgradePrice, 0);
    r.AtLeast("CardUpgradePriceMultiplier", c.CardUpgradePriceMultiplier, 0.0f);
    // The refusal names the entry: {67, 27, -5, 1} fails at RarytyDropChances[2]. An empty list
    // has nothing to fail and passes.
    r.EachAtLeast("RarytyDropChances", c.RarytyDropChances, 0.0f);
}
FOUNDATION_SERVED_RANGES(ChestRoomRemoteConfig) {
    r.AtLeast("KeyInRaceInterval", c.KeyInRaceInterval, 0);
}
// A revive countdown of 0 or less is the reader's to replace (5 s), as the revive screen does.
FOUNDATION_SERVED_RANGES(HybridMetaRemoteConfiguration) {
    // 0 is allowed for both counts; only a negative one refuses the document.
    r.AtLeast("RvCardPackCapCount", c.RvCardPackCapCount, 0);
    r.AtLeast("RvCardCount", c.RvCardCount, 0);
}
FOUNDATION_SERVED_RANGES(SpecialOffer) {
    // Both ends are allowed: 0 and 100 pass, 101 is refused. RangeCheck keeps the first problem it
    // meets, so with several bad values the order of these lines decides which one is logged.
    r.Within("DiscountPercent", c.DiscountPercent, 0, 100);
    r.AtLeast("CoinsQuantity", c.CoinsQuantity, 0);
    r.AtLeast("GemsQuantity", c.GemsQuantity, 0);
    r.AtLeast("CardsQuantity", c.CardsQuantity, 0);
}
FOUNDATION_SERVED_RANGES(Pelmar::RandomRewardBubble::RewardBubbleConfig) {
    r.AtLeast("AppearanceInterval", c.AppearanceInterval, 0);
    r.AtLeast("RewardGems", c.RewardGems, 0);
}
FOUNDATION_SERVED_RANGES(LocalNotificationConfig) {
    // Each delay is checked on its own: {60, -1} fails at DelaysInMinutes[1]. The order of the
    // delays is not checked, so a reader cannot take the list as sorted.
    r.EachAtLeast("DelaysInMinutes", c.DelaysInMinutes, 0);
}
FOUNDATION_SERVED_RANGES(SkipItsRemoteConfiguration) {
    // IntroFirstTimeAppearance has no line here because it is a race gate, and a gate may hold any
    // number.
    r.AtLeast("IntroFreeQuantity", c.IntroFreeQuantity, 0);
}
