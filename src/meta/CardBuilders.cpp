/*
 * Builds in code the object trees for the card collection screen, the card tile, the 3D card pack
 * and the pack opening screen. Each builder creates its objects, adds the component that runs them
 * and stores in its fields the parts it will fill, move or switch. Both screens get a tile from
 * BuildCardTile, and the opening screen also takes its pack from BuildCardPackModel. The screens
 * are kept inactive while they are wired and switched on as the last step, so they don't go live
 * with references still unset. Creation order matters too, since later siblings are drawn over
 * earlier ones.
 */
#include "meta/CardBuilders.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/ContentSizeFitter.hpp"
#include "engine/canvas/GridLayoutGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShineEffect.hpp"
#include "engine/render/TextMesh.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/CardPackView.hpp"
#include "meta/CardScreen.hpp"
#include "meta/CardStatsView.hpp"
#include "meta/CardView.hpp"
#include "meta/GridManager.hpp"
#include "ui/Grayscale.hpp"
#include "ui/LoopingAnimations.hpp"
#include "ui/ProceduralShapes.hpp"
#include "ui/TabBarView.hpp"
#include "ui/Transitions.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"

namespace Pelmar::Features::Cards::Builders {

namespace {

using engine::Color;
using engine::Vec2;
namespace UiB = Pelmar::UISystem::Builders;
namespace Style = Pelmar::UISystem::Style;
namespace Palette = Pelmar::UISystem::Style::Palette;
namespace Type = Pelmar::UISystem::Style::Type;
namespace Sprites = Pelmar::UISystem::Style::Sprites;

// The picture behind every card's model (the portraits are drawn on it).
constexpr Color kPreviewBack{0.55f, 0.78f, 0.96f, 1};

// The cast is unchecked, so pass only objects whose transform really is a RectTransform, as the UI
// elements made here have. The parts of the 3D pack are placed through GetTransform instead.
engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

// With the anchors on opposite corners of the parent, the size delta is the difference from the
// parent's size. Zero therefore means an exact fit that follows the parent when it is resized.
void Stretch(engine::GameObject& obj) {
    RectOf(obj).SetAnchors({0, 0}, {1, 1});
    RectOf(obj).SetSizeDelta({0, 0});
    RectOf(obj).SetAnchoredPosition({0, 0});
}

engine::GameObject& Element(engine::Engine& e, const std::string& name, engine::Transform* parent, Vec2 size,
                            Vec2 position = {0, 0}) {
    return UiB::CreateElement(e, name, parent, size, position);
}

// A flat tinted rectangle (a shade, a bar of a frame) with no picture of its own.
engine::Image& Box(engine::Engine& e, const std::string& name, engine::Transform* parent, Vec2 size, Vec2 position,
                   Color colour) {
    engine::GameObject& obj = Element(e, name, parent, size, position);
    auto& image = obj.AddComponent<engine::Image>();
    image.SetColor(colour);
    // Decoration must not take touches, or a shade or frame lying over a button would swallow its
    // taps.
    image.SetRaycastTarget(false);
    return image;
}

// A bold label of the style, `width` wide.
engine::Text& Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                    int fontSize, float width, Vec2 position = {0, 0}, Color colour = Palette::White) {
    // The argument order differs from Style::Label: here the width comes before the position and
    // the colour last, there the colour comes first and the width last.
    return Style::Label(e, name, parent, text, fontSize, colour, position, width);
}

// Makes a transition whose movement and scaling run over the same duration, each with its own
// easing.
std::shared_ptr<Pelmar::UISystem::Transitions::UICardRevealTransition> Flight(float duration, engine::Ease move,
                                                                              engine::Ease scale) {
    auto t = std::make_shared<Pelmar::UISystem::Transitions::UICardRevealTransition>();
    t->Duration = duration;
    t->moveEaseType = move;
    t->scaleEaseType = scale;
    return t;
}

// The three stats: an icon and a number each, side by side.
CardStatsView& BuildStats(engine::Engine& e, engine::Transform* parent, Vec2 size, Vec2 position, int fontSize,
                          float iconSize, Color ink) {
    engine::GameObject& obj = Element(e, "Stats", parent, size, position);
    auto& stats = obj.AddComponent<CardStatsView>();
    stats._defaultColor = ink;
    stats._increaseColor = Palette::Grass;
    stats._decreaseColor = Palette::Coral;
    // The two arrays are paired by index, so a stat's icon and its view must stand at the same
    // place in both.
    const char* icons[] = {"icon_speed", "icon_strength", "icon_airtime"};
    StatView* views[] = {&stats._speed, &stats._strength, &stats._airtime};
    // The row is cut into three equal cells and x is the centre of each. For a width of 280 the
    // step is about 93.3 and the centres are -93.3, 0 and 93.3. The icon then sits about 18.7 left
    // of its centre and the number about 20.5 right of it.
    const float step = size.x / 3;
    for (int i = 0; i < 3; ++i) {
        const float x = -size.x / 2 + step * (static_cast<float>(i) + 0.5f);
        views[i]->Icon = &Style::Icon(e, "Icon" + std::to_string(i), &obj.GetTransform(), icons[i],
                                      {iconSize, iconSize}, {x - step * 0.2f, 0});
        views[i]->Value = &Label(e, "Value" + std::to_string(i), &obj.GetTransform(), "0", fontSize, step * 0.5f,
                                 {x + step * 0.22f, 0}, ink);
    }
    return stats;
}

// A frame of four bars round a rectangle of `size`.
void Frame(engine::Engine& e, engine::Transform* parent, Vec2 size, float thickness, Color colour) {
    Box(e, "Top", parent, {size.x, thickness}, {0, (size.y - thickness) / 2}, colour);
    Box(e, "Bottom", parent, {size.x, thickness}, {0, -(size.y - thickness) / 2}, colour);
    Box(e, "Left", parent, {thickness, size.y}, {-(size.x - thickness) / 2, 0}, colour);
    Box(e, "Right", parent, {thickness, size.y}, {(size.x - thickness) / 2, 0}, colour);
}

// Makes an emitter that stays quiet until it is played.
engine::ParticleSystem& Particles(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                  Color colour, int burst) {
    engine::GameObject& obj = Element(e, name, parent, {0, 0});
    auto& ps = obj.AddComponent<engine::ParticleSystem>();
    ps.Main().playOnAwake = false;
    ps.Main().startLifetime = 0.8f;
    ps.Main().startSpeed = 200;
    ps.Main().startSize = 14;
    ps.Main().startColor = colour;
    // The burst value is used as a rate per second, not as a one-time count. With a lifetime of
    // 0.8 s, a value of 120 keeps about 96 particles alive at once.
    ps.Emission().rateOverTime = static_cast<float>(burst);
    return ps;
}

}  // namespace

