/*
 * Stateless inline functions: balance, price and video availability are looked up on each call, so
 * a value read before a wait can be out of date after it. The widget switches resolve their
 * reference first and do nothing when it is empty. A paid spin compares Balance with Price, and
 * the caller then writes 1 under FirstBuyKey to end the free first spin.
 */
#pragma once
// The small helpers the transport shop's files share: the legacy coins and the spin's price, the
// first-spin keys, and null-safe switches for the shop's optional widgets (a content build may
// leave any of them out).
#include <string>

#include "characters/TransportLocationData.hpp"
#include "economy/TransportShopItem.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/services/PlatformServices.hpp"

namespace transport_shop {

using ItemType = TransportShopItem::ItemType;

inline int Balance() {
    return static_cast<int>(DataManager::GetCoins());
}

inline int Price() {
    return TransportLocationData::Presets().transportPrice;
}

// Any type other than Buoy gets the glider key.
inline const char* FirstBuyKey(ItemType type) {
    return type == ItemType::Buoy ? TransportShopKeys::FirstBuoyBuy : TransportShopKeys::FirstGliderBuy;
}

inline void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

// Switches the whole game object that carries the component, not just the component.
template <class T>
void ShowComponent(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject().SetActive(on);
}

// A missing button counts as not interactable.
inline bool Interactable(const engine::Ref<engine::Button>& b) {
    return b && b->Interactable();
}

inline void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.Get()) button->SetInteractable(on);
}

inline void SetLabel(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

inline void ButtonHaptic(engine::Engine& e) {
    if (auto* haptics = e.FindObjectOfType<Haptic::HapticManager>()) haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);
}

inline bool RewardedAvailable() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    return services && services->IsRewardedVideoAvailable();
}

// Sets the object itself, then goes down through its children depth first.
inline void SetLayerRecursively(engine::GameObject& obj, int layer) {
    obj.SetLayer(layer);
    for (engine::Transform* child : obj.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}

}  // namespace transport_shop
