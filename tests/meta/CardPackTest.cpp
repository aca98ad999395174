// Card packs opened on the game's own pack screen, in the game's own scenes: every drawn card is
// credited exactly once (revealed, or at quit), copies merge on one grid tile, the extra-card
// offers, the tap that speeds the reveal up, Continue's way back, and several packs in a row.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "economy/IAPShopScreen.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/data/Preferences.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/CardPackView.hpp"
#include "meta/CardView.hpp"
#include "meta/GridManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

using namespace Pelmar::Features::Cards;

// Plays the pack opening frame by frame in the loaded game scenes and compares the screen, the
// grid and the saved card counts along the way. The first fixture opens packs through the UI
// manager, lets frames run until Continue shows, and clicks or quits from there. Its credit checks
// measure the store before the pack and again afterwards, so the roster must be noted first. The
// second fixture leaves out the reveal and hands cards straight to the grid, to check its tiles
// and its shrinking steps.
class CardPacks : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        cards = CardManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // manager without checking it again.
        ASSERT_NE(cards, nullptr);
    }
    CardPackOpeningScreen& Open(const char* id, int quantity, ScreenPlacement placement = ScreenPlacement::shop) {
        auto* screen = Pelmar::UISystem::UIManager::Instance()->OpenScreen<CardPackOpeningScreen>();
        EXPECT_NE(screen, nullptr);
        // The callback captures the fixture and counts its calls, which lets a test check that the
        // way back is reported exactly once.
        screen->StartCardPackSequence(CardPack(id, quantity), placement, [this] { ++callbacks; });
        return *screen;
    }
    // The saved copies of every card, read from the store (also after the collection is gone).
    int SavedCopies() {
        // Sums over the ids noted by TakeRoster; before that call the list is empty and the sum is
        // 0. A card with no saved entry counts with its default, so the difference between two
        // sums is the number of copies credited.
        int total = 0;
        for (const std::string& id : ids) total += E().FindSystem<engine::Preferences>()->GetInt(
                                              "CardData_" + id + "_CardCount", DefaultOf(id));
        return total;
    }
    int DefaultOf(const std::string& id) { return defaults.at(id); }
    // Copies ids and default counts out of the manager, so that SavedCopies needs no card object
    // after a quit. Call it once per test: a second call would list each id twice and double the
    // sums.
    void TakeRoster() {
        for (const auto& card : cards->Cards()) {
            ids.push_back(card->Settings._id);
            defaults[card->Settings._id] = card->Settings._defaultCardCount;
        }
    }
    // An object that is active itself but sits under an inactive parent doesn't count as shown.
    bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->ActiveInHierarchy(); }
    // Frames until Continue shows (at most `seconds`).
    bool UntilContinue(CardPackOpeningScreen& screen, float seconds = 40) {
        // Counts 60 frames to the second, so the default 40 seconds allow 2400 frames. The button
        // is looked at before each frame and once more after the last.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (Shown(screen.continueButton)) return true;
            Frames(1);
        }
        return Shown(screen.continueButton);
    }

    CardManager* cards = nullptr;
    std::vector<std::string> ids;
    std::map<std::string, int> defaults;
    int callbacks = 0;
};

