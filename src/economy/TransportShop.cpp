#include "economy/TransportShop.hpp"

#include <algorithm>
#include <cctype>

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerTransportView.hpp"
#include "characters/ShowcaseCharacter.hpp"
#include "characters/TransportBuoy.hpp"
#include "characters/TransportGlider.hpp"
#include "characters/TransportLocationData.hpp"
#include "characters/TransportView.hpp"
#include "economy/CoinAnimator.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/audio/SoundEffect.hpp"

namespace {

using ItemType = TransportShopItem::ItemType;

int Balance() {
    return static_cast<int>(DataManager::GetCoins());
}

int Price() {
    return TransportLocationData::Presets().transportPrice;
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

template <class T>
void ShowComponent(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject().SetActive(on);
}

bool Interactable(const engine::Ref<engine::Button>& b) {
    return b && b->Interactable();
}

void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.Get()) button->SetInteractable(on);
}

void SetLabel(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void ButtonHaptic(engine::Engine& e) {
    if (auto* haptics = e.FindObjectOfType<Haptic::HapticManager>()) haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);
}

bool RewardedAvailable() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    return services && services->IsRewardedVideoAvailable();
}

void SetLayerRecursively(engine::GameObject& obj, int layer) {
    obj.SetLayer(layer);
    for (engine::Transform* child : obj.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}

// The player's skin model (the object with the skin's HumanoidController), or null.
HumanoidController* PlayerSkin() {
    PlayerController* player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    CharVisualController* visual = racer ? racer->charVisualController.Get() : nullptr;
    HumanoidController* skin = visual ? visual->humanoidController.Get() : nullptr;
    if (!skin && racer) skin = racer->GetGameObject().GetComponentInChildren<HumanoidController>();
    return skin;
}

enum class SkinKind { Character = 0, Humanoid = 1, NonHumanoid = 2 };

// A model named "character" is kind Character whatever its animator; then an animator with an
// avatar makes it Humanoid; anything else is NonHumanoid.
SkinKind KindOf(const engine::GameObject& skin) {
    std::string name = skin.Name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("character") != std::string::npos) return SkinKind::Character;
    const auto* animator = skin.GetComponent<engine::Animator>();
    return animator && animator->HasAvatar() ? SkinKind::Humanoid : SkinKind::NonHumanoid;
}

const TransportLocationInfo& ShopPreset(bool glider, SkinKind kind) {
    const TransportLocationData& d = TransportLocationData::Presets();
    const TransportLocationInfo* presets[2][3] = {
        {&d.playerShopBouyCharacter, &d.playerShopBouyHumonoid, &d.playerShopBouyNonHumonoid},
        {&d.playerShopGliderCharacter, &d.playerShopGliderHumonoid, &d.playerShopGliderNonHumonoid}};
    return *presets[glider ? 1 : 0][static_cast<int>(kind)];
}

const char* FirstBuyKey(ItemType type) {
    return type == ItemType::Buoy ? TransportShopKeys::FirstBuoyBuy : TransportShopKeys::FirstGliderBuy;
}

}  // namespace

// ---- items ----

bool TransportShopItem::IsOwnedFromStart() const {
    return itemName == TransportShopKeys::BuoyNone || itemName == TransportShopKeys::GliderNone;
}

bool TransportShopItem::IsUnlocked() const {
    return IsOwnedFromStart() || foundation::PrefsStore().GetInt(itemName, 0) != 0;
}

void TransportShopItem::Start() {
    Init();
}

void TransportShopItem::OnDestroy() {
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
        return;
    }
    Show(outline, true);
    engine::GameObject* model = connectedTransportTemplate.Get();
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
        SelectItem();
        if (shop) shop->OnItemChosen(*this);
        return;
    }
    // A tab always has a choice: tapping the chosen item again keeps it.
    if (shop && shop->IsChosen(*this)) {
        toggle.SetIsOnWithoutNotify(true);
        return;
    }
    DeselectItem();
    tints.normal = normalColor;
    toggle.SetTints(tints);
}

void TransportShopItem::DisableItem() {
    if (engine::GameObject* t = transport.Get()) t->SetActive(false);
}

// ---- manager ----

bool TransportShopManager::IsEnabled() {
    return LegacySwitches::TransportShop();
}

int TransportShopManager::Level() {
    return DataManager::GetRaceSettings().RaceNum + 1;
}

bool TransportShopManager::BuoysTabAvailable() const {
    return IsEnabled() && Level() >= unlockBuoyShopLevel;
}

