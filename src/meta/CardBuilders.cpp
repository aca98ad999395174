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

namespace Pelmar::Features::Cards::Builders {

namespace {

using engine::Color;
using engine::Vec2;
namespace UiB = Pelmar::UISystem::Builders;

constexpr Color kPanel{0.07f, 0.12f, 0.28f, 0.9f};
constexpr Color kTileBack{0.16f, 0.24f, 0.48f, 1};
constexpr Color kPreviewBack{0.55f, 0.78f, 0.96f, 1};
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1};
constexpr Color kGreen{0.22f, 0.72f, 0.3f, 1};
constexpr Color kPurple{0.55f, 0.3f, 0.85f, 1};
constexpr Color kRed{0.9f, 0.2f, 0.22f, 1};
constexpr Color kDark{0.04f, 0.06f, 0.14f, 0.85f};

engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

void Stretch(engine::GameObject& obj) {
    RectOf(obj).SetAnchors({0, 0}, {1, 1});
    RectOf(obj).SetSizeDelta({0, 0});
    RectOf(obj).SetAnchoredPosition({0, 0});
}

engine::GameObject& Element(engine::Engine& e, const std::string& name, engine::Transform* parent, Vec2 size,
                            Vec2 position = {0, 0}) {
    return UiB::CreateElement(e, name, parent, size, position);
}

engine::Image& Box(engine::Engine& e, const std::string& name, engine::Transform* parent, Vec2 size, Vec2 position,
                   Color colour, const std::string& sprite = {}) {
    engine::GameObject& obj = Element(e, name, parent, size, position);
    auto& image = obj.AddComponent<engine::Image>();
    image.SetColor(colour);
    if (!sprite.empty()) image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return image;
}

// A label in a rectangle of its own size, so a text that changes keeps its place.
engine::Text& Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                    int fontSize, Vec2 size, Vec2 position = {0, 0}, Color colour = {1, 1, 1, 1},
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    engine::GameObject& obj = Element(e, name, parent, size, position);
    auto& label = obj.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(align);
    label.SetColor(colour);
    label.SetRaycastTarget(false);
    return label;
}

