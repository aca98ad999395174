// The results screen's rows: the places a ranking shows around the player, what one row shows,
// and a row that changes from a medal to a plain place between races.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Text.hpp"
#include "screens/LevelEndPlayerRankWidget.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/ScreenBuilders.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiBuilders.hpp"

namespace {

namespace Builders = Pelmar::UISystem::Builders;

// The ending goes by the whole number and not by its last digit, so 11 and 12 need no exception
// and 21 reads like 20.
TEST(RankRowText, PlacesPastTheThirdTakeTh) {
    const std::vector<std::pair<int, std::string>> cases = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                            {4, "4th"},   {11, "11th"}, {12, "12th"},
                                                            {21, "21th"}, {22, "22th"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(LevelEndPlayerRankWidget::GetPositionText(place), text);
}

// Players and windows are indices from 0, so a place is its index plus one. The player normally
// has two neighbours on each side, as index 3 gives 1 to 5. Near either end the window slides
// instead of shrinking: index 0 of 10 still gets five entries, 0 to 4. No racers give an empty
// window.
TEST(RankingWindow, FivePlacesAroundThePlayerAsTheListAllows) {
    struct Case {
        int player, count;
        std::vector<int> window;
    };
    const std::vector<Case> cases = {
        {3, 10, {1, 2, 3, 4, 5}},  // 4th of 10: places 2 to 6
        {9, 10, {5, 6, 7, 8, 9}},  // 10th of 10: places 6 to 10
        {0, 10, {0, 1, 2, 3, 4}},
        {3, 4, {0, 1, 2, 3}},  // fewer than five racers: all of them
        {1, 1, {0}},
        {0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelEndScreen::CreateDefeatRankSublist(c.player, c.count), c.window)
            << c.player << " of " << c.count;
}

// Runs a ranking through the real results screen: Racers makes the input, ShowRanking fills and
// opens the screen, and Rows reads back what it shows. Tests compare these plain copies and go to
// the widgets themselves only for medals, icons and borders.
class ResultsRows : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Builders::UiRoot root = Builders::BuildUiRoot(E());
        screen = &Builders::BuildLevelEnd(E(), &root.canvas->GetTransform());
        Frames(1);
    }
    // `count` racers with the player at `player`; the racer at `noIcon` has no character icon.
    static std::vector<RacerResult> Racers(int count, int player, int noIcon = -1) {
        std::vector<RacerResult> racers;
        // The list is in finishing order, so index 3 is the 4th place. Bots carry their index in
        // their names, which lets a test tell which racer landed in which row.
        for (int i = 0; i < count; ++i) {
            RacerResult r;
            r.isPlayer = i == player;
            r.name = r.isPlayer ? "Me" : "Bot" + std::to_string(i);
            r.icon = i == noIcon ? "" : "icon_" + r.name;
            racers.push_back(r);
        }
        return racers;
    }
    // Fills the ranking, opens the screen and lets the rows pop in.
    void ShowRanking(const std::vector<RacerResult>& racers) {
        // The defeat sequence is chosen and its rows are filled before the screen opens, so the
        // opening already has the ranking to show.
        screen->SetDefeatSequenceActive();
        screen->SetDefeatRankWidgets(racers);
        Pelmar::UISystem::UIManager::Instance()->OpenScreen<LevelEndScreen>();
        FramesFor(2.3f);
    }
    struct Shown {
        std::string place, name;
        bool you;
    };
    // The rows a player sees, top first; an empty place for a hidden row.
    std::vector<Shown> Rows() const {
        std::vector<Shown> rows;
        for (const auto& ref : screen->defeatPlayerRanksWidgets) {
            const LevelEndPlayerRankWidget* row = ref.Get();
            if (!row->GetGameObject().ActiveInHierarchy()) {
                // A hidden row still adds an entry, so an index here stays the index of the
                // widget.
                rows.push_back({"", "", false});
                continue;
            }
            // The place is read from the label even when a medal has replaced it on screen, which
            // is why a 2nd place still reads as "2nd" here.
            rows.push_back({row->playerPosition->GetText(), row->playerName->GetText(),
                            row->playerYouObject->ActiveSelf()});
        }
        return rows;
    }
    // Counts 60 frames to the second. The cast drops a fraction and the extra frame makes up for
    // it: 0.5 s runs 31 frames.
    void FramesFor(float seconds) { Frames(static_cast<int>(seconds * 60) + 1); }

    LevelEndScreen* screen = nullptr;
};

TEST_F(ResultsRows, FourthOfTenShowsPlacesTwoToSixWithThePlayerThird) {
    // Index 3 of 10 gives the window 1 to 5, so the player is in the third row and Bot1, at index
    // 1, in the first.
    ShowRanking(Racers(10, 3));
    const std::vector<Shown> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    const char* places[] = {"2nd", "3rd", "4th", "5th", "6th"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(rows[k].place, places[k]);
        EXPECT_EQ(rows[k].you, k == 2) << k;
    }
    EXPECT_EQ(rows[2].name, "Me");
    EXPECT_EQ(rows[0].name, "Bot1");
    // Places 2 and 3 wear medals instead of their text; the 4th shows its text.
    const LevelEndPlayerRankWidget& second = *screen->defeatPlayerRanksWidgets[0];
    EXPECT_TRUE(second.silverMedalObject->ActiveSelf());
    EXPECT_FALSE(second.playerPosition->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->defeatPlayerRanksWidgets[2]->playerPosition->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->defeatPlayerRanksWidgets[2]->playerCharacterIcon->SpriteName(), "icon_Me");
}

TEST_F(ResultsRows, TenthOfTenShowsPlacesSixToTenWithThePlayerLast) {
    // Index 9 has nobody below it, so the window slides up to 5 to 9 and the player takes the last
    // row.
    ShowRanking(Racers(10, 9));
    const std::vector<Shown> rows = Rows();
    const char* places[] = {"6th", "7th", "8th", "9th", "10th"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(rows[k].place, places[k]);
    EXPECT_TRUE(rows[4].you);
    EXPECT_EQ(rows[4].name, "Me");
}

TEST_F(ResultsRows, ShortRacesAndRacersWithoutAnIconLeaveRowsHidden) {
    // Four racers fill the window 0 to 3. The racer at index 1 blanks its own row without moving
    // the others up, so the 4th place stays in the fourth row.
    ShowRanking(Racers(4, 3, /*noIcon=*/1));
    const std::vector<Shown> rows = Rows();
    EXPECT_EQ(rows[0].place, "1st");
    EXPECT_EQ(rows[1].place, "") << "the racer without an icon";
    EXPECT_EQ(rows[3].place, "4th");
    EXPECT_EQ(rows[4].place, "") << "no fifth racer";
}

TEST_F(ResultsRows, ARowThatWoreAMedalShowsAPlainPlaceNextTime) {
    // The row is driven directly and the screen is never opened, so the checks read each object's
    // own active flag.
    LevelEndPlayerRankWidget& row = *screen->defeatPlayerRanksWidgets[0];
    row.Initialize(2, "Bot", "", "", false, "");
    ASSERT_TRUE(row.silverMedalObject->ActiveSelf());
    // The same widget is filled again, so the silver medal from the call before must be switched
    // off and the label switched back on. The fifth argument is now true, and the border must show
    // with it.
    row.Initialize(7, "Bot", "", "", true, "");
    EXPECT_EQ(row.playerPosition->GetText(), "7th");
    EXPECT_TRUE(row.playerPosition->GetGameObject().ActiveSelf());
    EXPECT_FALSE(row.goldMedalObject->ActiveSelf() || row.silverMedalObject->ActiveSelf() ||
                 row.bronzeMedalObject->ActiveSelf());
    EXPECT_TRUE(row.playerBorderImage->ActiveSelf());
}

}  // namespace