TEST_F(CardPacks, APackRevealsItsCardsIntoTheGridCreditsEachOnceAndContinueLeadsBack) {
    TakeRoster();
    const int before = SavedCopies();
    CardPackOpeningScreen& screen = Open("smallcardpacks", 6);
    ASSERT_EQ(screen.cards.size(), 6u) << "the whole pack is drawn at once";
    std::map<std::string, int> drawn;
    // Counts copies per id: a pack of 6 with one card drawn twice gives five keys, and so five
    // grid tiles below.
    for (CardData* card : screen.cards) ++drawn[card->Settings._id];
    EXPECT_EQ(SavedCopies(), before) << "nothing is credited before its reveal";

    ASSERT_TRUE(UntilContinue(screen));
    EXPECT_EQ(SavedCopies(), before + 6);
    EXPECT_EQ(screen.CardsCredited(), 6);
    EXPECT_EQ(screen.cardCount, 6);
    EXPECT_EQ(screen.pack->packState, PackState::empty);
    EXPECT_TRUE(Shown(screen.rvButton)) << "the first emptying offers more cards";
    // One grid tile per distinct card, each shown, with its copies counted.
    GridManager* grid = GridManager::Instance();
    ASSERT_EQ(grid->cardsInGrid.size(), drawn.size());
    for (std::size_t i = 0; i < grid->cardsIDs.size(); ++i) {
        EXPECT_EQ(grid->cardsDuplicate[i], drawn[grid->cardsIDs[i]]) << grid->cardsIDs[i];
        CardView* tile = grid->cardsInGrid[i].Get();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Card()->Settings._id, grid->cardsIDs[i]);
        EXPECT_TRUE(tile->_activeState->ActiveSelf());
        // The label appears only from the second copy on; three copies read "+3".
        EXPECT_EQ(tile->_cardRevealedCount->GetGameObject().ActiveSelf(), grid->cardsDuplicate[i] > 1);
        if (grid->cardsDuplicate[i] > 1) {
            EXPECT_EQ(tile->_cardRevealedCount->GetText(), "+" + std::to_string(grid->cardsDuplicate[i]));
        }
    }
    EXPECT_EQ(E().GetTime().TimeScale(), 1.0f);

    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("ContinueButton"));
    Frames(30);
    EXPECT_FALSE(screen.isOpen);
    EXPECT_EQ(callbacks, 1);
    // The cast gives null for a current screen of another type, so this checks which screen is
    // open as well as that there is one.
    EXPECT_NE(dynamic_cast<IAPShopScreen*>(Pelmar::UISystem::UIManager::Instance()->CurrentScreen()), nullptr)
        << "a shop pack leads back to the shop";
}

TEST_F(CardPacks, ANewCardIsUnlockedAndSelectedAsItsRevealBeginsAndTaggedNew) {
    CardPackOpeningScreen& screen = Open("endlevelcardpacks", 5);
    // At least one slot of a pack is a new card, and every kind still has some to unlock.
    CardData* fresh = nullptr;
    for (CardData* card : screen.cards)
        if (!card->IsUnlocked()) fresh = card;
    ASSERT_NE(fresh, nullptr);
    // Stops on the frame the card is unlocked, so the selection is checked while the reveal is
    // under way and not after the whole pack. The limit is 1800 frames.
    for (int i = 0; i < 60 * 30 && !fresh->IsUnlocked(); ++i) Frames(1);
    ASSERT_TRUE(fresh->IsUnlocked());
    EXPECT_TRUE(fresh->IsSelected) << "a new card becomes the selected card of its kind";
    EXPECT_EQ(cards->GetSelectedCard(fresh->Settings._type), fresh);
    ASSERT_TRUE(UntilContinue(screen));
    GridManager* grid = GridManager::Instance();
    for (std::size_t i = 0; i < grid->cardsIDs.size(); ++i) {
        if (grid->cardsIDs[i] == fresh->Settings._id) {
            // The tag depends on the copies owned at the end: a new card drawn twice in this pack
            // has two and shows no tag.
            EXPECT_EQ(grid->cardsInGrid[i]->_newTag->ActiveSelf(), fresh->CardCount.Value() == 1);
        }
    }
}