engine::Button& Button(engine::Engine& e, const std::string& name, engine::Transform* parent, Vec2 size,
                       Vec2 position, Color colour) {
    engine::GameObject& obj = Element(e, name, parent, size, position);
    auto& image = obj.AddComponent<engine::Image>();
    image.SetColor(colour);
    auto& button = obj.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    return button;
}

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
                          float iconSize) {
    engine::GameObject& obj = Element(e, "Stats", parent, size, position);
    auto& stats = obj.AddComponent<CardStatsView>();
    const char* icons[] = {"icon_speed", "icon_strength", "icon_airtime"};
    StatView* views[] = {&stats._speed, &stats._strength, &stats._airtime};
    const float step = size.x / 3;
    for (int i = 0; i < 3; ++i) {
        const float x = -size.x / 2 + step * (static_cast<float>(i) + 0.5f);
        views[i]->Icon = &Box(e, std::string("Icon") + std::to_string(i), &obj.GetTransform(), {iconSize, iconSize},
                              {x - step * 0.22f, 0}, {1, 1, 1, 1}, icons[i]);
        views[i]->Value = &Label(e, std::string("Value") + std::to_string(i), &obj.GetTransform(), "0", fontSize,
                                 {step * 0.5f, size.y}, {x + step * 0.2f, 0});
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

engine::GameObject& Particles(engine::Engine& e, const std::string& name, engine::Transform* parent, Color colour,
                              int burst) {
    engine::GameObject& obj = Element(e, name, parent, {0, 0});
    auto& ps = obj.AddComponent<engine::ParticleSystem>();
    ps.Main().playOnAwake = false;
    ps.Main().startLifetime = 0.8f;
    ps.Main().startSpeed = 200;
    ps.Main().startSize = 14;
    ps.Main().startColor = colour;
    ps.Emission().rateOverTime = static_cast<float>(burst);
    return obj;
}

}  // namespace

CardView& BuildCardTile(engine::Engine& e, engine::Transform* parent) {
    const Vec2 size = kTileSize;
    engine::GameObject& root = Element(e, "CardTile", parent, size);
    root.SetActive(false);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    (void)group;
    // The glow behind the card while it flies out of the pack.
    engine::GameObject& glowObj = Element(e, "BgGlow", &root.GetTransform(), size * 1.5f);
    auto& glowCircle = glowObj.AddComponent<UICircle>();
    glowCircle.SetColor({1.0f, 0.9f, 0.4f, 0.55f});
    glowCircle.Sides = 40;
    glowCircle.SetRaycastTarget(false);
    engine::Image& glow = Box(e, "GlowTint", &glowObj.GetTransform(), {0, 0}, {0, 0}, {1, 1, 1, 0});
    glowObj.SetActive(false);

    auto& background = root.AddComponent<engine::Image>();
    background.SetColor(kTileBack);
    auto& cardButton = root.AddComponent<engine::Button>();
    cardButton.SetTargetGraphic(&background);
    auto& tile = root.AddComponent<CardView>();
    tile._cardButton = &cardButton;
    tile._cardBgGlow = &glow;

    engine::Image& preview = Box(e, "Preview", &root.GetTransform(), {256, 256}, {0, 72}, kPreviewBack);
    tile._previewImage = &preview;
    engine::GameObject& portraitObj = Element(e, "Portrait", &preview.GetTransform(), {0, 0});
    Stretch(portraitObj);
    auto& portrait = portraitObj.AddComponent<engine::RawImage>();
    portrait.SetRaycastTarget(false);
    tile._portrait = &portrait;
    tile._nameText = &Label(e, "Name", &root.GetTransform(), "", 36, {290, 46}, {0, -82});

    engine::GameObject& active = Element(e, "ActiveState", &root.GetTransform(), size);
    tile._activeState = &active;
    engine::Image& levelBadge = Box(e, "LevelBadge", &active.GetTransform(), {104, 46}, {-88, 196}, kDark);
    tile._levelText = &Label(e, "Level", &levelBadge.GetTransform(), "", 30, {104, 46});
    tile._cardStats = &BuildStats(e, &active.GetTransform(), {280, 44}, {0, -130}, 28, 30);

    engine::GameObject& countRow = Element(e, "CardCount", &active.GetTransform(), {270, 44}, {0, -190});
    tile._cardCountParent = &countRow;
    tile._UpgradeIcon = &Box(e, "UpgradeIcon", &countRow.GetTransform(), {40, 40}, {-115, 0}, {1, 1, 1, 1}, "icon_upgrade");
    Box(e, "BarBack", &countRow.GetTransform(), {210, 36}, {20, 0}, kDark);
    engine::Image& fill = Box(e, "Bar", &countRow.GetTransform(), {206, 32}, {20, 0}, kGreen);
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    tile._progress = &fill;
    engine::Image& full = Box(e, "Full", &countRow.GetTransform(), {250, 36}, {0, 0}, {0.3f, 0.85f, 0.35f, 1});
    Frame(e, &full.GetTransform(), {250, 36}, 3, kGold);
    full.GetGameObject().SetActive(false);
    tile._progressFull = &full.GetGameObject();
    tile._cardCount = &Label(e, "Count", &countRow.GetTransform(), "", 26, {250, 36}, {0, 0});

    engine::GameObject& upgradable = Element(e, "UpgradableState", &active.GetTransform(), size);
    tile._upgradableState = &upgradable;
    engine::Button& coins = Button(e, "UpgradeButton", &upgradable.GetTransform(), {250, 62}, {0, -190}, kGreen);
    Box(e, "CoinIcon", &coins.GetTransform(), {40, 40}, {-80, 0}, {1, 1, 1, 1}, "icon_Coins");
    tile._upgradeCost = &Label(e, "Cost", &coins.GetTransform(), "", 30, {150, 50}, {25, 0});
    coins.onClick.Add(&tile, &CardView::Callback_OnUpgradeButtonClicked);
    tile._upgradeButton = &coins;
    auto& coinGrey = coins.GetGameObject().AddComponent<Pelmar::Common::Utils::Grayscale>();
    coinGrey.roots.emplace_back(&RectOf(coins.GetGameObject()));
    tile._upgradeGrayscale = &coinGrey;
    engine::Button& video = Button(e, "RVUpgradeButton", &upgradable.GetTransform(), {250, 62}, {0, -190}, kPurple);
    Box(e, "RVIcon", &video.GetTransform(), {44, 44}, {-80, 0}, {1, 1, 1, 1}, "icon_rv");
    Label(e, "Free", &video.GetTransform(), "UPGRADE", 28, {150, 50}, {25, 0});
    video.onClick.Add(&tile, &CardView::Callback_OnRVUpgradeButtonClicked);
    tile._rvUpgradeButton = &video;
    engine::Image& dot = Box(e, "UpgradeDot", &upgradable.GetTransform(), {44, 44}, {128, 208}, kRed);
    Label(e, "Mark", &dot.GetTransform(), "!", 32, {44, 44});
    tile._newNotification = &dot.GetGameObject();
    upgradable.SetActive(false);

    engine::GameObject& selected = Element(e, "SelectedState", &root.GetTransform(), size);
    Frame(e, &selected.GetTransform(), size, 8, kGold);
    engine::Image& inUse = Box(e, "InUse", &selected.GetTransform(), {150, 40}, {0, -36}, kGold);
    Label(e, "InUseLabel", &inUse.GetTransform(), "IN USE", 24, {150, 40}, {0, 0}, {0.2f, 0.12f, 0, 1});
    selected.SetActive(false);
    tile._selectedState = &selected;

    engine::GameObject& locked = Element(e, "LockedState", &root.GetTransform(), size);
    Box(e, "Shade", &locked.GetTransform(), size, {0, 0}, {0, 0, 0, 0.5f});
    Box(e, "Lock", &locked.GetTransform(), {90, 90}, {0, 72}, {1, 1, 1, 1}, "icon_lock");
    Label(e, "LockedLabel", &locked.GetTransform(), "LOCKED", 32, {290, 44}, {0, -140});
    locked.SetActive(false);
    tile._lockedState = &locked;

    engine::Image& newTag = Box(e, "NewTag", &root.GetTransform(), {110, 46}, {-86, 196}, kRed);
    Label(e, "NewLabel", &newTag.GetTransform(), "NEW!", 28, {110, 46});
    newTag.GetGameObject().SetActive(false);
    tile._newTag = &newTag.GetGameObject();
    tile._cardRevealedCount = &Label(e, "Revealed", &root.GetTransform(), "", 44, {110, 56}, {92, 194}, kGold);
    tile._cardRevealedCount->GetGameObject().SetActive(false);

    // Not pure white: a white image without a picture would be drawn as placeholder art.
    engine::Image& overlay = Box(e, "RevealOverlay", &root.GetTransform(), size, {0, 0}, {0.99f, 0.99f, 1, 1});
    auto& shine = overlay.GetGameObject().AddComponent<engine::ShineEffect>();
    shine.SetDuration(0.5f);
    overlay.GetGameObject().SetActive(false);
    tile._revealOverlay = &overlay;

    auto& grey = root.AddComponent<Pelmar::Common::Utils::Grayscale>();
    grey.roots.emplace_back(&RectOf(root));
    tile._cardGrayscale = &grey;
    cardButton.onClick.Add(&tile, &CardView::Callback_OnCardClicked);

    engine::GameObject& sparkles = e.CreateTemplate("UpgradeParticles");
    auto& ps = sparkles.AddComponent<engine::ParticleSystem>();
    ps.Main().playOnAwake = false;
    ps.Main().startLifetime = 0.6f;
    ps.Main().startSpeed = 300;
    ps.Main().startSize = 16;
    ps.Main().startColor = kGold;
    ps.Emission().rateOverTime = 60;
    tile._upgradeParticles = &sparkles;
    tile._revealTransition = Flight(0.4f, engine::Ease::OutBack, engine::Ease::OutBack);
    tile._placeTransition = Flight(0.3f, engine::Ease::InOutSine, engine::Ease::InOutSine);
    return tile;
}

CardScreen& BuildCardScreen(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = UiB::CreateViewObject(e, "CardScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<CardScreen>();
    engine::Transform* root = &obj.GetTransform();

    // The top keeps the race camera's view of the player's racer; the stats sit over it.
    Label(e, "Title", root, "CARDS", 72, {600, 90}, {0, 840});
    engine::Image& totals = Box(e, "TotalStats", root, {640, 96}, {0, 730}, kPanel);
    Label(e, "TotalLabel", &totals.GetTransform(), "TOTAL", 28, {120, 40}, {-250, 0}, kGold);
    screen.cumulativeStatsView = &BuildStats(e, &totals.GetTransform(), {480, 80}, {60, 0}, 40, 48);

    engine::GameObject& area = Element(e, "Collection", root, {1080, 1180}, {0, -170});
    Box(e, "Backdrop", &area.GetTransform(), {1080, 1180}, {0, 0}, kPanel);
    Pelmar::Common::View::TabBarView& tabs =
        UiB::BuildTabStrip(e, &area.GetTransform(), {"Characters", "Floaties", "Gliders"});
    screen.tabBarView = &tabs;
    const char* captions[] = {"CHARACTERS", "FLOATIES", "GLIDERS"};
    engine::Ref<engine::ScrollRect>* scrolls[] = {&screen.charactersScrollRect, &screen.floatiesScrollRect,
                                                  &screen.glidersScrollRect};
    for (std::size_t i = 0; i < tabs.tabBarSets.size() && i < 3; ++i) {
        const Pelmar::Common::View::TabBarSet& set = tabs.tabBarSets[i];
        if (Pelmar::Common::View::TabView* tab = set.Tab.Get()) {
            if (engine::GameObject* view = tab->view.Get()) {
                if (auto* image = view->GetComponent<engine::Image>()) image->SetColor({0, 0, 0, 0});
                RectOf(*view).SetSizeDelta({340, 120});
                Label(e, "Caption", &view->GetTransform(), captions[i], 38, {340, 120});
            }
            if (engine::GameObject* mark = tab->selection.Get()) {
                RectOf(*mark).SetSizeDelta({300, 10});
                RectOf(*mark).SetAnchoredPosition({0, -62});
                if (auto* image = mark->GetComponent<engine::Image>()) image->SetColor(kGold);
            }
            if (engine::GameObject* note = tab->notification.Get()) {
                RectOf(*note).SetSizeDelta({34, 34});
                RectOf(*note).SetAnchoredPosition({150, 40});
                if (auto* image = note->GetComponent<engine::Image>()) image->SetColor(kRed);
            }
        }
        engine::CanvasGroup* page = set.Target.Get();
        if (!page) continue;
        engine::GameObject& viewport = Element(e, "Scroll", &page->GetTransform(), {0, 0});
        Stretch(viewport);
        viewport.AddComponent<engine::RectMask>();
        auto& scroll = viewport.AddComponent<engine::ScrollRect>();
        engine::GameObject& content = engine::CreateUiObject(e, "Content", &viewport.GetTransform());
        RectOf(content).SetAnchors({0, 1}, {1, 1});
        RectOf(content).SetPivot({0.5f, 1});
        RectOf(content).SetSizeDelta({0, 0});
        auto& grid = content.AddComponent<engine::GridLayoutGroup>();
        grid.SetCellSize(kTileSize);
        grid.SetSpacing({36, 36});
        grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid.SetConstraintCount(3);
        grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
        grid.SetPadding({0, 0, 30, 30});
        content.AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        scroll.SetContent(&RectOf(content));
        scroll.SetVertical(true);
        scroll.SetHorizontal(false);
        *scrolls[i] = &scroll;
    }
    screen.cardViewTemplate = &BuildCardTile(e, root);
    obj.SetActive(true);
    return screen;
}

engine::GameObject& BuildCardPackModel(engine::Engine& e, int layer) {
    engine::GameObject& pack = e.CreateTemplate("CardPack3d");
    pack.SetLayer(layer);
    pack.GetTransform().SetLocalPosition({0, 0.6f, 0});
    auto& visuel = pack.AddComponent<CardPack3dVisuel>();
    const Color skins[] = {{0.2f, 0.58f, 0.98f, 1}, {0.62f, 0.32f, 0.92f, 1}, {1.0f, 0.66f, 0.12f, 1},
                           {0.92f, 0.2f, 0.28f, 1}};
    const char* names[] = {"PackSmall", "PackMedium", "PackLarge", "PackEndLevel"};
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
        renderer.SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
        renderer.SetSharedMaterial(std::move(material));
        if (skinned) visuel.meshRenderers.emplace_back(&renderer);
        return renderer;
    };
    part("Body", engine::MeshBuilder::Box({1.9f, 2.4f, 0.3f}), {0, 0, 0}, visuel.materials[0], true);
    auto foil = engine::Material::Create("PackFoil");
    foil->SetMainColor({0.86f, 0.88f, 0.94f, 1});
    part("CrimpTop", engine::MeshBuilder::Box({2.0f, 0.18f, 0.2f}), {0, 1.28f, 0}, foil, false);
    part("CrimpBottom", engine::MeshBuilder::Box({2.0f, 0.18f, 0.2f}), {0, -1.28f, 0}, foil, false);
    auto gold = engine::Material::Create("PackGold");
    gold->SetMainColor({1.0f, 0.84f, 0.25f, 1});
    // A gold star on each face.
    for (float side : {-1.0f, 1.0f}) {
        engine::Mesh star;
        std::vector<engine::Vec3> ring;
        for (int k = 0; k <= 10; ++k) {
            const float a = 3.14159265f / 2 + 2 * 3.14159265f * static_cast<float>(k) / 10;
            const float r = k % 2 ? 0.26f : 0.6f;
            ring.push_back({r * std::cos(a), r * std::sin(a), 0});
        }
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            const auto base = static_cast<std::uint32_t>(star.positions.size());
            star.positions.insert(star.positions.end(), {{0, 0, 0}, ring[k], ring[k + 1]});
            star.normals.insert(star.normals.end(), 3, {0, 0, -side});
            star.uvs.insert(star.uvs.end(), 3, {0, 0});
            star.indices.insert(star.indices.end(), {base, base + 1, base + 2});
        }
        star.RecalculateBounds();
        part(side < 0 ? "StarFront" : "StarBack", std::move(star), {0, 0.25f, side * 0.16f}, gold, false);
    }
    engine::GameObject& count = e.CreateObject("CountGroup", &pack.GetTransform());
    count.SetLayer(layer);
    count.GetTransform().SetLocalPosition({0, -0.75f, -0.17f});
    auto& disc = count.AddComponent<engine::MeshRenderer>();
    disc.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Cylinder(0.34f, 0.02f, 24)));
    disc.SetSharedMaterial(foil);
    count.GetTransform().SetLocalEulerAngles({90, 0, 0});
    engine::GameObject& textObj = e.CreateObject("Capacity", &count.GetTransform());
    textObj.SetLayer(layer);
    textObj.GetTransform().SetLocalPosition({0, -0.03f, 0});
    textObj.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    auto& capacity = textObj.AddComponent<engine::TextMesh>();
    capacity.SetCharacterSize(0.4f);
    capacity.SetAnchor(engine::TextAnchor::MiddleCenter);
    capacity.SetAlignment(engine::TextMesh::Alignment::Center);
    capacity.SetColor({0.1f, 0.1f, 0.2f, 1});
    visuel.capacityText = &capacity;
    visuel.countGroup = &count;
    auto& animator = pack.AddComponent<engine::Animator>();
    auto states = std::make_shared<engine::AnimatorController>("CardPack");
    states->AddTrigger("Reset");
    states->AddTrigger("Open");
    states->AddState("Idle", 1, true);
    animator.SetController(states);
    return pack;
}

