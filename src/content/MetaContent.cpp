#include "content/MetaContent.hpp"

#include "content/WorldSceneryContent.hpp"
#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsIntroManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSettings.hpp"
#include "foundation/FlowController.hpp"
#include "foundation/SettingsAssets.hpp"
#include "foundation/StartupHooks.hpp"
#include "meta/CardManager.hpp"
#include "meta/CupManager.hpp"
#include "meta/EnvironmentController.hpp"
#include "meta/WorldManager.hpp"
#include "race/RaceTrackLink.hpp"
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

// One view per view id of the roster: the tile's picture and a model template to mount.
std::shared_ptr<Pelmar::Features::Cards::ViewConfiguration> BuiltInViews(
    engine::Engine& e, const Pelmar::Features::Cards::CardConfiguration& cards) {
    using namespace Pelmar::Features::Cards;
    auto views = std::make_shared<ViewConfiguration>();
    for (CardType type : kCardTypes)
        for (const CardSettings& card : *cards.ListOf(type)) {
            if (views->GetViewSettings(type, card._viewId)) continue;
            engine::GameObject& model = e.CreateTemplate("CardView_" + card._viewId);
            // The picture the result rows show for a racer wearing this character.
            if (type == CardType::Character)
                model.AddComponent<VictoryScreenCharacterIcon>().icon = "icon_" + card._viewId;
            ViewSettings view(card._viewId, type, "card_" + card._viewId, &model);
            switch (type) {
                case CardType::Character:
                    views->_characters.push_back(view);
                    break;
                case CardType::Floatie:
                    views->_floaties.push_back(view);
                    break;
                case CardType::Glider:
                    views->_gliders.push_back(view);
                    break;
            }
        }
    return views;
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
    auto cupConfiguration = std::make_shared<CupConfiguration>(CupConfiguration::Defaults());
    LoadAsset(CupConfiguration::kAssetName, *cupConfiguration);
    obj.AddComponent<CupManager>().cupConfiguration = cupConfiguration;
    obj.AddComponent<SkipItsIntroManager>();
    obj.SetActive(true);
}

void BuildWorldManager(engine::Engine& e) {
    engine::GameObject& obj = e.CreateObject("WorldManager");
    obj.SetActive(false);
    obj.AddComponent<WorldManager>()._worldConfiguration = BuiltInWorlds();
    obj.SetActive(true);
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
