// The bot manager: spawning, placing and naming, starting and deleting the race's bots.
#include "opponents/BotManager.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/DataManager.hpp"
#include "opponents/BotControllerV1.hpp"
#include "opponents/BotControllerV2.hpp"
#include "opponents/BotLogic.hpp"
#include "opponents/BotV2Brain.hpp"
#include "opponents/BotV2SensorsManager.hpp"
#include "opponents/CharUltrasonicController.hpp"
#include "opponents/HybridMeta.hpp"
#include "race/track/LevelManager.hpp"
#include "race/rules/RaceManager.hpp"

namespace {
const std::vector<std::string>& DefaultFlags() {
    static const std::vector<std::string> flags = {"flag_US", "flag_GB", "flag_DE", "flag_FR",
                                                   "flag_BR", "flag_JP", "flag_ES", "flag_IT"};
    return flags;
}
}  // namespace

void BotManager::Awake() {
    SingletonMB<BotManager>::Awake();
    using Assets::PlayerProfiles::Source::PlayerProfileGenerator;
    // Defaults go into empty pools only, so lists that were already set are kept.
    if (FakeNicknames.names.empty()) FakeNicknames.names = PlayerProfileGenerator::DefaultNames();
    if (Nicknames.empty()) Nicknames = PlayerProfileGenerator::DefaultNames();
    if (Flags.empty()) Flags = DefaultFlags();
    BindRacerLink();
}

// The callbacks hold this manager's pointer, so they are taken out of the link before it goes.
void BotManager::OnDestroy() {
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    link.BotReachedLastTubeEnd = nullptr;
    link.BotUpdatePassedDistance = nullptr;
    link.LiveBotCount = nullptr;
}

// Lets racers reach their bots through RacerLink by passing themselves. A racer for which BotOf
// finds no bot is passed over.
void BotManager::BindRacerLink() {
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    link.BotReachedLastTubeEnd = [this](CharController& c) {
        if (BotController* bot = BotOf(c)) bot->ReachedLastTubeEnd();
    };
    link.BotUpdatePassedDistance = [this](CharController& c, float d) {
        if (BotController* bot = BotOf(c)) bot->UpdatePassedDistance(d);
    };
    link.LiveBotCount = [this] {
        int n = 0;
        for (BotController* bot : botControllers)
            if (bot->characterController && bot->characterController->CharacterAlive) ++n;
        return n;
    };
}

BotController* BotManager::BotOf(const CharController& racer) const {
    for (BotController* bot : botControllers)
        if (bot->characterController.Get() == &racer) return bot;
    return nullptr;
}

void BotManager::InitBotManager() {
    SpawnBots();
}

void BotManager::SpawnBots() {
    // A custom mode rides with its own number of bots, whatever the standings worked out.
    const LevelManager* levels = LevelManager::Instance();
    if (levels && levels->Mode != LevelMode::Normal) {
        SpawnBots(levels->ModeSetting.BotsCount);
        return;
    }
    RaceManager* race = RaceManager::Instance();
    SpawnBots(race ? race->BotsAmount : 0);
}

