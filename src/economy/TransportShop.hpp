#pragma once
// The transport shop: an older shop of the main menu where the player unlocks floaties (buoys) and
// gliders for the legacy coins, tries them on a preview of the own character and rides the chosen
// ones in the race. It has two tabs, each listing its items; an item is locked until bought. A tab's
// buy button does not sell a chosen item: it spins a roulette over the locked items and unlocks the
// one it stops on, for one fixed price (TransportLocationData::transportPrice); the first spin of
// each kind is free. Badges on the tab and buy buttons say that something can be bought, and a
// video button pays a coin bonus (TransportshopRV).
//
// Rules kept here:
// - The shop runs only while it is served on (OptimizationS3Config.TransportShop.Enabled): the
//   game's card collection gives the floaties and gliders otherwise, and the manager subscribes to
//   nothing and does nothing on its first frame.
// - A tab opens at level TransportShopManager::unlock*ShopLevel (level = race number + 1).
// - "Buoys_None" and "Glider_None" (riding without one) are owned from the start and never enter a
//   roulette; every other item is owned once its name is saved as 1. The chosen item of each tab is
//   saved by name ("CurrentBuoys", "CurrentGlider"); a name that matches nothing reads as none and
//   the tab's first item is shown as chosen.
// - A roulette that cannot be paid (not the first of its kind, the balance below the price) does
//   nothing beyond its tick and haptic; one that can pays only when it stops, so the coins and the
//   unlock go together. Two consecutive picks never show the same item.
// - The chosen models are mounted on the player's racer by its own mount (PlayerTransportView, with
//   the racer's presets) when the start button is pressed, when the race intro ends, on a restart
//   and again at the countdown, after the card collection has dressed the racer; the menu showcase
//   gets copies of them. Mounting keeps the showcase pose of the racer's skin holder.
// - The preview is a copy of the player's skin in a studio far from every track, on the preview
//   layer that only the studio's camera draws; the shop panel shows that camera's picture.
#include <string>
#include <vector>

#include "economy/TransportShopItem.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine
class TransportBuoy;

class TransportShopManager : public SingletonMB<TransportShopManager> {
public:
    static constexpr int PreviewLayer = 15;
    static constexpr int RouletteSteps = 25;
    static constexpr float RouletteStepSeconds = 0.075f;
    static constexpr engine::Vec3 PreviewBuoyHolderEmpty{5.83f, -0.32f, -1.07f};
    static constexpr engine::Vec3 PreviewBuoyHolder{5.83f, 3.18f, -1.07f};
    static constexpr engine::Vec3 PlayerLift{0, 0.4f, 0};

    int unlockBuoyShopLevel = 3, unlockGliderShopLevel = 3;
    // The two catalogues in list order; entry 0 is the fallback choice.
    std::vector<engine::Ref<TransportShopItem>> buoys, gliders;
    engine::Ref<engine::Button> buttonBuoys, buttonGliders;              // the roulette buttons
    engine::Ref<engine::Button> switchButtonBuoys, switchButtonGliders;  // the tab buttons
    engine::Ref<engine::Button> BuoyRV_Button, GliderRV_Button;
    engine::Ref<engine::GameObject> headerBuoys, headerGliders, buoyPanel, gliderPanel;
    engine::Ref<engine::GameObject> screenBlocker, tubeModel, swingPivot;
    // Badges of the tab buttons and of the buy buttons; the buy buttons' price labels.
    engine::Ref<engine::GameObject> buoyTabBadge, gliderTabBadge, buoyBuyBadge, gliderBuyBadge;
    engine::Ref<engine::Text> buoyBuyLabel, gliderBuyLabel, gliderTabLabel;
    // The gliders' lock notice ("GLIDERS UNLOCK AT LEVEL n") and the notice shown once they open.
    engine::Ref<engine::GameObject> gliderLockNotice, gliderOpenNotice;
    engine::Ref<engine::Text> gliderLockText;
    engine::Ref<engine::Transform> previewPlaceHolder;
    engine::Ref<engine::Transform> currentSkin;  // the preview's copy of the player's skin
    engine::Vec3 skinDefaultPos{0, 0, 0};
    bool skinPosSet = false;
    // The models placed on the preview, and the templates they were made from (what the racer
    // mounts).
    engine::Ref<engine::GameObject> currentBouy, currentGlider;
    engine::Ref<engine::GameObject> currentBouyTemplate, currentGliderTemplate;
    engine::Ref<TransportBuoy> inGameBouy;
    bool isCurrentCharacterNull = true;

