#pragma once
// The feature registry. Build switches are constant answers of FeatureConfiguration; remote
// features are Feature<T> wrappers around a remote feature item: on when the item says enabled
// and the current level (the next race number) has reached the item's first appearance.
//
// FeatureManager holds the configuration asset and the level function. Like the managers, its
// instance and level function belong to the running engine, so a fresh engine starts with no
// level function (CurrentLevel 0) and no registry.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/remote/RemoteConfigItems.hpp"

namespace Pelmar::Features {

class FeatureConfiguration;

class FeatureManager : public engine::Component {
public:
    FeatureManager();
    // The registry's configuration asset; null (logged) when no registry is loaded.
    static FeatureConfiguration* Configuration();
    static int CurrentLevel();
    static void Initialize(std::function<int()> levelFunc);
    // Wires each feature of the configuration to the item of its exact class in `configs`.
    static void Initialize(std::function<int()> levelFunc,
                           const std::vector<std::shared_ptr<FeatureConfig>>& configs);
    static FeatureManager* Instance();

    // The asset, set when the scene is built.
    std::shared_ptr<FeatureConfiguration> _configuration;

protected:
    void Awake() override;
};

template <class T>
class Feature {
public:
    Feature() : _config(std::make_shared<T>()) {}

    T* Config() const { return _config.get(); }
    void Initialize(const T& config) { _config = std::make_shared<T>(config); }
    // Replaced by the item when it is a T, else by none.
    void Initialize(const std::shared_ptr<FeatureConfig>& config) {
        if (auto* item = dynamic_cast<T*>(config.get()))
            _config = std::make_shared<T>(*item);
        else
            _config.reset();
    }

    bool IsEnabled() const {
        if (!_config->GetIsEnabledValue()) return false;
        return FeatureManager::CurrentLevel() >= _config->GetFirstTimeAppearanceValue();
    }
    // Most callers ask this way: a missing item reads as off.
    explicit operator bool() const { return _config && IsEnabled(); }

private:
    std::shared_ptr<T> _config;
};

class FeatureConfiguration {
public:
    Feature<HybridMetaRemoteConfiguration> HybridMeta;
    Feature<::SpecialOffer> SpecialOffer;
    Feature<Pelmar::RandomRewardBubble::RewardBubbleConfig> RewardBubble;
    Feature<LocalNotificationConfig> LocalNotification;
    Feature<Pelmar::Features::RemoveLevelGlider::RemoveLevelGliderConfig> RemoveLevelGlider;
    Feature<SkipItsRemoteConfiguration> SkipIts;

    // Build switches: fixed in this game.
    bool Powerups() const { return true; }
    bool WWLeaderboard() const { return false; }
    bool SoundEffects() const { return true; }
    bool ShowcaseCharacter() const { return true; }
    bool SkinShopPolish() const { return !static_cast<bool>(HybridMeta); }
    bool TransportShop() const { return !static_cast<bool>(HybridMeta); }
    bool FullPolish() const { return true; }
    bool UpgradeV3() const { return true; }
    bool UnlimitedRevivesWithRV() const { return true; }
    bool VictoryScreenRework() const { return true; }
    bool PowerUpV2() const { return true; }
    bool ReviveScreenPolish() const { return true; }
    bool ReviveScreenFlow() const { return true; }
    bool PowerUpV3() const { return true; }
    bool FooterMenuRework() const { return true; }
    bool RaritySkinShop() const { return !static_cast<bool>(HybridMeta); }
    bool PassiveIncome() const { return !static_cast<bool>(HybridMeta); }
    bool Chestroom() const { return true; }
    bool Upgrade() const { return false; }
    bool UpgradeV2() const { return false; }
    bool IncreasedBotsNumber() const { return false; }
    // Off unless the served "FeatureConfiguration" item turns it on (second-generation bots).
    bool RealisticAI() const { return realisticAI; }
    bool realisticAI = false;
    // Off unless the served "FeatureConfiguration" item turns it on (the custom game modes).
    bool CustomGameModes() const { return customGameModes; }
    bool customGameModes = false;
    bool ImprovedRubberbanding() const { return false; }
};

// The first item of exactly that class, or none.
std::shared_ptr<FeatureConfig> GetConfigOfType(const std::type_info& type,
                                               const std::vector<std::shared_ptr<FeatureConfig>>& configs);
template <class T>
std::shared_ptr<T> GetConfigOfType(const std::vector<std::shared_ptr<FeatureConfig>>& configs) {
    return std::dynamic_pointer_cast<T>(GetConfigOfType(typeid(T), configs));
}

}  // namespace Pelmar::Features
