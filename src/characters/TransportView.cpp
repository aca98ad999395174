/*
 * Replaces the floatie or glider on a racer's skin. A mount destroys the previous model, finds the
 * racer and the skin kind, copies the given model, links the copy to the racer and places it by
 * the preset for that racer and skin kind. The link must be made because TransportModel ignores
 * status changes from a racer other than its own. The free functions in transport_view serve the
 * models and the views with effect, mute and card lookups.
 */
#include "characters/TransportView.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/RacerLink.hpp"
#include "characters/TransportBuoy.hpp"
#include "characters/TransportGlider.hpp"
#include "characters/TransportLocationData.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"

namespace transport_view {

void HideFirstEffect(engine::GameObject& model) {
    if (engine::ParticleSystem* p = model.GetComponentInChildren<engine::ParticleSystem>(true)) {
        p->Stop(true);
        p->GetGameObject().SetActive(false);
    }
}

bool SfxMuted() {
    // Any saved value other than 0 counts as muted.
    return SavedNumbers::ReadInt(SaveKeys::SFXMuted.name, 0) != 0;
}

bool CardsBound(engine::Engine& e) {
    return static_cast<bool>(e.GetSystem<RacerLink>().TransportTemplate);
}

// Null can mean an unbound collection or a card without a model; CardsBound tells the two apart.
engine::GameObject* CardModel(engine::Engine& e, bool isPlayer, bool glider) {
    RacerLink& link = e.GetSystem<RacerLink>();
    return link.TransportTemplate ? link.TransportTemplate(isPlayer, glider) : nullptr;
}

}  // namespace transport_view

// Walks from the HumanoidController on this object through its visual controller to the racer; a
// gap at any link gives null.
CharController* TransportView::GetCharController() const {
    const HumanoidController* h = GetComponent<HumanoidController>();
    const CharVisualController* v = h ? h->charVisualController.Get() : nullptr;
    return v ? v->charController.Get() : nullptr;
}

bool TransportView::IsHumanoid(const engine::Transform& character) {
    const engine::Animator* a = character.GetGameObject().GetComponent<engine::Animator>();
    return a && a->HasAvatar();
}

// The name is tested first, so a skin with "character" in its name, in any letter case, needs no
// animator. On false, out is left unset and must not be read.
bool TransportView::SkinKindOf(SkinKind& out) const {
    std::string name = GetGameObject().Name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("character") != std::string::npos) {
        out = SkinKind::Character;
        return true;
    }
    // IsHumanoid returns false both without an animator and without an avatar, so the missing
    // animator is ruled out here first.
    if (!GetComponent<engine::Animator>()) return false;
    out = IsHumanoid(GetTransform()) ? SkinKind::Humanoid : SkinKind::NonHumanoid;
    return true;
}

namespace {

// The kind indexes the columns, so their order must follow SkinKind. For a player's glider on a
// NonHumanoid skin, player[1][2] gives playerIngameGliderNonHumonoid.
const TransportLocationInfo& Preset(bool isAi, bool glider, int kind) {
    const TransportLocationData& d = TransportLocationData::Presets();
    const TransportLocationInfo* ai[2][3] = {
        {&d.aiIngameBouyCharacter, &d.aiIngameBouyHumonoid, &d.aiIngameBouyNonHumonoid},
        {&d.aiIngameGliderCharacter, &d.aiIngameGliderHumonoid, &d.aiIngameGliderNonHumonoid}};
    const TransportLocationInfo* player[2][3] = {
        {&d.playerIngameBouyCharacter, &d.playerIngameBouyHumonoid, &d.playerIngameBouyNonHumonoid},
        {&d.playerIngameGliderCharacter, &d.playerIngameGliderHumonoid, &d.playerIngameGliderNonHumonoid}};
    return *(isAi ? ai : player)[glider ? 1 : 0][kind];
}

// The preset scale as the model's world scale, then a child of the skin model in the preset's
// local pose.
void PlaceWorldScaled(engine::Transform& model, engine::Transform& skin, const TransportLocationInfo& p) {
    // The scale is set before parenting, which then keeps the world size: a preset scale of 1
    // under a skin at scale 2 becomes a local scale of 0.5. Position and rotation come after,
    // since they are meant in the skin's space.
    model.SetLocalScale(p._scale);
    model.SetParent(&skin, true);
    model.SetLocalPosition(p._position);
    model.SetLocalEulerAngles(p._rotation);
}

// A child of the skin model first, so the preset scale is relative to it.
void PlaceSkinScaled(engine::Transform& model, engine::Transform& skin, const TransportLocationInfo& p) {
    // With the same numbers as above, a preset scale of 1 stays the local scale and the model
    // appears at 2.
    model.SetParent(&skin, false);
    model.SetLocalPosition(p._position);
    model.SetLocalEulerAngles(p._rotation);
    model.SetLocalScale(p._scale);
}

}  // namespace

