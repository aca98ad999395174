/*
 * Runs the shop's buoy and glider tabs: which are open at the player's level, which item is
 * chosen, what the buy buttons and badges show, and how the preview stands. OnEnable subscribes to
 * race and menu events, which refresh this state, and OnDisable takes the subscriptions off. The
 * choice of each kind is saved by item name and looked up in the item lists whenever it is needed.
 * The tab buttons hold state too: the one that cannot be pressed marks the open tab.
 */
#include "economy/TransportShop.hpp"

#include <algorithm>

#include "characters/TransportBuoy.hpp"
#include "economy/TransportShopShared.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/render/Animator.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "foundation/save/PrefsStore.hpp"

using namespace transport_shop;

bool TransportShopManager::IsEnabled() {
    return LegacySwitches::TransportShop();
}

// RaceNum counts from 0, the unlock levels from 1: RaceNum 4 is level 5, which opens a tab whose
// unlock level is 5.
int TransportShopManager::Level() {
    return DataManager::GetRaceSettings().RaceNum + 1;
}

bool TransportShopManager::BuoysTabAvailable() const {
    return IsEnabled() && Level() >= unlockBuoyShopLevel;
}

bool TransportShopManager::GlidersTabAvailable() const {
    return IsEnabled() && Level() >= unlockGliderShopLevel;
}

// The saved name decides, not the cached handle, which is cleared first and refilled only on a
// match. The result is null when nothing is saved or no item bears the name; if two items share a
// name, the first in the list is taken.
TransportShopItem* TransportShopManager::Active(ItemType type, engine::Ref<TransportShopItem>& cache) {
    const std::string name = foundation::PrefsStore().GetString(
        type == ItemType::Buoy ? TransportShopKeys::CurrentBuoys : TransportShopKeys::CurrentGlider, "");
    cache = {};
    if (name.empty()) return nullptr;
    for (const auto& item : List(type))
        if (item && item->itemName == name) {
            cache = item;
            break;
        }
    return cache.Get();
}

TransportShopItem* TransportShopManager::ActiveBuoys() {
    return Active(ItemType::Buoy, m_ActiveBuoys);
}

TransportShopItem* TransportShopManager::ActiveGlider() {
    return Active(ItemType::Glider, m_ActiveGlider);
}

void TransportShopManager::SetActiveBuoys(TransportShopItem* item) {
    m_ActiveBuoys = item;
    // Null clears the choice: an empty name is saved, which Active reads as nothing chosen.
    foundation::PrefsStore().SetString(TransportShopKeys::CurrentBuoys, item ? item->itemName : "");
}

void TransportShopManager::SetActiveGlider(TransportShopItem* item) {
    m_ActiveGlider = item;
    foundation::PrefsStore().SetString(TransportShopKeys::CurrentGlider, item ? item->itemName : "");
}

// Empty entries are skipped. An empty list has nothing locked, so its buy button is hidden just as
// when everything is unlocked.
bool TransportShopManager::HasLocked(ItemType type) const {
    const auto& list = type == ItemType::Buoy ? buoys : gliders;
    return std::any_of(list.begin(), list.end(), [](const auto& item) { return item && !item->IsUnlocked(); });
}

// A key that was never written reads as 0. While this holds, the kind's buy button can be pressed
// without enough coins and its label says "Free".
bool TransportShopManager::NeverPaidOut(ItemType type) const {
    return foundation::PrefsStore().GetInt(FirstBuyKey(type), 0) == 0;
}

