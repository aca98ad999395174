#pragma once
// The save format: every key of the preferences store, with its kind, its default when missing and
// when it reaches the disk. A later version must read what this one writes, so the key set and its
// encodings never change; new keys are added, old ones are never renamed. Keys built from a prefix
// have a helper that spells them.
//
// Flush: AtOnce keys are flushed right after each write; NextFlush keys wait for the next flush
// of the store (which also flushes on its own at quit). Dormant keys belong to features this game
// never switches on; they are still part of the format.
#include <array>
#include <string>
#include <string_view>

namespace SaveKeys {

enum class Kind { Int, Float, Text, Json };
enum class Flush { AtOnce, NextFlush };

struct Key {
    std::string_view name;  // the key itself, or the prefix of a family of keys
    Kind kind;
    std::string_view fallback;  // the default when missing, as the game reads it
    Flush flush;
    std::string_view owner;
};

// ---- the player's settings and progress ----
inline constexpr Key NickName{"NickName", Kind::Text, "Player (written on first load)", Flush::AtOnce,
                              "DataManager"};
inline constexpr Key HapticActive{"HapticActive", Kind::Int, "1", Flush::NextFlush, "DataManager"};
inline constexpr Key SFXActive{"SFXActive", Kind::Int, "1 (rewritten at every start)", Flush::NextFlush,
                               "DataManager"};
inline constexpr Key MusicActive{"MusicActive", Kind::Int, "1", Flush::NextFlush, "DataManager"};
inline constexpr Key NotificationActive{"notificationActive", Kind::Int, "1", Flush::NextFlush,
                                        "DataManager"};
// Flushed at once when a race is finished first or second, by the level end.
inline constexpr Key RaceSettings{"RaceSettings", Kind::Json, "a fresh record (written at first load)",
                                  Flush::NextFlush, "DataManager"};

// ---- sound, notifications, profile ----
inline constexpr Key MusicMuted{"MusicMuted", Kind::Int, "0", Flush::NextFlush, "AudioManager"};
inline constexpr Key SFXMuted{"SFXMuted", Kind::Int, "0", Flush::NextFlush, "AudioManager"};
inline constexpr Key LocalNotificationAuthorization{"Local_Notification_Authorization", Kind::Int,
                                                    "0 (1 granted, -1 refused)", Flush::AtOnce,
                                                    "LocalNotificationManager"};
inline constexpr Key PlayerProfilePicture{"Nimbari_PlayerProfilePicture", Kind::Text, "empty (Base64 PNG)",
                                          Flush::NextFlush, "PlayerProfileGenerator"};
inline constexpr Key ProfilePictureUsed{"Nimbari_ProfilePictureUsed", Kind::Int, "0", Flush::NextFlush,
                                        "PlayerProfilePicker"};

// ---- race ----
inline constexpr Key KillCount{"KillCount", Kind::Int, "0", Flush::NextFlush, "ScoreManager"};
inline constexpr Key WinCount{"WinCount", Kind::Int, "0", Flush::NextFlush, "ShowcaseCharacter"};
inline constexpr Key StartBoostSharkToolTipValidated{"StartBoostSharkToolTipValidated", Kind::Int, "missing",
                                                     Flush::NextFlush, "GameManager"};
inline constexpr Key AB{"AB", Kind::Int, "missing", Flush::NextFlush, "GameManager"};

// ---- wallet, shop, power-ups ----
inline constexpr Key CurrencyBalance{"Currency_Balance_", Kind::Int, "0", Flush::AtOnce,
                                     "Currency"};  // + "Coins" | "Gems" | "SkipIts"
inline constexpr Key PowerUpLevel{"PowerUp", Kind::Int, "0", Flush::NextFlush,
                                  "PowerUpWidget"};  // + power-up kind
inline constexpr Key PowerUpWidgetIsFirstUpgrade{"PowerUpWidget_IsFirstUpgrade_PowerUp", Kind::Int, "1",
                                                 Flush::AtOnce, "PowerUpWidget"};  // + kind
inline constexpr Key PowerUpV2Level{"PUv2", Kind::Int, "0", Flush::NextFlush,
                                    "PowerUpElement"};  // + power-up kind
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
inline constexpr Key CurrentGlider{"CurrentGlider", Kind::Text, "empty", Flush::NextFlush,
                                   "TransportShopManager"};
inline constexpr Key CurrentBuoys{"CurrentBuoys", Kind::Text, "empty", Flush::NextFlush,
                                  "TransportShopManager"};
inline constexpr Key FirstGliderBuy{"first_Glider_buy", Kind::Int, "0", Flush::NextFlush,
                                    "TransportShopManager"};
inline constexpr Key FirstBuoyBuy{"first_Buoy_buy", Kind::Int, "0", Flush::NextFlush, "TransportShopManager"};
// A transport item's own name: 1 when unlocked, default 0 (TransportShopItem).
inline constexpr Key Glide{"Glide", Kind::Int, "1 on the upgrade screen, 0 in the upgrade steps",
                           Flush::NextFlush, "UpgradeManager"};
inline constexpr Key Damage{"Damage", Kind::Int, "1 on the upgrade screen, 0 in the upgrade steps",
                            Flush::NextFlush, "UpgradeManager"};
inline constexpr Key PassiveIncome{"PassiveIncome", Kind::Int,
                                   "1 on the upgrade screen, 0 in the upgrade steps", Flush::NextFlush,
                                   "UpgradeManager"};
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
inline constexpr Key CardData{"CardData_", Kind::Int, "_Level 1; _CardCount the card's default",
                              Flush::AtOnce, "CardData"};
inline constexpr Key CardSelected{"Card_{0}_Selected", Kind::Text, "empty", Flush::AtOnce, "CardManager"};
inline constexpr Key CupProgress{"CupData_{0}_{1}_Progress", Kind::Int, "0", Flush::AtOnce, "CupData"};
inline constexpr Key CupManagerIteration{"CupManager_Iteration", Kind::Int, "1", Flush::AtOnce, "CupManager"};
// 1 from the finish of a race won until its cup step is taken (written with the race number).
inline constexpr Key CupStepOwed{"CupManager_StepOwed", Kind::Int, "0", Flush::AtOnce, "CupManager"};
// The mixed spellings are the saved ones.
inline constexpr Key ChestroomKeys{"Nimbari.Optimisation.Chestroom.chestroomKeysKey", Kind::Int, "0",
                                   Flush::NextFlush, "ChestroomController"};
inline constexpr Key ChestroomLastCollected{"Nimbari.Optimisation.Chestroom.lastcollected", Kind::Int, "0",
                                            Flush::NextFlush, "ChestroomController"};
inline constexpr Key ChestroomMissingLevelsForKey{"Nimbari.Optimization.Chestroom.missingLevelsForKey",
                                                  Kind::Int, "0", Flush::NextFlush, "ChestroomController"};
inline constexpr Key RewardBubbleIsActive{"RewardBubbleIsActive", Kind::Int, "0", Flush::AtOnce,
                                          "RewardBubbleController"};
inline constexpr Key RewardBubbleLastAppearLevel{"RewardBubbleLastAppearLevel", Kind::Int, "0", Flush::AtOnce,
                                                 "RewardBubbleController"};
inline constexpr Key Sprint1PlayerRank{"Sprint1_PlayerRank", Kind::Int,
                                       "random in [n-500, n-100) on first read", Flush::NextFlush,
                                       "WorldwideLeaderboardScreen"};
inline constexpr Key Sprint1Coins{"Sprint1_Coins", Kind::Int, "0", Flush::NextFlush,
                                  "WorldwideLeaderboardScreen"};
inline constexpr Key PlayerName{"PlayerName", Kind::Text, "Player (never written)", Flush::NextFlush,
                                "leaderboard"};
inline constexpr Key SliderReworkLastParticleIndex{"SliderReworkLastParticleIndex", Kind::Int, "-1",
                                                   Flush::NextFlush, "victory screen"};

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
                                 ChestroomKeys,
                                 ChestroomLastCollected,
                                 ChestroomMissingLevelsForKey,
                                 RewardBubbleIsActive,
                                 RewardBubbleLastAppearLevel,
                                 Sprint1PlayerRank,
                                 Sprint1Coins,
                                 PlayerName,
                                 SliderReworkLastParticleIndex};

// ---- keys of a family ----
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
