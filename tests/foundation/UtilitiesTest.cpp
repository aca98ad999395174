/*
 * Checks small shared helpers for lists, weighted choice, ranges and compression against fixed
 * inputs. Bad input is reported without an exception in these tests: the list helpers log a line,
 * which is read back through LogLines, and Uncompress returns an empty string.
 */
#include <gtest/gtest.h>

#include "foundation/base/Compression.hpp"
#include "foundation/base/Utilities.hpp"
#include "support/EngineFixture.hpp"

namespace {

using UtilitiesTest = testing_support::EngineTest;

TEST_F(UtilitiesTest, ShiftRotatesOrLogsWhenTooFar) {
    struct Case {
        int n;
        std::vector<int> expected;
    };
    // A positive shift moves items towards the end and wraps, so 1 turns {1, 2, 3, 4} into {4, 1,
    // 2, 3}. A shift of 4 equals the list's length: the list stays as it is and the message is
    // logged.
    for (const Case& c :
         {Case{1, {4, 1, 2, 3}}, Case{-1, {2, 3, 4, 1}}, Case{0, {1, 2, 3, 4}}, Case{4, {1, 2, 3, 4}}}) {
        std::vector<int> list{1, 2, 3, 4};
        ExtensionMethodsList::Shift(&list, c.n);
        EXPECT_EQ(list, c.expected) << c.n;
    }
    EXPECT_TRUE(LogLines().Contains("Can't shift, the list does not have enough elements"));
    ExtensionMethodsList::Shift<int>(nullptr, 1);
    EXPECT_TRUE(LogLines().Contains("Can't shift, the list is null"));
}

TEST_F(UtilitiesTest, ContainsAllCountsRepeatsAndSwapChecksRange) {
    // {1, 2} holds a single 2, while {2, 2} asks for two.
    EXPECT_FALSE(ExtensionMethodsList::ContainsAll<int>({1, 2}, {2, 2}));
    EXPECT_TRUE(ExtensionMethodsList::ContainsAll<int>({1, 2, 2}, {2, 2}));
    EXPECT_EQ(ExtensionMethodsList::GetRandomValue<int>({}), 0);
    std::vector<int> list{1, 2, 3};
    // The list has three items, so index 3 is already too far. The refused swap leaves the list
    // unchanged, which the {3, 2, 1} below relies on.
    ExtensionMethodsList::Swap(&list, 0, 3);
    EXPECT_TRUE(LogLines().Contains("Can't swap indexes, the list is out of range : 3 > 3"));
    ExtensionMethodsList::Swap(&list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST_F(UtilitiesTest, WeightedChoiceNeverPicksAZeroWeight) {
    std::vector<char> items{'a', 'b', 'c'};
    int counts[3] = {};
    for (int i = 0; i < 2000; ++i)
        ++counts[Nimbari::Util::RandomUtils::BiasedRandomListItem(items, {1, 0, 3}) - 'a'];
    EXPECT_EQ(counts[1], 0);
    // Weights 1 and 3 make c about three times as likely as a, roughly 1500 against 500 of the
    // 2000 draws, which leaves ample room for chance.
    EXPECT_GT(counts[2], counts[0]);
    // A first item of weight zero is skipped even when the draw is 0; extra biases are ignored.
    EXPECT_EQ(Nimbari::Util::RandomUtils::BiasedRandomListItem(items, {0, 1}, 0.0f), 'b');
    const char picked = Nimbari::Util::RandomUtils::BiasedRandomListItem(items, {1, 1, 1, 5, 5});
    EXPECT_TRUE(picked >= 'a' && picked <= 'c');
}

TEST_F(UtilitiesTest, RangesClamp) {
    MinMaxPairInt range(2, 5);
    EXPECT_EQ(range.Clamp(7), 5);
    EXPECT_EQ(range.Clamp(-1), 2);
    for (int i = 0; i < 100; ++i) {
        int v = range.RandomValue();
        EXPECT_TRUE(v >= 2 && v <= 5);
    }
    EXPECT_FLOAT_EQ((MinMaxPair{1, 2}).Clamp(1.5f), 1.5f);
    EXPECT_TRUE(Vector3Extended::ContainsNaN({0, std::nanf(""), 0}));
}

TEST_F(UtilitiesTest, CompressionRoundTripsAndRejectsCorruptInput) {
    for (std::string text :
         {std::string(), std::string("a"), std::string(5000, 'x'),
          std::string("ab ab ab ab — les ñandúes ab ab ab abcabcabcabc 0123456789 0123456789")}) {
        auto packed = Nimbari::Util::CompressionUtils::Compress(text);
        EXPECT_EQ(Nimbari::Util::CompressionUtils::Uncompress(packed), text);
    }
    EXPECT_LT(Nimbari::Util::CompressionUtils::Compress(std::string(5000, 'x')).size(), 200u);
    EXPECT_EQ(Nimbari::Util::CompressionUtils::Uncompress({0xE0, 0x10, 0x05}),
              "");                                                            // refers before the start
    EXPECT_EQ(Nimbari::Util::CompressionUtils::Uncompress({0x05, 'a'}), "");  // literal cut short
}

}  // namespace
