/*
 * Takes one shop item from locked to owned to chosen. The save decides what is owned, and the
 * toggle is the route into selection: switching it on calls OnToggleValueChanged, which selects
 * the item and then hands it to the manager. Unlock joins the same route through SelectItem, which
 * flips a toggle that is still off. The model template and its preview copy are made when a
 * selection first needs them and kept for later ones.
 */
#include "economy/TransportShopItem.hpp"

#include "characters/TransportModel.hpp"
#include "economy/TransportShop.hpp"
#include "economy/TransportShopShared.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/save/PrefsStore.hpp"

using namespace transport_shop;

bool TransportShopItem::IsOwnedFromStart() const {
    return itemName == TransportShopKeys::BuoyNone || itemName == TransportShopKeys::GliderNone;
}

// A name that was never saved reads as 0, so the item counts as locked.
bool TransportShopItem::IsUnlocked() const {
    return IsOwnedFromStart() || foundation::PrefsStore().GetInt(itemName, 0) != 0;
}

void TransportShopItem::Start() {
    Init();
}

void TransportShopItem::OnDestroy() {
    // The copy is never parented to this item, so it would outlive the item if it were not
    // destroyed here.
    if (engine::GameObject* t = transport.Get()) GetEngine().Destroy(*t);
}

void TransportShopItem::Init() {
    Show(outline, false);
    const bool unlocked = IsUnlocked();
    Show(lockedImage, !unlocked);
    if (engine::Toggle* t = _toggle.Get()) t->SetInteractable(unlocked);
    isBuyed = unlocked;
}

void TransportShopItem::Unlock() {
    // Saved first, so whatever SelectItem sets off in the shop already finds the item owned.
    foundation::PrefsStore().SetInt(itemName, 1);
    Show(lockedImage, false);
    if (engine::Toggle* t = _toggle.Get()) t->SetInteractable(true);
    isBuyed = true;
    SelectItem();
    ButtonHaptic(GetEngine());
    if (engine::ParticleSystem* p = unlockParticle.Get()) {
        p->GetGameObject().SetActive(true);
        p->Play();
    }
}

void TransportShopItem::SelectItem() {
    // Switching the toggle on tells the shop (OnToggleValueChanged), which comes back here with the
    // toggle on.
    if (engine::Toggle* t = _toggle.Get(); t && !t->IsOn()) {
        t->SetIsOn(true);
        // The nested call has done all the work below by now.
        return;
    }
    Show(outline, true);
    engine::GameObject* model = ConnectedTemplate();
    if (!model) return;
    // The item keeps one model: selecting it again (a tab switch) shows that one again.
    if (engine::GameObject* existing = transport.Get()) {
        existing->SetActive(true);
        return;
    }
    TransportShopManager* shop = TransportShopManager::Instance();
    engine::Transform* studio = shop ? shop->previewPlaceHolder.Get() : nullptr;
    engine::GameObject& copy = GetEngine().Instantiate(*model, studio);
    SetLayerRecursively(copy, TransportShopManager::PreviewLayer);
    if (auto* m = copy.GetComponent<TransportModel>()) m->EnableModel(true, false);
    transport = &copy;
}

engine::GameObject* TransportShopItem::ConnectedTemplate() {
    if (buildTransportTemplate) {
        // Moved out and cleared before the call, so the builder runs at most once, even if it
        // returns null. A template assigned beforehand wins, and the builder is then dropped
        // without running.
        std::function<engine::GameObject*()> build = std::move(buildTransportTemplate);
        buildTransportTemplate = nullptr;
        if (connectedTransportTemplate.IsEmpty()) connectedTransportTemplate = build();
    }
    return connectedTransportTemplate.Get();
}

void TransportShopItem::DeselectItem() {
    Show(outline, false);
}

void TransportShopItem::ShowAsChosen() {
    if (engine::Toggle* t = _toggle.Get()) t->SetIsOn(true);
    Show(outline, true);
}

void TransportShopItem::OutlineSignal(bool isOn) {
    Show(outline, isOn);
}

void TransportShopItem::OnToggleValueChanged(engine::Toggle& toggle) {
    TransportShopManager* shop = TransportShopManager::Instance();
    engine::Selectable::Tints tints = toggle.GetTints();
    if (toggle.IsOn()) {
        tints.normal = selectedColor;
        toggle.SetTints(tints);
        // Runs before the shop is told, so the model copy already exists when OnItemChosen is
        // called.
        SelectItem();
        if (shop) shop->OnItemChosen(*this);
        return;
    }
    // A tab always has a choice: tapping the chosen item again keeps it.
    if (shop && shop->IsChosen(*this)) {
        // Notifying here would call this method again and choose the item a second time.
        toggle.SetIsOnWithoutNotify(true);
        return;
    }
    DeselectItem();
    tints.normal = normalColor;
    toggle.SetTints(tints);
}

void TransportShopItem::DisableItem() {
    // Hidden rather than destroyed, so SelectItem can show the same copy again.
    if (engine::GameObject* t = transport.Get()) t->SetActive(false);
}
