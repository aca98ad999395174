#pragma once
// What a balance or a price is counted in. Only Coins, Gems and SkipIts have a balance; IAP, Time
// and RV name how a shop product is paid, and the wallet treats them (and None) as currencies
// that do not exist. The names are the ones the save keys and the log lines spell.
#include <string_view>

enum class CurrencyType { None = 0, Coins = 1, Gems = 2, SkipIts = 3, IAP = 4, Time = 5, RV = 6 };

constexpr std::string_view CurrencyTypeName(CurrencyType type) {
    switch (type) {
        case CurrencyType::None:
            return "None";
        case CurrencyType::Coins:
            return "Coins";
        case CurrencyType::Gems:
            return "Gems";
        case CurrencyType::SkipIts:
            return "SkipIts";
        case CurrencyType::IAP:
            return "IAP";
        case CurrencyType::Time:
            return "Time";
        case CurrencyType::RV:
            return "RV";
    }
    return "Unknown";
}
