/*
 * Holds the feature registry and the function that gives the current level, both as state of the
 * running engine. Awake puts the registry in its slot, after which Configuration can hand out the
 * features; the level function can be set earlier, since it needs only an engine. Feature<T> asks
 * for CurrentLevel at each check, so a new level counts without another Initialize.
 */
#include <typeinfo>

#include "engine/core/Log.hpp"
#include "foundation/remote/Features.hpp"

namespace Pelmar::Features {

namespace {

struct FeatureRegistryState {
    explicit FeatureRegistryState(engine::Engine&) {}
    engine::Ref<FeatureManager> instance;
    std::function<int()> levelFunc;
};

FeatureRegistryState* State() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetSystem<FeatureRegistryState>() : nullptr;
}

}  // namespace

FeatureManager::FeatureManager() : _configuration(std::make_shared<FeatureConfiguration>()) {}

FeatureManager* FeatureManager::Instance() {
    FeatureRegistryState* s = State();
    return s ? s->instance.Get() : nullptr;
}

FeatureConfiguration* FeatureManager::Configuration() {
    FeatureManager* registry = Instance();
    if (!registry) {
        engine::Log::Error("No FeatureManager loaded; features read as off");
        return nullptr;
    }
    return registry->_configuration.get();
}

int FeatureManager::CurrentLevel() {
    FeatureRegistryState* s = State();
    // Before a level function is set the level is 0, so an enabled feature whose first appearance
    // is 0 already reads as on.
    return s && s->levelFunc ? s->levelFunc() : 0;
}

void FeatureManager::Initialize(std::function<int()> levelFunc) {
    if (FeatureRegistryState* s = State()) s->levelFunc = std::move(levelFunc);
}

std::shared_ptr<FeatureConfig> GetConfigOfType(const std::type_info& type,
                                               const std::vector<std::shared_ptr<FeatureConfig>>& configs) {
    // The dynamic type must match exactly: an item of a class derived from the wanted one is
    // passed over, and so is a null entry.
    for (const auto& c : configs)
        if (c && typeid(*c) == type) return c;
    return nullptr;
}

namespace {
template <class T>
void Wire(Feature<T>& feature, const char* className,
          const std::vector<std::shared_ptr<FeatureConfig>>& configs) {
    auto item = GetConfigOfType(typeid(T), configs);
    // Returning here leaves the wrapper with the defaults it was built with; handing it the null
    // item would leave it without a configuration.
    if (!item) {
        engine::Log::Error("No configuration loaded for feature type {}", className);
        return;
    }
    feature.Initialize(item);
}
}  // namespace

void FeatureManager::Initialize(std::function<int()> levelFunc,
                                const std::vector<std::shared_ptr<FeatureConfig>>& configs) {
    // Done first, so the level function is stored even when no registry is loaded.
    Initialize(std::move(levelFunc));
    FeatureConfiguration* c = Configuration();
    if (!c) return;
    // In the asset's field order.
    Wire(c->HybridMeta, "HybridMetaRemoteConfiguration", configs);
    Wire(c->SpecialOffer, "SpecialOffer", configs);
    Wire(c->RewardBubble, "RewardBubbleConfig", configs);
    Wire(c->LocalNotification, "LocalNotificationConfig", configs);
    Wire(c->RemoveLevelGlider, "RemoveLevelGliderConfig", configs);
    Wire(c->SkipIts, "SkipItsRemoteConfiguration", configs);
}

void FeatureManager::Awake() {
    FeatureRegistryState* s = State();
    if (!s) return;
    if (s->instance && s->instance.Get() != this) {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    s->instance = this;
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

}  // namespace Pelmar::Features
