#pragma once
// The chest room's designer data. ChestroomConfig holds the timings of a visit and the chance
// that a key moves when the player takes the lead; ChestRoomChestsConfig is the prize list a visit
// shuffles, one prize per chest opened.
//
// Rules kept here:
// - A served prize list (a JSON text with "ChestPrizes") replaces the built-in one only when it
//   parses and holds at least as many prizes as the room has chests, and at least four (a card
//   pack met among the first openings is swapped with the prize after it); anything else is
//   logged and the list stays as it was.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Json.hpp"
#include "foundation/base/ExportableScripableObject.hpp"

enum class ChestRoomChestRewardType { Coins = 0, Gems = 1, CardPack = 2 };

struct ChestroomPrize {
    ChestroomPrize() = default;
    ChestroomPrize(int value, float ratio) : currencyValue(value), soundRatio(ratio) {}
    ChestroomPrize(ChestRoomChestRewardType type, std::string id, int value, float ratio)
        : rewardType(type), productId(std::move(id)), currencyValue(value), soundRatio(ratio) {}

    ChestRoomChestRewardType rewardType = ChestRoomChestRewardType::Coins;
    std::string productId;  // the card pack's product id
    int currencyValue = 0;  // coins, gems, or the pack's number of cards
    float soundRatio = 1;   // the volume of the chest's opening sound
};

struct ChestroomConfig {
    int KeyFirstSpawn = 2;
    int SmallTier = 20;
    int MediumTier = 50;
    int BigTier = 100;
    int GrandTier = 200;
    float KeyProbabilityBeforeRace = 0;
    float KeyProbabilityOvertake = 0;  // 0..1: the chance a key moves to the new second place
    float NoThanksDelay = 3;           // seconds before "no thanks" joins the video offer
    float KeyMovementDuration = 0.7f;  // seconds; a key's flight into a chest takes twice this
    float ChestOpenMultiplier = 1;     // scales every step of a chest's opening
};

class ChestRoomChestsConfig : public ExportableScripableObject<ChestRoomChestsConfig> {
public:
    static constexpr std::string_view kAssetName = "ChestRoomChestsConfig";
    static constexpr std::size_t kMinPrizes = 4;

    std::vector<ChestroomPrize> ChestPrizes;

    // Applies a served text when it leaves at least max(chests, 4) prizes; true when applied.
    bool ImportChecked(std::string_view json, std::size_t chests);
    // The prizes built into the game: nine chests' worth.
    static ChestRoomChestsConfig Defaults();
};

template <>
struct engine::JsonFields<ChestroomPrize> {
    static constexpr auto fields = std::make_tuple(
        Field("rewardType", &ChestroomPrize::rewardType), Field("productId", &ChestroomPrize::productId),
        Field("currencyValue", &ChestroomPrize::currencyValue), Field("soundRatio", &ChestroomPrize::soundRatio));
};
template <>
struct engine::JsonFields<ChestRoomChestsConfig> {
    static constexpr auto fields = std::make_tuple(Field("ChestPrizes", &ChestRoomChestsConfig::ChestPrizes));
};
