/*
 * Turns the card configuration into owned CardData objects and routes each change to them through
 * an id lookup. Changes made through AddCardCount and UpgradeCard run in one order: find the card,
 * change it, report its new state to analytics, raise the event. The selection is kept twice, as a
 * saved id per kind in _selectedCards and as a flag on the card, and Select moves both together.
 * Awake has to succeed first: until Build has run there are no cards, no selection slots and no
 * drop engine, so lookups give null and packs come out empty.
 */
#include "meta/CardManager.hpp"

#include "economy/CurrencyManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/save/SaveKeys.hpp"

namespace Pelmar::Features::Cards {

namespace {
// Reads count and level at the moment of the call, so callers change the card first and the report
// carries the new values.
AnalyticsCard Describe(const CardData& card) {
    AnalyticsCard a;
    a.name = card.Settings._name;
    a.type = std::string(CardTypeName(card.Settings._type));
    a.rarity = std::string(CardRarityName(card.Settings._rarity));
    a.savedCount = card.CardCount.Value();
    a.savedLevel = card.Level.Value();
    a.canUpgrade = card.CanUpgrade();
    return a;
}
}  // namespace

void CardManager::Awake() {
    SingletonMB<CardManager>::Awake();
    // A duplicate manager stops here, so it neither builds a second collection nor replaces the
    // analytics hook of the live one.
    if (!IsTheInstance()) return;
    if (!_cardConfiguration) {
        engine::Log::Error("No CardConfiguration assigned to CardManager.");
        return;
    }
    // The remote JSON has to go in before Build, which creates the cards from the configuration's
    // lists.
    if (ABTestLoader* loader = ABTestLoader::Instance())
        _cardConfiguration->ImportChecked(loader->CardRemoteConfiguration.Json);
    Build();
    // The race reports carry the selected cards.
    GetEngine().GetSystem<AnalyticsContext>().selectedCardId =
        [](std::string_view type) -> std::optional<std::string> {
        // The manager is looked up at each call instead of being captured, so the hook holds no
        // pointer that could outlive it.
        CardManager* cards = Instance();
        if (!cards) return std::nullopt;
        for (CardType t : kCardTypes)
            if (CardTypeName(t) == type)
                if (CardData* card = cards->GetSelectedCard(t)) return card->Settings._id;
        return std::nullopt;
    };
}

void CardManager::OnDestroy() {
    if (IsTheInstance()) GetEngine().GetSystem<AnalyticsContext>().selectedCardId = nullptr;
}

void CardManager::Build() {
    // Destroys the old cards, and with them the target of any CardData pointer handed out earlier.
    _cards.clear();
    for (CardType type : kCardTypes)
        for (const CardSettings& settings : *_cardConfiguration->ListOf(type))
            _cards.push_back(std::make_unique<CardData>(settings));
    // The engine keeps the address of _cards, so that vector must stay this member; its contents
    // may change.
    _cardDropEngine = std::make_unique<CardDropEngine>(_cards, GetEngine().GetRandom());
    _selectedCards.clear();
    // Slots for all kinds exist before any selection is restored, because Select reaches them with
    // at(), which throws for a missing kind.
    for (CardType type : kCardTypes)
        _selectedCards.emplace(type, PlayerPrefsVars::PlayerPrefsString(
                                         SaveKeys::CardSelectedKey(CardTypeName(type)), "", true));
    for (CardType type : kCardTypes) {
        const std::string saved = _selectedCards.at(type).Value();
        if (saved.empty()) {
            SelectFirstUnlocked(type);
            continue;
        }
        // A restored choice only sets the flag and refreshes the card: nothing is written and
        // OnCardSelected stays silent. An id that is no longer in the roster falls through to the
        // first unlocked card.
        if (CardData* card = GetCardData(saved)) {
            card->IsSelected = true;
            card->Updated.Invoke(*card);
        } else {
            SelectFirstUnlocked(type);
        }
    }
}

// The first unlocked card of a kind is what a player with no choice saved rides; it follows from
// the saved card counts, so choosing it again costs nothing, and its selection goes to disk with
// the next save rather than with a write of its own on every first start.
void CardManager::SelectFirstUnlocked(CardType type) {
    for (const auto& card : _cards)
        if (card->Settings._type == type && card->CardCount.Value() > 0) {
            // Must return after the first hit, or each later unlocked card of the kind would take
            // the selection over.
            Select(card->Settings._id, false);
            return;
        }
}

CardData* CardManager::GetCardData(std::string_view cardId) const {
    for (const auto& card : _cards)
        if (card->Settings._id == cardId) return card.get();
    engine::Log::Warning("Card data with ID {} not found.", cardId);
    return nullptr;
}

CardData* CardManager::GetCardDataByName(std::string_view cardName) const {
    for (const auto& card : _cards)
        if (card->Settings._name == cardName) return card.get();
    engine::Log::Warning("Card data with name {} not found.", cardName);
    return nullptr;
}

const ViewSettings* CardManager::GetView(std::string_view cardId) const {
    const CardData* card = GetCardData(cardId);
    if (!card) {
        engine::Log::Error("View for card {} not found.", cardId);
        return nullptr;
    }
    return _viewConfiguration
               ? _viewConfiguration->GetViewSettings(card->Settings._type, card->Settings._viewId)
               : nullptr;
}

std::vector<CardData*> CardManager::DropCards(int count) {
    return _cardDropEngine ? _cardDropEngine->DropCards(count) : std::vector<CardData*>{};
}

void CardManager::AddCardCount(std::string_view cardId, int count, const std::string& placement) {
    CardData* card = GetCardData(cardId);
    if (!card) return;
    card->AddCardCount(count);
    AnalyticsController::TrackCardCollected(Describe(*card), count, placement);
    OnCardUpdated.Invoke(card);
}

bool CardManager::UpgradeCard(std::string_view cardId, bool useCoins) {
    CardData* card = GetCardData(cardId);
    if (!card || !card->CanUpgrade()) return false;
    // Without useCoins the upgrade costs nothing; CanUpgrade still has to hold.
    if (useCoins) {
        CurrencyManager* wallet = CurrencyManager::Instance();
        // The coins are taken before the level rises; a refused spend upgrades nothing.
        if (!wallet || !wallet->IsEnoughBalance(CurrencyType::Coins, card->UpgradeCost)) return false;
        if (!wallet->RemoveBalance(CurrencyType::Coins, card->UpgradeCost,
                                   Tracking::TransactionPlacement::card_upgrade))
            return false;
    }
    card->Upgrade();
    AnalyticsController::TrackCardUpgraded(Describe(*card));
    OnCardUpdated.Invoke(card);
    if (card->IsSelected) OnSelectedCardUpgraded.Invoke(card);
    return true;
}

void CardManager::SelectCard(std::string_view cardId) {
    Select(cardId, true);
}

void CardManager::Select(std::string_view cardId, bool saveNow) {
    CardData* card = GetCardData(cardId);
    if (!card) return;
    PlayerPrefsVars::PlayerPrefsString& slot = _selectedCards.at(card->Settings._type);
    const std::string saved = slot.Value();
    if (saved == cardId) {
        engine::Log::Warning("Card {} is already selected.", cardId);
        return;
    }
    if (!saved.empty()) {
        // Searches by hand instead of through GetCardData, so a saved id missing from the roster
        // is passed over without a warning.
        for (const auto& previous : _cards)
            if (previous->Settings._id == saved) {
                previous->SetSelected(false);
                break;
            }
    }
    // The slot changes before the flag and the event, so a listener that asks for the selected
    // card gets the new one.
    if (saveNow)
        slot.SetValue(std::string(cardId));
    else
        slot.SetValueWithNextSave(std::string(cardId));
    card->SetSelected(true);
    OnCardSelected.Invoke(card);
}

CardData* CardManager::GetSelectedCard(CardType type) const {
    auto it = _selectedCards.find(type);
    const std::string saved = it == _selectedCards.end() ? std::string() : it->second.Value();
    if (saved.empty()) {
        engine::Log::Warning("No selected card found for {}.", CardTypeName(type));
        return nullptr;
    }
    return GetCardData(saved);
}

void CardManager::UnlockCard(std::string_view cardId) {
    for (const auto& card : _cards)
        if (card->Settings._id == cardId) {
            // An owned card gains no copy and does not become selected. A locked one goes from 0
            // to 1 directly on the card, so OnCardUpdated and the collection report are skipped,
            // and OnCardSelected follows instead.
            if (card->CardCount.Value() != 0) return;
            card->AddCardCount(1);
            SelectCard(cardId);
            return;
        }
}

void CardManager::UnlockAllCards() {
    // Since each unlock also selects, a kind with A owned and B and C locked ends with C selected.
    for (const auto& card : _cards) UnlockCard(card->Settings._id);
}

CardData* CardManager::GetRandomCard(CardType type) const {
    std::vector<CardData*> ofType;
    for (const auto& card : _cards)
        if (card->Settings._type == type) ofType.push_back(card.get());
    if (ofType.empty()) {
        engine::Log::Warning("Cannot get random card, no available {} cards found.", CardTypeName(type));
        return nullptr;
    }
    // The upper bound is exclusive: three cards give an index of 0, 1 or 2. Locked cards take part
    // too.
    return ofType[static_cast<std::size_t>(
        GetEngine().GetRandom().Range(0, static_cast<int>(ofType.size())))];
}

}  // namespace Pelmar::Features::Cards
