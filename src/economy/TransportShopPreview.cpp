/*
 * Dresses two figures with the shop's choices: a copy of the player's skin in the preview studio,
 * and the player's real racer. On the preview, an item's model is scaled, parented and posed by
 * the preset for that kind of skin. On the racer, the item's template goes to the skin's transport
 * mount, and the menu showcase gets a copy of its own. The racer path reads only the current
 * templates, so they must be set before it runs. The countdown and death handlers then work on the
 * models mounted there.
 */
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
#include "characters/TransportModel.hpp"
#include "characters/TransportView.hpp"
#include "economy/TransportShopShared.hpp"
#include "engine/render/Animator.hpp"

using namespace transport_shop;

namespace {

// The player's skin model (the object with the skin's HumanoidController), or null.
HumanoidController* PlayerSkin() {
    PlayerController* player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    CharVisualController* visual = racer ? racer->charVisualController.Get() : nullptr;
    HumanoidController* skin = visual ? visual->humanoidController.Get() : nullptr;
    // Covers a racer whose visual controller is absent or holds no skin reference.
    if (!skin && racer) skin = racer->GetGameObject().GetComponentInChildren<HumanoidController>();
    return skin;
}

// The transport mount of the player's skin (added on its first use) that takes `model`; null
// while the shop is off, or with no model or no skin to mount it on.
PlayerTransportView* PlayerMountFor(const engine::GameObject* model) {
    if (!TransportShopManager::IsEnabled() || !model) return nullptr;
    HumanoidController* skin = PlayerSkin();
    if (!skin) return nullptr;
    auto* view = skin->GetComponent<PlayerTransportView>();
    return view ? view : &skin->GetGameObject().AddComponent<PlayerTransportView>();
}

// The values are column indexes into the table in ShopPreset, so the two orders must stay the
// same.
enum class SkinKind { Character = 0, Humanoid = 1, NonHumanoid = 2 };

// A model named "character" is kind Character whatever its animator; then an animator with an
// avatar makes it Humanoid; anything else is NonHumanoid.
SkinKind KindOf(const engine::GameObject& skin) {
    std::string name = skin.Name();
    // Lowercased so that a name such as "PlayerCharacter" matches too; the unsigned char keeps
    // tolower defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("character") != std::string::npos) return SkinKind::Character;
    const auto* animator = skin.GetComponent<engine::Animator>();
    return animator && animator->HasAvatar() ? SkinKind::Humanoid : SkinKind::NonHumanoid;
}

// The row is the item type and the column the skin kind: a glider on a Humanoid skin reads
// presets[1][1], playerShopGliderHumonoid.
const TransportLocationInfo& ShopPreset(bool glider, SkinKind kind) {
    const TransportLocationData& d = TransportLocationData::Presets();
    const TransportLocationInfo* presets[2][3] = {
        {&d.playerShopBouyCharacter, &d.playerShopBouyHumonoid, &d.playerShopBouyNonHumonoid},
        {&d.playerShopGliderCharacter, &d.playerShopGliderHumonoid, &d.playerShopGliderNonHumonoid}};
    return *presets[glider ? 1 : 0][static_cast<int>(kind)];
}

}  // namespace

void TransportShopManager::OnCountDownStart() {
    // Lifting first works because the floatie mount puts the holder back where it found it, here
    // at PlayerLift, so the remount does not undo the lift.
    if (ActiveBuoys()) LiftCharacterContainer(true);
    StartRoutine(RemountAtEndOfFrame(true));
}

engine::Routine TransportShopManager::RemountAtEndOfFrame(bool showBuoy) {
    // Other countdown handlers dress the racer during this frame; mounting before they finish
    // could let them replace the shop's models.
    co_await engine::EndOfFrame{};
    SetSelectedBouyInActivePlayerModel();
    SetSelectedGliderInActivePlayerModel();
    // Mounting a floatie leaves its model disabled, so the countdown has to enable it again
    // afterwards.
    if (showBuoy)
        if (TransportBuoy* buoy = inGameBouy.Get()) buoy->EnableModel(false, true);
}

void TransportShopManager::LiftCharacterContainer(bool isUp) {
    if (!ActiveBuoys()) return;
    HumanoidController* skin = PlayerSkin();
    // The skin's parent is moved, not the skin, which leaves the skin's own local position alone.
    if (engine::Transform* holder = skin ? skin->GetTransform().Parent() : nullptr)
        holder->SetLocalPosition(isUp ? PlayerLift : engine::Vec3{0, 0, 0});
}

void TransportShopManager::OnDie() {
    HumanoidController* skin = PlayerSkin();
    if (!skin) return;
    // The tag picks out the glider mounted for the race, and the search stops at the first match.
    for (TransportGlider* glider : skin->GetGameObject().GetComponentsInChildren<TransportGlider>(true))
        if (glider->GetGameObject().Tag() == "inGameglider") {
            glider->DisableModel();
            break;
        }
}