CardPackOpeningScreen& BuildCardPackOpeningScreen(engine::Engine& e, engine::Transform* parent,
                                                  std::shared_ptr<engine::Texture> projection, int projectionLayer) {
    engine::GameObject& obj = UiB::CreateViewObject(e, "CardPackOpeningScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<CardPackOpeningScreen>();
    engine::Transform* root = &obj.GetTransform();
    // A tap speeds the reveal up three times.
    screen.speedFactor = 3;
    screen.continueDelay = 1;
    Stretch(Box(e, "Background", root, {0, 0}, {0, 0}, {0.1f, 0.2f, 0.46f, 1}).GetGameObject());
    Box(e, "Stage", root, {1080, 560}, {0, -680}, {0.05f, 0.1f, 0.27f, 1});

    // The grid of revealed cards, growing down from the top.
    engine::GameObject& gridObj = Element(e, "Grid", root, {960, 1000}, {0, 840});
    RectOf(gridObj).SetPivot({0.5f, 1});
    auto& layout = gridObj.AddComponent<engine::GridLayoutGroup>();
    layout.SetCellSize(kTileSize);
    layout.SetSpacing({24, 24});
    layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout.SetPadding({GridManager::ResetPaddingLeft, 25, 0, 0});
    auto& grid = gridObj.AddComponent<GridManager>();
    grid.gridLayout = &layout;
    grid.scaleParams = {{4, 5, 0.25f, 25}, {9, 8, 0.4f, 25}, {14, 12, 0.5f, 25}, {100, 0, 0, 0}};

    engine::GameObject& place = Element(e, "PackPlace", root, {720, 600}, {0, -560});
    place.GetTransform().SetLocalScale({0.55f, 0.55f, 1});
    engine::GameObject& revealStart = Element(e, "RevealStart", root, kTileSize, {0, -560});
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
    engine::GameObject& glowObj = Element(e, "Glow", &packObj.GetTransform(), {560, 560});
    auto& glow = glowObj.AddComponent<engine::Image>();
    glow.SetColor({1, 1, 1, 0});
    glow.SetRaycastTarget(false);
    glowObj.GetTransform().SetLocalScale({0, 0, 1});  // it swells and fades with each show
    engine::GameObject& glowDisc = Element(e, "Disc", &glowObj.GetTransform(), {560, 560});
    auto& disc = glowDisc.AddComponent<UICircle>();
    disc.SetColor({1.0f, 0.9f, 0.45f, 0.5f});
    disc.Sides = 48;
    disc.SetRaycastTarget(false);
    engine::GameObject& raysObj = Element(e, "Rays", &packObj.GetTransform(), {900, 900});
    auto& rays = raysObj.AddComponent<engine::Image>();
    rays.SetColor({1, 1, 1, 0});
    rays.SetRaycastTarget(false);
    for (int i = 0; i < 12; ++i) {
        engine::GameObject& ray = Element(e, "Ray" + std::to_string(i), &raysObj.GetTransform(), {900, 900});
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
    raysObj.SetActive(false);
    engine::GameObject& visual = Element(e, "PackVisual", &packObj.GetTransform(), {720, 600});
    auto& picture = visual.AddComponent<engine::RawImage>();
    picture.SetTexture(std::move(projection));
    picture.SetRaycastTarget(false);
    visual.AddComponent<Pelmar::Common::Animation::UIShakingAnimation>();
    engine::Image& counter = Box(e, "Counter", &packObj.GetTransform(), {120, 120}, {230, 200}, {1, 1, 1, 0});
    engine::GameObject& badge = Element(e, "Badge", &counter.GetTransform(), {120, 120});
    auto& badgeDisc = badge.AddComponent<UICircle>();
    badgeDisc.SetColor(kRed);
    badgeDisc.Sides = 32;
    badgeDisc.SetRaycastTarget(false);
    widget.countText = &Label(e, "Count", &counter.GetTransform(), "", 60, {120, 120});
    widget.bigConfettiFX = Particles(e, "BigConfetti", &packObj.GetTransform(), kGold, 120).GetComponent<engine::ParticleSystem>();
    widget.smallConfettiFX = Particles(e, "SmallConfetti", &packObj.GetTransform(), {0.6f, 0.9f, 1, 1}, 40).GetComponent<engine::ParticleSystem>();
    widget.smallSmokeFX = Particles(e, "SmallSmoke", &packObj.GetTransform(), {1, 1, 1, 0.6f}, 30).GetComponent<engine::ParticleSystem>();
    widget.sparklesFX = Particles(e, "Sparkles", &packObj.GetTransform(), {1, 1, 0.8f, 1}, 20).GetComponent<engine::ParticleSystem>();
    widget.glow = &glow;
    widget.rays = &rays;
    widget.packVisuel = &RectOf(visual);
    widget.packPlacePosition = &RectOf(place);
    widget.pack3dModel = &BuildCardPackModel(e, projectionLayer);
    widget.placeTransition = Flight(0.5f, engine::Ease::InOutSine, engine::Ease::InOutSine);
    widget.cardPackOpeningScreen = &screen;
    packObj.SetActive(true);
    screen.pack = &widget;

    engine::Button& more = Button(e, "RvPackButton", root, {440, 150}, {-250, -840}, kPurple);
    Box(e, "RVIcon", &more.GetTransform(), {70, 70}, {-150, 0}, {1, 1, 1, 1}, "icon_rv");
    screen.rvCardsCountText = &Label(e, "Cards", &more.GetTransform(), "2", 52, {80, 70}, {-60, 0}, kGold);
    Label(e, "Caption", &more.GetTransform(), "MORE CARDS", 36, {230, 70}, {90, 0});
    more.onClick.Add(&screen, &CardPackOpeningScreen::Callback_OnRvPackButtonClicked);
    more.GetGameObject().SetActive(false);
    screen.rvButton = &more.GetGameObject();
    engine::Button& next = Button(e, "ContinueButton", root, {440, 150}, {250, -840}, kGreen);
    Label(e, "Caption", &next.GetTransform(), "CONTINUE", 48, {400, 100});
    next.onClick.Add(&screen, &CardPackOpeningScreen::Callback_OnContinueButtonClicked);
    next.GetGameObject().SetActive(false);
    screen.continueButton = &next.GetGameObject();

    screen.card = &BuildCardTile(e, root);
    engine::GameObject& holder = Element(e, "CardHolder", root, {0, 0});
    Stretch(holder);
    screen.cardHolder = &holder.GetTransform();
    obj.SetActive(true);
    return screen;
}

}  // namespace Pelmar::Features::Cards::Builders
