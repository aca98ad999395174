/*
 * Keeps one card's saved level and copy count in step with the values derived from them: the next
 * requirement, the upgrade price and the stats. The constructor derives these from the stored
 * level, and an upgrade derives them again. Each change made through the methods here ends by
 * raising Updated, so listeners read the finished state.
 */
#include "meta/CardData.hpp"

#include <cmath>

#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"

namespace Pelmar::Features::Cards {

// The save keys are built from Settings, not from the parameter, which has already been moved
// from; Settings must therefore stay declared before Level and CardCount.
CardData::CardData(CardSettings cardSettings)
    : Settings(std::move(cardSettings)),
      Level(SaveKeys::CardLevelKey(Settings._id), 1, true, SaveKeys::kCardLevel),
      CardCount(SaveKeys::CardCountKey(Settings._id), Settings._defaultCardCount, true, SaveKeys::CardData.range) {
    const int level = Level.Value();
    CardCountForLevelUp = CalculateCardCountForLevelUp(level);
    UpgradeCost = CalculateUpgradeCost(level);
    Stats = CardStats(Settings._baseStats, level);
}

const CardRemoteConfiguration& CardData::Remote() {
    static const CardRemoteConfiguration kBuiltIn{};
    ABTestLoader* loader = ABTestLoader::Instance();
    return loader ? loader->CardRemoteConfiguration : kBuiltIn;
}

int CardData::MaxLevel() {
    return Remote().CardMaxLevel;
}

// At level 1 the power is 1, so the requirement is the base count itself, whatever the multiplier.
int CardData::CalculateCardCountForLevelUp(int level) {
    const CardRemoteConfiguration& r = Remote();
    const float needed = std::pow(static_cast<float>(level), r.CardCountRequirementMultiplier) *
                         static_cast<float>(r.BaseCardCountRequirement);
    return static_cast<int>(std::nearbyint(needed));
}

int CardData::CalculateUpgradeCost(int level) {
    const CardRemoteConfiguration& r = Remote();
    const float cost = std::pow(static_cast<float>(level), r.CardUpgradePriceMultiplier) *
                       static_cast<float>(r.BaseCardUpgradePrice);
    // Integer division drops the price to a whole hundred: 1299 becomes 1200, and anything under
    // 100 becomes 0.
    return static_cast<int>(std::nearbyint(cost)) / 100 * 100;
}

void CardData::AddCardCount(int count) {
    CardCount.SetValue(SavedNumbers::Add(CardCount.Value(), count, CardCount.Range()));
    Updated.Invoke(*this);
}

// The level is kept, but with no copies IsUnlocked turns false.
void CardData::ResetCardCount() {
    CardCount.SetValue(0);
    Updated.Invoke(*this);
}

void CardData::SetSelected(bool selected) {
    IsSelected = selected;
    Updated.Invoke(*this);
}

void CardData::Upgrade() {
    const int level = SavedNumbers::Add(Level.Value(), 1, Level.Range());
    Level.SetValue(level);
    CardCountForLevelUp = CalculateCardCountForLevelUp(level);
    UpgradeCost = CalculateUpgradeCost(level);
    Stats.Upgrade(level);
    // Raised last, once the level, requirement, price and stats all agree.
    Updated.Invoke(*this);
}

}  // namespace Pelmar::Features::Cards