void TransportShopManager::OnEnable() {
    // The flag keeps a second enable from subscribing twice, and tells OnDisable whether there is
    // anything to remove.
    if (!IsEnabled() || m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnStartButton().Add(this, [this] {
        HardInit();
        MuteAudioSource();
    });
    EventBus::OnRaceStart().Add(this, &TransportShopManager::UnmuteAudioSource);
    EventBus::OnReadyToRace().Add(this, &TransportShopManager::HardInit);
    EventBus::OnRestartLevel().Add(this, &TransportShopManager::HardInit);
    EventBus::OnDie().Add(this, [this] {
        OnDie();
        MuteAudioSource();
    });
    EventBus::OnTrasnportShopOpen().Add(this, &TransportShopManager::OnTrasnportShopOpen);
    EventBus::OnTrasnportShopClose().Add(this, &TransportShopManager::OnTrasnportShopClose);
    EventBus::OnCountDownStart().Add(this, &TransportShopManager::OnCountDownStart);
    EventBus::OnMainMenuShow().Add(this, &TransportShopManager::TransportButtonControl);
    EventBus::OnMoneyEarned().Add(this, &TransportShopManager::NotificationBadge_TransportShop);
    if (platform::IGameServices* services = foundation::CurrentGameServices()) {
        // The game services keep this callback outside the shop, so it holds a handle and does
        // nothing once the shop is gone.
        engine::Ref<TransportShopManager> self(this);
        m_RvToken = services->AddRewardedVideoLoadedListener([self](bool hasRV) {
            if (TransportShopManager* shop = self.Get()) shop->CheckRV(hasRV);
        });
    }
}

void TransportShopManager::OnDisable() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    // Removes by owner, which also catches the two lambdas that no method pointer could name. An
    // event added in OnEnable has to be added to this list as well.
    for (auto* event : {&EventBus::OnStartButton(), &EventBus::OnRaceStart(), &EventBus::OnReadyToRace(),
                        &EventBus::OnRestartLevel(), &EventBus::OnDie(), &EventBus::OnTrasnportShopOpen(),
                        &EventBus::OnTrasnportShopClose(), &EventBus::OnCountDownStart(),
                        &EventBus::OnMainMenuShow(), &EventBus::OnMoneyEarned()})
        event->RemoveAll(this);
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->RemoveRewardedVideoLoadedListener(m_RvToken);
}

void TransportShopManager::Start() {
    if (!IsEnabled()) return;
    CheckBuyButtonStatus();
    UpdateProductStatu();
}

// A button can be pressed if the coins cover the price or the first purchase of its kind is still
// due. With a price of 500 and 300 coins, only a kind that never paid out stays pressable. A kind
// with nothing locked loses its button; this method only hides buttons, and showing the glider one
// again is up to TransportButtonRoutine.
void TransportShopManager::CheckBuyButtonStatus() {
    const bool afford = Balance() >= Price();
    SetInteractable(buttonBuoys, afford || NeverPaidOut(ItemType::Buoy));
    SetInteractable(buttonGliders, afford || NeverPaidOut(ItemType::Glider));
    if (!HasLocked(ItemType::Buoy)) ShowComponent(buttonBuoys, false);
    if (!HasLocked(ItemType::Glider)) ShowComponent(buttonGliders, false);
}

void TransportShopManager::BuyButtonsStatuControl() {
    if (!HasLocked(ItemType::Buoy)) ShowComponent(buttonBuoys, false);
    if (!HasLocked(ItemType::Glider)) ShowComponent(buttonGliders, false);
}

void TransportShopManager::UpdateProductStatu() {
    for (auto* list : {&buoys, &gliders})
        for (const auto& item : *list)
            if (item) item->Init();
}

void TransportShopManager::TransportButtonControl() {
    StartRoutine(TransportButtonRoutine());
    // Runs before the routine's main part, which waits for the end of the frame, so the buttons
    // are up to date in the meantime.
    CheckBuyButtonStatus();
}

engine::Routine TransportShopManager::TransportButtonRoutine() {
    co_await engine::EndOfFrame{};
    const int level = Level();
    if (engine::Button* tab = switchButtonBuoys.Get()) tab->SetEnabled(level >= unlockBuoyShopLevel);
    if (level < unlockGliderShopLevel) {
        ShowComponent(buttonGliders, false);
        Show(gliderLockNotice, true);
        SetLabel(gliderLockText, "GLIDERS UNLOCK AT LEVEL " + std::to_string(unlockGliderShopLevel));
        Show(gliderOpenNotice, false);
    } else {
        Show(gliderLockNotice, false);
        // Shows the button even if every glider is unlocked; the badge refresh at the end of this
        // routine hides it again in that case, so it has to stay last.
        ShowComponent(buttonGliders, true);
        Show(gliderOpenNotice, true);
        SetLabel(gliderTabLabel, "GLIDERS");
    }
    NotificationBadge_TransportShop();
}