bool TransportShopManager::GlidersTabAvailable() const {
    return IsEnabled() && Level() >= unlockGliderShopLevel;
}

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
    foundation::PrefsStore().SetString(TransportShopKeys::CurrentBuoys, item ? item->itemName : "");
}

void TransportShopManager::SetActiveGlider(TransportShopItem* item) {
    m_ActiveGlider = item;
    foundation::PrefsStore().SetString(TransportShopKeys::CurrentGlider, item ? item->itemName : "");
}

bool TransportShopManager::HasLocked(ItemType type) const {
    const auto& list = type == ItemType::Buoy ? buoys : gliders;
    return std::any_of(list.begin(), list.end(), [](const auto& item) { return item && !item->IsUnlocked(); });
}

bool TransportShopManager::NeverPaidOut(ItemType type) const {
    return foundation::PrefsStore().GetInt(FirstBuyKey(type), 0) == 0;
}

void TransportShopManager::OnEnable() {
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
        engine::Ref<TransportShopManager> self(this);
        m_RvToken = services->AddRewardedVideoLoadedListener([self](bool hasRV) {
            if (TransportShopManager* shop = self.Get()) shop->CheckRV(hasRV);
        });
    }
}

void TransportShopManager::OnDisable() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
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
        ShowComponent(buttonGliders, true);
        Show(gliderOpenNotice, true);
        SetLabel(gliderTabLabel, "GLIDERS");
    }
    NotificationBadge_TransportShop();
}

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
        if ((afford && locked) || NeverPaidOut(k.type)) {
            Show(k.buyBadge, true);
            if (Interactable(k.tab)) Show(k.tabBadge, true);
        }
        if (NeverPaidOut(k.type)) SetLabel(k.label, "Free");
    }
    if (Level() < unlockGliderShopLevel) {
        Show(gliderBuyBadge, false);
        Show(gliderTabBadge, false);
    }
    for (Kind& k : kinds)
        if (!HasLocked(k.type)) {
            Show(k.buyBadge, false);
            Show(k.tabBadge, false);
        }
}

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
        if (TransportShopItem* item = locked[static_cast<std::size_t>(pick)].Get()) item->OutlineSignal(false);
    }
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

bool TransportShopManager::IsChosen(const TransportShopItem& item) {
    return (item.itemType == ItemType::Buoy ? ActiveBuoys() : ActiveGlider()) == &item;
}

