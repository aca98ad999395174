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

#define FOUNDATION_FIELD(C, m) engine::Field(#m, &C::m)

// ---- general tuning and switches ----

struct GeneralConfig {
    bool SharkModeEnabled = false;
    float SharkModeDuration = 5.0f;
    bool FixGaps = false;
    bool FSBeforeGame = false;
    bool FSBeforeLeaderboard = true;
    float KillHelper = 1.0f;
    float SharkBaseSpeed = 1.2f;
    int FSBeforeGameMinSessions = -1;
    int FSBeforeGameMinGames = -1;
    bool UseShorterLevels = false;
    float ShorterLevelsStartLength = 450.0f;
    int ShorterLevelsStartBotsCount = 3;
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
    bool CanTriggerFSBeforeGame(int gamesPlayed, int applicationLaunches) const {
        if (FSBeforeGameMinGames >= gamesPlayed) return false;
        return FSBeforeGameMinSessions < applicationLaunches;
    }
};

struct StartBoostRVConfig {
    int ActivateFromMinRaceNum = 0;
    bool Shark_Enabled = true;
    int MinRank_TopRankingStart = 1;
    int MaxRank_TopRankingStart = 1;
    bool AnyBoostsEnabled() const { return Shark_Enabled; }
};

struct MiscImprovementsConfig {
    bool ActivateBigNotifications = false;
    float RVCoinsMultiplier = 2.0f;
    float ActivateNoRVCoinsRewardButtonDelay = 0;
    bool ActivateAlternateFlight = false;
    float AlternateFlightGasTime = 2.0f;
    bool AlternateFlightRotation = false;
    std::string NbRevives = "1";
};

// The control-scheme switch (not the feature items' base of the same name).
struct FeatureConfig {
    bool NewFlyControl = false;
    static constexpr bool NewUI = true;
    static constexpr bool WinLoseScreenFixed = true;
};

namespace RemoteConfigs {

struct OptimizationS2Config {
    bool SingularMission = false;
    bool Chestroom = false;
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
    bool Powerups = false;
    bool ShowcaseCharacter = false;
    bool WWLeaderboard = false;
    bool SoundEffects = false;
};

struct TransportShopConfig {
    bool Enabled = false;
    int FirstTimeAppearance = 2;
};

struct OptimizationS3Config {
    TransportShopConfig TransportShop;
    bool TransportShop_OnlyBuoys = false;
    bool TransportShop_OnlyGliders = false;
    bool TransportShop_GliderIcon = false;
    bool TransportShop_BuoyIcon = false;
};

}  // namespace RemoteConfigs

struct PowerUpV2 {
    bool IsEnabled = false;
    int FirstTimeAppearance = 4;
};

// The build switches a served configuration may turn on ("FeatureConfiguration").
struct ServedSwitches {
    bool RealisticAI = false;
    // The game opens in its first custom mode ("Dodge Wall") once the first race is built.
    bool CustomGameModes = false;
};

struct BotV2Feature {
    bool IsEnabled = false;
    int FirstTimeAppearance = 4;
};

// ---- items read by the economy and the meta progression ----

struct IAPShopRemoteConfig {
    int SmallCardPacksQuantity = 6;
    int MediumCardPacksQuantity = 10;
    int LargeCardPacksQuantity = 15;
    int SmallCardPacksPrice = 30;
    int MediumCardPacksPrice = 60;
    int LargeCardPacksPrice = 100;
    int DealGemsQuantity = 3;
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
    std::string Json;
};

struct PowerUpsRemoteConfiguration {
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
    std::vector<float> RarytyDropChances{67, 27, 5, 1};
    std::string Json;
};

