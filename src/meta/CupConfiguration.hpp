#pragma once
// The designers' ordered list of cups, first cup first: each with its name (also its identity in
// the save keys), the world its races are set in and its number of races.
//
// The game needs at least one cup. ImportChecked applies a remote JSON text only when it parses,
// fits the asset's shape and still leaves a cup; anything else is logged and the asset stays.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Json.hpp"
#include "foundation/base/ExportableScripableObject.hpp"

struct CupSettings {
    std::string _name;
    std::string _worldId;
    int _levels = 4;

    const std::string& Name() const { return _name; }
    const std::string& WorldId() const { return _worldId; }
    int Levels() const { return _levels; }
};

class CupConfiguration : public ExportableScripableObject<CupConfiguration> {
public:
    static constexpr std::string_view kAssetName = "CupConfiguration";
    std::vector<CupSettings> _cupSettings;
    const std::vector<CupSettings>& GetCupSettings() const { return _cupSettings; }

    bool ImportChecked(std::string_view json);
    // The cups built into the game.
    static CupConfiguration Defaults();
};

template <>
struct engine::JsonFields<CupSettings> {
    static constexpr auto fields =
        std::make_tuple(Field("_name", &CupSettings::_name), Field("_worldId", &CupSettings::_worldId),
                        Field("_levels", &CupSettings::_levels));
};
template <>
struct engine::JsonFields<CupConfiguration> {
    static constexpr auto fields = std::make_tuple(Field("_cupSettings", &CupConfiguration::_cupSettings));
};