void TransportShopManager::OnItemChosen(TransportShopItem& item) {
    if (!IsEnabled()) return;
    if (item.itemType == ItemType::Buoy)
        SetActiveBuoys(&item);
    else
        SetActiveGlider(&item);
    // One choice per tab: the others' toggles go off.
    for (const auto& other : List(item.itemType))
        if (other && other.Get() != &item)
            if (engine::Toggle* t = other->_toggle.Get(); t && t->IsOn()) t->SetIsOn(false);
    if (item.itemType == ItemType::Buoy) {
        currentBouyTemplate = item.connectedTransportTemplate;
        SetSkinAndBouy(item.GetActiveTransport());
    } else {
        currentGliderTemplate = item.connectedTransportTemplate;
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
    SetInteractable(switchButtonGliders, false);
    SetInteractable(switchButtonBuoys, true);
    if (!Interactable(switchButtonBuoys))
        SwitchTabBuoy();
    else if (!Interactable(switchButtonGliders))
        SwitchTabGlider();
}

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

void TransportShopManager::HardInit() {
    if (!IsEnabled()) return;
    SetSkinPreview(nullptr);
    Init();
    // The chosen models go on the racer at the end of the frame, once the race flow has dressed it.
    StartRoutine(RemountAtEndOfFrame(false));
}

void TransportShopManager::OnCountDownStart() {
    if (ActiveBuoys()) LiftCharacterContainer(true);
    StartRoutine(RemountAtEndOfFrame(true));
}

engine::Routine TransportShopManager::RemountAtEndOfFrame(bool showBuoy) {
    co_await engine::EndOfFrame{};
    SetSelectedBouyInActivePlayerModel();
    SetSelectedGliderInActivePlayerModel();
    if (showBuoy)
        if (TransportBuoy* buoy = inGameBouy.Get()) buoy->EnableModel(false, true);
}

void TransportShopManager::LiftCharacterContainer(bool isUp) {
    if (!ActiveBuoys()) return;
    HumanoidController* skin = PlayerSkin();
    if (engine::Transform* holder = skin ? skin->GetTransform().Parent() : nullptr)
        holder->SetLocalPosition(isUp ? PlayerLift : engine::Vec3{0, 0, 0});
}

void TransportShopManager::OnDie() {
    HumanoidController* skin = PlayerSkin();
    if (!skin) return;
    for (TransportGlider* glider : skin->GetGameObject().GetComponentsInChildren<TransportGlider>(true))
        if (glider->GetGameObject().Tag() == "inGameglider") {
            glider->DisableModel();
            break;
        }
}

void TransportShopManager::OnTrasnportShopOpen() {
    TransportButtonControl();
    NotificationBadge_TransportShop();
}

void TransportShopManager::SetSkinPreview(engine::GameObject* skin) {
    engine::Transform* holder = previewPlaceHolder.Get();
    if (!holder) return;
    if (!skin && currentSkin) return;
    engine::Engine& e = GetEngine();
    for (engine::Transform* child : std::vector<engine::Transform*>(holder->Children())) e.Destroy(child->GetGameObject());
    if (skin)
        isCurrentCharacterNull = false;
    else if (isCurrentCharacterNull)
        if (HumanoidController* player = PlayerSkin()) skin = &player->GetGameObject();
    if (!skin) return;
    engine::GameObject& copy = e.Instantiate(*skin, holder);
    // The racer's own floatie and glider are not part of the preview: the shop places its own.
    for (engine::Transform* child : std::vector<engine::Transform*>(copy.GetTransform().Children())) {
        const std::string& tag = child->GetGameObject().Tag();
        if (tag == "inGamebouy" || tag == "inGameglider") e.Destroy(child->GetGameObject());
    }
    if (auto* view = copy.GetComponent<TransportView>()) e.Destroy(*view);
    if (auto* driver = copy.GetComponent<HumanoidController>()) driver->charVisualController = {};
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    copy.GetTransform().SetLocalEulerAngles({0, 0, 0});
    copy.GetTransform().SetLocalScale(skin->GetTransform().LocalScale() * 2.0f);
    SetLayerRecursively(copy, PreviewLayer);
    copy.SetActive(true);
    currentSkin = &copy.GetTransform();
    skinPosSet = false;
}

void TransportShopManager::PlacePreviewModel(engine::GameObject* model, bool glider) {
    engine::Ref<engine::GameObject>& current = glider ? currentGlider : currentBouy;
    if (engine::GameObject* previous = current.Get()) previous->SetActive(false);
    engine::Transform* skin = currentSkin.Get();
    if (!glider) {
        if (engine::Transform* holder = skin ? skin->Parent() : nullptr)
            holder->SetLocalPosition(model ? PreviewBuoyHolder : PreviewBuoyHolderEmpty);
    }
    if (!model || !skin) {
        current = {};
        return;
    }
    const SkinKind kind = KindOf(skin->GetGameObject());
    const TransportLocationInfo& preset = ShopPreset(glider, kind);
    model->GetTransform().SetParent(nullptr, true);
    model->GetTransform().SetLocalScale(preset._scale);
    if (kind == SkinKind::Humanoid)
        skin->SetLocalEulerAngles(glider ? TransportLocationData::Presets().playerRotation_ShopGliderHumonoid
                                         : engine::Vec3{90, 0, 0});
    model->GetTransform().SetParent(skin, true);
    model->GetTransform().SetLocalPosition(preset._position);
    model->GetTransform().SetLocalEulerAngles(preset._rotation);
    SetLayerRecursively(*model, PreviewLayer);
    model->SetActive(true);
    // The preview's models stay shown whatever the race does (a glider opens on it too).
    if (auto* m = model->GetComponent<TransportModel>()) m->EnableModel(true, false);
    current = model;
}

void TransportShopManager::SetSkinAndBouy(engine::GameObject* model) {
    PlacePreviewModel(model, false);
    MountOnPlayer(false);
}

void TransportShopManager::SetSkinAndGlider(engine::GameObject* model) {
    if (!model || !currentSkin) return;
    PlacePreviewModel(model, true);
    MountOnPlayer(true);
}

void TransportShopManager::MountOnPlayer(bool glider) {
    if (glider)
        SetSelectedGliderInActivePlayerModel();
    else
        SetSelectedBouyInActivePlayerModel();
}

void TransportShopManager::SetSelectedBouyInActivePlayerModel() {
    if (!IsEnabled()) return;
    engine::GameObject* model = currentBouyTemplate.Get();
    HumanoidController* skin = PlayerSkin();
    if (!model || !skin) return;
    auto* view = skin->GetComponent<PlayerTransportView>();
    if (!view) view = &skin->GetGameObject().AddComponent<PlayerTransportView>();
    // The mount lifts the skin holder for a racer; in the menu the holder keeps its showcase pose.
    engine::Transform* holder = skin->GetTransform().Parent();
    const engine::Vec3 pose = holder ? holder->LocalPosition() : engine::Vec3{0, 0, 0};
    view->SetBuoy(model);
    if (holder) holder->SetLocalPosition(pose);
    TransportBuoy* buoy = view->currentBuoy.Get();
    inGameBouy = buoy;
    if (!buoy) return;
    buoy->DisableModel();
    if (ShowcaseCharacter* showcase = ShowcaseCharacter::Instance()) {
        CharController* racer = buoy->charController.Get();
        engine::GameObject& copy = GetEngine().Instantiate(*model, racer ? &racer->GetTransform() : nullptr);
        showcase->InitializeFloatie(&copy, false);
    }
}

void TransportShopManager::SetSelectedGliderInActivePlayerModel() {
    if (!IsEnabled()) return;
    engine::GameObject* model = currentGliderTemplate.Get();
    HumanoidController* skin = PlayerSkin();
    if (!model || !skin) return;
    auto* view = skin->GetComponent<PlayerTransportView>();
    if (!view) view = &skin->GetGameObject().AddComponent<PlayerTransportView>();
    view->SetGlider(model);
    TransportGlider* glider = view->currentGlider.Get();
    if (!glider) return;
    if (ShowcaseCharacter* showcase = ShowcaseCharacter::Instance()) {
        CharController* racer = glider->charController.Get();
        engine::GameObject& copy = GetEngine().Instantiate(*model, racer ? &racer->GetTransform() : nullptr);
        showcase->InitializeGlider(&copy, false);
    }
}

void TransportShopManager::ClearAllChild() {
    if (ShowcaseCharacter* showcase = ShowcaseCharacter::Instance())
        if (engine::GameObject* floatie = showcase->currentFloatie.Get()) {
            GetEngine().Destroy(*floatie);
            showcase->currentFloatie = {};
        }
}

// ---- video bonus ----

void TransportshopRV::OnEnable() {
    if (!TransportShopManager::IsEnabled()) return;
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ReportRewardedButtonShown(Placement);
}

void TransportshopRV::CallRewarded() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!services) {
        engine::Log::Warning("TransportshopRV: no game services; no video");
        return;
    }
    engine::Ref<TransportshopRV> self(this);
    services->ShowRewardedVideo(Placement, [self](bool success) {
        if (TransportshopRV* rv = self.Get()) rv->VideoCallback(success);
    });
}