// Builds the registry in slot order, so bot i sits at index i, then deals out aggressiveness and
// hands the list to the race. Clearing the registry destroys no objects, so bots of an earlier
// race have to go through DeleteBots first.
void BotManager::SpawnBots(int count) {
    botControllers.clear();
    // The count is cast to an unsigned size further down, where a negative value would become
    // huge.
    if (count < 0) count = 0;
    engine::Engine& e = GetEngine();
    if (count > 0 && racerTemplates.racer.IsEmpty()) racerTemplates = characters::BuildRacerTemplates(e);
    const bool v2 = botV2IsEnabled();
    if (RaceManager* race = RaceManager::Instance()) race->botV2IsEnabled = v2;
    if (v2 && count > 0) engine::Log::Info("Second-generation bots: {}", count);
    for (int i = 0; i < count; ++i) {
        CharController& racer = characters::SpawnRacer(e, racerTemplates, CharController::CharType::Bot,
                                                       "Bot" + std::to_string(i));
        engine::GameObject& go = racer.GetGameObject();
        go.GetTransform().SetParent(&GetTransform());
        if (v2) {
            botControllers.push_back(&SpawnBotV2(racer, i));
            continue;
        }
        auto& bot = go.AddComponent<BotControllerV1>();
        auto& logic = go.AddComponent<BotLogic>();
        bot.characterController = engine::Ref<CharController>(&racer);
        bot.botLogic = engine::Ref<BotLogic>(&logic);
        logic.botController = engine::Ref<BotControllerV1>(&bot);
        // The rig is built last because it takes the logic it belongs to, which already knows its
        // bot by then.
        logic.ultrasonicController = &CharUltrasonicController::BuildRig(racer, logic);
        botControllers.push_back(&bot);
    }
    // Only the classic bot's aggressiveness field takes this; no behaviour reads it.
    const float share =
        std::clamp(std::isfinite(AggressiveBotsPercentage) ? AggressiveBotsPercentage : 0.0f, 0.0f, 1.0f);
    // A NaN setting is unequal to the 0 that replaced it, so it is reported here too.
    if (share != AggressiveBotsPercentage)
        engine::Log::Warning("BotManager: aggressive share {} clamped to {}", AggressiveBotsPercentage,
                             share);
    // Rounded up, so a share above 0 gives at least one aggressive bot when there are bots: 0.3 of
    // 7 is 2.1, which makes 3.
    const int aggressive = static_cast<int>(std::ceil(share * static_cast<float>(count)));
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    engine::Random& rnd = e.GetRandom();
    // A Fisher-Yates shuffle of the indices. The upper bound is i + 1 because the integer range
    // excludes its end, and an entry must be able to stay where it is. The first entries of order
    // are then distinct bots picked at random.
    for (int i = count - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(rnd.Range(0, i + 1))]);
    const LevelManager* levels = LevelManager::Instance();
    const bool allAggressive =
        levels && levels->Mode != LevelMode::Normal && levels->ModeSetting.HasAggressiveBots;
    for (int k = 0; k < count; ++k) {
        // Gives null for second-generation bots, which are skipped when the value is set below.
        auto* bot = dynamic_cast<BotControllerV1*>(
            botControllers[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
        // The first entries of the shuffled order draw from the upper half and the rest from the
        // lower, unless the mode makes them all aggressive at 1.
        const float aggressiveness =
            allAggressive ? 1.0f : k < aggressive ? rnd.Range(0.5f, 1.0f) : rnd.Range(0.0f, 0.5f);
        if (bot) bot->SetAggressiveness(aggressiveness);
    }
    // Comes after the loops so that the race receives the finished list.
    PublishToRace();
}

bool BotManager::botV2IsEnabled() const {
    using Pelmar::Features::FeatureManager;
    // Without the feature registry (a bare race) the switch reads as off, and says nothing.
    if (!FeatureManager::Instance()) return false;
    const auto* features = FeatureManager::Configuration();
    if (!features || !features->RealisticAI()) return false;
    const ABTestLoader* loader = ABTestLoader::Instance();
    // Without a loader the default of BotV2Feature decides the first race.
    const int first = loader ? loader->BotV2.FirstTimeAppearance : BotV2Feature{}.FirstTimeAppearance;
    // The stored number is raised by one before the comparison: a first appearance of 5 is reached
    // at RaceNum 4.
    return DataManager::GetRaceSettings().RaceNum + 1 >= first;
}

BotControllerV2& BotManager::SpawnBotV2(CharController& racer, int slot) {
    engine::GameObject& go = racer.GetGameObject();
    auto& brain = go.AddComponent<BotV2Brain>();
    // Stays null for a racer without a rigid container. Such a bot gets no ray hits, but still
    // hears the race start and the glider.
    BotV2SensorsManager* sensors = nullptr;
    if (engine::GameObject* body = racer.charRigidContainer.Get())
        sensors = &BotV2SensorsManager::BuildRig(*body);
    auto& bot = go.AddComponent<BotControllerV2>();
    bot.characterController = engine::Ref<CharController>(&racer);
    bot.brain = &brain;
    bot.sensorsManager = sensors;
    brain.controllerV2 = &bot;
    // Has to follow the assignments above, since Listen subscribes only to the sensors and racer
    // it finds set.
    bot.Listen();
    // The slot's own pool when there is one, else the common one; one entry drawn at random.
    const BotV2SettingsStruc& pool = static_cast<std::size_t>(slot) < BotV2SettingsLevelArray.size()
                                         ? BotV2SettingsLevelArray[static_cast<std::size_t>(slot)]
                                         : BotV2SettingDefaultValue;
    // An empty pool leaves the brain with the settings it was created with. SetSetting passes the
    // entry to the brain, so the brain must be wired by now.
    if (!pool.BotV2SettingsArray.empty()) {
        const int n = static_cast<int>(pool.BotV2SettingsArray.size());
        bot.SetSetting(
            pool.BotV2SettingsArray[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, n))]);
    }
    return bot;
}

