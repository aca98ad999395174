// The transport shop of the main menu (served on only): the menu's "GARAGE" button, the shop's
// window with its two tabs of floaties and gliders, the roulette and video buttons, and the preview
// studio whose camera draws the player's skin wearing the chosen models into the window.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "characters/TransportLocationData.hpp"
#include "content/EconomyContent.hpp"
#include "economy/CoinAnimator.hpp"
#include "economy/MoneyControl.hpp"
#include "economy/TransportShop.hpp"
#include "economy/TransportShopPanel.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderTexture.hpp"
#include "meta/CardManager.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"

namespace content {

namespace {

namespace Builders = Pelmar::UISystem::Builders;
namespace Style = Pelmar::UISystem::Style;
using ItemType = TransportShopItem::ItemType;

// The frame's size; the close button and the width of each tab's panel are worked out from it too.
constexpr engine::Vec2 kWindow{1000, 1500};
// The picture's size in the window. The render texture takes half of each side, so the two keep
// one aspect ratio and the picture isn't stretched.
constexpr engine::Vec2 kPreview{920, 560};
constexpr engine::Vec2 kTile{164, 164};
// The studio stands far above every track and the other studios.
constexpr engine::Vec3 kStudioPosition{0, 25000, 0};
// PreviewStage's scale under the studio root. Whatever hangs straight from the root but must line
// up with the holder multiplies the holder's positions by it.
constexpr float kStageScale = 0.2f;

// The object must carry a RectTransform, as the result is dereferenced without a check.
engine::RectTransform& Rect(engine::GameObject& obj) {
    return *engine::RectTransform::Of(&obj.GetTransform());
}

// Anchors on the parent's corners with no extra size make the rect follow the parent's size.
void Stretch(engine::GameObject& obj) {
    Rect(obj).SetAnchors({0, 0}, {1, 1});
    Rect(obj).SetSizeDelta({0, 0});
}

// Badges start hidden, and the caller hands them to the shop. The position counts from the
// button's centre: {262, 52} on the 560 by 140 button lies 18 in from its right and top edges.
engine::GameObject& Badge(engine::Engine& e, engine::Transform* parent, engine::Vec2 position) {
    engine::GameObject& dot = Style::Icon(e, "Badge", parent, Style::Sprites::Dot, {44, 44}, position).GetGameObject();
    dot.SetActive(false);
    return dot;
}

// The player's skin on the preview, the tube piece under it and the camera drawing both into the
// window's picture.
struct Studio {
    // The shop receives this as its previewPlaceHolder.
    engine::Transform* holder = nullptr;
    engine::GameObject* tube = nullptr;
    // Left inactive by BuildStudio and handed to the window's panel as its previewCamera.
    engine::GameObject* camera = nullptr;
    // One particle system serves the items of both tabs.
    engine::ParticleSystem* sparkle = nullptr;
    // Shared between the camera, which draws into it, and the window's RawImage, which shows it.
    std::shared_ptr<engine::Texture> picture;
};

// The preview camera's culling mask holds just this layer, so a studio object left off it would be
// missing from the picture.
void OnLayer(engine::GameObject& obj) {
    obj.SetLayer(TransportShopManager::PreviewLayer);
}

// Builds the studio under one root and returns pointers to the parts that the shop, its items and
// the panel need. Positions below are local to that root, so moving kStudioPosition moves the
// whole set together.
Studio BuildStudio(engine::Engine& e) {
    Studio s;
    engine::GameObject& root = e.CreateObject("TransportShopStudio");
    root.GetTransform().SetPosition(kStudioPosition);
    OnLayer(root);
    // The stage the preview's holder moves on is a fifth of the world's size and the holder five
    // times its stage's, so the skin stands at twice its size while a floatie lifts it by a fifth
    // of the holder's travel.
    engine::GameObject& stage = e.CreateObject("PreviewStage", &root.GetTransform());
    stage.GetTransform().SetLocalScale({kStageScale, kStageScale, kStageScale});
    OnLayer(stage);
    // The skin turns round to face the camera.
    engine::GameObject& holder = e.CreateObject("PreviewPlaceHolder", &stage.GetTransform());
    // Positions on the stage shrink by its scale: moving the holder by 1 shifts it 0.2 under the
    // root.
    holder.GetTransform().SetLocalPosition(TransportShopManager::PreviewBuoyHolderEmpty);
    // 1 / 0.2 = 5 cancels the stage's scale, so the stage shortens the holder's travel without
    // shrinking what hangs from it.
    holder.GetTransform().SetLocalScale({1 / kStageScale, 1 / kStageScale, 1 / kStageScale});
    holder.GetTransform().SetLocalEulerAngles({0, 180, 0});
    OnLayer(holder);
    s.holder = &holder.GetTransform();
    // A short length of the slide the rider sits in, across the view.
    engine::GameObject& tube = e.CreateObject("TubeModel", &root.GetTransform());
    OnLayer(tube);
    // The tube hangs from the root, not from the scaled stage, so the holder's starting point is
    // multiplied by 0.2 by hand to land on the same spot.
    tube.GetTransform().SetLocalPosition(TransportShopManager::PreviewBuoyHolderEmpty * kStageScale);
    tube.GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto& tubeRenderer = tube.AddComponent<engine::MeshRenderer>();
    tubeRenderer.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Cylinder(0.5f, 12, 32)));
    auto water = engine::Material::Create("PreviewTube");
    water->SetMainColor(Style::Hex(0x2F8FE0));
    tubeRenderer.SetSharedMaterial(std::move(water));
    s.tube = &tube;
    // Sparkles round the preview when an item unlocks.
    engine::GameObject& sparkle = e.CreateObject("UnlockParticle", &root.GetTransform());
    OnLayer(sparkle);
    // Converted from stage to root units like the tube, then raised by 1.5 in root units, which
    // the scale must not touch.
    sparkle.GetTransform().SetLocalPosition(TransportShopManager::PreviewBuoyHolder * kStageScale + engine::Vec3{0, 1.5f, 0});
    auto& fx = sparkle.AddComponent<engine::ParticleSystem>();
    fx.Main().duration = 0.6f;
    fx.Main().loop = false;
    fx.Main().startLifetime = 0.8f;
    fx.Main().startSpeed = 4;
    fx.Main().startSize = 0.25f;
    fx.Main().startColor = Style::Palette::Gold;
    fx.Main().playOnAwake = false;
    // With no steady rate, no loop and no play on awake, nothing shows until the system is played;
    // the burst then releases 40 particles at once.
    fx.Emission().rateOverTime = 0;
    fx.Emission().bursts.push_back({0, 40});
    s.sparkle = &fx;

