#pragma once
// One item of the transport shop (see TransportShop.hpp for the shop's rules) and the save keys
// the shop keeps its items and choices under.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class ParticleSystem;
class Toggle;
}  // namespace engine

namespace TransportShopKeys {
inline constexpr const char* BuoyNone = "Buoys_None";
inline constexpr const char* GliderNone = "Glider_None";
inline constexpr const char* CurrentBuoys = "CurrentBuoys";
inline constexpr const char* CurrentGlider = "CurrentGlider";
inline constexpr const char* FirstBuoyBuy = "first_Buoy_buy";
inline constexpr const char* FirstGliderBuy = "first_Glider_buy";
}  // namespace TransportShopKeys

// One item of a tab: its toggle, lock picture, highlight outline and unlock effect, and the model
// template it puts on the preview and the racer (none for riding without one). The template is
// built the first time the item needs it (ConnectedTemplate), so opening the shop's tabs builds
// only the models shown.
class TransportShopItem : public engine::Component {
public:
    enum class ItemType { Buoy = 0, Glider = 1 };

    ItemType itemType = ItemType::Buoy;
    std::string itemName;  // also the key its unlock is saved under
    bool isBuyed = false;
    // The instance of the model made when the item is selected (a world object, unparented).
    engine::Ref<engine::GameObject> transport;
    engine::Ref<engine::GameObject> connectedTransportTemplate;
    std::function<engine::GameObject*()> buildTransportTemplate;  // makes it at the first need
    engine::Ref<engine::GameObject> lockedImage, outline;
    engine::Ref<engine::ParticleSystem> unlockParticle;
    engine::Ref<engine::Toggle> _toggle;
    engine::Color normalColor{1, 1, 1, 1};
    // The toggle's tint while the item is the chosen one.
    engine::Color selectedColor{1, 1, 1, 1};

    // Whether the item is owned without being bought (riding without one).
    bool IsOwnedFromStart() const;
    bool IsUnlocked() const;

    void Init();
    void Unlock();
    void SelectItem();
    void DeselectItem();
    // Shows the item as the chosen one (its toggle on, its outline shown).
    void ShowAsChosen();
    void OutlineSignal(bool isOn);
    // Bound to the toggle: on selects the item (and the shop puts it on the preview).
    void OnToggleValueChanged(engine::Toggle& toggle);
    engine::GameObject* GetActiveTransport() const { return transport.Get(); }
    // The model template, built now if the item has not needed it yet; null for none.
    engine::GameObject* ConnectedTemplate();
    void DisableItem();

protected:
    void Start() override;
    void OnDestroy() override;
};
