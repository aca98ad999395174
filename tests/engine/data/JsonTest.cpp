/*
 * Checks the JSON reader and writer through two record types, whose JsonFields specialisations tie
 * each JSON name to a member pointer. Most tests start from a customised boat, overwrite it from a
 * piece of JSON and compare whole boats by their ToJson text, since neither struct defines an
 * equality operator. The exact text fixed by the first test is therefore the ground the later
 * comparisons stand on. Expected log lines are looked up through the fixture's LogLines(), which
 * is cleared between cases so that an old line cannot satisfy a new check.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/data/Json.hpp"
#include "support/EngineFixture.hpp"

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

namespace {

// Travels through JSON as its number: Middle is written as 1, and a string such as "Right" is
// refused with a warning.
enum class Lane { Left = 0, Middle = 1, Right = 2 };

// The defaults matter: a list element read from {} must come out as soft, 0.5 and Middle, a mix
// that no tyre in Customised() has.
struct Tyre {
    std::string name = "soft";
    float grip = 0.5f;
    Lane lane = Lane::Middle;
};

// Mixes scalars, an enum, vectors, a colour, a nested record and lists. The list of lists makes
// the reader recurse, and std::vector<bool> hands out proxy objects rather than real bool
// references.
struct Boat {
    int id = 0;
    float speed = 1;
    double mass = 2.5;
    bool boosted = false;
    std::string label = "boat";
    Lane lane = Lane::Left;
    Vec3 offset{1, 2, 3};
    Vec2 uv{0, 0};
    engine::Color tint;
    Tyre front;
    std::vector<Tyre> tyres;
    std::vector<int> used;
    std::vector<std::vector<float>> grid;
    std::vector<bool> flags;
};

}  // namespace

template <>
struct engine::JsonFields<Tyre> {
    // The tuple's order is the order of the written keys, and the strings are what the JSON has to
    // match.
    static constexpr auto fields =
        std::make_tuple(Field("name", &Tyre::name), Field("grip", &Tyre::grip), Field("lane", &Tyre::lane));
};

// Has to come before the first call that reads or writes a Boat, because a specialisation must be
// declared before a use that would instantiate the primary template.
template <>
struct engine::JsonFields<Boat> {
    static constexpr auto fields = std::make_tuple(
        Field("id", &Boat::id), Field("speed", &Boat::speed), Field("mass", &Boat::mass),
        Field("boosted", &Boat::boosted), Field("label", &Boat::label), Field("lane", &Boat::lane),
        Field("offset", &Boat::offset), Field("uv", &Boat::uv), Field("tint", &Boat::tint),
        Field("front", &Boat::front), Field("tyres", &Boat::tyres), Field("used", &Boat::used),
        Field("grid", &Boat::grid), Field("flags", &Boat::flags));
};

namespace {

// A boat whose every member differs from the defaults, so "kept" and "reset" can be told apart.
Boat Customised() {
    Boat b;
    b.id = 9;
    b.speed = 4.5f;
    b.mass = 7;
    b.boosted = true;
    b.label = "custom";
    b.lane = Lane::Right;
    b.offset = {7, 8, 9};
    b.uv = {0.25f, 0.75f};
    b.tint = {0.5f, 0.25f, 0, 1};
    b.front = {"hard", 0.9f, Lane::Left};
    // All three sit on Lane::Right, so a reader that reused old elements would be caught when new
    // tyres are expected on Middle.
    b.tyres = {{"a", 0.1f, Lane::Right}, {"b", 0.2f, Lane::Right}, {"c", 0.3f, Lane::Right}};
    b.used = {1, 2, 3};
    b.grid = {{1, 2}, {3}};
    b.flags = {true, false};
    return b;
}

class JsonTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(JsonTest, WritesCompactlyInDeclarationOrder) {
    // Whole numbers in float and double members keep a ".0" (speed 1 is written 1.0), while int
    // and enum members are written bare.
    EXPECT_EQ(
        engine::ToJson(Boat{}),
        R"({"id":0,"speed":1.0,"mass":2.5,"boosted":false,"label":"boat","lane":0,)"
        R"("offset":{"x":1.0,"y":2.0,"z":3.0},"uv":{"x":0.0,"y":0.0},"tint":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},)"
        R"("front":{"name":"soft","grip":0.5,"lane":1},"tyres":[],"used":[],"grid":[],"flags":[]})");
    // A list can be the root of the text as well as a record. The grip 0.1f must come out as 0.1,
    // not with the extra digits it shows once widened to double.
    EXPECT_EQ(engine::ToJson(Customised().tyres),
              R"([{"name":"a","grip":0.1,"lane":2},{"name":"b","grip":0.2,"lane":2},)"
              R"({"name":"c","grip":0.3,"lane":2}])");
}

TEST_F(JsonTest, FloatsAreWrittenAsTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // 16777216 is 2^24, past which floats no longer hold every whole number; 3.4028235e38 is the
    // largest float, and 1e-45 rounds to the smallest one above zero.
    const Case cases[] = {{0.1f, "0.1"},
                          {1.0f, "1.0"},
                          {-2.75f, "-2.75"},
                          {16777216.0f, "16777216.0"},
                          {3.4028235e38f, "3.4028235e+38"},
                          {1e-45f, "1e-45"},
                          {0.3f, "0.3"},
                          // Its shortest text, 7.038531e-26, read as a double lands on a tie and rounds to
                          // the neighbouring float.
                          {0x1.5c87fap-84f, "7.0385307e-26"}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ToJson(c.value), c.text);
        float back = 0;
        // A bare number is a complete document, so a float can be read without a record around it.
        EXPECT_TRUE(engine::OverwriteFromJson(c.text, back));
        EXPECT_EQ(back, c.value) << c.text;
    }

    // Whatever the float, its text reads back to the same bits.
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 200003) {
        // The step of 200003 gives about 21,500 samples spread over all exponents and both signs.
        // The 64-bit counter can pass 2^32 and end the loop; a 32-bit one would wrap.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // JSON has no number for infinity or NaN.
        if (!std::isfinite(f)) continue;
        float back = 0;
        ASSERT_TRUE(engine::OverwriteFromJson(engine::ToJson(f), back));
        // Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << engine::ToJson(f);
    }
}

TEST_F(JsonTest, MembersPresentOverwriteAndAbsentOnesStay) {
    Boat boat = Customised();
    // The unknown member is passed over without a warning although it holds a nested object, and
    // id accepts 3.0 because the number is whole.
    ASSERT_TRUE(engine::OverwriteFromJson(
        R"({"speed":2.5,"lane":1,"offset":{"y":-1},"front":{"grip":0.8},"unknown":{"deep":[1,2]},"id":3.0})",
        boat));
    Boat expected = Customised();
    expected.speed = 2.5f;
    expected.lane = Lane::Middle;
    expected.offset.y = -1;      // the other axes keep theirs
    expected.front.grip = 0.8f;  // the nested record keeps its name and lane
    expected.id = 3;
    EXPECT_EQ(engine::ToJson(boat), engine::ToJson(expected));
    EXPECT_EQ(LogLines().Count(LogLevel::Warning), 0u);
}

TEST_F(JsonTest, ListsAreReplacedWholeAndNewElementsStartFromDefaults) {
    Boat boat = Customised();
    // The old lists hold three tyres and three used numbers, so a reader that merged by index
    // would leave a third entry behind.
    ASSERT_TRUE(engine::OverwriteFromJson(
        R"({"tyres":[{"grip":0.7},{}],"used":[7],"grid":[[],[5,6]],"flags":[]})", boat));
    ASSERT_EQ(boat.tyres.size(), 2u);
    EXPECT_EQ(boat.tyres[0].name, "soft");  // from Tyre's defaults, not from the old first tyre
    EXPECT_EQ(boat.tyres[0].grip, 0.7f);
    EXPECT_EQ(boat.tyres[0].lane, Lane::Middle);
    EXPECT_EQ(engine::ToJson(boat.tyres[1]), engine::ToJson(Tyre{}));
    EXPECT_EQ(boat.used, std::vector<int>{7});
    // The extra parentheses keep the commas in the type and the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(boat.grid, (std::vector<std::vector<float>>{{}, {5, 6}}));
    EXPECT_TRUE(boat.flags.empty());
}

TEST_F(JsonTest, WrongTypesAreLoggedByNameAndKeepTheValue) {
    struct Case {
        const char* json;
        const char* member;
    };
    // 2.5 has a fraction, while 1e12 and 4294967296 do not fit a 32-bit int. They are refused
    // rather than cut: 4294967296 is 2^32, whose low 32 bits would read as 0. Nested members are
    // named by their path, as in 'front.name'.
    const Case cases[] = {
        {R"({"id":"three"})", "'id'"},
        {R"({"id":2.5})", "'id'"},
        {R"({"id":1e12})", "'id'"},
        {R"({"id":4294967296})", "'id'"},
        {R"({"speed":"fast"})", "'speed'"},
        {R"({"mass":null})", "'mass'"},
        {R"({"boosted":1})", "'boosted'"},
        {R"({"label":5})", "'label'"},
        {R"({"lane":"Right"})", "'lane'"},
        {R"({"used":{"0":1}})", "'used'"},
        {R"({"front":[]})", "'front'"},
        {R"({"front":{"name":false}})", "'front.name'"},
        {R"({"offset":{"x":"a"}})", "'offset.x'"},
        {R"({"offset":[1,2,3]})", "'offset'"},
    };
    for (const Case& c : cases) {
        LogLines().Clear();
        Boat boat = Customised();
        // One bad member does not fail the read, so the result is still true; the warning is the
        // sign that something was skipped.
        EXPECT_TRUE(engine::OverwriteFromJson(c.json, boat));
        EXPECT_EQ(engine::ToJson(boat), engine::ToJson(Customised())) << c.json;
        EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, c.member)) << c.json;
    }

    // A bad element of a list stays at its default; the rest of the list is read.
    LogLines().Clear();
    Boat boat = Customised();
    EXPECT_TRUE(engine::OverwriteFromJson(R"({"tyres":[{"grip":"x","name":"n"}],"used":[1,"2",3]})", boat,
                                          "boats.json"));
    ASSERT_EQ(boat.tyres.size(), 1u);
    EXPECT_EQ(boat.tyres[0].grip, 0.5f);
    EXPECT_EQ(boat.tyres[0].name, "n");
    // The bad second element still takes its place, as 0, so the 3 stays at index 2.
    EXPECT_EQ(boat.used, (std::vector<int>{1, 0, 3}));
    // The source name passed to the call follows the path, and list elements are named by index
    // from 0.
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "'tyres[0].grip' in boats.json"));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "'used[1]'"));
}

TEST_F(JsonTest, MalformedTextIsLoggedAndChangesNothing) {
    // In {"id":1,} a good id comes before the fault, yet the boat must keep its id 9: the whole
    // text has to parse before a member is touched.
    for (const char* text : {"", "{", R"({"id":1,})", R"({"id":1} trailing)", "nul", R"({"id":})"}) {
        LogLines().Clear();
        Boat boat = Customised();
        EXPECT_FALSE(engine::OverwriteFromJson(text, boat, "remote")) << text;
        EXPECT_EQ(engine::ToJson(boat), engine::ToJson(Customised())) << text;
        EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "Malformed JSON in remote")) << text;
    }
    // Well-formed, but not a record at all.
    Boat boat = Customised();
    // The text parses, so this is a type warning on the root and not a malformed-text error.
    // Unlike a bad member it returns false, since there is no record to read from.
    EXPECT_FALSE(engine::OverwriteFromJson("[1,2]", boat));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "'(root)'"));
    EXPECT_EQ(engine::ToJson(boat), engine::ToJson(Customised()));
}

TEST_F(JsonTest, WhatIsWrittenReadsBackTheSame) {
    Boat boat = Customised();
    // One third has no finite decimal form, and the values below add a tiny number, a negative
    // zero and a label with characters that need escaping next to plain UTF-8.
    boat.speed = 1.0f / 3.0f;
    boat.mass = 0.1;
    boat.offset = {1e-7f, -0.0f, 123456.79f};
    boat.label = "quote \" slash \\ newline \n ünï";
    Boat back;
    ASSERT_TRUE(engine::OverwriteFromJson(engine::ToJson(boat), back));
    EXPECT_EQ(engine::ToJson(back), engine::ToJson(boat));
    // These compare the members directly, which catches a loss that both written texts would
    // share.
    EXPECT_EQ(back.speed, boat.speed);
    EXPECT_EQ(back.mass, boat.mass);
    EXPECT_EQ(back.label, boat.label);
    EXPECT_EQ(back.flags, boat.flags);
}