    engine::GameObject& cameraObj = e.CreateObject("TransportShopPreviewCamera", &root.GetTransform());
    // The point to look at, in the root's space: 1.2 above the holder's place.
    const engine::Vec3 target = TransportShopManager::PreviewBuoyHolder * kStageScale + engine::Vec3{0, 1.2f, 0};
    // 13 in front of the target and 1.2 above it, so the camera looks slightly down, by about 5
    // degrees. The clip planes at 1 and 60 must keep enclosing that distance.
    cameraObj.GetTransform().SetLocalPosition(target + engine::Vec3{0, 1.2f, -13});
    // LookAt needs a world point while the target is local to the root. Without the conversion the
    // camera would aim far below the studio, near the world's origin.
    cameraObj.GetTransform().LookAt(root.GetTransform().TransformPoint(target));
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    camera.SetFieldOfView(30);
    camera.SetNearClipPlane(1);
    camera.SetFarClipPlane(60);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Style::Hex(0x8FD3FF));
    // The mask is a bit set, so the layer's number is shifted into its bit.
    camera.SetCullingMask(1 << TransportShopManager::PreviewLayer);
    // 920 by 560 halved gives 460 by 280, a quarter of the pixels to draw.
    auto texture = std::make_shared<engine::RenderTexture>("TransportShopPreview", static_cast<int>(kPreview.x / 2),
                                                           static_cast<int>(kPreview.y / 2));
    camera.SetTargetTexture(texture);
    // Nothing is rendered while the camera is off, so the studio costs no drawing until the panel
    // switches it on.
    cameraObj.SetActive(false);
    s.camera = &cameraObj;
    s.picture = texture;
    return s;
}

struct CatalogueEntry {
    // Names both the tile's object and the item itself.
    std::string itemName;
    // The sprite's name for the tile.
    std::string picture;
    // Points into the CardManager's configuration and isn't owned. The item's model builder keeps
    // this pointer, so the configuration must outlive the shop. When null, the item gets no model
    // builder.
    const Pelmar::Features::Cards::ViewSettings* view = nullptr;  // none for riding without one
};