TEST_F(CardPacks, ATapSpeedsTheRevealUpUntilThePackIsEmpty) {
    CardPackOpeningScreen& screen = Open("endlevelcardpacks", 5);
    // A tap counts only once canSkip is set, so the test waits for it, for at most 600 frames.
    for (int i = 0; i < 600 && !screen.canSkip; ++i) Frames(1);
    ASSERT_TRUE(screen.canSkip);
    // The press and the release each get a frame of their own, so that the screen can see both.
    E().GetInput().TouchDown(0, {100, 100});
    Frames(1);
    E().GetInput().TouchUp(0, {100, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(E().GetTime().TimeScale(), screen.speedFactor);
    EXPECT_GT(screen.speedFactor, 1.0f);
    ASSERT_TRUE(UntilContinue(screen));
    EXPECT_FLOAT_EQ(E().GetTime().TimeScale(), 1.0f) << "the empty pack puts the time back";
}

TEST_F(CardPacks, TwoOffersGiveTwoCardsEachAndTheThirdEmptyingOffersNone) {
    TakeRoster();
    const int before = SavedCopies();
    CardPackOpeningScreen& screen = Open("endlevelcardpacks", 5);
    // Both rounds need the offer to be showing; after the second, the pack empties a third time
    // and the button must stay hidden.
    for (int offer = 0; offer < 2; ++offer) {
        ASSERT_TRUE(UntilContinue(screen)) << offer;
        ASSERT_TRUE(Shown(screen.rvButton)) << offer;
        ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("RvPackButton")) << offer;
        Frames(2);  // the video ends
        EXPECT_FALSE(Shown(screen.continueButton)) << "the pending Continue is cancelled";
        // The extra cards replace the screen's list and don't add to it, while the grid's total
        // goes on growing: 5, then 7, then 9.
        EXPECT_EQ(screen.cards.size(), 2u);
    }
    ASSERT_TRUE(UntilContinue(screen));
    EXPECT_FALSE(Shown(screen.rvButton));
    EXPECT_EQ(SavedCopies(), before + 5 + 2 + 2);
    EXPECT_EQ(GridManager::Instance()->totalCards, 9);
}

TEST_F(CardPacks, QuittingMidRevealCreditsEveryCardNotYetCreditedOnce) {
    TakeRoster();
    const int before = SavedCopies();
    CardPackOpeningScreen& screen = Open("largecardpacks", 15);
    for (int i = 0; i < 60 * 60 && screen.CardsCredited() < 4; ++i) Frames(1);
    ASSERT_GE(screen.CardsCredited(), 4);
    // Both bounds matter: with some cards credited and some not, the quit has to add exactly the
    // rest. If 4 were credited, it adds 11.
    ASSERT_LT(screen.CardsCredited(), 15);
    E().Quit();
    EXPECT_EQ(SavedCopies(), before + 15);
}

TEST_F(CardPacks, QuittingAfterThePackCreditsNothingMore) {
    TakeRoster();
    const int before = SavedCopies();
    CardPackOpeningScreen& screen = Open("endlevelcardpacks", 5);
    ASSERT_TRUE(UntilContinue(screen));
    // The cards are still listed on the screen after their reveal, so crediting at quit must go by
    // what was already credited.
    E().Quit();
    EXPECT_EQ(SavedCopies(), before + 5);
}

TEST_F(CardPacks, PacksHandedOverTogetherAreOpenedOneAfterTheOtherAndAllCredited) {
    TakeRoster();
    const int before = SavedCopies();
    CardPackOpeningScreen& screen = Open("smallcardpacks", 6, ScreenPlacement::chestRoom);
    // A sequence started while a pack is open waits its turn; the count of queued packs leaves out
    // the open one.
    screen.StartCardPackSequence(CardPack("mediumcardpacks", 10), ScreenPlacement::chestRoom, nullptr);
    screen.StartCardPackSequence(CardPack("smallcardpacks", 6), ScreenPlacement::chestRoom, nullptr);
    EXPECT_EQ(screen.QueuedPacks(), 2u);
    EXPECT_EQ(screen.cards.size(), 6u) << "the first pack is not replaced";
    ASSERT_TRUE(UntilContinue(screen));
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("ContinueButton"));
    Frames(1);
    EXPECT_TRUE(screen.isOpen) << "the next pack opens on the same screen";
    EXPECT_EQ(screen.cards.size(), 10u);
    EXPECT_EQ(GridManager::Instance()->cardsInGrid.size(), 0u) << "a fresh grid";
    ASSERT_TRUE(UntilContinue(screen));
    // The first two packs make 6 + 10 = 16; the queued third has added nothing yet.
    EXPECT_EQ(SavedCopies(), before + 16);
    // The third is still waiting when the game quits: it is drawn and credited then.
    E().Quit();
    EXPECT_EQ(SavedCopies(), before + 22);
}

}  // namespace