// Works in passes, and later ones win: all badges go off and both labels get the price, then each
// available kind turns its badges on or its label to "Free", and the final pass clears the badges
// of kinds with nothing locked.
void TransportShopManager::NotificationBadge_TransportShop() {
    CheckBuyButtonStatus();
    for (auto* badge : {&buoyTabBadge, &gliderTabBadge, &buoyBuyBadge, &gliderBuyBadge}) Show(*badge, false);
    const std::string price = std::to_string(Price());
    SetLabel(buoyBuyLabel, price);
    SetLabel(gliderBuyLabel, price);
    struct Kind {
        ItemType type;
        bool available;
        engine::Ref<engine::GameObject>& buyBadge;
        engine::Ref<engine::GameObject>& tabBadge;
        engine::Ref<engine::Button>& tab;
        engine::Ref<engine::Text>& label;
    };
    Kind kinds[] = {
        {ItemType::Buoy, BuoysTabAvailable(), buoyBuyBadge, buoyTabBadge, switchButtonBuoys, buoyBuyLabel},
        {ItemType::Glider, GlidersTabAvailable(), gliderBuyBadge, gliderTabBadge, switchButtonGliders, gliderBuyLabel}};
    const bool afford = Balance() >= Price();
    for (Kind& k : kinds) {
        if (!k.available) continue;
        const bool locked = HasLocked(k.type);
        // Coins alone are not enough, there must be something left to unlock; a first purchase
        // still due counts without coins. With 600 coins and a price of 500, a kind with one
        // locked item gets its badge.
        if ((afford && locked) || NeverPaidOut(k.type)) {
            Show(k.buyBadge, true);
            // The open tab's button cannot be pressed, so the tab badge appears only on the tab
            // the player is not looking at.
            if (Interactable(k.tab)) Show(k.tabBadge, true);
        }
        if (NeverPaidOut(k.type)) SetLabel(k.label, "Free");
    }
    if (Level() < unlockGliderShopLevel) {
        Show(gliderBuyBadge, false);
        Show(gliderTabBadge, false);
    }
    // Overrides the first-purchase rule above: a kind with everything unlocked shows no badge even
    // if it never paid out.
    for (Kind& k : kinds)
        if (!HasLocked(k.type)) {
            Show(k.buyBadge, false);
            Show(k.tabBadge, false);
        }
}


// Compares identity with the item found through the saved name, so it answers for the stored
// choice, not for the state of a toggle.
bool TransportShopManager::IsChosen(const TransportShopItem& item) {
    return (item.itemType == ItemType::Buoy ? ActiveBuoys() : ActiveGlider()) == &item;
}

void TransportShopManager::OnItemChosen(TransportShopItem& item) {
    if (!IsEnabled()) return;
    // The choice is saved before the other toggles go off, so IsChosen already answers for the new
    // item while they change.
    if (item.itemType == ItemType::Buoy)
        SetActiveBuoys(&item);
    else
        SetActiveGlider(&item);
    // One choice per tab: the others' toggles go off.
    for (const auto& other : List(item.itemType))
        if (other && other.Get() != &item)
            if (engine::Toggle* t = other->_toggle.Get(); t && t->IsOn()) t->SetIsOn(false);
    if (item.itemType == ItemType::Buoy) {
        currentBouyTemplate = item.ConnectedTemplate();
        SetSkinAndBouy(item.GetActiveTransport());
    } else {
        currentGliderTemplate = item.ConnectedTemplate();
        SetSkinAndGlider(item.GetActiveTransport());
    }
}

void TransportShopManager::CheckRV(bool hasRV) {
    SetInteractable(BuoyRV_Button, hasRV);
    SetInteractable(GliderRV_Button, hasRV);
}

void TransportShopManager::SwitchTabBuoy() {
    if (engine::Transform* skin = currentSkin.Get())
        if (auto* animator = skin->GetGameObject().GetComponent<engine::Animator>()) animator->Play("idle", 0, 0);
    if (TransportShopItem* buoy = ActiveBuoys()) buoy->SelectItem();
    if (TransportShopItem* glider = ActiveGlider()) glider->DisableItem();
    Show(tubeModel, true);
    // Undoes the shift made by SwitchTabGlider. skinPosSet is true only between the two, so a
    // preview that was not shifted keeps its position.
    if (skinPosSet)
        if (engine::Transform* skin = currentSkin.Get()) skin->SetLocalPosition(skinDefaultPos);
    skinPosSet = false;
    CheckRV(RewardedAvailable());
}