// Builds one card with all its state layers stacked on the same root: active, upgradable,
// selected, locked and the reveal overlay. The optional layers start switched off, and CardView
// receives a reference to each. The root itself is returned inactive, so activating the screen
// around it does not show it.
CardView& BuildCardTile(engine::Engine& e, engine::Transform* parent) {
    const Vec2 size = kTileSize;
    engine::GameObject& root = Element(e, "CardTile", parent, size);
    root.SetActive(false);
    root.AddComponent<engine::CanvasGroup>();
    // The glow behind the card while it flies out of the pack.
    engine::GameObject& glowObj = Element(e, "BgGlow", &root.GetTransform(), size * 1.5f);
    auto& glowCircle = glowObj.AddComponent<UICircle>();
    glowCircle.SetColor({1.0f, 0.9f, 0.4f, 0.55f});
    glowCircle.Sides = 40;
    glowCircle.SetRaycastTarget(false);
    // The visible disc is a UICircle, so the Image that _cardBgGlow refers to is this zero-sized,
    // fully transparent child. It draws nothing itself.
    engine::Image& glow = Box(e, "GlowTint", &glowObj.GetTransform(), {0, 0}, {0, 0}, {1, 1, 1, 0});
    glowObj.SetActive(false);

    // The panel and the button sit on the root, so the whole tile is the tap area. The preview and
    // portrait above them have raycasts turned off to leave the tap to it.
    auto& background = root.AddComponent<engine::Image>();
    background.SetSprite(Sprites::Panel);
    auto& cardButton = root.AddComponent<engine::Button>();
    cardButton.SetTargetGraphic(&background);
    // A card that takes no tap (locked, or revealed on the pack screen) keeps its colours: the
    // locked look is its own layer.
    engine::Selectable::Tints tints = cardButton.GetTints();
    tints.disabled = tints.normal;
    cardButton.SetTints(tints);
    auto& tile = root.AddComponent<CardView>();
    tile._cardButton = &cardButton;
    tile._cardBgGlow = &glow;

    engine::GameObject& previewObj = Element(e, "Preview", &root.GetTransform(), {236, 236}, {0, 62});
    auto& preview = previewObj.AddComponent<engine::Image>();
    preview.SetColor(kPreviewBack);
    preview.SetRaycastTarget(false);
    tile._previewImage = &preview;
    engine::GameObject& portraitObj = Element(e, "Portrait", &previewObj.GetTransform(), {0, 0});
    Stretch(portraitObj);
    auto& portrait = portraitObj.AddComponent<engine::RawImage>();
    portrait.SetRaycastTarget(false);
    tile._portrait = &portrait;
    tile._nameText = &Label(e, "Name", &root.GetTransform(), "", Type::Body, 280, {0, -84}, Palette::Ink);

    // Level, stats, copy count and upgrade controls hang under this one object, so a single switch
    // shows or hides them together.
    engine::GameObject& active = Element(e, "ActiveState", &root.GetTransform(), size);
    tile._activeState = &active;
    engine::Image& levelBadge = Style::Panel(e, "LevelBadge", &active.GetTransform(), {112, 48}, {-84, 176}, Sprites::Pill);
    tile._levelText = &Label(e, "Level", &levelBadge.GetTransform(), "", Type::Caption, 104);
    tile._cardStats = &BuildStats(e, &active.GetTransform(), {280, 40}, {0, -128}, 28, 34, Palette::Ink);

    // Within this row the order of creation is the drawing order: icon, bar back, fill, full bar
    // and last the count, which has to stay readable over all of them.
    engine::GameObject& countRow = Element(e, "CardCount", &active.GetTransform(), {270, 44}, {0, -176});
    tile._cardCountParent = &countRow;
    tile._UpgradeIcon = &Style::Icon(e, "UpgradeIcon", &countRow.GetTransform(), "icon_upgrade", {42, 42}, {-114, 0});
    Style::Panel(e, "BarBack", &countRow.GetTransform(), {216, 38}, {20, 0}, Sprites::Bar);
    engine::Image& fill = Style::Panel(e, "Bar", &countRow.GetTransform(), {210, 32}, {20, 0}, Sprites::BarFill);
    // Progress is shown by how much of the sprite is filled, with no resizing. The fill is 210 by
    // 32 inside a back of 216 by 38, which leaves a rim of 3 units on every side.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    tile._progress = &fill;
    // Wider than the bar and centred on the row, it spans -130 to 130, while the bar back spans
    // -88 to 128. When switched on it therefore hides the whole bar and nearly all of the upgrade
    // icon.
    engine::Image& full = Style::Panel(e, "Full", &countRow.GetTransform(), {260, 40}, {0, 0}, Sprites::ButtonGreen);
    full.GetGameObject().SetActive(false);
    tile._progressFull = &full.GetGameObject();
    tile._cardCount = &Label(e, "Count", &countRow.GetTransform(), "", Type::Small, 210, {20, 0});

    // A child of ActiveState, so it can be visible only while that layer is on, whatever its own
    // switch says.
    engine::GameObject& upgradable = Element(e, "UpgradableState", &active.GetTransform(), size);
    tile._upgradableState = &upgradable;
    engine::Button& coins = Style::Button(e, "UpgradeButton", &upgradable.GetTransform(), {260, 60}, {0, -176}, "0000",
                                          Style::ButtonKind::Primary, {}, Sprites::Coins);
    // The cost label is found by type as a Text under the button, not by name. Another Text added
    // to the button could be picked in its place. The "0000" is a placeholder caption.
    tile._upgradeCost = coins.GetGameObject().GetComponentInChildren<engine::Text>();
    tile._upgradeButton = &coins;
    // This effect is given the coin button alone as its root, so the price can turn grey while the
    // rest of the card keeps its colours. The effect for the whole tile is added further down with
    // its own material.
    auto& coinGrey = coins.GetGameObject().AddComponent<Pelmar::Common::Utils::Grayscale>();
    coinGrey.material = engine::Material::Create("Grayscale", "UI/Grayscale");
    coinGrey.roots.emplace_back(&RectOf(coins.GetGameObject()));
    tile._upgradeGrayscale = &coinGrey;
    // It has the same size and place as the coin button, and both lie over the count row. Showing
    // the two together would stack them, so at most one should be active.
    tile._rvUpgradeButton = &Style::Button(e, "RVUpgradeButton", &upgradable.GetTransform(), {260, 60}, {0, -176},
                                           "UPGRADE", Style::ButtonKind::Offer, {}, Sprites::Video);
    tile._newNotification = &Style::Icon(e, "UpgradeDot", &upgradable.GetTransform(), Sprites::Dot, {46, 46}, {126, 186})
                                 .GetGameObject();
    upgradable.SetActive(false);

    // A sibling of ActiveState, not a child, so the selection can be switched without touching the
    // other layers.
    engine::GameObject& selected = Element(e, "SelectedState", &root.GetTransform(), size);
    Frame(e, &selected.GetTransform(), size, 8, Palette::Sky);
    engine::Image& inUse = Style::Panel(e, "InUse", &selected.GetTransform(), {150, 44}, {0, -32}, Sprites::Pill);
    Label(e, "InUseLabel", &inUse.GetTransform(), "IN USE", Type::Small, 140);
    selected.SetActive(false);
    tile._selectedState = &selected;

    // Built after the active and selected layers, so its shade darkens them. The shade takes no
    // touches: what stops a tap on a locked card is the button's interactable state, not this
    // layer. The lock icon shares the preview's centre at y 62.
    engine::GameObject& locked = Element(e, "LockedState", &root.GetTransform(), size);
    Box(e, "Shade", &locked.GetTransform(), size, {0, 0}, Palette::Shade);
    Style::Icon(e, "Lock", &locked.GetTransform(), Sprites::Lock, {100, 100}, {0, 62});
    Label(e, "LockedLabel", &locked.GetTransform(), "LOCKED", Type::Caption, 280, {0, -150});
    locked.SetActive(false);
    tile._lockedState = &locked;

    // A card's first copy is tagged new; a later copy shows how many were revealed, in its place.
    engine::Image& newTag = Style::Panel(e, "NewTag", &root.GetTransform(), {120, 50}, {82, 176}, Sprites::ButtonRed);
    Label(e, "NewLabel", &newTag.GetTransform(), "NEW!", Type::Small, 110);
    newTag.GetGameObject().SetActive(false);
    tile._newTag = &newTag.GetGameObject();
    tile._cardRevealedCount = &Label(e, "Revealed", &root.GetTransform(), "+9", Type::Heading, 110, {92, 174}, Palette::Gold);
    tile._cardRevealedCount->GetGameObject().SetActive(false);

    // Covers the full tile and is built after the other layers, so the shine passes over all of
    // them.
    engine::Image& overlay = Style::Panel(e, "RevealOverlay", &root.GetTransform(), size, {0, 0});
    auto& shine = overlay.GetGameObject().AddComponent<engine::ShineEffect>();
    shine.SetDuration(0.5f);
    overlay.GetGameObject().SetActive(false);
    tile._revealOverlay = &overlay;

    // Takes the tile's root, where the coin button's effect takes just the button. Both are
    // separate components with separate materials and can be switched independently.
    auto& grey = root.AddComponent<Pelmar::Common::Utils::Grayscale>();
    grey.material = engine::Material::Create("Grayscale", "UI/Grayscale");
    grey.roots.emplace_back(&RectOf(root));
    tile._cardGrayscale = &grey;

    // The particles are a template of their own, without a parent, and the tile keeps a reference
    // to it. At 60 a second and a lifetime of 0.6 s, about 36 are alive at once.
    engine::GameObject& sparkles = e.CreateTemplate("UpgradeParticles");
    auto& ps = sparkles.AddComponent<engine::ParticleSystem>();
    ps.Main().playOnAwake = false;
    ps.Main().startLifetime = 0.6f;
    ps.Main().startSpeed = 300;
    ps.Main().startSize = 16;
    ps.Main().startColor = Palette::Gold;
    ps.Emission().rateOverTime = 60;
    tile._upgradeParticles = &sparkles;
    // OutBack overshoots its target and springs back, which gives the reveal a pop. The placing
    // flight uses InOutSine, which never passes its target, so the card settles without a bounce.
    tile._revealTransition = Flight(0.4f, engine::Ease::OutBack, engine::Ease::OutBack);
    tile._placeTransition = Flight(0.3f, engine::Ease::InOutSine, engine::Ease::InOutSine);
    return tile;
}