struct ChestRoomRemoteConfig {
    std::string ChestsConfigurationJson;
    int FirstTimeAppearance = 8;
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
    int CoinsQuantity = 3500;
    int GemsQuantity = 550;
    std::string CardPackID = "largecardpacks";
    int CardsQuantity = 15;
    bool GetIsEnabledValue() const override { return true; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};

namespace Pelmar::RandomRewardBubble {
struct RewardBubbleConfig : Pelmar::Features::FeatureConfig {
    bool IsEnabled = true;
    int FirstTimeAppearance = 8;
    int AppearanceInterval = 2;
    int RewardGems = 10;
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};
}  // namespace Pelmar::RandomRewardBubble

struct LocalNotificationConfig : Pelmar::Features::FeatureConfig {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
    std::vector<std::string> Titles{"Free Gems available! \U0001F911"};
    std::vector<std::string> Bodies{
        "Claim your Free Gems and Coins before they are gone! \U0001F48E\U0001F4B0"};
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
    int IntroFirstTimeAppearance = 6;
    int IntroFreeQuantity = 1;
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};

// ---- legacy items, never fetched or read; kept with their defaults ----

struct TransportShopABConfig {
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

// ---- JSON members, in field order ----

#define FOUNDATION_JSON_RECORD(C, ...)                               \
    template <>                                                      \
    struct engine::JsonFields<C> {                                   \
        static constexpr auto fields = std::make_tuple(__VA_ARGS__); \
    };

#define F(C, m) FOUNDATION_FIELD(C, m)
FOUNDATION_JSON_RECORD(GeneralConfig, F(GeneralConfig, SharkModeEnabled), F(GeneralConfig, SharkModeDuration),
                       F(GeneralConfig, FixGaps), F(GeneralConfig, FSBeforeGame),
                       F(GeneralConfig, FSBeforeLeaderboard), F(GeneralConfig, KillHelper),
                       F(GeneralConfig, SharkBaseSpeed), F(GeneralConfig, FSBeforeGameMinSessions),
                       F(GeneralConfig, FSBeforeGameMinGames), F(GeneralConfig, UseShorterLevels),
                       F(GeneralConfig, ShorterLevelsStartLength),
                       F(GeneralConfig, ShorterLevelsStartBotsCount),
                       F(GeneralConfig, ShorterLevelsAmountOfLevelsToLerp),
                       F(GeneralConfig, UseFinishMagnetism), F(GeneralConfig, HighlightFinish),
                       F(GeneralConfig, UseSoundFX), F(GeneralConfig, JumpAheadDistance),
                       F(GeneralConfig, JumpAheadDuration), F(GeneralConfig, ShowFSAfterGlider),
                       F(GeneralConfig, UseMusicFX1), F(GeneralConfig, UseMusicFX2))
FOUNDATION_JSON_RECORD(StartBoostRVConfig, F(StartBoostRVConfig, ActivateFromMinRaceNum),
                       F(StartBoostRVConfig, Shark_Enabled), F(StartBoostRVConfig, MinRank_TopRankingStart),
                       F(StartBoostRVConfig, MaxRank_TopRankingStart))
FOUNDATION_JSON_RECORD(MiscImprovementsConfig, F(MiscImprovementsConfig, ActivateBigNotifications),
                       F(MiscImprovementsConfig, RVCoinsMultiplier),
                       F(MiscImprovementsConfig, ActivateNoRVCoinsRewardButtonDelay),
                       F(MiscImprovementsConfig, ActivateAlternateFlight),
                       F(MiscImprovementsConfig, AlternateFlightGasTime),
                       F(MiscImprovementsConfig, AlternateFlightRotation),
                       F(MiscImprovementsConfig, NbRevives))
FOUNDATION_JSON_RECORD(FeatureConfig, F(FeatureConfig, NewFlyControl))
FOUNDATION_JSON_RECORD(RemoteConfigs::OptimizationS2Config,
                       F(RemoteConfigs::OptimizationS2Config, SingularMission),
                       F(RemoteConfigs::OptimizationS2Config, Chestroom),
                       F(RemoteConfigs::OptimizationS2Config, Upgrade),
                       F(RemoteConfigs::OptimizationS2Config, UpgradeV2),
                       F(RemoteConfigs::OptimizationS2Config, PassiveIncome),
                       F(RemoteConfigs::OptimizationS2Config, FirstTimeAppearanceChestRoom),
                       F(RemoteConfigs::OptimizationS2Config, FirstTimeAppearancePassiveIncome))
FOUNDATION_JSON_RECORD(RemoteConfigs::PowerupsV1, F(RemoteConfigs::PowerupsV1, ShowingAfterRace))
FOUNDATION_JSON_RECORD(RemoteConfigs::OptimizationS1Config, F(RemoteConfigs::OptimizationS1Config, Powerups),
                       F(RemoteConfigs::OptimizationS1Config, ShowcaseCharacter),
                       F(RemoteConfigs::OptimizationS1Config, WWLeaderboard),
                       F(RemoteConfigs::OptimizationS1Config, SoundEffects))
FOUNDATION_JSON_RECORD(RemoteConfigs::TransportShopConfig, F(RemoteConfigs::TransportShopConfig, Enabled),
                       F(RemoteConfigs::TransportShopConfig, FirstTimeAppearance))
FOUNDATION_JSON_RECORD(RemoteConfigs::OptimizationS3Config, F(RemoteConfigs::OptimizationS3Config, TransportShop),
                       F(RemoteConfigs::OptimizationS3Config, TransportShop_OnlyBuoys),
                       F(RemoteConfigs::OptimizationS3Config, TransportShop_OnlyGliders),
                       F(RemoteConfigs::OptimizationS3Config, TransportShop_GliderIcon),
                       F(RemoteConfigs::OptimizationS3Config, TransportShop_BuoyIcon))
FOUNDATION_JSON_RECORD(PowerUpV2, F(PowerUpV2, IsEnabled), F(PowerUpV2, FirstTimeAppearance))
FOUNDATION_JSON_RECORD(ServedSwitches, F(ServedSwitches, RealisticAI), F(ServedSwitches, CustomGameModes))
FOUNDATION_JSON_RECORD(BotV2Feature, F(BotV2Feature, IsEnabled), F(BotV2Feature, FirstTimeAppearance))
FOUNDATION_JSON_RECORD(
    IAPShopRemoteConfig, F(IAPShopRemoteConfig, SmallCardPacksQuantity),
    F(IAPShopRemoteConfig, MediumCardPacksQuantity), F(IAPShopRemoteConfig, LargeCardPacksQuantity),
    F(IAPShopRemoteConfig, SmallCardPacksPrice), F(IAPShopRemoteConfig, MediumCardPacksPrice),
    F(IAPShopRemoteConfig, LargeCardPacksPrice), F(IAPShopRemoteConfig, DealGemsQuantity),
    F(IAPShopRemoteConfig, DealGemsCooldown), F(IAPShopRemoteConfig, SmallGemsQuantity),
    F(IAPShopRemoteConfig, MediumGemsQuantity), F(IAPShopRemoteConfig, LargeGemsQuantity),
    F(IAPShopRemoteConfig, ExtraLargeGemsQuantity), F(IAPShopRemoteConfig, SmallSkipItsQuantity),
    F(IAPShopRemoteConfig, MediumSkipItsQuantity), F(IAPShopRemoteConfig, LargeSkipItsQuantity),
    F(IAPShopRemoteConfig, ExtraLargeSkipItsQuantity), F(IAPShopRemoteConfig, DealCoinsQuantity),
    F(IAPShopRemoteConfig, DealCoinsCooldown), F(IAPShopRemoteConfig, SmallCoinsQuantity),
    F(IAPShopRemoteConfig, MediumCoinsQuantity), F(IAPShopRemoteConfig, LargeCoinsQuantity),
    F(IAPShopRemoteConfig, ExtraLargeCoinsQuantity), F(IAPShopRemoteConfig, SmallCoinsPrice),
    F(IAPShopRemoteConfig, MediumCoinsPrice), F(IAPShopRemoteConfig, LargeCoinsPrice),
    F(IAPShopRemoteConfig, ExtraLargeCoinsPrice))
FOUNDATION_JSON_RECORD(CupRemoteConfiguration, F(CupRemoteConfiguration, Json))
FOUNDATION_JSON_RECORD(PowerUpsRemoteConfiguration, F(PowerUpsRemoteConfiguration, FreezeConfigurationJson),
                       F(PowerUpsRemoteConfiguration, GiantConfigurationJson),
                       F(PowerUpsRemoteConfiguration, RubberDuckConfigurationJson),
                       F(PowerUpsRemoteConfiguration, ShockConfigurationJson))
FOUNDATION_JSON_RECORD(CardRemoteConfiguration, F(CardRemoteConfiguration, CardMaxLevel),
                       F(CardRemoteConfiguration, BaseCardCountRequirement),
                       F(CardRemoteConfiguration, CardCountRequirementMultiplier),
                       F(CardRemoteConfiguration, BaseCardUpgradePrice),
                       F(CardRemoteConfiguration, CardUpgradePriceMultiplier),
                       F(CardRemoteConfiguration, RarytyDropChances), F(CardRemoteConfiguration, Json))
FOUNDATION_JSON_RECORD(ChestRoomRemoteConfig, F(ChestRoomRemoteConfig, ChestsConfigurationJson),
                       F(ChestRoomRemoteConfig, FirstTimeAppearance),
                       F(ChestRoomRemoteConfig, KeyInRaceInterval))
FOUNDATION_JSON_RECORD(Pelmar::Features::FTUE::FlowRemoteConfiguration,
                       F(Pelmar::Features::FTUE::FlowRemoteConfiguration, Json))
FOUNDATION_JSON_RECORD(HybridMetaRemoteConfiguration, F(HybridMetaRemoteConfiguration, IsEnabled),
                       F(HybridMetaRemoteConfiguration, FirstTimeAppearance),
                       F(HybridMetaRemoteConfiguration, KillCountEnabled),
                       F(HybridMetaRemoteConfiguration, ReviveCountDownDuration),
                       F(HybridMetaRemoteConfiguration, RvCardPackCapCount),
                       F(HybridMetaRemoteConfiguration, RvCardCount),
                       F(HybridMetaRemoteConfiguration, ChestRoomEnabled),
                       F(HybridMetaRemoteConfiguration, WorldwideLeaderboardEnabled),
                       F(HybridMetaRemoteConfiguration, WorldwideLeaderboardFirstTimeAppearance),
                       F(HybridMetaRemoteConfiguration, ChatInviteLink))
FOUNDATION_JSON_RECORD(SpecialOffer, F(SpecialOffer, IsEnabled), F(SpecialOffer, FirstTimeAppearance),
                       F(SpecialOffer, DiscountPercent), F(SpecialOffer, CoinsQuantity),
                       F(SpecialOffer, GemsQuantity), F(SpecialOffer, CardPackID),
                       F(SpecialOffer, CardsQuantity))
FOUNDATION_JSON_RECORD(Pelmar::RandomRewardBubble::RewardBubbleConfig,
                       F(Pelmar::RandomRewardBubble::RewardBubbleConfig, IsEnabled),
                       F(Pelmar::RandomRewardBubble::RewardBubbleConfig, FirstTimeAppearance),
                       F(Pelmar::RandomRewardBubble::RewardBubbleConfig, AppearanceInterval),
                       F(Pelmar::RandomRewardBubble::RewardBubbleConfig, RewardGems))
FOUNDATION_JSON_RECORD(LocalNotificationConfig, F(LocalNotificationConfig, IsEnabled),
                       F(LocalNotificationConfig, FirstTimeAppearance), F(LocalNotificationConfig, Titles),
                       F(LocalNotificationConfig, Bodies), F(LocalNotificationConfig, DelaysInMinutes))
FOUNDATION_JSON_RECORD(Pelmar::Features::RemoveLevelGlider::RemoveLevelGliderConfig,
                       F(Pelmar::Features::RemoveLevelGlider::RemoveLevelGliderConfig, IsEnabled),
                       F(Pelmar::Features::RemoveLevelGlider::RemoveLevelGliderConfig, FirstTimeAppearance))
FOUNDATION_JSON_RECORD(SkipItsRemoteConfiguration, F(SkipItsRemoteConfiguration, IsEnabled),
                       F(SkipItsRemoteConfiguration, FirstTimeAppearance),
                       F(SkipItsRemoteConfiguration, IntroFirstTimeAppearance),
                       F(SkipItsRemoteConfiguration, IntroFreeQuantity))
#undef F

// ---- the values the game can use, beyond each member's type ----
// Durations, distances, counts, quantities, prices, cooldowns, multipliers and chances are never
// negative; a level list starts at level 1; a discount is a percentage. Race gates (the first
// appearances) take any race number: one below 1 is simply always reached.

template <>
struct foundation::ServedRanges<GeneralConfig> {
    static void Check(const GeneralConfig& c, RangeCheck& r) {
        r.AtLeast("SharkModeDuration", c.SharkModeDuration, 0.0f);
        r.AtLeast("SharkBaseSpeed", c.SharkBaseSpeed, 0.0f);
        r.AtLeast("ShorterLevelsStartLength", c.ShorterLevelsStartLength, 0.0f);
        r.AtLeast("ShorterLevelsStartBotsCount", c.ShorterLevelsStartBotsCount, 0);
        r.AtLeast("ShorterLevelsAmountOfLevelsToLerp", c.ShorterLevelsAmountOfLevelsToLerp, 0);
        r.AtLeast("JumpAheadDistance", c.JumpAheadDistance, 0.0f);
        r.AtLeast("JumpAheadDuration", c.JumpAheadDuration, 0.0f);
    }
};
template <>
struct foundation::ServedRanges<MiscImprovementsConfig> {
    static void Check(const MiscImprovementsConfig& c, RangeCheck& r) {
        r.AtLeast("RVCoinsMultiplier", c.RVCoinsMultiplier, 0.0f);
        r.AtLeast("ActivateNoRVCoinsRewardButtonDelay", c.ActivateNoRVCoinsRewardButtonDelay, 0.0f);
        r.AtLeast("AlternateFlightGasTime", c.AlternateFlightGasTime, 0.0f);
    }
};
template <>
struct foundation::ServedRanges<IAPShopRemoteConfig> {
    // Every member is a quantity, a price or a cooldown in hours.
    static void Check(const IAPShopRemoteConfig& c, RangeCheck& r) {
        std::apply([&](const auto&... f) { (r.AtLeast(f.name, c.*(f.member), 0), ...); },
                   engine::JsonFields<IAPShopRemoteConfig>::fields);
    }
};
template <>
struct foundation::ServedRanges<CardRemoteConfiguration> {
    static void Check(const CardRemoteConfiguration& c, RangeCheck& r) {
        r.AtLeast("CardMaxLevel", c.CardMaxLevel, 1);
        r.AtLeast("BaseCardCountRequirement", c.BaseCardCountRequirement, 0);
        r.AtLeast("CardCountRequirementMultiplier", c.CardCountRequirementMultiplier, 0.0f);
        r.AtLeast("BaseCardUpgradePrice", c.BaseCardUpgradePrice, 0);
        r.AtLeast("CardUpgradePriceMultiplier", c.CardUpgradePriceMultiplier, 0.0f);
        r.EachAtLeast("RarytyDropChances", c.RarytyDropChances, 0.0f);
    }
};
template <>
struct foundation::ServedRanges<ChestRoomRemoteConfig> {
    static void Check(const ChestRoomRemoteConfig& c, RangeCheck& r) {
        r.AtLeast("KeyInRaceInterval", c.KeyInRaceInterval, 0);
    }
};
template <>
struct foundation::ServedRanges<HybridMetaRemoteConfiguration> {
    // A revive countdown of 0 or less is the reader's to replace (5 s), as the revive screen does.
    static void Check(const HybridMetaRemoteConfiguration& c, RangeCheck& r) {
        r.AtLeast("RvCardPackCapCount", c.RvCardPackCapCount, 0);
        r.AtLeast("RvCardCount", c.RvCardCount, 0);
    }
};
template <>
struct foundation::ServedRanges<SpecialOffer> {
    static void Check(const SpecialOffer& c, RangeCheck& r) {
        r.Within("DiscountPercent", c.DiscountPercent, 0, 100);
        r.AtLeast("CoinsQuantity", c.CoinsQuantity, 0);
        r.AtLeast("GemsQuantity", c.GemsQuantity, 0);
        r.AtLeast("CardsQuantity", c.CardsQuantity, 0);
    }
};
template <>
struct foundation::ServedRanges<Pelmar::RandomRewardBubble::RewardBubbleConfig> {
    static void Check(const Pelmar::RandomRewardBubble::RewardBubbleConfig& c, RangeCheck& r) {
        r.AtLeast("AppearanceInterval", c.AppearanceInterval, 0);
        r.AtLeast("RewardGems", c.RewardGems, 0);
    }
};
template <>
struct foundation::ServedRanges<LocalNotificationConfig> {
    static void Check(const LocalNotificationConfig& c, RangeCheck& r) {
        r.EachAtLeast("DelaysInMinutes", c.DelaysInMinutes, 0);
    }
};
template <>
struct foundation::ServedRanges<SkipItsRemoteConfiguration> {
    static void Check(const SkipItsRemoteConfiguration& c, RangeCheck& r) {
        r.AtLeast("IntroFreeQuantity", c.IntroFreeQuantity, 0);
    }
};