// The catalogue of a tab: riding without one first, then the floaties (gliders) the game has
// models for, named after them ("Buoys_Duck", "Glider_Kite").
std::vector<CatalogueEntry> Catalogue(engine::Engine& e, ItemType type) {
    using namespace Pelmar::Features::Cards;
    const bool buoy = type == ItemType::Buoy;
    // This entry is there whatever follows, so the list is never empty; BuildTab relies on that
    // when it subtracts one from its size.
    std::vector<CatalogueEntry> entries{
        {buoy ? TransportShopKeys::BuoyNone : TransportShopKeys::GliderNone, Style::Sprites::Close, nullptr}};
    auto* cards = e.FindObjectOfType<CardManager>(true);
    ViewConfiguration* views = cards ? cards->Views() : nullptr;
    // Without a card manager or its configuration the tab still works, offering just the entry for
    // riding without one.
    if (!views) return entries;
    const std::string prefix = buoy ? "floatie_" : "glider_";
    // Walks the configuration by reference, because the address of each view is stored in its
    // entry.
    for (const ViewSettings& view : buoy ? views->_floaties : views->_gliders) {
        // rfind with position 0 tests whether the id starts with the prefix. "floatie_duck" gives
        // "duck", while an id without the prefix is kept whole.
        std::string suffix = view.Id().rfind(prefix, 0) == 0 ? view.Id().substr(prefix.size()) : view.Id();
        // "duck" becomes "Duck". An id that is nothing but the prefix leaves an empty suffix,
        // which has no first letter to raise; the cast keeps toupper defined for negative chars.
        if (!suffix.empty()) suffix[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(suffix[0])));
        // The picture keeps the full id: "floatie_duck" yields the item "Buoys_Duck" with the
        // picture "icon_floatie_duck".
        entries.push_back({(buoy ? "Buoys_" : "Glider_") + suffix, "icon_" + view.Id(), &view});
    }
    return entries;
}

// Builds one tile from back to front: rim, background, picture, lock veil. Later siblings draw
// over earlier ones, so the order of creation is the order of layers.
TransportShopItem& BuildItem(engine::Engine& e, engine::Transform* parent, const CatalogueEntry& entry, ItemType type,
                             engine::Vec2 position, engine::ParticleSystem* sparkle) {
    engine::GameObject& tile = Builders::CreateElement(e, entry.itemName, parent, kTile, position);
    // Kept inactive until the last step, so the item and its toggle come alive with their fields
    // already filled.
    tile.SetActive(false);
    auto& item = tile.AddComponent<TransportShopItem>();
    item.itemType = type;
    item.itemName = entry.itemName;
    // The model is built when the item is first shown or chosen, not with the shop.
    if (const Pelmar::Features::Cards::ViewSettings* view = entry.view)
        item.buildTransportTemplate = [view] { return view->View(); };
    item.unlockParticle = sparkle;
    // The highlight: a gold rim round the tile, under it.
    engine::Image& outline =
        Style::Panel(e, "Outline", &tile.GetTransform(), kTile + engine::Vec2{24, 24}, {0, 0}, Style::Sprites::Panel);
    outline.SetColor(Style::Palette::Gold);
    outline.GetGameObject().SetActive(false);
    item.outline = &outline.GetGameObject();
    // Covers the rim except for its outer 12 units on each side, as the rim is 24 larger than the
    // tile.
    engine::Image& background = Style::Panel(e, "Background", &tile.GetTransform(), kTile, {0, 0}, Style::Sprites::Panel);
    // The tile's touch surface, and also the graphic the toggle tints.
    background.SetRaycastTarget(true);
    item.normalColor = Style::Palette::White;
    item.selectedColor = Style::Palette::PlayerRow;
    Style::Icon(e, "Picture", &tile.GetTransform(), entry.picture, entry.view ? kTile - engine::Vec2{24, 24}
                                                                                : engine::Vec2{72, 72});
    // Veil and lock share one parent, so the item shows or hides both through lockedImage. They
    // come after the picture to lie over it, and the veil's 0.7 alpha lets it shine through.
    engine::GameObject& locked = Builders::CreateElement(e, "Locked", &tile.GetTransform(), kTile);
    engine::Image& veil = Style::Panel(e, "Veil", &locked.GetTransform(), kTile, {0, 0}, Style::Sprites::Panel);
    veil.SetColor(Style::Hex(0x51708C, 0.7f));
    Style::Icon(e, "Lock", &locked.GetTransform(), Style::Sprites::Lock, {72, 72});
    item.lockedImage = &locked;
    auto& toggle = tile.AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(&background);
    Style::ApplyTints(toggle);
    // The new value is ignored because the item is given the toggle itself. Both captured
    // references are components of this same tile.
    toggle.onValueChanged.Add(&item, [&item, &toggle](bool) { item.OnToggleValueChanged(toggle); });
    item._toggle = &toggle;
    tile.SetActive(true);
    return item;
}

