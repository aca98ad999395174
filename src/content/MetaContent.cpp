#include "content/MetaContent.hpp"

#include "characters/CardModels.hpp"
#include "characters/TransportModel.hpp"
#include "content/WorldSceneryContent.hpp"
#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsIntroManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSettings.hpp"
#include "foundation/base/FlowController.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "foundation/base/StartupHooks.hpp"
#include "characters/Camera3dToUIManager.hpp"
#include "meta/CardBuilders.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardPortraits.hpp"
#include "meta/ChestroomBuilders.hpp"
#include "meta/ChestroomController.hpp"
#include "meta/CupManager.hpp"
#include "meta/EnvironmentController.hpp"
#include "meta/WorldManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "flow/ChestroomManager.hpp"
#include "screens/LevelEndPodiumWidget.hpp"
#include "screens/VictoryScreenCharacterIcon.hpp"

namespace content {

namespace {

struct WorldSpec {
    const char* id;
    const char* startScene;
    const char* finishScene;
};
constexpr WorldSpec kWorlds[] = {{"beach", "World_Beach_Start", "World_Beach_Finish"},
                                 {"jungle", "World_Jungle_Start", "World_Jungle_Finish"},
                                 {"lagoon", "World_Lagoon_Start", "World_Lagoon_Finish"}};

std::shared_ptr<WorldConfiguration> BuiltInWorlds() {
    auto config = std::make_shared<WorldConfiguration>();
    for (const WorldSpec& spec : kWorlds) {
        WorldSettings world;
        world._id = spec.id;
        world._image = std::string("world_") + spec.id;
        world._skybox = engine::Material::Create(std::string("Sky_") + spec.id, "Skybox");
        // No tube material: the race's colour scheme paints the tubes.
        world._startScene = spec.startScene;
        world._finishScene = spec.finishScene;
        config->_worldSettings.push_back(std::move(world));
    }
    return config;
}

// The asset's file, when the game has its assets folder, laid over the built-in values through
// the same checked overwrite as remote JSON; a missing or unusable file keeps the built-in ones.
template <class Asset>
void LoadAsset(std::string_view name, Asset& asset) {
    foundation::SettingsAssets* assets = foundation::SettingsAssets::Current();
    if (!assets || assets->Folder().empty()) return;
    std::string error;
    std::optional<std::string> text = assets->ReadText(name, error);
    if (!text) {
        engine::Log::Warning("{} asset not read ({}); the built-in one is used", name, error);
        return;
    }
    asset.ImportChecked(*text);
}

characters::CardModelKind KindOf(Pelmar::Features::Cards::CardType type) {
    using Pelmar::Features::Cards::CardType;
    switch (type) {
        case CardType::Floatie:
            return characters::CardModelKind::Floatie;
        case CardType::Glider:
            return characters::CardModelKind::Glider;
        case CardType::Character:
            break;
    }
    return characters::CardModelKind::Character;
}

// One view per view id of the roster: the tile's picture and the model it mounts, built when
// something first reads it. A view id the game has no look for (one a served roster brings) gets
// an empty model, so its card still has a view and the racer keeps its current look.
std::shared_ptr<Pelmar::Features::Cards::ViewConfiguration> BuiltInViews(
    engine::Engine& e, const Pelmar::Features::Cards::CardConfiguration& cards) {
    using namespace Pelmar::Features::Cards;
    auto views = std::make_shared<ViewConfiguration>();
    for (CardType type : kCardTypes)
        for (const CardSettings& card : *cards.ListOf(type)) {
            if (views->GetViewSettings(type, card._viewId)) continue;
            const bool hasModel = characters::HasCardModel(KindOf(type), card._viewId);
            if (!hasModel) engine::Log::Warning("Card models: no look for view {}", card._viewId);
            auto build = [&e, type, hasModel, viewId = card._viewId]() -> engine::GameObject* {
                engine::GameObject* model = hasModel ? characters::BuildCardModel(e, KindOf(type), viewId) : nullptr;
                if (!model) model = &e.CreateTemplate("CardView_" + viewId);
                // The picture the result rows show for a racer wearing this character.
                if (type == CardType::Character)
                    model->AddComponent<VictoryScreenCharacterIcon>().icon = "icon_" + viewId;
                return model;
            };
            // The tile's picture of the card ("card_" + view id; the portrait studio draws the
            // model over it).
            ViewSettings view(card._viewId, type, "card_" + card._viewId, hasModel, std::move(build));
            switch (type) {
                case CardType::Character:
                    views->_characters.push_back(std::move(view));
                    break;
                case CardType::Floatie:
                    views->_floaties.push_back(std::move(view));
                    break;
                case CardType::Glider:
                    views->_gliders.push_back(std::move(view));
                    break;
            }
        }
    return views;
}

void SetLayerRecursively(engine::GameObject& obj, int layer) {
    obj.SetLayer(layer);
    for (engine::Transform* child : obj.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}

// One card's model posed in its cell of the studio, three-quarters towards the camera, each kind
// at a size that fills its cell.
void PoseInStudio(engine::Engine& e, engine::Transform& cell, const Pelmar::Features::Cards::ViewSettings& view) {
    using namespace Pelmar::Features::Cards;
    engine::GameObject* templ = view.View();
    if (!templ) return;
    engine::GameObject& model = e.Instantiate(*templ, &cell);
    switch (view.Type()) {
        case CardType::Character:
            model.GetTransform().SetLocalPosition({0, -1.0f, 0});
            model.GetTransform().SetLocalEulerAngles({8, 200, 0});
            model.GetTransform().SetLocalScale(engine::Vec3{1.75f});
            break;
        case CardType::Floatie:
            model.GetTransform().SetLocalPosition({0, -0.35f, 0});
            model.GetTransform().SetLocalEulerAngles({28, 210, 0});
            model.GetTransform().SetLocalScale(engine::Vec3{1.45f});
            break;
        case CardType::Glider:
            model.GetTransform().SetLocalPosition({0, -0.2f, 0});
            model.GetTransform().SetLocalEulerAngles({40, 200, 0});
            model.GetTransform().SetLocalScale(engine::Vec3{0.95f});
            break;
    }
    // A floatie or glider shown here is shown for good: it follows no race's events.
    if (auto* transport = model.GetComponent<TransportModel>()) {
        transport->EnableModel(true, true);
        transport->SetEnabled(false);
    }
    SetLayerRecursively(model, CardPortraits::Layer);
}

// The card tiles' pictures: every card's model posed in a cell of one render texture, far from
// every track, drawn by an orthographic camera that sees only the studio's layer. The cells are
// laid out now; the models are built and posed when a screen with card tiles first opens, the
// first time the studio's camera draws.
void BuildPortraitStudio(engine::Engine& e, std::shared_ptr<const Pelmar::Features::Cards::ViewConfiguration> views) {
    using namespace Pelmar::Features::Cards;
    constexpr int kColumns = 4;
    constexpr float kCell = 2.6f;
    std::vector<const ViewSettings*> all;
    for (CardType type : kCardTypes)
        for (const ViewSettings& view : *views->GetViewSettings(type)) all.push_back(&view);
    const int rows = std::max(1, (static_cast<int>(all.size()) + kColumns - 1) / kColumns);
    const int size = std::max(kColumns, rows);

    engine::GameObject& studio = e.CreateObject("CardPortraitStudio");
    studio.GetTransform().SetPosition({0, 20000, 0});
    CardPortraits& portraits = e.GetSystem<CardPortraits>();
    auto texture = std::make_shared<engine::RenderTexture>("CardPortraits", 1024, 1024);
    portraits.texture = texture;
    const float half = kCell * static_cast<float>(size) / 2;
    std::vector<std::pair<engine::Ref<engine::GameObject>, const ViewSettings*>> cells;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ViewSettings& view = *all[i];
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        engine::GameObject& cell = e.CreateObject("Cell_" + view.Id(), &studio.GetTransform());
        cell.GetTransform().SetLocalPosition(
            {-half + kCell * (static_cast<float>(col) + 0.5f), half - kCell * (static_cast<float>(row) + 0.5f), 0});
        cell.SetLayer(CardPortraits::Layer);
        cells.emplace_back(&cell, &view);
        const float u = 1.0f / static_cast<float>(size);
        portraits.cells[view.Id()] = engine::UiRect{u * static_cast<float>(col),
                                                    1 - u * static_cast<float>(row + 1), u, u};
    }
    // The views are held with the cells, so the pointers stay good for as long as the studio waits.
    portraits.fill = [&e, views = std::move(views), cells = std::move(cells)] {
        for (const auto& [cell, view] : cells)
            if (engine::GameObject* c = cell.Get()) PoseInStudio(e, c->GetTransform(), *view);
    };
    engine::GameObject& cameraObj = e.CreateObject("PortraitCamera", &studio.GetTransform());
    cameraObj.GetTransform().SetLocalPosition({0, 0, -30});
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(half);
    camera.SetNearClipPlane(1);
    camera.SetFarClipPlane(60);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    // The tiles' picture backdrop, opaque, so the card's model is all a tile shows.
    camera.SetBackgroundColor({0.55f, 0.78f, 0.96f, 1});
    camera.SetCullingMask(1 << CardPortraits::Layer);
    camera.SetTargetTexture(texture);
    cameraObj.SetActive(false);
    portraits.camera = &cameraObj;
}

void BuildScenery(engine::Engine& e, bool isStart, const std::string& name, std::string_view worldId) {
    engine::GameObject& root = e.CreateObject(name);
    root.SetActive(false);
    auto& environment = root.AddComponent<EnvironmentController>();
    environment.isStartEnvironment = isStart;
    BuildWorldScenery(e, environment, worldId);
    root.SetActive(true);
}

}  // namespace

void BuildMetaManagers(engine::Engine& e) {
    engine::GameObject& obj = e.CreateObject("MetaManagers");
    obj.SetActive(false);
    // The first-time flow: the menus open up over the first races (level = race number + 1);
    // remote configuration may replace the table.
    using Pelmar::Features::FTUE::FlowLevel;
    auto& flow = obj.AddComponent<Pelmar::Features::FTUE::FlowController>();
    flow.flowConfiguration->FlowLevels = {
        FlowLevel{1, false, false, false, false, false}, FlowLevel{2, false, false, false, true, false},
        FlowLevel{3, false, true, false, true, true}, FlowLevel{4, false, true, true, true, true},
        FlowLevel{5, true, true, true, true, true}};
    auto& wallet = obj.AddComponent<CurrencyManager>();
    for (CurrencyType type : {CurrencyType::Coins, CurrencyType::Gems, CurrencyType::SkipIts})
        wallet.currencyViews.push_back({type, "icon_" + std::string(CurrencyTypeName(type))});
    auto& cards = obj.AddComponent<Pelmar::Features::Cards::CardManager>();
    cards._cardConfiguration = std::make_shared<Pelmar::Features::Cards::CardConfiguration>(
        Pelmar::Features::Cards::CardConfiguration::Defaults());
    LoadAsset(Pelmar::Features::Cards::CardConfiguration::kAssetName, *cards._cardConfiguration);
    cards._viewConfiguration = BuiltInViews(e, *cards._cardConfiguration);
    BuildPortraitStudio(e, cards._viewConfiguration);
    auto cupConfiguration = std::make_shared<CupConfiguration>(CupConfiguration::Defaults());
    LoadAsset(CupConfiguration::kAssetName, *cupConfiguration);
    obj.AddComponent<CupManager>().cupConfiguration = cupConfiguration;
    obj.AddComponent<SkipItsIntroManager>();
    auto& chests = obj.AddComponent<ChestroomController>();
    chests.chestRoomChestsConfig = std::make_shared<ChestRoomChestsConfig>(ChestRoomChestsConfig::Defaults());
    chests.chestCount = ChestroomBuilders::kChests;
    obj.AddComponent<ChestroomManager>();
    obj.SetActive(true);
}

void BuildWorldManager(engine::Engine& e) {
    engine::GameObject& obj = e.CreateObject("WorldManager");
    obj.SetActive(false);
    obj.AddComponent<WorldManager>()._worldConfiguration = BuiltInWorlds();
    obj.SetActive(true);
}

void BuildCardPackScreen(engine::Engine& e, engine::Transform* parent) {
    std::shared_ptr<engine::Texture> projection;
    if (Camera3dToUIManager* manager = Camera3dToUIManager::Instance())
        if (engine::GameObject* camera = manager->Camera.Get())
            if (auto* view = camera->GetComponent<engine::Camera>()) projection = view->TargetTexture();
    if (!projection) engine::Log::Warning("Card pack screen: no projection to draw the pack through");
    Pelmar::Features::Cards::Builders::BuildCardPackOpeningScreen(e, parent, projection,
                                                                  LevelEndPodiumWidget::CAMERA_3D_TO_UI_LAYER_INDEX);
}

void RegisterWorldScenes(engine::Engine& e) {
    for (const WorldSpec& spec : kWorlds) {
        e.Scenes().RegisterBuilder(
            spec.startScene, [name = std::string(spec.startScene), id = spec.id](
                                 engine::Engine& en, engine::Scene&) { BuildScenery(en, true, name, id); });
        e.Scenes().RegisterBuilder(
            spec.finishScene, [name = std::string(spec.finishScene), id = spec.id](
                                  engine::Engine& en, engine::Scene&) { BuildScenery(en, false, name, id); });
    }
    // The finished track loads the current cup's world; the start-up loader waits for it.
    e.GetSystem<RaceTrackLink>().AllTubesAreLoaded = [] {
        WorldManager* worlds = WorldManager::Instance();
        if (!worlds) return;
        CupManager* cups = CupManager::Instance();
        CupData* cup = cups ? cups->CurrentCup() : nullptr;
        worlds->LoadWorldEnvironment(cup ? cup->Settings._worldId : std::string());
    };
    StartupHooks& hooks = e.GetSystem<StartupHooks>();
    hooks.isWorldReady = [] { return WorldManager::IsInitialized(); };
    hooks.applyWorldSky = [] {
        WorldManager* worlds = WorldManager::Instance();
        engine::Engine* current = engine::Engine::Current();
        if (!worlds || !current || !worlds->Environment()) return;
        if (const auto& sky = worlds->Environment()->WorldSettingsOf()._skybox)
            current->GetSystem<engine::RenderSettings>().SetSkybox(sky);
    };
}

}  // namespace content
