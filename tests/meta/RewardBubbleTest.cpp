// The main menu's reward bubble in the game's scenes: offered by its level rule at the menu's
// openings while a video loads, drifting within its area, paying its gems once for a video.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/PlayerNicknameBoard.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/UiTypes.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextMesh.hpp"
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

// Where the window draws a 3D label on the screen: its line's rectangle in the label's plane
// (character size x font size / 10 world units a line), each corner through the camera.
engine::UiRect LabelOnScreen(const engine::TextMesh& label, const engine::Camera& camera, engine::Vec2 screen) {
    const float font = static_cast<float>(label.FontSize() > 0 ? label.FontSize() : 13);
    const float w = engine::Text::MeasureWidth(label.Text(), font, label.RichText());
    const float h = font * static_cast<float>(engine::Text::LineCount(label.Text(), label.RichText()));
    const float ax = engine::AlignmentOnAxis(label.GetAnchor(), 0), ay = engine::AlignmentOnAxis(label.GetAnchor(), 1);
    const float unit = label.CharacterSize() * 0.1f;
    const engine::Mat4 toWorld = label.GetTransform().LocalToWorldMatrix();
    engine::Vec2 lo(1e9f), hi(-1e9f);
    for (const engine::Vec2 corner : {engine::Vec2{-w * ax, -h * (1 - ay)}, engine::Vec2{w * (1 - ax), -h * (1 - ay)},
                                      engine::Vec2{-w * ax, h * ay}, engine::Vec2{w * (1 - ax), h * ay}}) {
        const engine::Vec3 world = engine::Vec3(toWorld * engine::Vec4(corner.x * unit, corner.y * unit, 0, 1));
        const engine::Vec3 at = camera.WorldToScreenPoint(world, screen);
        lo = glm::min(lo, engine::Vec2(at));
        hi = glm::max(hi, engine::Vec2(at));
    }
    return engine::UiRect::MinMax(lo, hi);
}

TEST_F(RewardBubble, ItDriftsClearOfThePlayersNameOverTheMenuRacer) {
    MenuAt(8);
    ASSERT_TRUE(bubble->IsShowing());
    auto* board = E().FindObjectOfType<PlayerNicknameBoard>();
    ASSERT_NE(board, nullptr);
    const engine::TextMesh& name = *board->text;
    ASSERT_TRUE(name.IsActiveAndEnabled()) << "the name is shown over the menu's racer";
    const engine::Camera* camera = engine::Camera::Main(E());
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 screen{static_cast<float>(E().GetInput().ScreenWidth()),
                              static_cast<float>(E().GetInput().ScreenHeight())};
    const engine::UiRect label = LabelOnScreen(name, *camera, screen);
    ASSERT_GT(label.width, 0.0f);
    // The area the bubble's disc covers: its drift area, and the few frames' steps a turn
    // carries it beyond.
    engine::UiRect area = bubble->bounds->ScreenRect();
    const float over = 20 * screen.y / 1920;
    area = engine::UiRect::MinMax(area.Min() - engine::Vec2(over), area.Max() + engine::Vec2(over));
    const bool apart = label.XMax() < area.XMin() || area.XMax() < label.XMin() || label.YMax() < area.YMin() ||
                       area.YMax() < label.YMin();
    EXPECT_TRUE(apart) << "name at (" << label.x << ", " << label.y << ", " << label.width << " x " << label.height
                       << "), bubble area (" << area.x << ", " << area.y << ", " << area.width << " x "
                       << area.height << ")";
}

}  // namespace
