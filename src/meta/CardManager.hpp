#pragma once
// The card collection: every card of the configuration (characters, then floaties, then gliders,
// each in configuration order, which is the order of every search), the selected card of each
// kind and the operations every other card feature goes through. Built once, when the manager
// wakes: the remote card JSON (when served) is laid over the asset first, and only if the result
// is a roster the game can run on (see CardConfiguration); then each kind's saved selection is
// restored, or its first unlocked card selected and saved.
//
// Events are raised after the change is saved, on the main thread, inside the operation.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "foundation/save/PlayerPrefsVar.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "meta/CardConfiguration.hpp"
#include "meta/CardData.hpp"
#include "meta/CardDropEngine.hpp"
#include "meta/ViewConfiguration.hpp"

namespace Pelmar::Features::Cards {

class CardManager : public SingletonMB<CardManager> {
public:
    CardManager() = default;
    CardManager(const CardManager& other)
        : SingletonMB<CardManager>(other),
          _cardConfiguration(other._cardConfiguration),
          _viewConfiguration(other._viewConfiguration) {}

    std::shared_ptr<CardConfiguration> _cardConfiguration;  // set by the scene
    std::shared_ptr<ViewConfiguration> _viewConfiguration;  // set by the scene

    engine::Event<CardData*> OnCardUpdated;
    engine::Event<CardData*> OnCardSelected;
    engine::Event<CardData*> OnSelectedCardUpgraded;

    const std::vector<std::unique_ptr<CardData>>& Cards() const { return _cards; }
    CardConfiguration* Configuration() const { return _cardConfiguration.get(); }
    ViewConfiguration* Views() const { return _viewConfiguration.get(); }

    CardData* GetCardData(std::string_view cardId) const;
    CardData* GetCardDataByName(std::string_view cardName) const;
    const ViewSettings* GetView(std::string_view cardId) const;
    // The cards of a pack of `count` (the drop engine's); empty without a configuration.
    std::vector<CardData*> DropCards(int count);
    void AddCardCount(std::string_view cardId, int count, const std::string& placement);
    // True when the card went up a level.
    bool UpgradeCard(std::string_view cardId, bool useCoins);
    void SelectCard(std::string_view cardId);
    CardData* GetSelectedCard(CardType type) const;
    void UnlockCard(std::string_view cardId);
    void UnlockAllCards();
    CardData* GetRandomCard(CardType type) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    void SelectFirstUnlocked(CardType type);
    void Select(std::string_view cardId, bool saveNow);
    std::vector<std::unique_ptr<CardData>> _cards;
    std::unique_ptr<CardDropEngine> _cardDropEngine;
    std::map<CardType, PlayerPrefsVars::PlayerPrefsString> _selectedCards;
};

}  // namespace Pelmar::Features::Cards