void BotManager::InitBots(int raceNum) {
    (void)raceNum;
    using Assets::PlayerProfiles::Source::PlayerProfileGenerator;
    // The generator is used only with the hybrid meta on; in the other cases names and flags come
    // from the pools.
    PlayerProfileGenerator* generator =
        opponents::HybridMetaOn() ? PlayerProfileGenerator::Instance() : nullptr;
    if (generator) {
        InitBotsWithProfiles(*generator);
        return;
    }
    engine::Random& rnd = GetEngine().GetRandom();
    const std::vector<std::string> names = PlayerProfileGenerator::DrawBotNames(
        useFakeNicknames ? FakeNicknames.names : Nicknames, static_cast<int>(botControllers.size()));
    // The distance builds up from bot to bot: gaps of 6 and 10 place the first three at 14, 20 and
    // 30.
    float d = FirstSpawnOffset;
    for (std::size_t i = 0; i < botControllers.size(); ++i) {
        BotController& bot = *botControllers[i];
        bot.InitBot(static_cast<int>(i), d);
        d += rnd.Range(BotsSpawnOffset.x, BotsSpawnOffset.y);
        // If the draw returns too few names, the bot is named by its place: index 2 becomes "Bot
        // 3".
        const std::string name = i < names.size() ? names[i] : "Bot " + std::to_string(i + 1);
        // The empty pool is tested first because there would be no valid index to draw.
        const std::string flag =
            Flags.empty() ? std::string()
                          : Flags[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(Flags.size())))];
        bot.SetName(name, flag);
        bot.SetDifficultySpeed(0);
    }
}

// Places the bots exactly as InitBots does and differs in where name and flag come from. A change
// to the spacing has to be made in both.
void BotManager::InitBotsWithProfiles(Assets::PlayerProfiles::Source::PlayerProfileGenerator& generator) {
    engine::Random& rnd = GetEngine().GetRandom();
    const auto profiles = generator.GetRandomProfiles(static_cast<int>(botControllers.size()));
    float d = FirstSpawnOffset;
    for (std::size_t i = 0; i < botControllers.size(); ++i) {
        BotController& bot = *botControllers[i];
        bot.InitBot(static_cast<int>(i), d);
        d += rnd.Range(BotsSpawnOffset.x, BotsSpawnOffset.y);
        // The generator answers one profile per name it could draw; a bot left without one
        // keeps a plain name rather than reading past the list.
        auto profile = i < profiles.size() ? profiles[i] : nullptr;
        const std::string name = profile ? profile->Name : "Bot " + std::to_string(i + 1);
        // A missing profile and a profile without a country both get the generator's default flag.
        const std::string flag =
            profile && profile->Country ? profile->Country->Flag : generator.DataStorage().DefaultFlag;
        bot.SetName(name, flag);
        if (profile) bot.SetProfile(profile);
        bot.SetDifficultySpeed(0);
    }
}

void BotManager::SpawnForRace(int raceNum) {
    RaceManager* race = RaceManager::Instance();
    int count = 0;
    if (race) {
        // The race number is set before the hardness is calculated, and BotsAmount is read after
        // both, so that the count belongs to the requested race. Without a race manager the count
        // stays 0.
        if (race->m_RaceNum() != raceNum) race->m_RaceNum(raceNum);
        race->CalculateRaceHardness();
        count = race->BotsAmount;
    }
    SpawnBots(count);
    InitBots(raceNum);
}

void BotManager::StartBots() {
    for (BotController* bot : botControllers) bot->StartBot();
}

void BotManager::DeleteBots() {
    // A listener set through SetPathFallowListener comes first; the level manager's is the
    // fallback.
    IPathFallowListener* listener = m_PathFallowListener;
    if (!listener)
        if (LevelManager* levels = LevelManager::Instance()) listener = levels->PathFallowListener();
    for (BotController* bot : botControllers) {
        CharController* cc = bot->characterController.Get();
        // The follower is taken off the listener before its racer is destroyed, so the listener is
        // not left holding a follower of a deleted bot.
        if (listener && cc && cc->pathFollower) listener->RemoveFollower(cc->pathFollower.Get());
        // Racer, bot and decision components share one game object, so this removes them together.
        GetEngine().Destroy(bot->GetGameObject());
    }
    botControllers.clear();
    // Publishing the emptied registry makes the race let go of the deleted bots.
    PublishToRace();
}

// Passes on the whole registry in its own order, so a bot has the same index in the race's list as
// here.
void BotManager::PublishToRace() {
    RaceManager* race = RaceManager::Instance();
    if (!race) return;
    std::vector<RaceRacerRef> refs;
    refs.reserve(botControllers.size());
    for (BotController* bot : botControllers) refs.emplace_back(*bot);
    race->SetBots(std::move(refs));
}
