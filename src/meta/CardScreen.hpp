#pragma once
// The card tab: three tabs (characters, floaties, gliders; the tab index is the card type), each
// a scrolling list of card tiles. A tap on an owned card selects it, which dresses the player's
// racer in it at once; an upgradable card offers its upgrade for coins or a video. The tiles of a
// tab are sorted when the tab is shown (owned first, upgradable first among the owned, then by
// level, highest first; equal tiles keep no set order) and the list scrolls to the selected card.
// A panel shows the sum of the three selected cards' stats; dots on the tabs and on the
// navigation bar's card tab say that a card can be upgraded (coins aside). While the screen is
// open the race camera frames the player's racer from a fixed spot.
//
// The tiles are built once, when the screen first opens, from the collection (the tab's dots
// read the collection itself, so they are right before that); sorting happens only when a tab is
// shown, so a tile that changes while shown keeps its place until then. The
// sort and the scroll run a frame apart on the UI manager's object, and end quietly when the
// screen is gone by then.
#include <typeindex>
#include <vector>

#include "economy/CurrencyType.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "meta/CardTypes.hpp"
#include "ui/TabBarView.hpp"
#include "ui/UIScreen.hpp"

namespace Pelmar::Features::Cards {

class CardData;
class CardStatsView;
class CardView;

class CardScreen : public Pelmar::UISystem::UIScreen {
public:
    // Where the race camera frames the player's racer from while the screen is open.
    static constexpr float CameraFieldOfView = 60;
    static constexpr float CameraFarClip = 100;
    static constexpr engine::Vec3 CameraLocalPosition{0, 4.7f, -12};
    static constexpr engine::Vec3 CameraLocalAngles{45, 4.5f, 0};

    CardScreen() = default;
    CardScreen(const CardScreen& o)
        : UIScreen(o), cardViewTemplate(o.cardViewTemplate), tabBarView(o.tabBarView),
          cumulativeStatsView(o.cumulativeStatsView), charactersScrollRect(o.charactersScrollRect),
          floatiesScrollRect(o.floatiesScrollRect), glidersScrollRect(o.glidersScrollRect) {}
    std::type_index Type() const override { return typeid(CardScreen); }

    std::vector<engine::Ref<CardView>> _characterCardViews, _floatieCardViews, _gliderCardViews;
    engine::Ref<CardView> cardViewTemplate;
    engine::Ref<Pelmar::Common::View::TabBarView> tabBarView;
    engine::Ref<CardStatsView> cumulativeStatsView;
    engine::Ref<engine::ScrollRect> charactersScrollRect, floatiesScrollRect, glidersScrollRect;

    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void Initialize();
    void UpdateNotifications();
    void UpdateCumulativeStats();
    void SetupCamera();
    void Focus();
    void OnTabActivated(int index);
    void SortCards(CardType type);
    void FocusOnSelected(CardType type);
    engine::ScrollRect* GetScrollRect(CardType type) const;
    std::vector<engine::Ref<CardView>>* GetCardViews(CardType type);
    bool IsAnyCardUpgradable(CardType type);
    void OnCardUpdated(CardData* cardData);
    void OnCardSelected(CardData* cardData);
    void OnCurrencyBalanceChanged(CurrencyType currencyType, int quantity, engine::Transform* origin);
    void OnCoinsQuantityChanged();

    // The sort's order: true when x goes before y.
    static bool SortsBefore(const CardData& x, const CardData& y);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine SortThenFocus(engine::Ref<CardScreen> screen, int index, bool readActiveTab);
    void StartOnUiManager(engine::Routine routine);

    bool m_Initialized = false;
    engine::EventToken m_Updated = 0, m_Selected = 0, m_Balance = 0, m_Tab = 0;
};

}  // namespace Pelmar::Features::Cards
