#pragma once
// The translation keys the game's code and scenes name, with their English texts. The English
// texts here are what the game shows when the "LocData" asset cannot be read; the asset's "EN"
// column carries the same texts (a test keeps the two in step), and its other columns the
// translations.
#include <array>
#include <string_view>

namespace Nimbari::Distribution::Keys {

struct BuiltInText {
    std::string_view key;
    std::string_view english;
};

// In-race notices, looked up by the race flow and the race screens.
inline constexpr std::string_view NotificationStartBoost = "notification_startboost";
inline constexpr std::string_view NotificationKill = "notification_kill";
inline constexpr std::string_view NotificationLanding = "notification_landing";
inline constexpr std::string_view NotificationPerfectLand = "notification_perfectland";
// The settings popup.
inline constexpr std::string_view SettingsTitle = "settings_title";
inline constexpr std::string_view SettingsSound = "settings_sound";
inline constexpr std::string_view SettingsMusic = "settings_music";
inline constexpr std::string_view SettingsVibration = "settings_vibration";
inline constexpr std::string_view SettingsNotifications = "settings_notifications";
inline constexpr std::string_view SettingsPrivacy = "settings_privacy";
inline constexpr std::string_view SettingsChat = "settings_chat";
// The main menu and the skip-its introduction.
inline constexpr std::string_view MenuPlay = "menu_play";
inline constexpr std::string_view MenuPlayBoost = "menu_play_boost";
inline constexpr std::string_view MenuCup = "menu_cup";
inline constexpr std::string_view SkipItsTitle = "skipits_title";
// The navigation bar's tabs and their screens' titles.
inline constexpr std::string_view TabShop = "tab_shop";
inline constexpr std::string_view TabPowerUps = "tab_powerups";
inline constexpr std::string_view TabHome = "tab_home";
inline constexpr std::string_view TabCards = "tab_cards";
inline constexpr std::string_view TabCups = "tab_cups";
// The power-ups' names on their upgrade widgets.
inline constexpr std::string_view PowerUpFreeze = "powerup_freeze";
inline constexpr std::string_view PowerUpRubberDuck = "powerup_rubberduck";
inline constexpr std::string_view PowerUpElectric = "powerup_electric";
inline constexpr std::string_view PowerUpGiant = "powerup_giant";

// The coin notifications' texts end in a space: the amount follows them on the same line.
inline constexpr std::array kBuiltIn{
    BuiltInText{NotificationStartBoost, "START BOOST!"},
    BuiltInText{NotificationKill, "KNOCKOUT! "},
    BuiltInText{NotificationLanding, "NICE LANDING! "},
    BuiltInText{NotificationPerfectLand, "PERFECT LANDING! "},
    BuiltInText{SettingsTitle, "SETTINGS"},
    BuiltInText{SettingsSound, "Sound"},
    BuiltInText{SettingsMusic, "Music"},
    BuiltInText{SettingsVibration, "Vibration"},
    BuiltInText{SettingsNotifications, "Notifications"},
    BuiltInText{SettingsPrivacy, "Privacy"},
    BuiltInText{SettingsChat, "Join the chat"},
    BuiltInText{MenuPlay, "PLAY"},
    BuiltInText{MenuPlayBoost, "PLAY + BOOST"},
    BuiltInText{MenuCup, "CUP"},
    BuiltInText{SkipItsTitle, "SKIP-ITS"},
    BuiltInText{TabShop, "SHOP"},
    BuiltInText{TabPowerUps, "POWER-UPS"},
    BuiltInText{TabHome, "HOME"},
    BuiltInText{TabCards, "CARDS"},
    BuiltInText{TabCups, "CUPS"},
    BuiltInText{PowerUpFreeze, "Freeze"},
    BuiltInText{PowerUpRubberDuck, "Rubber Duck"},
    BuiltInText{PowerUpElectric, "Spark"},
    BuiltInText{PowerUpGiant, "Giant"},
};

}  // namespace Nimbari::Distribution::Keys