namespace {
// What a mount replaces: the model mounted before, or else the racer's own one.
template <class T>
T* Previous(const engine::Ref<T>& current, CharController* racer) {
    // The first mount has no current model yet, so the search under the racer finds the one that
    // came with it.
    if (T* t = current.Get()) return t;
    return racer ? racer->GetGameObject().GetComponentInChildren<T>(true) : nullptr;
}
}  // namespace

void TransportView::MountBuoy(engine::GameObject* model, bool isAi) {
    engine::Engine& e = GetEngine();
    // The old floatie goes before the checks below, so a failed mount leaves the racer without
    // one.
    if (TransportBuoy* old = Previous(currentBuoy, GetCharController())) e.Destroy(old->GetGameObject());
    currentBuoy = {};
    // The skin's container is lifted by aiElevation for the player as well as for bots, and even
    // when the mount is then skipped.
    if (engine::Transform* parent = GetTransform().Parent())
        parent->SetLocalPosition(TransportLocationData::Presets().aiElevation);
    SkinKind kind;
    CharController* racer = GetCharController();
    // SkinKindOf runs last and fills kind, so past this check kind is set.
    if (!model || !racer || !SkinKindOf(kind)) {
        engine::Log::Warning("TransportView: {} has no {}; no floatie mounted", GetGameObject().Name(),
                             !model   ? "floatie model"
                             : !racer ? "racer"
                                      : "animator");
        return;
    }
    engine::GameObject& copy = e.Instantiate(*model);
    // A model that already carries the component keeps it with its settings; otherwise one is
    // added.
    TransportBuoy* buoy = copy.GetComponent<TransportBuoy>();
    if (!buoy) buoy = &copy.AddComponent<TransportBuoy>();
    buoy->charController = racer;
    buoy->isAi = isAi;
    currentBuoy = buoy;
    copy.SetTag("inGamebouy");
    PlaceWorldScaled(copy.GetTransform(), GetTransform(), Preset(isAi, false, static_cast<int>(kind)));
}

void TransportView::MountGlider(engine::GameObject* model, bool isAi) {
    engine::Engine& e = GetEngine();
    if (TransportGlider* old = Previous(currentGlider, GetCharController())) e.Destroy(old->GetGameObject());
    currentGlider = {};
    SkinKind kind;
    CharController* racer = GetCharController();
    if (!model || !racer || !SkinKindOf(kind)) {
        engine::Log::Warning("TransportView: {} has no {}; no glider mounted", GetGameObject().Name(),
                             !model   ? "glider model"
                             : !racer ? "racer"
                                      : "animator");
        return;
    }
    engine::GameObject& copy = e.Instantiate(*model);
    TransportGlider* glider = copy.GetComponent<TransportGlider>();
    if (!glider) glider = &copy.AddComponent<TransportGlider>();
    glider->isAi = isAi;
    glider->charController = racer;
    copy.SetTag("inGameglider");
    currentGlider = glider;
    const TransportLocationInfo& p = Preset(isAi, true, static_cast<int>(kind));
    // Only the Humanoid kind gets a world scale. The kind goes by name first, so a "character"
    // skin takes the other branch even if it has an avatar.
    if (kind == SkinKind::Humanoid)
        PlaceWorldScaled(copy.GetTransform(), GetTransform(), p);
    else
        PlaceSkinScaled(copy.GetTransform(), GetTransform(), p);
    // A glider starts hidden, unlike the floatie, and appears with its racer's first jump status.
    glider->DisableModel();
}