void TransportShopManager::SwitchTabGlider() {
    engine::Transform* skin = currentSkin.Get();
    if (skin)
        if (auto* animator = skin->GetGameObject().GetComponent<engine::Animator>()) animator->Play("falling", 0, 0);
    if (TransportShopItem* buoy = ActiveBuoys()) buoy->DisableItem();
    if (TransportShopItem* glider = ActiveGlider()) glider->SelectItem();
    Show(tubeModel, false);
    // Shifted once per visit of the tab: switching to it again keeps the preview where it is.
    if (skin && !skinPosSet) {
        // The position is saved before the shift, for SwitchTabBuoy to restore. From (0, 1, 0)
        // with a preset of (0, 2, 0) the preview moves to (0, 3, 0) and later returns to (0, 1,
        // 0).
        skinDefaultPos = skin->LocalPosition();
        skin->SetLocalPosition(skinDefaultPos + TransportLocationData::Presets().playerPosition_ShopGliderNewSkins);
        skinPosSet = true;
    }
    CheckRV(RewardedAvailable());
}

void TransportShopManager::OpenTab(ItemType type) {
    const bool buoy = type == ItemType::Buoy;
    Show(buoyPanel, buoy);
    Show(gliderPanel, !buoy);
    // The open tab's button is switched off and the other one on. Init and the badge code read the
    // open tab from this, so a new way of opening a tab must set both.
    SetInteractable(switchButtonBuoys, !buoy);
    SetInteractable(switchButtonGliders, buoy);
    if (buoy)
        SwitchTabBuoy();
    else
        SwitchTabGlider();
    TransportButtonControl();
}

void TransportShopManager::ShowOnlyBuoysTab() {
    ShowComponent(switchButtonBuoys, false);
    ShowComponent(switchButtonGliders, false);
    Show(headerBuoys, true);
}

void TransportShopManager::ShowOnlyGlidersTab() {
    ShowComponent(switchButtonBuoys, false);
    ShowComponent(switchButtonGliders, false);
    Show(buoyPanel, false);
    Show(gliderPanel, true);
    Show(headerGliders, true);
    // Leaves the buttons as OpenTab does for gliders, although both are hidden: the test below and
    // a later Init go by this state.
    SetInteractable(switchButtonGliders, false);
    SetInteractable(switchButtonBuoys, true);
    if (!Interactable(switchButtonBuoys))
        SwitchTabBuoy();
    else if (!Interactable(switchButtonGliders))
        SwitchTabGlider();
}

// If no saved choice can be found, the first item of the list stands in for it. Both kinds are
// shown as chosen before the open tab is switched to, which then selects its own item and disables
// the other kind's.
void TransportShopManager::Init() {
    TransportShopItem* buoy = ActiveBuoys();
    if (!buoy && !buoys.empty()) buoy = buoys.front().Get();
    if (buoy) buoy->ShowAsChosen();
    TransportShopItem* glider = ActiveGlider();
    if (!glider && !gliders.empty()) glider = gliders.front().Get();
    if (glider) glider->ShowAsChosen();
    BuyButtonsStatuControl();
    if (!Interactable(switchButtonBuoys))
        SwitchTabBuoy();
    else if (!Interactable(switchButtonGliders))
        SwitchTabGlider();
    NotificationBadge_TransportShop();
}

// Rebuilds the shop for a new run, on the start button, when a race is ready and on a restart. The
// preview is emptied first. The switch is checked here because Init does not check it.
void TransportShopManager::HardInit() {
    if (!IsEnabled()) return;
    SetSkinPreview(nullptr);
    Init();
    // The chosen models go on the racer at the end of the frame, once the race flow has dressed it.
    StartRoutine(RemountAtEndOfFrame(false));
}


void TransportShopManager::OnTrasnportShopOpen() {
    TransportButtonControl();
    // TransportButtonControl refreshes the badges only at the end of the frame; this call brings
    // them up to date at once.
    NotificationBadge_TransportShop();
}