    static bool IsEnabled();
    // Level = race number + 1.
    static int Level();

    // The chosen item of each tab, by its saved name; null when none is saved or it matches nothing.
    TransportShopItem* ActiveBuoys();
    TransportShopItem* ActiveGlider();
    void SetActiveBuoys(TransportShopItem* item);
    void SetActiveGlider(TransportShopItem* item);
    engine::GameObject* TubeModel() const { return tubeModel.Get(); }
    engine::GameObject* SwingPivot() const { return swingPivot.Get(); }

    bool BuoysTabAvailable() const;
    bool GlidersTabAvailable() const;
    bool RouletteRunning() const { return m_RouletteRunning; }

    // The shop's controls.
    void Roulette_Bouys() { Roulette(TransportShopItem::ItemType::Buoy); }
    void Roulette_Gliders() { Roulette(TransportShopItem::ItemType::Glider); }
    // A tab button's press: that tab's panel shows and its button reads as the current one.
    void OpenTab(TransportShopItem::ItemType type);
    void OpenBuoysTab() { OpenTab(TransportShopItem::ItemType::Buoy); }
    void OpenGlidersTab() { OpenTab(TransportShopItem::ItemType::Glider); }
    void SwitchTabBuoy();
    void SwitchTabGlider();
    void ShowOnlyBuoysTab();
    void ShowOnlyGlidersTab();
    void BuyBuoys(TransportShopItem& item);
    void BuyGliders(TransportShopItem& item);
    void SetSkinAndBouy(engine::GameObject* model);
    void SetSkinAndGlider(engine::GameObject* model);
    void LiftCharacterContainer(bool isUp);
    void ClearAllChild();
    void BuyButtonsStatuControl();
    // An item's toggle turned on: it becomes the tab's choice and goes on the preview and the racer.
    void OnItemChosen(TransportShopItem& item);
    bool IsChosen(const TransportShopItem& item);

    void HardInit();
    void Init();
    void CheckBuyButtonStatus();
    void UpdateProductStatu();
    void NotificationBadge_TransportShop();
    void TransportButtonControl();
    void OnCountDownStart();
    void OnDie();
    void MuteAudioSource() { m_Muted = true; }
    void UnmuteAudioSource() { m_Muted = false; }
    void CheckRV(bool hasRV);
    void OnTrasnportShopOpen();
    void OnTrasnportShopClose() { NotificationBadge_TransportShop(); }
    void SetSkinPreview(engine::GameObject* skin);
    void SetSelectedBouyInActivePlayerModel();
    void SetSelectedGliderInActivePlayerModel();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    using ItemType = TransportShopItem::ItemType;
    std::vector<engine::Ref<TransportShopItem>>& List(ItemType type) { return type == ItemType::Buoy ? buoys : gliders; }
    bool HasLocked(ItemType type) const;
    bool NeverPaidOut(ItemType type) const;
    void Roulette(ItemType type);
    void SettleRoulette(ItemType type, TransportShopItem& won, bool first);
    engine::Routine SpinRoulette(ItemType type, std::vector<engine::Ref<TransportShopItem>> locked, bool first);
    engine::Routine TransportButtonRoutine();
    engine::Routine RemountAtEndOfFrame(bool showBuoy);
    void Tick();
    void MountOnPlayer(bool glider);
    void PlacePreviewModel(engine::GameObject* model, bool glider);
    TransportShopItem* Active(ItemType type, engine::Ref<TransportShopItem>& cache);
    engine::Ref<TransportShopItem> m_ActiveBuoys, m_ActiveGlider;
    bool m_Subscribed = false;
    bool m_Muted = false;
    bool m_RouletteRunning = false;
    engine::EventToken m_RvToken = 0;
};
