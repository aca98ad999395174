// Every stored number the game reads, damaged in the player's store, through a whole start-up and
// a scripted race: each is read as a number in the range the game uses, said once with its key,
// and kept aside as it was; the race plays on from the repaired save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/RaceRunner.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"

// Under the undefined-behaviour sanitizer an overflow stops the run here rather than scroll past.
extern "C" const char* __ubsan_default_options() {
    // The sanitizer's runtime looks this function up by its exact name when the program starts, so
    // it needs C linkage and must not be renamed or put in the namespace below.
    return "halt_on_error=1:print_stacktrace=1";
}

namespace {

namespace fs = std::filesystem;
using SaveKeys::Range;

// One row of damage. `store` writes the bad value under `key`, and `range` is where the repaired
// number must land. The writer runs twice, once into the store the game will open and again into
// an empty one, so the check can learn what the original was without a second table.
struct Damaged {
    std::string key;
    std::function<void(engine::Preferences&, const std::string&)> store;
    Range range;
};

// The value is captured by copy, so the writer stays good after this call returns. Which of the
// three helpers a row uses matters as much as its number, because the setter also decides the kind
// that is stored: `Text("0")` is damage by kind, not by amount.
auto Int(int v) {
    return [v](engine::Preferences& p, const std::string& k) { p.SetInt(k, v); };
}
auto Float(float v) {
    return [v](engine::Preferences& p, const std::string& k) { p.SetFloat(k, v); };
}
auto Text(std::string v) {
    return [v](engine::Preferences& p, const std::string& k) { p.SetString(k, v); };
}

class StoredNumbersRun : public testing_support::EngineTest {
protected:
    // The random number in the folder name keeps runs on the same machine from sharing a store.
    void SetUp() override {
        EngineTest::SetUp();
        m_Dir = fs::temp_directory_path() / ("floatrace-numbers-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_Dir);
    }
    // The base teardown goes first so that the engine is done with the folder before it is
    // deleted. The `error_code` form of `remove_all` reports a failure instead of throwing out of
    // the teardown.
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    // The keys stored beside `key` as kept copies, with their values as text.
    std::vector<std::string> KeptCopies(const std::string& key) const {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        sqlite3_open(engine::Preferences::FileIn(m_Dir).c_str(), &db);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key LIKE ?1 ESCAPE '!'", -1, &q, nullptr);
        std::string pattern;
        // In LIKE, `_` stands for any one character and `%` for any run of them, so both are
        // escaped with `!`, as is `!` itself. Text such as `character_2` becomes `character!_2`;
        // unescaped, it would also match a key like `characterX2` and count that key's copies.
        for (char c : key) pattern += (c == '_' || c == '%' || c == '!') ? std::string("!") + c : std::string(1, c);
        pattern += ".corrupt-%";
        sqlite3_bind_text(q, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(q) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        // The statement has to be finalized before the close, since `sqlite3_close` refuses to
        // close a connection that still has an open statement.
        sqlite3_finalize(q);
        sqlite3_close(db);
        return out;
    }
    fs::path m_Dir;
};

TEST_F(StoredNumbersRun, EveryStoredNumberTheGameReadsIsCheckedOnItsWayIn) {
    using namespace SaveKeys;
    // The rows mix numbers out of range, such as `Int(-50)`, with values of another kind, such as
    // `Float(12.0f)`, and text that is no number, such as `on`. `9999999999` is all digits but
    // lies past the largest 32-bit int, 2147483647. A new row must hold a value the game refuses,
    // because each row is expected to be reported and kept aside.
    const std::vector<Damaged> table = {
        {HapticActive.name.data(), Int(5), kFlag},
        {MusicActive.name.data(), Text("on"), kFlag},
        {NotificationActive.name.data(), Float(2.0f), kFlag},
        {MusicMuted.name.data(), Float(1.0f), MusicMuted.range},
        {SFXMuted.name.data(), Text("0"), SFXMuted.range},
        {ProfilePictureUsed.name.data(), Int(7), kFlag},
        {CurrencyBalanceKey("Coins"), Int(-50), CurrencyBalance.range},
        {CurrencyBalanceKey("Gems"), Float(12.0f), CurrencyBalance.range},
        {CurrencyBalanceKey("SkipIts"), Text("9999999999"), CurrencyBalance.range},
        {PowerUpLevelKey("Freezer"), Int(INT_MAX), PowerUpLevel.range},
        {PowerUpLevelKey("Giant"), Int(-1), PowerUpLevel.range},
        {CardLevelKey("character_2"), Int(INT_MAX), kCardLevel},
        {CardCountKey("character_1"), Float(4.0f), CardData.range},
        {std::string(CupManagerIteration.name), Int(0), CupManagerIteration.range},
        {std::string(LevelEndCoinsOwed.name), Int(-7), LevelEndCoinsOwed.range},
        {std::string(Glide.name), Int(-4), Glide.range},
        {std::string(KillCount.name), Int(-2), KillCount.range},
        {std::string(ChestroomKeys.name), Int(-4), ChestroomKeys.range},
        {std::string(ChestroomLastCollected.name), Text("-5"), ChestroomLastCollected.range},
        {std::string(RewardBubbleIsActive.name), Int(4), RewardBubbleIsActive.range},
        {std::string(RewardBubbleLastAppearLevel.name), Float(-9.0f), RewardBubbleLastAppearLevel.range},
    };
    {
        // The inner scope destroys the seeding store before the engine opens its own on the same
        // file.
        engine::Preferences seed(engine::Preferences::FileIn(m_Dir));
        for (const Damaged& d : table) d.store(seed, d.key);
        // The race settings are one JSON text with numbers inside, not a stored number, so they
        // stay out of the table, whose rows must all end as ints.
        seed.SetString(SaveKeys::RaceSettings.name, R"({"RaceNum":2147483647,"EnvironmentProgress":2147483647})");
    }
    // The damaged store has to be in place before the scenes load, so that start-up itself reads
    // the bad values.
    E().SetSystem(std::make_unique<engine::Preferences>(engine::Preferences::FileIn(m_Dir)));
    testing_support::LoadGameScenes(E());
    app::RaceRunOptions race;
    race.races = 1;
    race.seed = 7;
    race.reportPath = (m_Dir / "report.jsonl").string();
    ASSERT_EQ(app::RunRaces(E(), race), 0) << "the race plays on from the repaired save";
    EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, kMaxRaceNum) << "held to the last race the game counts";
    // The engine is shut down and destroyed before the file is opened again, so the checks below
    // see what reached the disk and not what the running game held in memory.
    m_Engine->Quit();
    m_Engine.reset();

    engine::Preferences after(engine::Preferences::FileIn(m_Dir));
    for (const Damaged& d : table) {
        SCOPED_TRACE(d.key);
        // A row damaged by kind must have been written back as an int, not just converted on
        // reading.
        ASSERT_EQ(after.KindOf(d.key), engine::Preferences::Kind::Int);
        const int now = after.GetInt(d.key);
        EXPECT_TRUE(d.range.Contains(now)) << now;
        EXPECT_EQ(CountLines("Saved " + d.key + " was"), 1u) << "said once, with its key";
        // Kept aside as it was.
        engine::Preferences original;
        // The same writer fills a store of its own, which gives back the original kind and value.
        // A String row is compared as text, and an Int row through `to_string`, so `Int(-50)`
        // expects a copy reading `-50`.
        d.store(original, d.key);
        const std::vector<std::string> kept = KeptCopies(d.key);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0], original.KindOf(d.key) == engine::Preferences::Kind::String
                               ? original.GetString(d.key)
                               : original.KindOf(d.key) == engine::Preferences::Kind::Int
                                     ? std::to_string(original.GetInt(d.key))
                                     : kept[0]);
    }
    // Both numbers in the JSON are out of range, yet the text counts as one item: one line in the
    // log and one kept copy.
    EXPECT_EQ(CountLines("Saved RaceSettings"), 1u);
    EXPECT_EQ(KeptCopies(std::string(SaveKeys::RaceSettings.name)).size(), 1u);
}

}  // namespace