// Builds the collection screen: a totals bar on top and a panel below it with one scrolling grid
// per tab. The grids are left empty, with a single tile handed over as the template for their
// cards.
CardScreen& BuildCardScreen(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = UiB::CreateViewObject(e, "CardScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<CardScreen>();
    engine::Transform* root = &obj.GetTransform();

    // The top keeps the race camera's view of the player's racer; the totals sit over it.
    Label(e, "Title", root, "CARDS", Type::Title, 600, {0, 850});
    engine::Image& totals = Style::Panel(e, "TotalStats", root, {720, 112}, {0, 734}, Sprites::PanelDark);
    Label(e, "TotalLabel", &totals.GetTransform(), "TOTAL", Type::Caption, 140, {-270, 0}, Palette::Gold);
    // The stats are 520 wide and centred at 70, so they span -190 to 330. The TOTAL label ends at
    // -200, which leaves 10 units between them inside the 720 wide panel.
    screen.cumulativeStatsView = &BuildStats(e, &totals.GetTransform(), {520, 90}, {70, 0}, Type::Body, 56, Palette::White);

    // The area reaches from y 310 down to -770. The totals panel ends at 678, so a band of 368
    // units between the two stays open for the racer behind the screen.
    engine::GameObject& area = Element(e, "Collection", root, {1080, 1080}, {0, -230});
    // Opaque: the showcased racer stands behind the collection in this camera's view.
    Style::Panel(e, "Backdrop", &area.GetTransform(), {1060, 1080}, {0, 0}, Sprites::PanelDarkSolid);
    Pelmar::Common::View::TabBarView& tabs =
        UiB::BuildTabStrip(e, &area.GetTransform(), {"Characters", "Floaties", "Gliders"});
    screen.tabBarView = &tabs;
    const char* captions[] = {"CHARACTERS", "FLOATIES", "GLIDERS"};
    // Pointers to the screen's own fields, so that the loop can store each scroll view through
    // them. The tab names, the captions and this array share one order, and a new tab has to be
    // added to all three.
    engine::Ref<engine::ScrollRect>* scrolls[] = {&screen.charactersScrollRect, &screen.floatiesScrollRect,
                                                  &screen.glidersScrollRect};
    // The limit of 3 is the length of the captions and scrolls arrays. A strip with more sets
    // would otherwise read past their ends.
    for (std::size_t i = 0; i < tabs.tabBarSets.size() && i < 3; ++i) {
        const Pelmar::Common::View::TabBarSet& set = tabs.tabBarSets[i];
        if (Pelmar::Common::View::TabView* tab = set.Tab.Get()) {
            if (engine::GameObject* view = tab->view.Get()) {
                // Full transparency hides the tab's own picture but keeps the Image, so the
                // caption shows alone and the tab still has a hit area.
                if (auto* image = view->GetComponent<engine::Image>()) image->SetColor({0, 0, 0, 0});
                RectOf(*view).SetSizeDelta({340, 110});
                Label(e, "Caption", &view->GetTransform(), captions[i], Type::Caption, 330);
            }
            if (engine::GameObject* mark = tab->selection.Get()) {
                RectOf(*mark).SetSizeDelta({300, 10});
                RectOf(*mark).SetAnchoredPosition({0, -56});
                if (auto* image = mark->GetComponent<engine::Image>()) image->SetColor(Palette::Sky);
            }
            if (engine::GameObject* note = tab->notification.Get()) {
                RectOf(*note).SetSizeDelta({38, 38});
                RectOf(*note).SetAnchoredPosition({150, 36});
                if (auto* image = note->GetComponent<engine::Image>()) image->SetSprite(Sprites::Dot);
            }
        }
        engine::CanvasGroup* page = set.Target.Get();
        // A tab without a page gets no scroll view, and its field in the screen stays unset.
        if (!page) continue;
        engine::GameObject& viewport = Element(e, "Scroll", &page->GetTransform(), {0, 0});
        Stretch(viewport);
        // Clips the grid to the page; without it, rows scrolled past the edge would be drawn over
        // the tabs.
        viewport.AddComponent<engine::RectMask>();
        auto& scroll = viewport.AddComponent<engine::ScrollRect>();
        engine::GameObject& content = engine::CreateUiObject(e, "Content", &viewport.GetTransform());
        // Anchored along the top edge with the pivot at the top, the content takes the viewport's
        // width and grows downwards, so the first row stays in place as cards are added.
        RectOf(content).SetAnchors({0, 1}, {1, 1});
        RectOf(content).SetPivot({0.5f, 1});
        RectOf(content).SetSizeDelta({0, 0});
        auto& grid = content.AddComponent<engine::GridLayoutGroup>();
        grid.SetCellSize(kTileSize);
        grid.SetSpacing({36, 36});
        // The column count is fixed and the rows follow from it: seven cards make rows of three,
        // three and one.
        grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid.SetConstraintCount(3);
        grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
        grid.SetPadding({0, 0, 24, 20});
        // The height was set to zero above and comes from the grid's preferred size through this
        // fitter. Without it the scroll view would have no content height to scroll.
        content.AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        scroll.SetContent(&RectOf(content));
        scroll.SetVertical(true);
        scroll.SetHorizontal(false);
        *scrolls[i] = &scroll;
    }
    // The template is a child of the screen but inactive itself, so it stays hidden when the
    // screen is switched on in the next step.
    screen.cardViewTemplate = &BuildCardTile(e, root);
    obj.SetActive(true);
    return screen;
}

// Builds the pack as a template made of 3D parts: a body, two crimped ends, a star on each face
// and a disc with the card count. The layer is set on each object by hand, and a new part needs
// the same, or a camera that draws only this layer will miss it.
engine::GameObject& BuildCardPackModel(engine::Engine& e, int layer) {
    engine::GameObject& pack = e.CreateTemplate("CardPack3d");
    pack.SetLayer(layer);
    pack.GetTransform().SetLocalPosition({0, 0.6f, 0});
    auto& visuel = pack.AddComponent<CardPack3dVisuel>();
    const Color skins[] = {{0.2f, 0.58f, 0.98f, 1}, {0.62f, 0.32f, 0.92f, 1}, {1.0f, 0.66f, 0.12f, 1},
                           {0.92f, 0.2f, 0.28f, 1}};
    const char* names[] = {"PackSmall", "PackMedium", "PackLarge", "PackEndLevel"};
    // Colours and names are matched by index, and that index is also the material's place in
    // visuel.materials. Reordering one array alone would give a pack the wrong skin.
    for (int i = 0; i < 4; ++i) {
        auto m = engine::Material::Create(names[i]);
        m->SetMainColor(skins[i]);
        visuel.materials.push_back(m);
    }
    auto part = [&](const char* name, engine::Mesh mesh, engine::Vec3 position, std::shared_ptr<engine::Material> material,
                    bool skinned) -> engine::MeshRenderer& {
        engine::GameObject& obj = e.CreateObject(name, &pack.GetTransform());
        obj.SetLayer(layer);
        obj.GetTransform().SetLocalPosition(position);
        auto& renderer = obj.AddComponent<engine::MeshRenderer>();
        // The mesh is moved into shared, constant storage, so the caller's copy is spent after the
        // call.
        renderer.SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
        renderer.SetSharedMaterial(std::move(material));
        // Parts listed here are the ones whose material belongs to the pack's skin. The body is
        // the only one; foil and gold parts keep their look for every pack.
        if (skinned) visuel.meshRenderers.emplace_back(&renderer);
        return renderer;
    };
    // Starts with the first skin, so the materials must have been filled in before this call.
    part("Body", engine::MeshBuilder::Box({1.9f, 2.4f, 0.3f}), {0, 0, 0}, visuel.materials[0], true);
    auto foil = engine::Material::Create("PackFoil");
    foil->SetMainColor({0.86f, 0.88f, 0.94f, 1});
    // The body ends at 1.2 and this strip covers 1.19 to 1.37, so they overlap by 0.01 and no gap
    // shows. It is slightly wider and thinner than the body, which makes it read as a pressed
    // edge.
    part("CrimpTop", engine::MeshBuilder::Box({2.0f, 0.18f, 0.2f}), {0, 1.28f, 0}, foil, false);
    part("CrimpBottom", engine::MeshBuilder::Box({2.0f, 0.18f, 0.2f}), {0, -1.28f, 0}, foil, false);
    auto gold = engine::Material::Create("PackGold");
    gold->SetMainColor({1.0f, 0.84f, 0.25f, 1});
    // A gold star on each face.
    for (float side : {-1.0f, 1.0f}) {
        engine::Mesh star;
        std::vector<engine::Vec3> ring;
        // Eleven points for ten corners: the last one falls on the first and closes the outline.
        // The points are 36 degrees apart starting at the top, with even ones at radius 0.6 as
        // tips and odd ones at 0.26 as notches.
        for (int k = 0; k <= 10; ++k) {
            const float a = 3.14159265f / 2 + 2 * 3.14159265f * static_cast<float>(k) / 10;
            const float r = k % 2 ? 0.26f : 0.6f;
            ring.push_back({r * std::cos(a), r * std::sin(a), 0});
        }
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            // Each triangle joins the centre to two neighbouring outline points and brings its own
            // three vertices, 30 in all. The base index has to be read before they are appended,
            // since it is where they will start.
            const auto base = static_cast<std::uint32_t>(star.positions.size());
            star.positions.insert(star.positions.end(), {{0, 0, 0}, ring[k], ring[k + 1]});
            star.normals.insert(star.normals.end(), 3, {0, 0, -side});
            star.uvs.insert(star.uvs.end(), 3, {0, 0});
            star.indices.insert(star.indices.end(), {base, base + 1, base + 2});
        }
        // The bounds depend on the positions, so this must come after the last triangle and before
        // the mesh is moved away.
        star.RecalculateBounds();
        // The body's faces lie at 0.15 on either side, so 0.16 lifts the star 0.01 clear of them.
        // At the same depth the two surfaces would flicker.
        part(side < 0 ? "StarFront" : "StarBack", std::move(star), {0, 0.25f, side * 0.16f}, gold, false);
    }
    engine::GameObject& count = e.CreateObject("CountGroup", &pack.GetTransform());
    count.SetLayer(layer);
    count.GetTransform().SetLocalPosition({0, -0.75f, -0.17f});
    auto& disc = count.AddComponent<engine::MeshRenderer>();
    disc.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Cylinder(0.34f, 0.02f, 24)));
    disc.SetSharedMaterial(foil);
    // Tips the cylinder so that its axis runs through the pack and its flat end faces the front.
    count.GetTransform().SetLocalEulerAngles({90, 0, 0});
    engine::GameObject& textObj = e.CreateObject("Capacity", &count.GetTransform());
    textObj.SetLayer(layer);
    // This offset is in the tipped disc's own axes, where its negative y points out of the pack's
    // front. The text therefore stands 0.03 in front of the disc, and the opposite rotation below
    // turns it upright again.
    textObj.GetTransform().SetLocalPosition({0, -0.03f, 0});
    textObj.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    auto& capacity = textObj.AddComponent<engine::TextMesh>();
    capacity.SetCharacterSize(0.4f);
    capacity.SetAnchor(engine::TextAnchor::MiddleCenter);
    capacity.SetAlignment(engine::TextMesh::Alignment::Center);
    capacity.SetColor({0.1f, 0.1f, 0.2f, 1});
    visuel.capacityText = &capacity;
    // The text is a child of this group, so hiding the group removes the disc and its number
    // together.
    visuel.countGroup = &count;
    auto& animator = pack.AddComponent<engine::Animator>();
    auto states = std::make_shared<engine::AnimatorController>("CardPack");
    states->AddTrigger("Reset");
    states->AddTrigger("Open");
    states->AddState("Idle", 1, true);
    animator.SetController(states);
    return pack;
}