// A tab's panel: its row of items, the caption, the roulette button and the video button.
struct TabWidgets {
    engine::GameObject* panel = nullptr;
    engine::Button* buy = nullptr;
    engine::Text* buyLabel = nullptr;
    engine::GameObject* buyBadge = nullptr;
    engine::Button* video = nullptr;
    engine::GameObject* caption = nullptr;
    // The notice and its text are set for the glider tab alone and stay null for floaties.
    engine::GameObject* lockNotice = nullptr;
    engine::Text* lockText = nullptr;
};

// Fills a tab in two ways: the items go straight into the shop's own list, while the other widgets
// are returned for BuildTransportShop to hand out.
TabWidgets BuildTab(engine::Engine& e, engine::Transform* window, TransportShopManager& shop, ItemType type,
                    const Studio& studio) {
    TabWidgets w;
    const bool buoy = type == ItemType::Buoy;
    engine::GameObject& panel = Builders::CreateElement(e, buoy ? "BuoyPanel" : "GliderPanel", window, {kWindow.x, 760},
                                                        {0, -360});
    w.panel = &panel;
    engine::Transform* t = &panel.GetTransform();
    const std::vector<CatalogueEntry> catalogue = Catalogue(e, type);
    const float step = kTile.x + 20;
    // Centres the row on the panel. Five tiles at a step of 184 start at -184 * 4 / 2 = -368 and
    // end at 368, spanning 900 of the panel's 1000. The row doesn't wrap, and a sixth tile would
    // bring it to 1084.
    const float left = -step * static_cast<float>(catalogue.size() - 1) / 2;
    auto& list = buoy ? shop.buoys : shop.gliders;
    // The shop's list keeps the catalogue's order, so riding without one is its first item.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        list.emplace_back(&BuildItem(e, t, catalogue[i], type, {left + step * static_cast<float>(i), 260},
                                     studio.sparkle));
    w.caption = &Style::Label(e, "Caption", t, buoy ? "Spin to unlock a new floatie!" : "Spin to unlock a new glider!",
                              Style::Type::Caption, Style::Palette::Ink, {0, 120}, 860)
                     .GetGameObject();
    // The "0" is a starting text; the label is passed on below so that the shop can write to it.
    engine::Button& spin = Style::Button(e, buoy ? "BuyBuoys" : "BuyGliders", t, {560, 140}, {0, -10}, "0",
                                         Style::ButtonKind::Primary, {}, Style::Sprites::Coins);
    spin.onClick.Add(&shop, buoy ? &TransportShopManager::Roulette_Bouys : &TransportShopManager::Roulette_Gliders);
    w.buy = &spin;
    // The builder returns the button alone, so its text is looked up among the children.
    w.buyLabel = spin.GetGameObject().GetComponentInChildren<engine::Text>(true);
    w.buyBadge = &Badge(e, &spin.GetTransform(), {262, 52});
    // The "+200" is plain caption text; no amount is passed along when the button is clicked.
    engine::Button& video = Style::Button(e, buoy ? "BuoyRV" : "GliderRV", t, {560, 120}, {0, -150}, "+200",
                                          Style::ButtonKind::Offer, {}, Style::Sprites::Video);
    // Its click is wired in BuildTransportShop, since the component that handles it is added after
    // both tabs are built.
    w.video = &video;
    if (!buoy) {
        // Centred on the spin button, as high and wider (760 against 560), and created after it,
        // so it covers the button when shown.
        engine::Image& notice = Style::Panel(e, "LockNotice", t, {760, 140}, {0, -10}, Style::Sprites::PanelDark);
        Style::Icon(e, "Lock", &notice.GetTransform(), Style::Sprites::Lock, {64, 64}, {-320, 0});
        w.lockText = &Style::Label(e, "Text", &notice.GetTransform(), "", Style::Type::Caption, Style::Palette::White,
                                   {30, 0}, 600);
        notice.GetGameObject().SetActive(false);
        w.lockNotice = &notice.GetGameObject();
    }
    return w;
}

}  // namespace

