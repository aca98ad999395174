#pragma once
// A fresh engine with the player's store on disk (in a temporary folder, so a test can reopen it
// as a restarted game would), a game-services double that records adverts and analytics, the
// feature registry, the UI root and the wallet.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyManager.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/FakeServices.hpp"
#include "foundation/remote/Features.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UiBuilders.hpp"

namespace economy_test {

class Services : public foundation_test::FakeServices {
public:
    bool videoAvailable = false;
    std::vector<std::string> videosAsked;
    std::vector<platform::RewardedDone> pending;
    engine::Event<bool> loaded;
    void ShowRewardedVideo(std::string_view placement, platform::RewardedDone done) override {
        videosAsked.emplace_back(placement);
        pending.push_back(std::move(done));
    }
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
    engine::EventToken AddRewardedVideoLoadedListener(platform::RewardedLoadedHandler h) override {
        return loaded.Add(std::move(h));
    }
    void RemoveRewardedVideoLoadedListener(engine::EventToken token) override { loaded.Remove(token); }
};

class EconomyTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A case of a table is named "Test/N": the slash would make the folder a child of one
        // that the tear-down never removes.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::filesystem::temp_directory_path() /
              ("economy_test_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        E().SetSystem(std::make_unique<engine::Preferences>(engine::Preferences::FileIn(dir)));
        services = foundation_test::Install<Services>(E(), &platform::Platform::gameServices);
        auto& preload = E().CreateObject("Preload");
        preload.AddComponent<Pelmar::Features::FeatureManager>();
        SetSkipIts(false);
        root = Pelmar::UISystem::Builders::BuildUiRoot(E());
        wallet = &E().CreateObject("Wallet").AddComponent<CurrencyManager>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    void SetSkipIts(bool enabled, int firstTimeAppearance = 0) {
        auto skipIts = std::make_shared<SkipItsRemoteConfiguration>();
        skipIts->IsEnabled = enabled;
        skipIts->FirstTimeAppearance = firstTimeAppearance;
        Pelmar::Features::FeatureManager::Initialize([] { return 1; }, {skipIts});
    }
    // What a restarted game would read from the file, without any flush by the test.
    int Saved(const std::string& key) {
        return engine::Preferences(engine::Preferences::FileIn(dir)).GetInt(key, -1);
    }

    std::filesystem::path dir;
    Services* services = nullptr;
    Pelmar::UISystem::Builders::UiRoot root;
    CurrencyManager* wallet = nullptr;
};

}  // namespace economy_test
