#pragma once
// The save format: every key of the preferences store, with its kind, its default when missing and
// when it reaches the disk. A later version must read what this one writes, so the key set and its
// encodings never change; new keys are added, old ones are never renamed. Keys built from a prefix
// have a helper that spells them.
//
// Flush: AtOnce keys are flushed right after each write; NextFlush keys wait for the next flush
// of the store (which also flushes on its own at quit). Dormant keys belong to features this game
// never switches on; they are still part of the format.
//
// Range: the values the game uses for a number. Every stored number is read through
// SavedNumbers (SavedNumbers.hpp), which clamps a value outside its key's range into it (logged
// once, the stored value kept aside under "<key>.corrupt-<unix seconds>" first), and the game's own
// arithmetic on a counter saturates at the ends of its range. Flags hold 1 or 0 and read true only
// for exactly 1.
#include <array>
#include <climits>
#include <string>
#include <string_view>

namespace SaveKeys {

enum class Kind { Int, Float, Text, Json };
enum class Flush { AtOnce, NextFlush };

struct Range {
    int min = INT_MIN;
    int max = INT_MAX;
    constexpr bool Contains(long long v) const { return v >= min && v <= max; }
    constexpr int Clamp(long long v) const {
        return static_cast<int>(v < min ? min : (v > max ? max : v));
    }
};
inline constexpr Range kFlag{0, 1};
inline constexpr Range kCount{0, INT_MAX};
// Races are counted up to a million (a race a minute for two years): far beyond any race the
// hardness tables tell apart, and every "race number + 1" the game works out stays sound.
inline constexpr int kMaxRaceNum = 1'000'000;
inline constexpr Range kRaceCount{0, kMaxRaceNum};
// Upgrade levels (power-ups, cards) stop far above any level list; a level past its list's end
// reads as the list's last.
inline constexpr Range kUpgradeLevel{0, 1000};

struct Key {
    std::string_view name;  // the key itself, or the prefix of a family of keys
    Kind kind;
    std::string_view fallback;  // the default when missing, as the game reads it
    Flush flush;
    std::string_view owner;
    Range range{};  // for numbers
};

// ---- the player's settings and progress ----
inline constexpr Key NickName{"NickName", Kind::Text, "Player (written on first load)", Flush::AtOnce,
                              "DataManager"};
inline constexpr Key HapticActive{"HapticActive", Kind::Int, "1", Flush::NextFlush, "DataManager", kFlag};
inline constexpr Key SFXActive{"SFXActive", Kind::Int, "1 (rewritten at every start)", Flush::NextFlush,
                               "DataManager", kFlag};
inline constexpr Key MusicActive{"MusicActive", Kind::Int, "1", Flush::NextFlush, "DataManager", kFlag};
inline constexpr Key NotificationActive{"notificationActive", Kind::Int, "1", Flush::NextFlush,
                                        "DataManager", kFlag};
// Flushed at once when a race is finished first or second, by the level end.
inline constexpr Key RaceSettings{"RaceSettings", Kind::Json, "a fresh record (written at first load)",
                                  Flush::NextFlush, "DataManager"};

// ---- sound, notifications, profile ----
// The mute keys are integers whose readers ask "== 1" (the effects, the music) or "!= 0" (the
// crowd's cheers), so any integer is theirs to judge.
inline constexpr Key MusicMuted{"MusicMuted", Kind::Int, "0", Flush::NextFlush, "AudioManager"};
inline constexpr Key SFXMuted{"SFXMuted", Kind::Int, "0", Flush::NextFlush, "AudioManager"};
inline constexpr Key LocalNotificationAuthorization{"Local_Notification_Authorization", Kind::Int,
                                                    "0 (1 granted, -1 refused)", Flush::AtOnce,
                                                    "LocalNotificationManager", Range{-1, 1}};
inline constexpr Key PlayerProfilePicture{"Nimbari_PlayerProfilePicture", Kind::Text, "empty (Base64 PNG)",
                                          Flush::NextFlush, "PlayerProfileGenerator"};
inline constexpr Key ProfilePictureUsed{"Nimbari_ProfilePictureUsed", Kind::Int, "0", Flush::NextFlush,
                                        "PlayerProfilePicker", kFlag};

// ---- race ----
inline constexpr Key KillCount{"KillCount", Kind::Int, "0", Flush::NextFlush, "ScoreManager", kCount};
inline constexpr Key WinCount{"WinCount", Kind::Int, "0", Flush::NextFlush, "ShowcaseCharacter", kCount};
inline constexpr Key StartBoostSharkToolTipValidated{"StartBoostSharkToolTipValidated", Kind::Int, "missing",
                                                     Flush::NextFlush, "GameManager"};
inline constexpr Key AB{"AB", Kind::Int, "missing", Flush::NextFlush, "GameManager"};

// ---- wallet, shop, power-ups ----
inline constexpr Key CurrencyBalance{"Currency_Balance_", Kind::Int, "0", Flush::AtOnce, "Currency",
                                     kCount};  // + "Coins" | "Gems" | "SkipIts"
inline constexpr Key PowerUpLevel{"PowerUp", Kind::Int, "0", Flush::NextFlush, "PowerUpWidget",
                                  kUpgradeLevel};  // + power-up kind
inline constexpr Key PowerUpWidgetIsFirstUpgrade{"PowerUpWidget_IsFirstUpgrade_PowerUp", Kind::Int, "1",
                                                 Flush::AtOnce, "PowerUpWidget", kFlag};  // + kind
inline constexpr Key PowerUpV2Level{"PUv2", Kind::Int, "0", Flush::NextFlush, "PowerUpElement",
                                    kUpgradeLevel};  // + power-up kind
inline constexpr Key GemsDealLastUseDate{"GEMS_DEAL_LAST_USE_DATE", Kind::Text,
                                         "missing (yyyy-MM-ddTHH:mm:ss)", Flush::NextFlush, "IAPShopManager"};
inline constexpr Key CoinsDealLastUseDate{"COINS_DEAL_LAST_USE_DATE", Kind::Text,
                                          "missing (yyyy-MM-ddTHH:mm:ss)", Flush::NextFlush,
                                          "IAPShopManager"};
// The store transactions already credited (a JSON list of ids, newest last, the last 64), saved in
// the same write as the credit, so a purchase the store delivers again never pays twice.
inline constexpr Key IAPCreditedTransactions{"IAP_SHOP_CREDITED_TRANSACTIONS", Kind::Json, "[]",
                                             Flush::AtOnce, "IAPShopManager"};
inline constexpr Key WasSkipItsIntroShown{"WAS_SKIP_ITS_INTRO_SHOWN", Kind::Int, "missing (presence only)",
                                          Flush::NextFlush, "SkipItsIntroManager"};
inline constexpr Key HasSkipItsBoughtOnce{"HAS_SKIP_ITS_BOUGHT_ONCE", Kind::Int, "missing (presence only)",
                                          Flush::NextFlush, "SkipItsIntroManager"};

// ---- dormant transport shop and upgrades ----
// The older systems' coins, kept only while one of them is served on (LegacySwitches).
inline constexpr Key LegacyCoins{"LegacyCoins", Kind::Int, "0 (read as -1 while the older systems are off)",
                                 Flush::AtOnce, "DataManager"};
inline constexpr Key CurrentGlider{"CurrentGlider", Kind::Text, "empty", Flush::NextFlush,
                                   "TransportShopManager"};
inline constexpr Key CurrentBuoys{"CurrentBuoys", Kind::Text, "empty", Flush::NextFlush,
                                  "TransportShopManager"};
inline constexpr Key FirstGliderBuy{"first_Glider_buy", Kind::Int, "0", Flush::NextFlush,
                                    "TransportShopManager"};
inline constexpr Key FirstBuoyBuy{"first_Buoy_buy", Kind::Int, "0", Flush::NextFlush, "TransportShopManager"};
// A transport item's own name: 1 when unlocked, default 0 (TransportShopItem).
inline constexpr Key Glide{"Glide", Kind::Int, "1 on the upgrade screen, 0 in the upgrade steps",
                           Flush::NextFlush, "UpgradeManager", kUpgradeLevel};
inline constexpr Key Damage{"Damage", Kind::Int, "1 on the upgrade screen, 0 in the upgrade steps",
                            Flush::NextFlush, "UpgradeManager", kUpgradeLevel};
inline constexpr Key PassiveIncome{"PassiveIncome", Kind::Int,
                                   "1 on the upgrade screen, 0 in the upgrade steps", Flush::NextFlush,
                                   "UpgradeManager", kUpgradeLevel};
inline constexpr Key StandartFree{"StandartFree", Kind::Int, "0", Flush::NextFlush,
                                  "UpgradeManager"};  // + upgrade kind
inline constexpr Key GoldenFree{"GoldenFree", Kind::Int, "0", Flush::NextFlush,
                                "UpgradeManager"};  // + upgrade kind
inline constexpr Key TotalUpgrades{"TOTALUPGRADES", Kind::Int, "0", Flush::NextFlush,
                                   "UpgradeButton"};  // + button object name
inline constexpr Key TutorialShow1{"TutorialShow1", Kind::Int, "0", Flush::NextFlush, "UpgradeManager"};
inline constexpr Key TutorialShow2{"TutorialShow2", Kind::Int, "0", Flush::NextFlush, "UpgradeManager"};
inline constexpr Key TutorialShow3{"TutorialShow3", Kind::Int, "0", Flush::NextFlush, "UpgradeManager"};
inline constexpr Key PassiveIncomeSpecLastEntrance{"PassiveIncomeSpecLastEntrance", Kind::Text,
                                                   "the current time (ticks)", Flush::NextFlush,
                                                   "UpgradeSpecAPI"};

// ---- cards, cups, chest room, reward bubble, leaderboard ----
// Levels run from 1 (kCardLevel), counts from 0 (kCount).
inline constexpr Key CardData{"CardData_", Kind::Int, "_Level 1; _CardCount the card's default",
                              Flush::AtOnce, "CardData", kCount};
inline constexpr Range kCardLevel{1, kUpgradeLevel.max};
inline constexpr Key CardSelected{"Card_{0}_Selected", Kind::Text, "empty", Flush::AtOnce, "CardManager"};
inline constexpr Key CupProgress{"CupData_{0}_{1}_Progress", Kind::Int, "0", Flush::AtOnce, "CupData",
                                 kCount};
inline constexpr Key CupManagerIteration{"CupManager_Iteration", Kind::Int, "1", Flush::AtOnce, "CupManager",
                                         Range{1, INT_MAX}};
// 1 from the finish of a race won until its cup step is taken (written with the race number).
inline constexpr Key CupStepOwed{"CupManager_StepOwed", Kind::Int, "0", Flush::AtOnce, "CupManager", kFlag};
// The coins of the last race finished, owed from its finish (written with the race number) until
// the results screen pays them, or the next start when the game stopped on the results screen.
inline constexpr Key LevelEndCoinsOwed{"LevelEndManager_CoinsOwed", Kind::Int, "0", Flush::AtOnce,
                                       "LevelEndManager", kCount};
// The mixed spellings are the saved ones.
// The bank holds at most three keys: a stored count past that reads as a full bank.
inline constexpr Key ChestroomKeys{"Nimbari.Optimisation.Chestroom.chestroomKeysKey", Kind::Int, "0",
                                   Flush::NextFlush, "ChestroomController", Range{0, 3}};
inline constexpr Key ChestroomLastCollected{"Nimbari.Optimisation.Chestroom.lastcollected", Kind::Int, "0",
                                            Flush::NextFlush, "ChestroomController", kRaceCount};
inline constexpr Key ChestroomMissingLevelsForKey{"Nimbari.Optimization.Chestroom.missingLevelsForKey",
                                                  Kind::Int, "0", Flush::NextFlush, "ChestroomController",
                                                  kCount};
inline constexpr Key RewardBubbleIsActive{"RewardBubbleIsActive", Kind::Int, "0", Flush::AtOnce,
                                          "RewardBubbleController", kFlag};
inline constexpr Key RewardBubbleLastAppearLevel{"RewardBubbleLastAppearLevel", Kind::Int, "0", Flush::AtOnce,
                                                 "RewardBubbleController", kRaceCount};
inline constexpr Key Sprint1PlayerRank{"Sprint1_PlayerRank", Kind::Int,
                                       "random in [n-500, n-100) on first read", Flush::NextFlush,
                                       "WorldwideLeaderboardScreen", Range{1, INT_MAX}};
inline constexpr Key Sprint1Coins{"Sprint1_Coins", Kind::Int, "0", Flush::NextFlush,
                                  "WorldwideLeaderboardScreen", kCount};
inline constexpr Key PlayerName{"PlayerName", Kind::Text, "Player (never written)", Flush::NextFlush,
                                "leaderboard"};
inline constexpr Key SliderReworkLastParticleIndex{"SliderReworkLastParticleIndex", Kind::Int, "-1",
                                                   Flush::NextFlush, "victory screen", Range{-1, INT_MAX}};

inline constexpr std::array kAll{NickName,
                                 HapticActive,
                                 SFXActive,
                                 MusicActive,
                                 NotificationActive,
                                 RaceSettings,
                                 MusicMuted,
                                 SFXMuted,
                                 LocalNotificationAuthorization,
                                 PlayerProfilePicture,
                                 ProfilePictureUsed,
                                 KillCount,
                                 WinCount,
                                 StartBoostSharkToolTipValidated,
                                 AB,
                                 CurrencyBalance,
                                 PowerUpLevel,
                                 PowerUpWidgetIsFirstUpgrade,
                                 PowerUpV2Level,
                                 GemsDealLastUseDate,
                                 CoinsDealLastUseDate,
                                 IAPCreditedTransactions,
                                 WasSkipItsIntroShown,
                                 HasSkipItsBoughtOnce,
                                 LegacyCoins,
                                 CurrentGlider,
                                 CurrentBuoys,
                                 FirstGliderBuy,
                                 FirstBuoyBuy,
                                 Glide,
                                 Damage,
                                 PassiveIncome,
                                 StandartFree,
                                 GoldenFree,
                                 TotalUpgrades,
                                 TutorialShow1,
                                 TutorialShow2,
                                 TutorialShow3,
                                 PassiveIncomeSpecLastEntrance,
                                 CardData,
                                 CardSelected,
                                 CupProgress,
                                 CupManagerIteration,
                                 CupStepOwed,
                                 LevelEndCoinsOwed,
                                 ChestroomKeys,
                                 ChestroomLastCollected,
                                 ChestroomMissingLevelsForKey,
                                 RewardBubbleIsActive,
                                 RewardBubbleLastAppearLevel,
                                 Sprint1PlayerRank,
                                 Sprint1Coins,
                                 PlayerName,
                                 SliderReworkLastParticleIndex};

// ---- the members of "RaceSettings" ----
// Read member by member through the same checks as a stored number; a record with a member out of
// range is kept aside whole (as "RaceSettings.corrupt-<unix seconds>") before it is rewritten.
namespace RaceSettingsRange {
inline constexpr Range RaceNum = kRaceCount;
inline constexpr Range EnvironmentProgress = kRaceCount;
// Set by the migration of old saves: min(race / 5, 2) and min(race / 5, 3).
inline constexpr Range CurrentEnvironment{0, 2};
inline constexpr Range CompletedEnvironment{0, 3};
inline constexpr Range LastGeneratedRaceNum{-1, kMaxRaceNum};  // -1: none generated yet
// -1: none chosen yet; the colour and layout readers check their own upper ends.
inline constexpr Range LastSavedColor{-1, INT_MAX};
inline constexpr Range isPrevTube360 = kFlag;
}  // namespace RaceSettingsRange

// ---- keys of a family ----
// "<key>.corrupt-<unix seconds>" (engine::Preferences::KeepAside): a stored value the game could
// not use, kept as it was when it was replaced; written by SavedNumbers and the record load, never
// read by the game.
inline std::string CurrencyBalanceKey(std::string_view currency) {
    return std::string(CurrencyBalance.name) + std::string(currency);
}
inline std::string PowerUpLevelKey(std::string_view kind) {
    return std::string(PowerUpLevel.name) + std::string(kind);
}
inline std::string PowerUpWidgetIsFirstUpgradeKey(std::string_view kind) {
    return std::string(PowerUpWidgetIsFirstUpgrade.name) + std::string(kind);
}
inline std::string PowerUpV2LevelKey(std::string_view kind) {
    return std::string(PowerUpV2Level.name) + std::string(kind);
}
inline std::string CardLevelKey(std::string_view cardId) {
    return "CardData_" + std::string(cardId) + "_Level";
}
inline std::string CardCountKey(std::string_view cardId) {
    return "CardData_" + std::string(cardId) + "_CardCount";
}
inline std::string CardSelectedKey(std::string_view cardType) {
    return "Card_" + std::string(cardType) + "_Selected";
}
inline std::string CupProgressKey(std::string_view cupName, int iteration) {
    return "CupData_" + std::string(cupName) + "_" + std::to_string(iteration) + "_Progress";
}

}  // namespace SaveKeys
