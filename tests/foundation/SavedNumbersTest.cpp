// The one checked path for stored numbers: what each kind of damaged value reads as, that the
// damaged value is kept aside as it was, and that each fault is said once.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/data/Preferences.hpp"
#include "foundation/save/PlayerPrefsVar.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "support/EngineFixture.hpp"

namespace {

class SavedNumbersTest : public testing_support::EngineTest {
protected:
    // The preferences are created anew for each test, so stored values do not carry over. The
    // engine owns them, and prefs only points at them.
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        prefs = E().FindSystem<engine::Preferences>();
    }
    // Finds the key of the kept copy in the first log line that mentions one, taking the text
    // after the eight characters of the marker up to the closing parenthesis. It returns an empty
    // string when no line has the marker, so the log should hold only the case in question.
    std::string KeptKey() const {
        for (const engine::LogLine& line : m_Log->Lines()) {
            const std::size_t at = line.text.find("kept as ");
            if (at != std::string::npos) {
                std::string key = line.text.substr(at + 8);
                return key.substr(0, key.find(')'));
            }
        }
        return {};
    }
    engine::Preferences* prefs = nullptr;
};

TEST_F(SavedNumbersTest, ADamagedNumberIsReplacedByWhatTheGameUsesAndKeptAsItWas) {
    using Store = std::function<void(engine::Preferences&)>;
    // The damaged value is given as a function because it is stored twice: once to be read and
    // repaired, and once in untouched preferences to compare the kept copy with.
    struct Case {
        const char* what;
        Store store;
        SaveKeys::Range range;
        int expected;
    };
    const SaveKeys::Range balance = SaveKeys::CurrencyBalance.range;
    // A value that can be read as a number is brought to the nearest end of its range: -5 becomes
    // 0, INT_MAX as a level becomes 1000, and the text 9999999999 becomes INT_MAX. A good number
    // of the wrong kind keeps its value, so 150.0 becomes 150. Only what is no number at all falls
    // back to the caller's default of 7.
    const Case cases[] = {
        {"a negative balance", [](auto& p) { p.SetInt("k", -5); }, balance, 0},
        {"a level far past any list", [](auto& p) { p.SetInt("k", INT_MAX); }, SaveKeys::kUpgradeLevel, 1000},
        {"a level of -1", [](auto& p) { p.SetInt("k", -1); }, SaveKeys::kUpgradeLevel, 0},
        {"a balance stored as a float", [](auto& p) { p.SetFloat("k", 150.0f); }, balance, 150},
        {"a balance stored as text", [](auto& p) { p.SetString("k", "320"); }, balance, 320},
        {"an integer beyond the int range, as text", [](auto& p) { p.SetString("k", "9999999999"); }, balance,
         INT_MAX},
        {"a float that is not a number", [](auto& p) { p.SetFloat("k", std::nanf("")); }, balance, 7},
        {"text that is no number", [](auto& p) { p.SetString("k", "lots"); }, balance, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the key and the copies kept by earlier cases have to go, so that each case starts
        // from a single stored value.
        prefs->DeleteAll();
        c.store(*prefs);
        LogLines().Clear();
        EXPECT_EQ(SavedNumbers::ReadInt("k", 7, c.range), c.expected);
        EXPECT_EQ(prefs->KindOf("k"), engine::Preferences::Kind::Int) << "replaced by the number the game uses";
        EXPECT_EQ(prefs->GetInt("k"), c.expected);
        ASSERT_EQ(LogLines().Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "Saved k was"));
        // The kept copy is the stored value, of its own kind.
        engine::Preferences original;
        c.store(original);
        const std::string kept = KeptKey();
        // Stops here if the kinds differ, or if no kept key was found, because the comparisons
        // below would then say nothing useful.
        ASSERT_EQ(prefs->KindOf(kept), original.KindOf("k"));
        EXPECT_EQ(prefs->GetString(kept), original.GetString("k"));
        EXPECT_EQ(prefs->GetInt(kept), original.GetInt("k"));
        // Said once: the next read finds the number the game uses.
        EXPECT_EQ(SavedNumbers::ReadInt("k", 7, c.range), c.expected);
        EXPECT_EQ(LogLines().Count(engine::LogLevel::Warning), 1u);
    }
    // In range, and missing: read as they are, nothing said, nothing written.
    prefs->DeleteAll();
    LogLines().Clear();
    prefs->SetInt("k", 12);
    EXPECT_EQ(SavedNumbers::ReadInt("k", 7, balance), 12);
    EXPECT_EQ(SavedNumbers::ReadInt("missing", 7, balance), 7);
    // The default is returned but not stored, so a later change of the default still reaches
    // players who have no value.
    EXPECT_FALSE(prefs->HasKey("missing"));
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Warning), 0u);
}