namespace {

using namespace Pelmar::Features::Cards;

// The pack screen's grid, fed the tile bound to one card after another as the reveal feeds it.
class RevealGrid : public testing_support::EngineTest {
protected:
    // Takes the reveal tile from the pack screen without opening a pack, so the grid receives only
    // the cards a test adds.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        grid = GridManager::Instance();
        tile = Pelmar::UISystem::UIManager::Instance()->GetScreen<CardPackOpeningScreen>()->card.Get();
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(tile, nullptr);
        // Plain pointers to cards the manager owns; a place in this list is the number the tests
        // pass to Add.
        for (const auto& card : CardManager::Instance()->Cards()) roster.push_back(card.get());
        Frames(1);
    }
    // Adds the cards by their places in the roster; returns the tiles called back.
    int Add(const std::vector<int>& places) {
        int called = 0;
        for (int i : places) {
            tile->SetCard(*roster[static_cast<std::size_t>(i)]);
            // One tile is bound to card after card, as the grid makes its own tile for each
            // distinct card. The callback counts only calls that bring a tile.
            grid->AddCardToGrid(*tile, [&](CardView* t) { called += t != nullptr; });
            // Waits a little longer than a scale step lasts, so the next card meets a grid at
            // rest.
            Seconds(grid->scaleDuration + 0.1f);
        }
        return called;
    }
    // Reads x alone, which is enough for the checks on the width.
    float Scale() const { return grid->GetTransform().LocalScale().x; }

    GridManager* grid = nullptr;
    CardView* tile = nullptr;
    std::vector<CardData*> roster;
};

TEST_F(RevealGrid, ItShrinksInItsStepsAsTilesComeAndOnlyForBigOpenings) {
    // The field total is the size of the whole opening, which may exceed the cards added; tiles
    // counts distinct cards, and steps is the expected scaleCount.
    struct Case {
        const char* name;
        int total;
        std::vector<int> cards;
        int tiles;
        int steps;
        float scale;
    };
    // The total and the tiles both decide: five tiles of a 5-card opening stay at full size, while
    // four tiles of a 9-card one already shrink to 0.75. Eight copies of one card make a single
    // tile and so no step.
    const std::vector<Case> cases = {
        {"an end-of-cup pack", 5, {0, 1, 2, 3, 4}, 5, 0, 1.0f},
        {"copies never shrink it", 15, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 0, 1.0f},
        {"the first step at the fourth tile", 9, {0, 1, 2, 3}, 4, 1, 0.75f},
        {"the second at the ninth", 15, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 9, 2, 0.6f},
        {"every card of the roster", 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 13, 2, 0.6f},
    };
    for (const Case& c : cases) {
        // The cases share one grid, so each starts from a reset, and the total is set after it.
        grid->Reset();
        grid->totalCards = c.total;
        EXPECT_EQ(Add(c.cards), static_cast<int>(c.cards.size())) << c.name << ": every card is called back";
        EXPECT_EQ(grid->cardsInGrid.size(), static_cast<std::size_t>(c.tiles)) << c.name;
        EXPECT_EQ(grid->scaleCount, c.steps) << c.name;
        EXPECT_NEAR(Scale(), c.scale, 1e-4f) << c.name;
        // The rectangle grows by the inverse of the scale: the width seen stays the same.
        EXPECT_NEAR(grid->gridRectTransform->SizeDelta().x * Scale(), grid->originalScreenWidth, 0.5f) << c.name;
    }
    // The last case ends on a card added once, so its count is 1.
    EXPECT_EQ(grid->GetLastCardDuplicateCount(), 1);
    // Reset puts back the first size, scale and padding whatever the steps left.
    grid->Reset();
    EXPECT_EQ(grid->cardsInGrid.size(), 0u);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(grid->gridRectTransform->SizeDelta().x, grid->originalScreenWidth);
    EXPECT_EQ(grid->gridLayout->Padding().left, GridManager::ResetPaddingLeft);
}

TEST_F(RevealGrid, WithOneStepOrNoneItNeverShrinks) {
    for (std::size_t steps : {0u, 1u}) {
        // The second pass grows the emptied list back to one entry, which is value-initialised and
        // not the scene's first step.
        grid->scaleParams.resize(steps);
        grid->Reset();
        // Ten distinct cards of 20 would take both steps with the scene's own list, so a scale of
        // 1 here comes from the shortened one.
        grid->totalCards = 20;
        Add({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        EXPECT_EQ(grid->scaleCount, 0) << steps;
        EXPECT_EQ(Scale(), 1.0f) << steps;
    }
}

}  // namespace
