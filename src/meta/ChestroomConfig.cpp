/*
 * Supplies the built-in prize list and lets a served text replace it as a whole or not at all.
 */
#include "meta/ChestroomConfig.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

bool ChestRoomChestsConfig::ImportChecked(std::string_view json, std::size_t chests) {
    if (json.empty()) return false;
    // Parsing goes into a copy, so a text that fails halfway or is too short never touches the
    // live list.
    ChestRoomChestsConfig candidate = *this;
    if (!candidate.ImportFromJson(json)) return false;
    // Nine chests need nine prizes, but two chests still need four.
    const std::size_t needed = std::max(chests, kMinPrizes);
    if (candidate.ChestPrizes.size() < needed) {
        engine::Log::Error("ChestRoomChestsConfig: JSON override refused, it holds {} prizes for {} chests (at "
                           "least {} needed); kept as it was",
                           candidate.ChestPrizes.size(), chests, needed);
        return false;
    }
    *this = std::move(candidate);
    return true;
}

ChestRoomChestsConfig ChestRoomChestsConfig::Defaults() {
    using T = ChestRoomChestRewardType;
    ChestRoomChestsConfig c;
    c.ChestPrizes = {{T::Coins, "", 50, 0.25f},  {T::Coins, "", 75, 0.25f},  {T::Coins, "", 100, 0.5f},
                     {T::Coins, "", 150, 0.5f},  {T::Coins, "", 250, 0.7f},  {T::Gems, "", 5, 0.5f},
                     {T::Gems, "", 10, 0.7f},    {T::Gems, "", 20, 1.0f},    {T::CardPack, "mediumcardpacks", 6, 1.0f}};
    return c;
}
