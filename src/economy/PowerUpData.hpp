#pragma once
// The level list of one power-up upgrade: level 0 first, each level with its coin price and the
// amount it adds to the power-up's effect (seconds, or ducks). A settings asset built into the
// game that remote configuration may replace with a JSON text of the same shape
// ({"PowerUpLevels":[{"price":0,"upgradeAmount":3}, ...]}).
//
// Rules kept here:
// - A text that does not parse or does not fit keeps the built-in list (logged).
// - A text whose amounts are not finite numbers keeps the built-in list too (logged): the race
//   would otherwise read NaN or infinite seconds. So does a text with a negative price or amount:
//   a level costs coins and adds to the power-up, never the other way.
#include <string_view>
#include <vector>

#include "economy/PowerUpKinds.hpp"
#include "engine/data/Json.hpp"
#include "foundation/base/ExportableScripableObject.hpp"

struct ElementLevelValues {
    ElementLevelValues() = default;
    ElementLevelValues(int p, float amount) : price(p), upgradeAmount(amount) {}
    int price = 0;
    float upgradeAmount = 0;
};

class PowerUpData : public ExportableScripableObject<PowerUpData> {
public:
    static constexpr std::string_view kAssetName = "PowerUpData";

    std::vector<ElementLevelValues> PowerUpLevels;

    // The built-in list for each upgrade kind (the LifeBuoy kind has none).
    static PowerUpData Default(PowerUpType type);

    // ImportFromJson, refusing amounts that are not finite. True when the text was applied.
    bool ImportChecked(std::string_view json);
};

template <>
struct engine::JsonFields<ElementLevelValues> {
    static constexpr auto fields =
        std::make_tuple(Field("price", &ElementLevelValues::price),
                        Field("upgradeAmount", &ElementLevelValues::upgradeAmount));
};
template <>
struct engine::JsonFields<PowerUpData> {
    static constexpr auto fields = std::make_tuple(Field("PowerUpLevels", &PowerUpData::PowerUpLevels));
};
template <>
struct foundation::ServedRanges<PowerUpData> {
    static void Check(const PowerUpData& d, RangeCheck& r) {
        for (std::size_t i = 0; i < d.PowerUpLevels.size(); ++i) {
            r.AtLeast(fmt::format("PowerUpLevels[{}].price", i), d.PowerUpLevels[i].price, 0);
            r.AtLeast(fmt::format("PowerUpLevels[{}].upgradeAmount", i), d.PowerUpLevels[i].upgradeAmount, 0.0f);
        }
    }
};