// Builds the studio first, as the shop, the panel and both tabs take parts of it, then the window
// from back to front. The shop's object stays inactive throughout and is switched on at the very
// end.
void BuildTransportShop(engine::Engine& e, engine::Transform* host, CoinAnimator& animator) {
    const Studio studio = BuildStudio(e);
    engine::GameObject& root = e.CreateObject("TransportShopManager");
    // Switched off before the component is added, so the shop doesn't wake while its references
    // are still empty.
    root.SetActive(false);
    auto& shop = root.AddComponent<TransportShopManager>();
    shop.previewPlaceHolder = studio.holder;
    shop.tubeModel = studio.tube;
    // The window's keeper stands on its own, so a menu whose shop is gone still opens nothing.
    auto& panel = e.CreateObject("TransportShopPanel").AddComponent<TransportShopPanel>();
    panel.previewCamera = studio.camera;

    // The menu's way in, under the cup.
    engine::Button& open =
        Style::Button(e, "TransportShopButton", host, {260, 110}, {-370, 300}, "GARAGE", Style::ButtonKind::Secondary,
                      {}, "icon_floatie");
    open.onClick.Add(&panel, &TransportShopPanel::Open);
    // Hidden at first; the panel holds a reference to it and decides when it appears.
    open.GetGameObject().SetActive(false);
    panel.openButton = &open.GetGameObject();

    // The window, over the whole menu.
    engine::GameObject& window = Builders::CreateElement(e, "TransportShop", host, {0, 0});
    Stretch(window);
    window.SetActive(false);
    panel.window = &window;
    // The window's first child, so the frame and its contents draw over it.
    engine::GameObject& shade = engine::CreateUiObject(e, "Shade", &window.GetTransform());
    Stretch(shade);
    shade.AddComponent<engine::Image>().SetColor(Style::Palette::Shade);
    // Clear of the navigation bar, which stays usable.
    engine::Image& frame = Style::Panel(e, "Window", &window.GetTransform(), kWindow, {0, 60});
    frame.SetRaycastTarget(true);
    engine::Transform* w = &frame.GetTransform();
    // The offset of 48 is half the button's size: 1000 / 2 - 48 = 452 and 1500 / 2 - 48 = 702 set
    // it flush in the frame's top right corner.
    engine::Button& close = Style::IconButton(e, "Close", w, Style::Sprites::Close, {96, 96}, {kWindow.x / 2 - 48, kWindow.y / 2 - 48});
    close.onClick.Add(&panel, &TransportShopPanel::Close);

    // The tabs.
    auto tab = [&](const char* name, const char* caption, float x, engine::Ref<engine::Button>& button,
                   engine::Ref<engine::GameObject>& badge, engine::Text** label) {
        engine::Button& b = Style::Button(e, name, w, {400, 116}, {x, 660}, caption, Style::ButtonKind::Secondary);
        // The button and badge parameters are references to the shop's own fields, so the lambda
        // fills the shop directly.
        button = &b;
        badge = &Badge(e, &b.GetTransform(), {186, 44});
        // The text is fetched just for a caller that passes a pointer, here the glider tab.
        if (label) *label = b.GetGameObject().GetComponentInChildren<engine::Text>(true);
        return &b;
    };
    engine::Text* gliderTabLabel = nullptr;
    // The tabs sit left of centre to spare the close button. At 400 wide they span -420 to -20 and
    // 0 to 400, while the close button begins at 404.
    tab("BuoysTab", "FLOATIES", -220, shop.switchButtonBuoys, shop.buoyTabBadge, nullptr)
        ->onClick.Add(&shop, &TransportShopManager::OpenBuoysTab);
    tab("GlidersTab", "GLIDERS", 200, shop.switchButtonGliders, shop.gliderTabBadge, &gliderTabLabel)
        ->onClick.Add(&shop, &TransportShopManager::OpenGlidersTab);
    shop.gliderTabLabel = gliderTabLabel;
    // The headers share the tabs' height of 660 and would overlap them, so both start hidden.
    shop.headerBuoys =
        &Style::Label(e, "HeaderBuoys", w, "FLOATIES", Style::Type::Title, Style::Palette::Ink, {0, 660}, 700).GetGameObject();
    shop.headerGliders =
        &Style::Label(e, "HeaderGliders", w, "GLIDERS", Style::Type::Title, Style::Palette::Ink, {0, 660}, 700).GetGameObject();
    shop.headerBuoys->SetActive(false);
    shop.headerGliders->SetActive(false);

    // The preview, with the legacy coins in its corner.
    engine::Image& previewFrame =
        Style::Panel(e, "PreviewFrame", w, kPreview + engine::Vec2{24, 24}, {0, 300}, Style::Sprites::PanelDark);
    auto& picture = Builders::CreateElement(e, "Preview", &previewFrame.GetTransform(), kPreview)
                        .AddComponent<engine::RawImage>();
    picture.SetTexture(studio.picture);
    // The picture is for display and lets touches through.
    picture.SetRaycastTarget(false);
    engine::Image& pill =
        Style::Panel(e, "Coins", &previewFrame.GetTransform(), {240, 76}, {-320, 230}, Style::Sprites::Pill);
    Style::Icon(e, "Coin", &pill.GetTransform(), Style::Sprites::Coins, {56, 56}, {-80, 0});
    auto& coins = pill.GetGameObject().AddComponent<LegacyCoinLabel>();
    coins.label = &Style::Label(e, "Amount", &pill.GetTransform(), "0", Style::Type::Body, Style::Palette::White,
                                {28, 0}, 150);

    const TabWidgets buoys = BuildTab(e, w, shop, ItemType::Buoy, studio);
    const TabWidgets gliders = BuildTab(e, w, shop, ItemType::Glider, studio);
    // Both panels occupy the same place, so one must be off; the window starts on the floaties.
    gliders.panel->SetActive(false);
    shop.buoyPanel = buoys.panel;
    shop.gliderPanel = gliders.panel;
    shop.buttonBuoys = buoys.buy;
    shop.buttonGliders = gliders.buy;
    shop.buoyBuyLabel = buoys.buyLabel;
    shop.gliderBuyLabel = gliders.buyLabel;
    shop.buoyBuyBadge = buoys.buyBadge;
    shop.gliderBuyBadge = gliders.buyBadge;
    shop.BuoyRV_Button = buoys.video;
    shop.GliderRV_Button = gliders.video;
    shop.gliderLockNotice = gliders.lockNotice;
    shop.gliderLockText = gliders.lockText;
    // The glider caption gets its own reference, while the floatie caption is never handed over
    // and stays as built.
    shop.gliderOpenNotice = gliders.caption;

    // The video bonus flies its coins from the video button to the coins on the preview.
    auto& rv = window.AddComponent<TransportshopRV>();
    rv.coinAnimator = &animator;
    // The coins' destination is the whole pill, not the icon inside it.
    rv.coinTo = &Rect(pill.GetGameObject());
    rv.buoyRV = &buoys.video->GetGameObject();
    rv.gliderRV = &gliders.video->GetGameObject();
    for (const TabWidgets* tabWidgets : {&buoys, &gliders}) {
        // Copied out so the lambda captures the button itself. The TabWidgets are locals of this
        // function and are gone by the time of a click.
        engine::Button* video = tabWidgets->video;
        video->onClick.Add(&rv, [&rv, video] {
            // Set at the click, before the call, because both tabs share this component and the
            // coins must leave from the button that was tapped.
            rv.coinFrom = &Rect(video->GetGameObject());
            rv.CallRewarded();
        });
    }

    // Touches wait while a roulette spins.
    engine::GameObject& blocker = engine::CreateUiObject(e, "ScreenBlocker", &window.GetTransform());
    Stretch(blocker);
    // Fully transparent: it is there to catch touches, not to be seen.
    blocker.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
    blocker.SetActive(false);
    shop.screenBlocker = &blocker;
    // The references are complete, so the shop may wake now. Anything it needs on waking must be
    // assigned above this line.
    root.SetActive(true);
}

}  // namespace content
