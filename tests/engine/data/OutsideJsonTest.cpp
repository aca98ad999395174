// JSON from outside the program is bounded before it is trusted: too large or too deep is refused
// whole, and log lines never carry more than a short excerpt of a value.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/Json.hpp"
#include "engine/data/OutsideJson.hpp"
#include "support/EngineFixture.hpp"

using engine::OutsideJson;
using Status = engine::OutsideJson::Status;

namespace {

// Wraps inner in depth levels of brackets. An object level needs a key, so it opens as {"a": and
// the centre gets a 1 when inner is empty, while a list may stay empty: Nested(2, '[', ']') is
// [[]] and Nested(2, '{', '}') is {"a":{"a":1}}.
std::string Nested(int depth, char open, char close, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open == '{' ? "{\"a\":" : std::string(1, open);
    text += inner.empty() ? (open == '{' ? "1" : "") : inner;
    text.append(static_cast<std::size_t>(depth), close);
    return text;
}

// A list nested `depth` deep, built without copying (a copy of a deep value recurses).
nlohmann::json DeepList(int depth) {
    nlohmann::json root = nlohmann::json::array();
    nlohmann::json* cur = &root;
    // Starts at 1 because the root is already one level. The next push goes into the new child and
    // not its parent, so the parent's storage does not move again and cur stays valid.
    for (int i = 1; i < depth; ++i) {
        cur->push_back(nlohmann::json::array());
        cur = &cur->back();
    }
    return root;
}

struct Speed {
    int laps = 3;
    float top = 1;
    std::vector<int> marks;
};

class OutsideJsonTest : public testing_support::EngineTest {};

}  // namespace

template <>
struct engine::JsonFields<Speed> {
    static constexpr auto fields = std::make_tuple(Field("laps", &Speed::laps), Field("top", &Speed::top),
                                                   Field("marks", &Speed::marks));
};

TEST_F(OutsideJsonTest, DepthAndSizeAreBounded) {
    struct Case {
        std::string name, text;
        Status status;
    };
    // Leaves two bytes for the brackets: "[" + atLimit + "]" is exactly at the limit, and one more
    // space goes over it.
    const std::string atLimit(engine::kOutsideJsonMaxBytes - 2, ' ');
    // An empty list at the centre counts as a level, so 64 brackets pass and 65 do not. Lists and
    // objects share one count: 33 lists around 32 objects make 65.
    const Case cases[] = {
        {"64 lists", Nested(64, '[', ']'), Status::Ok},
        {"64 objects", Nested(64, '{', '}'), Status::Ok},
        {"65 lists", Nested(65, '[', ']'), Status::TooDeep},
        {"65 mixed", Nested(33, '[', ']', Nested(32, '{', '}')), Status::TooDeep},
        {"80,000 lists", Nested(80000, '[', ']'), Status::TooDeep},
        {"1 MiB exactly", "[" + atLimit + "]", Status::Ok},
        {"1 MiB and a byte", "[" + atLimit + " ]", Status::TooLarge},
        {"malformed", "{\"a\":", Status::Malformed},
        {"empty", "", Status::Malformed},
    };
    for (const Case& c : cases) {
        OutsideJson parsed = engine::ParseOutsideJson(c.text);
        EXPECT_EQ(parsed.status, c.status) << c.name;
        if (!parsed) {
            // A refused text leaves null behind, so a caller cannot pick up a half-read document.
            EXPECT_TRUE(parsed.value.is_null()) << c.name;
        }
    }
    EXPECT_EQ(engine::ParseOutsideJson(Nested(65, '[', ']')).Describe(), "nested deeper than 64 levels");
}

TEST_F(OutsideJsonTest, FilesAreReadOnlyUpToTheLimit) {
    // This device never reaches an end, so the call returns only if reading stops at the limit.
    EXPECT_EQ(engine::ReadOutsideJsonFile("/dev/zero").status, Status::TooLarge);
    EXPECT_EQ(
        engine::ReadOutsideJsonFile(std::filesystem::temp_directory_path() / "no-such-floatrace.json").status,
        Status::Missing);
    // A folder exists but cannot be read as a file, which is told apart from a missing path.
    EXPECT_EQ(engine::ReadOutsideJsonFile(std::filesystem::temp_directory_path()).status, Status::Unreadable);
    const auto file =
        std::filesystem::temp_directory_path() /
        ("floatrace-outside-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is read back.
    std::ofstream(file) << R"({"laps": 5})";
    OutsideJson parsed = engine::ReadOutsideJsonFile(file);
    // Removed before the assertions, so a failing one does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed.value["laps"], 5);
}

TEST_F(OutsideJsonTest, LogLinesCarryAShortExcerptOfTheValue) {
    // A 20,000-deep list of the wrong type used to be printed whole, recursing all the way down.
    Speed s;
    nlohmann::json doc = nlohmann::json::object();
    // The temporary is moved in; copying a list 20,000 deep would recurse once per level.
    doc["laps"] = DeepList(20000);
    doc["top"] = std::string(5000, 'x');
    // Both members have the wrong type, so the read still succeeds and gives one warning for each.
    EXPECT_TRUE(engine::OverwriteFromJsonValue(doc, s, "served"));
    ASSERT_EQ(LogLines().Count(engine::LogLevel::Warning), 2u);
    for (const auto& line : LogLines().Lines()) EXPECT_LT(line.text.size(), 400u) << line.text;
    EXPECT_TRUE(
        LogLines().Contains("'laps' in served has the wrong type: expected an integer, found array [[[["));
    // A value that is already short is given in full.
    EXPECT_EQ(engine::JsonExcerpt(nlohmann::json::parse(R"({"a":[1,2],"b":"c"})")), R"({"a":[1,2],"b":"c"})");
}

TEST_F(OutsideJsonTest, AllOrNothingChecksTypesRangesAndRowsOfEmptyLists) {
    struct Case {
        const char* json;
        const char* problem;  // empty: applied
    };
    // A number of the right kind that does not fit is told apart from a wrong type: 1e20 is whole
    // but too large for an int, and -2147483649 is one below the smallest int, whereas 2.5 is no
    // integer at all. 1e300 fits a double but not a float.
    const Case cases[] = {
        {R"({"laps":7,"marks":[1,2]})", ""},
        {R"({"laps":99999999999,"top":2})", "laps is out of range: 99999999999"},
        {R"({"laps":1e20})", "laps is out of range"},
        {R"({"laps":-2147483649})", "laps is out of range"},
        {R"({"top":1e300})", "top is out of range"},
        {R"({"laps":2.5})", "laps has the wrong type"},
        {R"({"marks":[1,"two"]})", "marks[1] has the wrong type"},
        {R"({"marks":[1,4294967296]})", "marks[1] is out of range"},
        {"[1]", "(root) has the wrong type"},
    };
    for (const Case& c : cases) {
        Speed s;
        // Differs from the default 1, so an untouched record can be told from one that was reset.
        s.top = 9;
        const std::string problem = engine::OverwriteAllOrNothing(nlohmann::json::parse(c.json), s);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.json;
            EXPECT_EQ(s.laps, 7);
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.json << " -> " << problem;
            // In the second case top is a good 2, yet it must still read 9.0 because laps was
            // refused. Likewise marks stays empty although its first element was fine.
            EXPECT_EQ(engine::ToJson(s), R"({"laps":3,"top":9.0,"marks":[]})") << c.json;
        }
    }
    EXPECT_EQ(LogLines().Lines().size(), 0u);  // the caller writes the one line
}