void TransportshopRV::VideoCallback(bool success) {
    if (!success) return;
    DataManager::AddCoins(RewardCoins);
    AnimateCoin(RewardIcons);
}

void TransportshopRV::AnimateCoin(int coinAmount) {
    if (coinAnimator && coinFrom && coinTo) coinAnimator->Animate(coinAmount, *coinFrom, *coinTo, nullptr);
}

// ---- window ----

void TransportShopPanel::OnEnable() {
    if (m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnMainMenuShow().Add(this, &TransportShopPanel::Refresh);
    EventBus::OnStartButton().Add(this, [this] {
        if (IsOpen()) Close();
        Show(openButton, false);
    });
}

void TransportShopPanel::OnDisable() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    EventBus::OnMainMenuShow().RemoveAll(this);
    EventBus::OnStartButton().RemoveAll(this);
}

bool TransportShopPanel::IsOpen() const {
    return window && window->ActiveSelf();
}

void TransportShopPanel::Refresh() {
    TransportShopManager* shop = TransportShopManager::Instance();
    const bool open = shop && TransportShopManager::IsEnabled() &&
                      (shop->BuoysTabAvailable() || shop->GlidersTabAvailable());
    Show(openButton, open);
    if (!open && IsOpen()) Close();
}

void TransportShopPanel::Open() {
    TransportShopManager* shop = TransportShopManager::Instance();
    if (!shop || !TransportShopManager::IsEnabled()) {
        engine::Log::Warning("TransportShopPanel: no transport shop is running; the window stays shut");
        return;
    }
    Show(window, true);
    Show(previewCamera, true);
    shop->HardInit();
    shop->OpenTab(shop->BuoysTabAvailable() ? TransportShopItem::ItemType::Buoy : TransportShopItem::ItemType::Glider);
    EventBus::OnTrasnportShopOpen().Invoke();
}

void TransportShopPanel::Close() {
    Show(window, false);
    Show(previewCamera, false);
    EventBus::OnTrasnportShopClose().Invoke();
}
