/*
 * Creates the object trees of the chest room and of the race's key strip, and hands each component
 * references to the pieces it works with. The helpers make one chest or one particle burst; the
 * two public functions place them, add the fixed decoration and wire the results into the popup
 * and its panels. Pieces that belong to a later moment, such as prizes, buttons and the older top
 * prize, are built hidden. A component's fields are filled here and nowhere else in this code, so
 * a new field needs its line beside the element it points to.
 */
#include "meta/ChestroomBuilders.hpp"

#include <memory>
#include <string>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomKeysPanel.hpp"
#include "meta/ChestroomPanel.hpp"
#include "meta/ChestroomSlot.hpp"
#include "ui/Transitions.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"

namespace ChestroomBuilders {

namespace {

namespace B = Pelmar::UISystem::Builders;
namespace Style = Pelmar::UISystem::Style;
namespace Palette = Pelmar::UISystem::Style::Palette;
namespace Type = Pelmar::UISystem::Style::Type;

// The cast is unchecked, so the object must have been built as a canvas element; a plain Transform
// here would be undefined behaviour.
engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

engine::ParticleSystem& Burst(engine::Engine& e, const std::string& name, engine::Transform* parent,
                              engine::Color colour) {
    engine::GameObject& obj = B::CreateElement(e, name, parent, {60, 60});
    auto& particles = obj.AddComponent<engine::ParticleSystem>();
    // Nothing bursts merely because the object wakes; the effect waits until it is played.
    particles.Main().playOnAwake = false;
    particles.Main().startLifetime = 0.6f;
    particles.Main().startSpeed = 4;
    particles.Main().startColor = colour;
    return particles;
}

ChestroomSlot& Chest(engine::Engine& e, int index, engine::Transform* grid) {
    // Chests are numbered row by row from the top left. Index 5 gives column 2 and row 1, so x =
    // -300 + 600 = 300 and y = 300 - 300 = 0. Tiles of 270 at steps of 300 leave gaps of 30.
    const int col = index % 3, row = index / 3;
    const engine::Vec2 at{-300.0f + 300.0f * static_cast<float>(col), 300.0f - 300.0f * static_cast<float>(row)};
    engine::Button& button = Style::Button(e, "Chest" + std::to_string(index), grid, {270, 270}, at, "",
                                           Style::ButtonKind::Light);
    engine::Transform* t = &button.GetTransform();
    // The plate that came with the button style is replaced by the dark panel; a button without an
    // Image keeps its look.
    if (auto* plate = button.GetGameObject().GetComponent<engine::Image>()) plate->SetSprite(Style::Sprites::PanelDark);
    auto& slot = button.GetGameObject().AddComponent<ChestroomSlot>();
    slot._button = &button;
    engine::GameObject& rays = Style::Panel(e, "Rays", t, {250, 250}, {0, 10}, Style::Sprites::Dot).GetGameObject();
    rays.GetComponent<engine::Image>()->SetColor(Style::Hex(0xFFC933, 0.45f));
    rays.SetActive(false);
    slot._cardPackRaysFxGo = &rays;
    slot._chestOpen = &Style::Icon(e, "ChestOpen", t, "icon_chest_open", {210, 210}, {0, 20});
    slot._chest = &Style::Icon(e, "ChestClosed", t, "icon_chest", {210, 210}, {0, 0});
    slot._cardIconBig = &Style::Icon(e, "CardPack", t, "icon_card_pack", {150, 150}, {0, 30});
    // The prize under the chest: its amount and icon on a plate (the older room shows them bare).
    engine::GameObject& prize = B::CreateElement(e, "PrizeShown", t, {220, 70}, {0, -95});
    engine::Image& plate = Style::Panel(e, "PrizePlate", &prize.GetTransform(), {220, 70}, {0, 0}, Style::Sprites::Pill);
    slot._xpGo = &prize;
    slot._xpBackground = &plate.GetGameObject();
    slot._coinIcon = &Style::Icon(e, "PrizeIcon", &prize.GetTransform(), Style::Sprites::Coins, {54, 54}, {-60, 0});
    slot._prize = &Style::Label(e, "Prize", &prize.GetTransform(), "0", Type::Body, Palette::White, {30, 0}, 120);
    slot._openingParticle = &Burst(e, "OpeningParticle", t, Palette::Gold).GetGameObject();
    // These two elements draw nothing and only mark positions. The socket sits 10 above the
    // chest's centre; the other point, at (-180, 260), lies outside the tile, whose half size is
    // 135.
    slot._keySocket = &B::CreateElement(e, "KeySocket", t, {80, 80}, {0, 10}).GetTransform();
    slot._keyAnimationPoint = &B::CreateElement(e, "KeyPoint", t, {10, 10}, {-180, 260}).GetTransform();
    // Hiding the parent hides the plate, icon and amount together, so one switch brings the whole
    // prize back.
    prize.SetActive(false);
    return slot;
}

}  // namespace

ChestRoomPopup& BuildChestRoom(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = B::CreateViewObject(e, "ChestRoomPopup", parent);
    // The tree is assembled under an inactive object and switched on at the very end, so no
    // component in it is active while its references are still empty.
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    engine::Image& dim = Style::Panel(e, "Dim", root, {0, 0}, {0, 0}, Style::Sprites::PanelDark);
    dim.SetColor(Palette::Shade);
    // Anchors on opposite corners with a zero size delta stretch the shade over the whole parent
    // whatever the screen's size, which is why it is created with no size of its own.
    RectOf(dim.GetGameObject()).SetAnchors({0, 0}, {1, 1});
    RectOf(dim.GetGameObject()).SetSizeDelta({0, 0});

    // Between the currency bar and the menu's news band, clear of both.
    engine::Image& panelImage = Style::Panel(e, "Panel", root, {1000, 1440}, {0, 62});
    engine::Transform* panelRoot = &panelImage.GetTransform();
    auto& panel = panelImage.GetGameObject().AddComponent<ChestroomPanel>();
    // The content is a child of the object carrying the panel component, so it can be hidden
    // without deactivating the component itself.
    engine::GameObject& content = B::CreateElement(e, "Content", panelRoot, {1000, 1440});
    engine::Transform* c = &content.GetTransform();
    panel._content = &content;
    Style::Label(e, "Title", c, "CHEST ROOM", Type::Title, Palette::Ink, {0, 644}, 900);

    engine::Image& best = Style::Panel(e, "BestReward", c, {640, 110}, {0, 530}, Style::Sprites::PanelDark);
    Style::Label(e, "Caption", &best.GetTransform(), "BEST REWARD", Type::Caption, Palette::White, {-110, 0}, 320);
    Style::Icon(e, "Pack", &best.GetTransform(), "icon_card_pack", {80, 80}, {110, 0});
    // The sign is a label apart from the quantity, so whoever fills in the quantity writes the
    // bare number.
    Style::Label(e, "X", &best.GetTransform(), "x", Type::Body, Palette::Gold, {170, 0}, 30);
    panel.cardPackBestRewardQuantityText =
        &Style::Label(e, "Quantity", &best.GetTransform(), "0", Type::Heading, Palette::Gold, {230, 0}, 90);

    // The older room's top prize in the same place: the grand tier's coins over turning rays,
    // bobbing between its two sockets.
    engine::GameObject& topIn = B::CreateElement(e, "TopPrizeIn", c, {640, 110}, {0, 542});
    // The sockets are 14 units apart in height, 542 against 528, and the box below starts exactly
    // on this lower one.
    engine::GameObject& topOut = B::CreateElement(e, "TopPrizeOut", c, {640, 110}, {0, 528});
    engine::Image& top = Style::Panel(e, "TopPrize", c, {640, 110}, {0, 528}, Style::Sprites::PanelDark);
    engine::Image& rays = Style::Icon(e, "Rays", &top.GetTransform(), "ui_glow", {150, 150}, {110, 0});
    rays.SetColor(Style::Hex(0xFFC933, 0.8f));
    Style::Label(e, "Caption", &top.GetTransform(), "TOP PRIZE", Type::Caption, Palette::White, {-130, 0}, 300);
    Style::Icon(e, "Coins", &top.GetTransform(), Style::Sprites::Coins, {80, 80}, {110, 0});
    panel.topPriceText =
        &Style::Label(e, "Amount", &top.GetTransform(), "0", Type::Heading, Palette::Gold, {230, 0}, 120);
    panel._topPrizeBox = &top.GetTransform();
    panel._prizeRays = &rays.GetTransform();
    panel._topPrizeInSocket = &topIn.GetTransform();
    panel._topPrizeOutSocket = &topOut.GetTransform();
    // It lies almost exactly over the best reward box, 528 against 530, so only one of the two
    // should be visible at a time.
    top.GetGameObject().SetActive(false);

    engine::GameObject& grid = B::CreateElement(e, "Grid", c, {900, 900}, {0, 20});
    panel._gridBody = &grid.GetTransform();
    // Slots are stored in index order, matching their places in the grid. Raising the count needs
    // a new layout: a tenth chest would land in row 3 at y = -600, beyond the grid's half height
    // of 450.
    for (int i = 0; i < kChests; ++i) panel._chestroomSlots.emplace_back(&Chest(e, i, &grid.GetTransform()));

    engine::GameObject& keys = B::CreateElement(e, "Keys", c, {480, 130}, {0, -510});
    panel.keysParent = &keys;
    for (int k = 0; k < 3; ++k) {
        const engine::Vec2 at{-140.0f + 140.0f * static_cast<float>(k), 0};
        // Each key is drawn twice at one spot, at x = -140, 0 or 140. This copy at quarter opacity
        // is permanent and unreferenced; only the full one is given to the panel, so hiding that
        // leaves a faint empty slot.
        Style::Icon(e, "KeySlot" + std::to_string(k), &keys.GetTransform(), "icon_key", {110, 110}, at)
            .SetColor({1, 1, 1, 0.25f});
        panel._keyImages.emplace_back(
            &Style::Icon(e, "Key" + std::to_string(k), &keys.GetTransform(), "icon_key", {110, 110}, at));
    }
    panel._keysRewardedParticles = &Burst(e, "KeysRewarded", &keys.GetTransform(), Palette::Gold).GetGameObject();
    panel._keysRewardedParticles->SetActive(false);

    // The offer is centred where the row of keys is, at y = -510, and would cover it if both were
    // shown.
    panel._rvButton = &Style::Button(e, "ChestRoomMoreKeysButton", c, {560, 140}, {0, -510}, "+3 KEYS",
                                     Style::ButtonKind::Offer, {}, Style::Sprites::Video);
    panel._noThanksButton =
        &Style::Button(e, "ChestRoomNoThanksButton", c, {380, 90}, {0, -640}, "NO THANKS", Style::ButtonKind::Neutral);
    panel.claimButton = &Style::Button(e, "ChestRoomClaimButton", c, {560, 140}, {0, -560}, "CLAIM", Style::ButtonKind::Primary);
    // All three start hidden because their areas collide: the video button spans -580 to -440 and
    // claim spans -630 to -490, while no thanks, from -685 to -595, also runs into claim.
    for (engine::Button* b : {panel._rvButton.Get(), panel._noThanksButton.Get(), panel.claimButton.Get()})
        b->GetGameObject().SetActive(false);

    auto& popup = obj.AddComponent<ChestRoomPopup>();
    // The popup is given the panel's rectangle, not the full-screen root, and the shade is a
    // sibling outside it.
    popup.Popup = &RectOf(panelImage.GetGameObject());
    popup.chestRoomPanelHybrid = &panel;
    auto transition = std::make_shared<Pelmar::UISystem::Transitions::UIPopupTransition>();
    transition->Duration = 0.25f;
    popup.transition = transition;
    obj.SetActive(true);
    return popup;
}

ChestroomKeysPanel& BuildKeysPanel(engine::Engine& e, engine::Transform* parent, float atX, float atY) {
    engine::GameObject& obj = B::CreateElement(e, "ChestroomKeysPanel", parent, {0, 0}, {0, 0});
    engine::Transform* root = &obj.GetTransform();
    engine::GameObject& in = B::CreateElement(e, "KeysIn", root, {300, 100}, {atX, atY});
    engine::GameObject& out = B::CreateElement(e, "KeysOut", root, {300, 100}, {-700, atY});
    // The strip starts on the out socket. Both sockets share atY, so travel between them is purely
    // horizontal, from x = -700 to atX.
    engine::Image& content = Style::Panel(e, "Keys", root, {300, 100}, {-700, atY}, Style::Sprites::Pill);
    auto& panel = obj.AddComponent<ChestroomKeysPanel>();
    panel._content = &content.GetGameObject();
    panel._inSocket = &in.GetTransform();
    panel._outSocket = &out.GetTransform();
    for (int k = 0; k < 3; ++k) {
        const engine::Vec2 at{-90.0f + 90.0f * static_cast<float>(k), 0};
        Style::Icon(e, "Slot" + std::to_string(k), &content.GetTransform(), "icon_key", {72, 72}, at)
            .SetColor({1, 1, 1, 0.25f});
        engine::Image& key =
            Style::Icon(e, "Key" + std::to_string(k), &content.GetTransform(), "icon_key", {72, 72}, at);
        // Only the drawing is switched off. The object stays active, so its place in the strip
        // remains available while the key is missing.
        key.SetEnabled(false);
        panel.keyImages.emplace_back(&key);
    }
    panel._particles = &Burst(e, "KeySparks", &content.GetTransform(), Palette::Gold).GetGameObject();
    // The component lives on the root, which stays active; only the visible strip is hidden.
    content.GetGameObject().SetActive(false);
    return panel;
}

}  // namespace ChestroomBuilders
