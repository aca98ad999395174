#pragma once
// The designers' card roster: characters, floaties and gliders, each list in the order the card
// screen and the save keys use. Validate names every card after its list and place
// ("character_1" ...), as it runs whenever the asset is loaded; the remote JSON that may replace
// a list afterwards keeps the ids it carries.
//
// The game needs every kind to have at least one card unlocked from the start and every id to be
// unique and non-empty (the selection, the player's look and the save keys rest on it).
// ImportChecked applies a JSON text only when the result still holds that; any other text (not
// JSON, the wrong shape, or a roster that breaks it) is logged and the asset stays as it was.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/ExportableScripableObject.hpp"
#include "meta/CardSettings.hpp"

namespace Pelmar::Features::Cards {

class CardConfiguration : public ExportableScripableObject<CardConfiguration> {
public:
    static constexpr std::string_view kAssetName = "CardConfiguration";

    std::vector<CardSettings> _characters;
    std::vector<CardSettings> _floaties;
    std::vector<CardSettings> _gliders;

    const std::vector<CardSettings>& Characters() const { return _characters; }
    const std::vector<CardSettings>& Floaties() const { return _floaties; }
    const std::vector<CardSettings>& Gliders() const { return _gliders; }
    const std::vector<CardSettings>* ListOf(CardType type) const;

    void Validate();
    const CardSettings* GetCardSettings(CardType cardType, std::string_view cardId) const;
    const CardSettings* GetCardSettings(std::string_view cardId) const;

    // Empty when the roster is one the game can run on; else what is wrong with it.
    std::string Problem() const;
    // True when the text was applied (see above). An empty text changes nothing.
    bool ImportChecked(std::string_view json);

    // The roster built into the game, validated.
    static CardConfiguration Defaults();
};

}  // namespace Pelmar::Features::Cards

template <>
struct engine::JsonFields<Pelmar::Features::Cards::CardConfiguration> {
    using C = Pelmar::Features::Cards::CardConfiguration;
    static constexpr auto fields =
        std::make_tuple(Field("_characters", &C::_characters), Field("_floaties", &C::_floaties),
                        Field("_gliders", &C::_gliders));
};
