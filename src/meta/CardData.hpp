#pragma once
// The run-time state of one card: its level and cumulative count of copies, both saved under the
// card's id and flushed at once, and what it takes to leave the current level. The count is
// cumulative: an upgrade never consumes copies, it only needs the total to have reached the
// requirement of the level being left.
//
// Requirements and costs come from the remote card configuration, read when the card is built and
// after each upgrade; powers and products are single precision, to the nearest integer with
// halves to even.
#include <string>

#include "engine/core/Event.hpp"
#include "foundation/save/PlayerPrefsVar.hpp"
#include "meta/CardSettings.hpp"

struct CardRemoteConfiguration;

namespace Pelmar::Features::Cards {

class CardData {
public:
    explicit CardData(CardSettings cardSettings);
    CardData(const CardData&) = delete;
    CardData& operator=(const CardData&) = delete;

    CardSettings Settings;
    PlayerPrefsVars::PlayerPrefsInt Level;
    PlayerPrefsVars::PlayerPrefsInt CardCount;
    int CardCountForLevelUp = 0;
    int UpgradeCost = 0;
    CardStats Stats;
    bool IsSelected = false;
    engine::Event<CardData&> Updated;

    static int MaxLevel();
    // The remote configuration in force (the built-in defaults when no loader runs).
    static const CardRemoteConfiguration& Remote();
    static int CalculateCardCountForLevelUp(int level);
    static int CalculateUpgradeCost(int level);

    void AddCardCount(int count);
    void ResetCardCount();
    void SetSelected(bool selected);
    bool IsUnlocked() const { return CardCount.Value() > 0; }
    bool IsMaxLevel() const { return Level.Value() >= MaxLevel(); }
    bool IsMaxCardCount() const { return CardCount.Value() >= CalculateCardCountForLevelUp(MaxLevel()); }
    bool CanUpgrade() const { return !IsMaxLevel() && CardCount.Value() >= CardCountForLevelUp; }
    // Tests nothing: CardManager::UpgradeCard is the entry that does.
    void Upgrade();
};

}  // namespace Pelmar::Features::Cards
