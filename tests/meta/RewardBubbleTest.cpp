// The main menu's reward bubble in the game's scenes: offered by its level rule at the menu's
// openings while a video loads, drifting within its area, paying its gems once for a video.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/CurrencyManager.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "meta/RewardBubble.hpp"
#include "platform/PlatformSystem.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"
#include "menu/MainMenuScreen.hpp"

namespace {

using Pelmar::RandomRewardBubble::FloatingRewardBubble;
using Pelmar::RandomRewardBubble::RewardBubbleController;

class RewardBubble : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        controller = RewardBubbleController::Instance();
        ASSERT_NE(controller, nullptr);
        bubble = controller->floatingRewardBubble.Get();
    }
    // The menu opened again at `level` (race number + 1).
    void MenuAt(int level) {
        DataManager::GetRaceSettings().RaceNum = level - 1;
        auto* ui = Pelmar::UISystem::UIManager::Instance();
        ui->GetScreen<Pelmar::Features::MainMenu::MainMenuScreen>()->Open(false, nullptr);
        Frames(2);
    }
    RewardBubbleController* controller = nullptr;
    FloatingRewardBubble* bubble = nullptr;
};

TEST_F(RewardBubble, ItIsOfferedFromItsLevelAndAgainPastTheIntervalAfterAPayout) {
    struct Step {
        int level;
        bool shown;
    };
    // Level 7 keeps it away and unmarked; level 8 marks it and shows +10.
    MenuAt(7);
    EXPECT_FALSE(bubble->IsShowing());
    EXPECT_FALSE(foundation::PrefsStore().HasKey(RewardBubbleController::IsActiveKey));
    MenuAt(8);
    ASSERT_TRUE(bubble->IsShowing());
    EXPECT_EQ(bubble->valueText->GetText(), "+10");
    EXPECT_TRUE(RewardBubbleController::IsActive());

    // Claimed at level 9: the gems are paid once; offered again from level 12.
    MenuAt(9);
    Frames(40);
    const int gems = CurrencyManager::Instance()->GetBalance(CurrencyType::Gems);
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("RewardBubble"));
    E().GetSystem<engine::EventSystem>().ClickObject("RewardBubble");
    Frames(10);
    EXPECT_EQ(CurrencyManager::Instance()->GetBalance(CurrencyType::Gems), gems + 10);
    EXPECT_FALSE(bubble->IsShowing());
    EXPECT_EQ(RewardBubbleController::LastAppearLevel(), 9);
    for (const Step& s : {Step{10, false}, Step{11, false}, Step{12, true}}) {
        MenuAt(s.level);
        EXPECT_EQ(bubble->IsShowing(), s.shown) << "level " << s.level;
    }
    // No video loaded: not offered at this opening.
    bubble->Hide();
    platform::PlatformSystem::Of(E()).settings->gameServices.rewardedAvailable = false;
    Frames(2);
    MenuAt(12);
    EXPECT_FALSE(bubble->IsShowing());
}

TEST_F(RewardBubble, ItDriftsWithinItsAreaAndARaceStartHidesIt) {
    MenuAt(8);
    ASSERT_TRUE(bubble->IsShowing());
    const engine::Vec2 start = static_cast<engine::RectTransform&>(bubble->GetTransform()).AnchoredPosition();
    EXPECT_TRUE(bubble->Inside(start)) << "it appears inside its area";
    // Over half a minute it moves, and never leaves the area by more than a few frames' steps.
    engine::Vec2 at = start;
    float travelled = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        Frames(1);
        const engine::Vec2 now = static_cast<engine::RectTransform&>(bubble->GetTransform()).AnchoredPosition();
        travelled += std::abs(now.x - at.x) + std::abs(now.y - at.y);
        at = now;
        const engine::RectTransform& area = *bubble->bounds;
        EXPECT_LE(std::abs(now.x - area.AnchoredPosition().x), area.SizeDelta().x * 0.5f - bubble->radius + 20);
        EXPECT_LE(std::abs(now.y - area.AnchoredPosition().y), area.SizeDelta().y * 0.5f - bubble->radius + 20);
    }
    EXPECT_GT(travelled, 500);
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("PlayButton"));
    EXPECT_FALSE(bubble->IsShowing());
}

}  // namespace
