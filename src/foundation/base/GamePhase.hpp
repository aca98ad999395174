#pragma once
// The phases of the older phase machine (the race's FSMManager switches them; views may follow).
enum class GamePhase {
    MAIN_MENU = 0,
    SHOP = 1,
    GAME = 2,
    SUCCESS = 3,
    FAILURE = 4,
    SHOP_COINS = 5,
    MARKETING_OPTIONS = 6
};