// A null skin asks for the default: an existing preview is kept, and otherwise the racer's skin is
// copied. Passing a skin clears isCurrentCharacterNull, after which a null call with no preview
// left just empties the holder.
void TransportShopManager::SetSkinPreview(engine::GameObject* skin) {
    engine::Transform* holder = previewPlaceHolder.Get();
    if (!holder) return;
    if (!skin && currentSkin) return;
    engine::Engine& e = GetEngine();
    // The child list is copied because destroying children may change it during the loop. Shop
    // models under the holder go as well; SelectItem makes a new copy for an item that has none
    // left.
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
    // Cuts the copied controller off from the racer's visual controller, so the preview cannot act
    // on the real racer.
    if (auto* driver = copy.GetComponent<HumanoidController>()) driver->charVisualController = {};
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    copy.GetTransform().SetLocalEulerAngles({0, 0, 0});
    // Twice the source skin's local scale: a skin at 1.1 stands in the studio at 2.2.
    copy.GetTransform().SetLocalScale(skin->GetTransform().LocalScale() * 2.0f);
    SetLayerRecursively(copy, PreviewLayer);
    // An inactive source skin must still give a visible copy.
    copy.SetActive(true);
    currentSkin = &copy.GetTransform();
    skinPosSet = false;
}

void TransportShopManager::PlacePreviewModel(engine::GameObject* model, bool glider) {
    engine::Ref<engine::GameObject>& current = glider ? currentGlider : currentBouy;
    // Hidden, not destroyed, because its item keeps the model for reuse. If the same model is
    // placed again, it is switched back on below.
    if (engine::GameObject* previous = current.Get()) previous->SetActive(false);
    engine::Transform* skin = currentSkin.Get();
    if (!glider) {
        // Holder height follows the floatie: y is 3.18 with one and -0.32 without, so the figure
        // moves by 3.5. Gliders leave the holder alone.
        if (engine::Transform* holder = skin ? skin->Parent() : nullptr)
            holder->SetLocalPosition(model ? PreviewBuoyHolder : PreviewBuoyHolderEmpty);
    }
    if (!model || !skin) {
        current = {};
        return;
    }
    const SkinKind kind = KindOf(skin->GetGameObject());
    const TransportLocationInfo& preset = ShopPreset(glider, kind);
    // Order matters here. Detached, the model takes the preset scale as its world size, and
    // parenting with the world transform kept preserves that size: a preset scale of 1 under a
    // skin of world scale 2 becomes a local 0.5. Scaling after parenting would give 2 instead.
    // Position and rotation are set after parenting because the presets give them relative to the
    // skin.
    model->GetTransform().SetParent(nullptr, true);
    model->GetTransform().SetLocalScale(preset._scale);
    // Both item types turn the same skin, so the one placed last decides the figure's pose.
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

// Null is accepted here and empties the floatie slot, lowering the holder. The glider counterpart
// returns early on a null model or a missing preview skin, before touching either figure.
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
    engine::GameObject* model = currentBouyTemplate.Get();
    PlayerTransportView* view = PlayerMountFor(model);
    if (!view) return;
    // The mount lifts the skin holder for a racer; in the menu the holder keeps its showcase pose.
    engine::Transform* holder = view->GetTransform().Parent();
    const engine::Vec3 pose = holder ? holder->LocalPosition() : engine::Vec3{0, 0, 0};
    view->SetBuoy(model);
    if (holder) holder->SetLocalPosition(pose);
    TransportBuoy* buoy = view->currentBuoy.Get();
    // Stored before the null check, so a mount that yields no floatie clears the old reference
    // instead of leaving it for the countdown to enable.
    inGameBouy = buoy;
    if (!buoy) return;
    buoy->DisableModel();
    if (ShowcaseCharacter* showcase = ShowcaseCharacter::Instance()) {
        CharController* racer = buoy->charController.Get();
        // Copied from the template, not from the mounted floatie, so disabling that one does not
        // affect the showcase.
        engine::GameObject& copy = GetEngine().Instantiate(*model, racer ? &racer->GetTransform() : nullptr);
        showcase->InitializeFloatie(&copy, false);
    }
}

void TransportShopManager::SetSelectedGliderInActivePlayerModel() {
    engine::GameObject* model = currentGliderTemplate.Get();
    PlayerTransportView* view = PlayerMountFor(model);
    if (!view) return;
    // Takes the floatie's path without saving the holder's pose or disabling the mounted model.
    view->SetGlider(model);
    TransportGlider* glider = view->currentGlider.Get();
    if (!glider) return;
    if (ShowcaseCharacter* showcase = ShowcaseCharacter::Instance()) {
        CharController* racer = glider->charController.Get();
        engine::GameObject& copy = GetEngine().Instantiate(*model, racer ? &racer->GetTransform() : nullptr);
        showcase->InitializeGlider(&copy, false);
    }
}

// Clears only the showcase's floatie; the showcase's glider, the racer's mount and the preview
// stay. The reference is emptied at once so that nothing reaches the destroyed object through it.
void TransportShopManager::ClearAllChild() {
    if (ShowcaseCharacter* showcase = ShowcaseCharacter::Instance())
        if (engine::GameObject* floatie = showcase->currentFloatie.Get()) {
            GetEngine().Destroy(*floatie);
            showcase->currentFloatie = {};
        }
}
