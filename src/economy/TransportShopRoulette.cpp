/*
 * Pays out a random locked item of one type. Roulette checks the balance, sorts the list into
 * unlocked and locked, and then either unlocks a lone locked item at once or starts SpinRoulette,
 * which moves an outline about and unlocks the item it stops on. m_RouletteRunning turns away
 * further presses while that routine waits between steps. In both paths the coins are taken after
 * the unlock, and not at all on a type's first payout.
 */
#include "economy/TransportShop.hpp"

#include "characters/TransportView.hpp"
#include "economy/TransportShopShared.hpp"
#include "engine/core/Log.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "foundation/save/PrefsStore.hpp"

using namespace transport_shop;

void TransportShopManager::Tick() {
    if (m_Muted || transport_view::SfxMuted()) return;
    if (SoundEffect* sound = SoundEffect::Instance()) sound->Play_RouletteClick();
}

void TransportShopManager::Roulette(ItemType type) {
    if (m_RouletteRunning) return;  // the screen blocker is up while one spins
    Tick();
    ButtonHaptic(GetEngine());
    const bool first = NeverPaidOut(type);
    if (!first && Balance() < Price()) return;
    if (type == ItemType::Glider) {
        Show(gliderBuyBadge, false);
        Show(gliderTabBadge, false);
    }
    std::vector<engine::Ref<TransportShopItem>> locked;
    for (const auto& item : List(type)) {
        if (!item) continue;
        if (item->IsUnlocked())
            item->OutlineSignal(false);
        else
            locked.push_back(item);
    }
    if (locked.empty()) return;
    // The spin needs at least two entries, so a lone one is unlocked here. The buy button goes
    // with it, since nothing of this type is left to win.
    if (locked.size() == 1) {
        locked.front()->OutlineSignal(true);
        locked.front()->Unlock();
        ShowComponent(type == ItemType::Buoy ? buttonBuoys : buttonGliders, false);
        if (!first) DataManager::AddCoins(-Price());
        foundation::PrefsStore().SetInt(FirstBuyKey(type), 1);
        NotificationBadge_TransportShop();
        return;
    }
    StartRoutine(SpinRoulette(type, std::move(locked), first));
}

// The list is taken by value because the routine outlives the call that started it.
engine::Routine TransportShopManager::SpinRoulette(ItemType type, std::vector<engine::Ref<TransportShopItem>> locked,
                                                   bool first) {
    m_RouletteRunning = true;
    engine::Ref<engine::Button>& buy = type == ItemType::Buoy ? buttonBuoys : buttonGliders;
    ShowComponent(buy, false);
    Show(screenBlocker, true);
    engine::Random& random = GetEngine().GetRandom();
    const int count = static_cast<int>(locked.size());
    int pick = -1;
    for (int step = 0; step < RouletteSteps; ++step) {
        int next = random.Range(0, count);
        while (next == pick) next = random.Range(0, count);
        pick = next;
        if (TransportShopItem* item = locked[static_cast<std::size_t>(pick)].Get()) item->OutlineSignal(true);
        Tick();
        ButtonHaptic(GetEngine());
        co_await engine::WaitForSeconds{RouletteStepSeconds};
        // Resolved again, as the item can be destroyed during the wait.
        if (TransportShopItem* item = locked[static_cast<std::size_t>(pick)].Get()) item->OutlineSignal(false);
    }
    // Cleared before the winner is looked up, so that a vanished winner does not leave the
    // roulette blocked.
    m_RouletteRunning = false;
    TransportShopItem* won = locked[static_cast<std::size_t>(pick)].Get();
    if (!won) {
        engine::Log::Warning("TransportShopManager: the roulette's item went before it stopped; nothing paid");
        ShowComponent(buy, true);
        Show(screenBlocker, false);
        co_return;
    }
    won->OutlineSignal(true);
    won->Unlock();
    ShowComponent(buy, true);
    Show(screenBlocker, false);
    if (!first) DataManager::AddCoins(-Price());
    foundation::PrefsStore().SetInt(FirstBuyKey(type), 1);
    SetLabel(type == ItemType::Buoy ? buoyBuyLabel : gliderBuyLabel, std::to_string(Price()));
    NotificationBadge_TransportShop();
}

void TransportShopManager::BuyBuoys(TransportShopItem& item) {
    item.Unlock();
    item.ShowAsChosen();
}

void TransportShopManager::BuyGliders(TransportShopItem& item) {
    item.Unlock();
    item.ShowAsChosen();
}
