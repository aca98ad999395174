#pragma once
// The definition of one card as the designers wrote it (or the remote JSON carries it), and its
// stats. Ids and types are assigned from the card's list and place when the configuration is
// validated; the save keys of a card are built from its id.
#include <string>

#include "engine/data/Json.hpp"
#include "meta/CardTypes.hpp"

namespace Pelmar::Features::Cards {

// Speed, strength and airtime at level 1.
struct CardBaseStats {
    int _speed = 0;
    int _strength = 0;
    int _airtime = 0;
};

struct CardSettings {
    std::string _name;
    std::string _id;
    std::string _viewId;
    CardType _type = CardType::Character;
    CardRarity _rarity = CardRarity::Common;
    int _defaultCardCount = 0;  // above 0: unlocked from the first start
    CardBaseStats _baseStats;

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    const std::string& ViewId() const { return _viewId; }
    CardType Type() const { return _type; }
    CardRarity Rarity() const { return _rarity; }
    int DefaultCardCount() const { return _defaultCardCount; }
    const CardBaseStats& BaseStats() const { return _baseStats; }
};

// The stats at a level: each base value times (level - 1) x 0.1 + 1, in single precision, to the
// nearest integer with halves to even.
class CardStats {
public:
    CardStats() = default;
    CardStats(const CardBaseStats& baseStats, int level) : _baseStats(baseStats) { Upgrade(level); }
    void Upgrade(int level);

    int Speed() const { return _speed; }
    int Strength() const { return _strength; }
    int Airtime() const { return _airtime; }

private:
    CardBaseStats _baseStats;
    int _speed = 0;
    int _strength = 0;
    int _airtime = 0;
};

}  // namespace Pelmar::Features::Cards

template <>
struct engine::JsonFields<Pelmar::Features::Cards::CardBaseStats> {
    using S = Pelmar::Features::Cards::CardBaseStats;
    static constexpr auto fields = std::make_tuple(
        Field("_speed", &S::_speed), Field("_strength", &S::_strength), Field("_airtime", &S::_airtime));
};

template <>
struct engine::JsonFields<Pelmar::Features::Cards::CardSettings> {
    using S = Pelmar::Features::Cards::CardSettings;
    static constexpr auto fields = std::make_tuple(
        Field("_name", &S::_name), Field("_id", &S::_id), Field("_viewId", &S::_viewId),
        Field("_type", &S::_type), Field("_rarity", &S::_rarity),
        Field("_defaultCardCount", &S::_defaultCardCount), Field("_baseStats", &S::_baseStats));
};
