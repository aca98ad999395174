// The drop engine over the built-in roster: how many new cards a pack holds, where they land
// after the shuffle, the fall-back to owned cards, and a collection that cannot fill a pack.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/FakeServices.hpp"
#include "meta/CardManager.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace Pelmar::Features::Cards;

// Draws packs from a CardManager filled with the default card configuration and checks what comes
// back, without scenes or a pack screen. Each test seeds the engine's random generator before a
// draw, so a failing seed can be replayed. The draws repeat over many seeds on one collection,
// which works because drawing alone unlocks nothing. Two tests change the collection first, then
// read the engine's log to see which slots fell back or stayed empty.
class CardDrop : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        foundation_test::Install<foundation_test::FakeServices>(E(), &platform::Platform::gameServices);
        E().CreateObject("Preload").AddComponent<ABTestLoader>();
        engine::GameObject& obj = E().CreateObject("Cards");
        // The object stays inactive until both configurations are assigned, so the manager becomes
        // active with its data in place.
        obj.SetActive(false);
        cards = &obj.AddComponent<CardManager>();
        cards->_cardConfiguration = std::make_shared<CardConfiguration>(CardConfiguration::Defaults());
        cards->_viewConfiguration = std::make_shared<ViewConfiguration>();
        obj.SetActive(true);
    }
    static int NewCards(const std::vector<CardData*>& pack) {
        int n = 0;
        // The negated flag adds 1 for a locked card and 0 for an owned one, so the count holds
        // only while the pack is still uncredited.
        for (const CardData* c : pack) n += !c->IsUnlocked();
        return n;
    }
    CardManager* cards = nullptr;
};

TEST_F(CardDrop, ANewCardQuotaOfOneToAThirdOfThePack) {
    struct Case {
        int count, most;
    };
    // The upper bound is a third of the pack rounded to the nearest whole, but at least 1 for a
    // pack that isn't empty: 4 gives 1.33 and so 1, 5 gives 1.67 and so 2, 20 gives 6.67 and so 7.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{7, 2}, Case{8, 3}, Case{10, 3},
                   Case{11, 4}, Case{15, 5}, Case{20, 7}}) {
        std::set<int> seen;
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            E().GetRandom().Seed(seed);
            const std::vector<CardData*> pack = cards->DropCards(c.count);
            ASSERT_EQ(static_cast<int>(pack.size()), c.count);
            seen.insert(NewCards(pack));
        }
        // Every kind has cards to unlock, so each new-card slot brings one: the quota shows whole.
        std::set<int> expected;
        for (int q = c.count == 0 ? 0 : 1; q <= c.most; ++q) expected.insert(q);
        // Comparing whole sets checks both ways: no quota outside the range turns up, and each one
        // inside it turns up at least once in the 200 seeds.
        EXPECT_EQ(seen, expected) << c.count << " cards";
    }
}

TEST_F(CardDrop, TheShuffleSpreadsNewCardsOverThePackAndASeedRepeatsIt) {
    std::set<std::size_t> places;
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        E().GetRandom().Seed(seed);
        const std::vector<CardData*> pack = cards->DropCards(5);
        for (std::size_t i = 0; i < pack.size(); ++i)
            if (!pack[i]->IsUnlocked()) places.insert(i);
    }
    EXPECT_EQ(places.size(), 5u) << "a new card turns up in every place";
    E().GetRandom().Seed(7);
    const std::vector<CardData*> first = cards->DropCards(15);
    E().GetRandom().Seed(7);
    // The vectors hold pointers, so equality means the very same cards in the same order.
    EXPECT_EQ(cards->DropCards(15), first);
}

TEST_F(CardDrop, WithEveryCardOwnedNewCardSlotsTakeOwnedCardsOfAnyKind) {
    cards->UnlockAllCards();
    std::map<CardType, int> kinds;
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        E().GetRandom().Seed(seed);
        // Cleared for each seed, so the counts below belong to one draw.
        LogLines().Clear();
        const std::vector<CardData*> pack = cards->DropCards(15);
        ASSERT_EQ(pack.size(), 15u);
        for (const CardData* c : pack) ++kinds[c->Settings._type];
        const std::size_t warnings = CountLines("Cannot drop card, no available cards found with type");
        EXPECT_GE(warnings, 1u);
        // Five is the largest quota for 15 cards.
        EXPECT_LE(warnings, 5u) << "one per new-card slot";
        EXPECT_EQ(CountLines("Card drop:"), 0u);
    }
    // A kind gets a key only once one of its cards is drawn, so three keys mean all three kinds
    // came up.
    EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(CardDrop, AKindWithNothingOwnedLeavesItsSlotsOutAndSaysSo) {
    // A save whose gliders were all lost: no glider can fill a slot of owned cards.
    for (const auto& card : cards->Cards())
        if (card->Settings._type == CardType::Glider) card->ResetCardCount();
    bool shorter = false;
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        E().GetRandom().Seed(seed);
        LogLines().Clear();
        const std::vector<CardData*> pack = cards->DropCards(10);
        EXPECT_LE(pack.size(), 10u);
        // A draw can still come out full, so the flag gathers over the seeds and is checked after
        // the loop.
        if (pack.size() < 10) {
            shorter = true;
            EXPECT_EQ(CountLines("Card drop: " + std::to_string(pack.size()) + " of 10 cards drawn"), 1u);
        }
    }
    EXPECT_TRUE(shorter);
}

}  // namespace