// Builds the opening screen: the grid for revealed cards, the pack widget, the two buttons and the
// card that flies out. The texture and the layer belong together: the 3D pack is put on the layer,
// and the widget shows the texture, so the caller has to supply a texture into which that layer is
// rendered.
CardPackOpeningScreen& BuildCardPackOpeningScreen(engine::Engine& e, engine::Transform* parent,
                                                  std::shared_ptr<engine::Texture> projection, int projectionLayer) {
    engine::GameObject& obj = UiB::CreateViewObject(e, "CardPackOpeningScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<CardPackOpeningScreen>();
    engine::Transform* root = &obj.GetTransform();
    // A tap speeds the reveal up three times.
    screen.speedFactor = 3;
    screen.continueDelay = 1;
    // Its size of zero is only a start; stretching it makes it fill the screen at any resolution.
    Stretch(Box(e, "Background", root, {0, 0}, {0, 0}, Style::Hex(0x1C4E8A)).GetGameObject());
    Box(e, "Stage", root, {1080, 560}, {0, -680}, Palette::Night);

    // The grid of revealed cards, growing down from the top.
    engine::GameObject& gridObj = Element(e, "Grid", root, {960, 1000}, {0, 860});
    // With the pivot at the top, y 860 is the grid's upper edge, and its height of 1000 reaches
    // down to -140.
    RectOf(gridObj).SetPivot({0.5f, 1});
    auto& layout = gridObj.AddComponent<engine::GridLayoutGroup>();
    layout.SetCellSize(kTileSize);
    layout.SetSpacing({24, 24});
    layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The left padding comes from GridManager's own constant, so the layout begins with the value
    // that class goes by.
    layout.SetPadding({GridManager::ResetPaddingLeft, 25, 0, 0});
    auto& grid = gridObj.AddComponent<GridManager>();
    grid.gridLayout = &layout;
    // Four tiles shrink the grid to four a row, nine to five, fourteen to six, for openings of
    // more cards than fit at full size.
    grid.scaleParams = {{4, 5, 0.25f, 25}, {9, 8, 0.4f, 25}, {14, 12, 0.5f, 25}, {100, 0, 0, 0}};

    // This and the next two are empty markers: their position and scale describe where something
    // should end up. At 0.55 the 720 by 600 pack comes out at 396 by 330.
    engine::GameObject& place = Element(e, "PackPlace", root, {720, 600}, {0, -580});
    place.GetTransform().SetLocalScale({0.55f, 0.55f, 1});
    // It shares the pack's place at y -580, so a card seems to come out of the pack. It starts at
    // 0.3 of the tile's size and ends at 1.55 in the upper marker.
    engine::GameObject& revealStart = Element(e, "RevealStart", root, kTileSize, {0, -580});
    revealStart.GetTransform().SetLocalScale({0.3f, 0.3f, 1});
    engine::GameObject& revealEnd = Element(e, "RevealEnd", root, kTileSize, {0, 120});
    revealEnd.GetTransform().SetLocalScale({1.55f, 1.55f, 1});
    screen.packPlacePosition = &RectOf(place);
    screen.cardRevealStartPosition = &RectOf(revealStart);
    screen.cardRevealEndPosition = &RectOf(revealEnd);

    // The pack widget: glow and rays behind the projected pack, the counter on it.
    engine::GameObject& packObj = Element(e, "Pack", root, {720, 600}, {0, 0});
    packObj.SetActive(false);
    auto& floating = packObj.AddComponent<Pelmar::Common::Animation::UIFloatingAnimation>();
    floating.axis = Pelmar::Common::Animation::FloatAxis::Y;
    floating.offset = 18;
    floating.duration = 1.4f;
    auto& widget = packObj.AddComponent<CardPackView>();
    // The Image is transparent and serves as the handle for scaling; the disc that is seen is its
    // child and follows its scale.
    engine::Image& glow = Box(e, "Glow", &packObj.GetTransform(), {560, 560}, {0, 0}, {1, 1, 1, 0});
    glow.GetTransform().SetLocalScale({0, 0, 1});  // it swells and fades with each show
    engine::GameObject& glowDisc = Element(e, "Disc", &glow.GetTransform(), {560, 560});
    auto& disc = glowDisc.AddComponent<UICircle>();
    disc.SetColor({1.0f, 0.9f, 0.45f, 0.5f});
    disc.Sides = 48;
    disc.SetRaycastTarget(false);
    engine::Image& rays = Box(e, "Rays", &packObj.GetTransform(), {900, 900}, {0, 0}, {1, 1, 1, 0});
    // Twelve rays start every 30 degrees and are 0.22 radians wide, about 12.6 degrees, so gaps of
    // about 17.4 degrees remain. The outer colour has an alpha of zero, which lets each ray fade
    // out. All hang under one object, so they can be turned and hidden together.
    for (int i = 0; i < 12; ++i) {
        engine::GameObject& ray = Element(e, "Ray" + std::to_string(i), &rays.GetTransform(), {900, 900});
        auto& arc = ray.AddComponent<UIArc>();
        arc.Radius = 900;
        arc.Sides = 3;
        const float a = 2 * 3.14159265f * static_cast<float>(i) / 12;
        arc.From = a;
        arc.To = a + 0.22f;
        arc.centreColor = {1.0f, 0.95f, 0.7f, 0.55f};
        arc.edgeColor = {1.0f, 0.95f, 0.7f, 0};
        arc.SetRaycastTarget(false);
    }
    rays.GetGameObject().SetActive(false);
    engine::GameObject& visual = Element(e, "PackVisual", &packObj.GetTransform(), {720, 600});
    auto& picture = visual.AddComponent<engine::RawImage>();
    picture.SetTexture(std::move(projection));
    picture.SetRaycastTarget(false);
    // The shaking sits on the picture and the floating on the pack's root. Kept on separate
    // objects, the two animations don't write to the same transform.
    visual.AddComponent<Pelmar::Common::Animation::UIShakingAnimation>();
    engine::Image& counter = Box(e, "Counter", &packObj.GetTransform(), {120, 120}, {230, 200}, {1, 1, 1, 0});
    Style::Icon(e, "Badge", &counter.GetTransform(), Sprites::Dot, {120, 120});
    widget.countText = &Label(e, "Count", &counter.GetTransform(), "", Type::Heading, 110);
    widget.bigConfettiFX = &Particles(e, "BigConfetti", &packObj.GetTransform(), Palette::Gold, 120);
    widget.smallConfettiFX = &Particles(e, "SmallConfetti", &packObj.GetTransform(), Palette::Sky, 40);
    widget.smallSmokeFX = &Particles(e, "SmallSmoke", &packObj.GetTransform(), {1, 1, 1, 0.6f}, 30);
    widget.sparklesFX = &Particles(e, "Sparkles", &packObj.GetTransform(), {1, 1, 0.8f, 1}, 20);
    widget.glow = &glow;
    widget.rays = &rays;
    widget.packVisuel = &RectOf(visual);
    // The same marker was given to the screen above, so both agree on where the pack rests.
    widget.packPlacePosition = &RectOf(place);
    // The widget receives the 3D pack as a reference, not as a child; what the player sees of it
    // is the projected texture in the picture above.
    widget.pack3dModel = &BuildCardPackModel(e, projectionLayer);
    widget.placeTransition = Flight(0.5f, engine::Ease::InOutSine, engine::Ease::InOutSine);
    // Screen and widget refer to each other: the screen gets its side of the link just below.
    widget.cardPackOpeningScreen = &screen;
    packObj.SetActive(true);
    screen.pack = &widget;

    engine::Button& more = Style::Button(e, "RvPackButton", root, {460, 150}, {-250, -850}, "", Style::ButtonKind::Offer);
    // The button's own caption is empty because its content is laid out by hand. The icon spans
    // -200 to -120, the number -115 to -45 and the caption -35 to 195, all inside the button's
    // half width of 230.
    Style::Icon(e, "RVIcon", &more.GetTransform(), Sprites::Video, {80, 80}, {-160, 4});
    screen.rvCardsCountText = &Label(e, "Cards", &more.GetTransform(), "2", Type::Heading, 70, {-80, 4});
    Label(e, "Caption", &more.GetTransform(), "MORE CARDS", Type::Caption, 230, {80, 4});
    more.onClick.Add(&screen, &CardPackOpeningScreen::Callback_OnRvPackButtonClicked);
    more.GetGameObject().SetActive(false);
    screen.rvButton = &more.GetGameObject();
    engine::Button& next = Style::Button(e, "ContinueButton", root, {440, 150}, {250, -850}, "CONTINUE",
                                         Style::ButtonKind::Primary);
    next.onClick.Add(&screen, &CardPackOpeningScreen::Callback_OnContinueButtonClicked);
    // Both buttons start hidden, and the screen holds their objects so that it can show them when
    // their time comes.
    next.GetGameObject().SetActive(false);
    screen.continueButton = &next.GetGameObject();

    // Created after the pack and the buttons, so the revealed card is drawn over them while it
    // flies.
    screen.card = &BuildCardTile(e, root);
    // An empty layer the size of the screen. It has no graphic of its own, so it neither hides
    // anything nor takes taps.
    engine::GameObject& holder = Element(e, "CardHolder", root, {0, 0});
    Stretch(holder);
    screen.cardHolder = &holder.GetTransform();
    obj.SetActive(true);
    return screen;
}

}  // namespace Pelmar::Features::Cards::Builders
