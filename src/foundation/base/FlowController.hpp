#pragma once
// The first-time flow: which menu tabs and buttons are unlocked at the current level, from the
// designer's table of rows (ascending levels) that remote configuration may overwrite.
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/base/ExportableScripableObject.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace Pelmar::Features::FTUE {

struct FlowLevel {
    int Level = 0;
    bool Shop = false;
    bool Cards = false;
    bool Powerups = false;
    bool Cups = false;
    bool StartBoost = false;
};

class FlowConfiguration : public ExportableScripableObject<FlowConfiguration> {
public:
    static constexpr std::string_view kAssetName = "FlowConfiguration";
    std::vector<FlowLevel> FlowLevels;
};

class FlowController : public SingletonMB<FlowController> {
public:
    std::shared_ptr<FlowConfiguration> flowConfiguration = std::make_shared<FlowConfiguration>();

    bool IsShopEnabled() const;
    bool IsCardsEnabled() const;
    bool IsPowerupsEnabled() const;
    bool IsCupsEnabled() const;
    bool IsStartBoostEnabled() const;
    // The row with the greatest level not above `level` (searched from the end); null, logged,
    // when there is none.
    const FlowLevel* GetFlowLevel(int level) const;
    int GetCurrentLevel() const;

protected:
    void Awake() override;
};

}  // namespace Pelmar::Features::FTUE

template <>
struct engine::JsonFields<Pelmar::Features::FTUE::FlowLevel> {
    using L = Pelmar::Features::FTUE::FlowLevel;
    static constexpr auto fields = std::make_tuple(
        Field("Level", &L::Level), Field("Shop", &L::Shop), Field("Cards", &L::Cards),
        Field("Powerups", &L::Powerups), Field("Cups", &L::Cups), Field("StartBoost", &L::StartBoost));
};
template <>
struct engine::JsonFields<Pelmar::Features::FTUE::FlowConfiguration> {
    static constexpr auto fields =
        std::make_tuple(Field("FlowLevels", &Pelmar::Features::FTUE::FlowConfiguration::FlowLevels));
};