TEST_F(SavedNumbersTest, FlagsReadTrueOnlyForOneAndOtherNumbersBecomeZero) {
    prefs->SetInt("on", 1);
    prefs->SetInt("off", 0);
    prefs->SetInt("two", 2);
    prefs->SetFloat("float", 1.0f);
    EXPECT_TRUE(SavedNumbers::ReadFlag("on", false));
    EXPECT_FALSE(SavedNumbers::ReadFlag("off", true));
    EXPECT_TRUE(SavedNumbers::ReadFlag("missing", true));
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Warning), 0u);
    // The default is true and the answer is false: a number other than 0 or 1 is damage that reads
    // as 0, not a reason to use the default.
    EXPECT_FALSE(SavedNumbers::ReadFlag("two", true));
    EXPECT_EQ(prefs->GetInt("two", -1), 0);
    // A float of 1 still means true, but it is rewritten as an int and reported, which makes the
    // second warning.
    EXPECT_TRUE(SavedNumbers::ReadFlag("float", false));
    EXPECT_EQ(prefs->GetInt("float", -1), 1);
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Warning), 2u);
    // The typed forms read through the same path.
    prefs->SetInt("typed", -3);
    // The stored -3 is neither 0 nor 1, so the flag reads false despite its default of true.
    PlayerPrefsVars::PlayerPrefsBool typed("typed", true, true);
    EXPECT_FALSE(typed.Value());
    PlayerPrefsVars::PlayerPrefsInt count("count", 0, true, SaveKeys::kCount);
    // Stored after the variable was made, and still seen by Value. The range then lifts -9 to 0.
    prefs->SetInt("count", -9);
    EXPECT_EQ(count.Value(), 0);
    PlayerPrefsVars::PlayerPrefsFloat speed("speed", 1.5f, true);
    // Infinity is not brought to an end of a range as a large int would be; the float falls back
    // to its default of 1.5.
    prefs->SetFloat("speed", std::numeric_limits<float>::infinity());
    EXPECT_EQ(speed.Value(), 1.5f);
    // The two warnings from the plain flags, plus one each for the typed flag, the count and the
    // speed.
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Warning), 5u);
}

// Needs no engine, since Add is plain arithmetic. An ordinary sum past INT_MAX is undefined
// behaviour in C++, so the limit has to be applied without letting the int addition overflow.
TEST(SavedNumbersArithmetic, CountersSaturateAtTheEndsOfTheirRange) {
    EXPECT_EQ(SavedNumbers::Add(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SavedNumbers::Add(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(SavedNumbers::Add(SaveKeys::kMaxRaceNum, 1, SaveKeys::kRaceCount), SaveKeys::kMaxRaceNum);
    // The sum of -7 is below the range and becomes 0, so spending more than there is cannot leave
    // a negative count.
    EXPECT_EQ(SavedNumbers::Add(3, -10, SaveKeys::kCount), 0);
    EXPECT_EQ(SavedNumbers::Add(3, 4, SaveKeys::kCount), 7);
}

}  // namespace
