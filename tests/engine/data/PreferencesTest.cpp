/*
 * Checks the SQLite-backed preference store by opening, changing and reopening a file in a
 * temporary folder. Values that are set stay in memory until Flush() or the destructor writes
 * them, so the tests use inner scopes to end one store before the next one reads the file. Damage,
 * locks and odd rows are made from outside, through a second connection or by rewriting the file's
 * bytes. The outcome is then judged by the getters, by the log and by which files are left in the
 * folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/data/Preferences.hpp"
#include "support/EngineFixture.hpp"

using engine::LogLevel;
using engine::Preferences;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, so a store or a moved-aside copy from one test is not seen
// by another. The engine is set up before the folder and torn down after it.
class PreferencesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The random suffix keeps test runs that overlap in time out of each other's folders.
        m_Dir = fs::temp_directory_path() / ("floatrace-prefs-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        // The error_code form does not throw, so a folder that cannot be removed does not keep the
        // base class from tearing down.
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
        EngineTest::TearDown();
    }

    fs::path File() const { return Preferences::FileIn(m_Dir); }

    // Runs SQL against the store from a second connection, as a test's view of the file.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // SQLite allocated the message, so it must be released with SQLite's own function, which
        // accepts the null left by a statement that worked.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Finds moved-aside stores by the start of their name, since the part after "corrupt-" is not
    // known beforehand. An rfind from position 0 matches at the start or not at all.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(m_Dir))
            if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0)
                out.push_back(entry.path());
        return out;
    }

    fs::path m_Dir;
};

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // Binary mode keeps the bytes as given, and truncation drops the old content, so the file ends
    // up holding exactly these bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveAReopen) {
    {
        Preferences p(File());
        p.SetInt("coins", -42);
        p.SetFloat("volume", 0.1f);
        // SQLite turns a NaN bound as a double into NULL, so this value would be lost if it were
        // stored as a plain number.
        p.SetFloat("broken", NAN);
        p.SetString("name", "Ünïcode name");
        // An empty string is a value like others: the key must still exist after the reopen.
        p.SetString("empty", "");
        p.SetInt("gone", 1);
        // Writes "gone" to the file first, so that the delete below has a row to remove and does
        // not merely cancel a set that was never saved.
        ASSERT_TRUE(p.Flush());
        p.DeleteKey("gone");
        p.SetInt("coins", 7);
    }  // the destructor flushes the delete and the change
    {
        Preferences p(File());
        EXPECT_TRUE(p.IsBacked());
        EXPECT_EQ(p.GetInt("coins"), 7);
        EXPECT_EQ(p.GetFloat("volume"), 0.1f);
        EXPECT_TRUE(std::isnan(p.GetFloat("broken")));
        EXPECT_EQ(p.GetString("name"), "Ünïcode name");
        EXPECT_TRUE(p.HasKey("empty"));
        EXPECT_FALSE(p.HasKey("gone"));

        // The set that follows must outlive this: one flush has to clear the old rows and still
        // store "after".
        p.DeleteAll();
        p.SetInt("after", 1);
        ASSERT_TRUE(p.Flush());
    }
    Preferences p(File());
    EXPECT_FALSE(p.HasKey("coins"));
    EXPECT_FALSE(p.HasKey("name"));
    EXPECT_EQ(p.GetInt("after"), 1);
    EXPECT_EQ(LogLines().Count(LogLevel::Error), 0u);
}

TEST_F(PreferencesTest, AFailedFlushWritesNothingAndIsRetried) {
    {
        // Saved before the trigger exists, so the failed flush has an older value, 1, that must
        // still be in the file.
        Preferences p(File());
        p.SetInt("a", 1);
        ASSERT_TRUE(p.Flush());
    }
    // Make the last row of the batch fail; keys are flushed in sorted order, so "a" and "b" are
    // already written inside the transaction when "poison" aborts it.
    Sql("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    {
        Preferences p(File());
        p.SetInt("a", 2);
        p.SetInt("b", 3);
        p.SetInt("poison", 4);
        EXPECT_FALSE(p.Flush());
        EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "refused"));
        // The changes stay pending after the failure, which is what lets the same Flush() succeed
        // once the trigger is gone.
        EXPECT_TRUE(p.HasUnsavedChanges());
        {
            // A second store sees just what was committed. With a still 1 and b absent, the two
            // rows written before the failure were undone along with the batch.
            Preferences reader(File());
            EXPECT_EQ(reader.GetInt("a"), 1);
            EXPECT_FALSE(reader.HasKey("b"));
        }
        Sql("DROP TRIGGER refuse");
        EXPECT_TRUE(p.Flush());
        EXPECT_FALSE(p.HasUnsavedChanges());
    }
    Preferences p(File());
    EXPECT_EQ(p.GetInt("a"), 2);
    EXPECT_EQ(p.GetInt("b"), 3);
    EXPECT_EQ(p.GetInt("poison"), 4);
}

TEST_F(PreferencesTest, KeysAndValuesAreNeverPartOfTheSql) {
    // Pasted into a statement, the first quote would end the string literal and the rest would
    // drop the table. As key and value it has to come back unchanged.
    const std::string nasty = "it's \"quoted\"'; DROP TABLE prefs; --";
    {
        Preferences p(File());
        p.SetString(nasty, nasty);
        p.SetInt("plain", 5);
        // Sends the awkward text through the delete as well; the added x means the stored row is
        // not the one deleted.
        p.DeleteKey(nasty + "x");
    }
    Preferences p(File());
    EXPECT_EQ(p.GetString(nasty), nasty);
    EXPECT_EQ(p.GetInt("plain"), 5);
    EXPECT_EQ(LogLines().Count(LogLevel::Error), 0u);
}

TEST_F(PreferencesTest, ABrokenStoreIsMovedAsideAndTheGameStartsEmpty) {
    struct Case {
        const char* what;
        std::function<void()> make;
        // Text the log line must contain; cases that leave it out expect this general message.
        const char* reported = "cannot be read";
    };
    const Case cases[] = {
        {"garbage bytes", [this] { WriteBytes(File(), std::string(4096, '\x5a') + "not a database"); }},
        {"damaged cells",
         [this] {
             {
                 // The inner scope closes the store, so the five rows are in the file before its
                 // bytes are read.
                 Preferences p(File());
                 for (int i = 0; i < 5; ++i) p.SetInt("key" + std::to_string(i), i);
             }
             std::string bytes = ReadBytes(File());
             // Makes sure there is a third page to damage before writing into it.
             ASSERT_GE(bytes.size(), 3u * 4096u);
             // With 4096-byte pages the third one starts at offset 8192. Its first 8 bytes, the
             // page header, are left alone and the 52 bytes from 8200 to 8251 are overwritten, so
             // the page still looks like an index page but points to cells that make no sense.
             for (std::size_t i = 2 * 4096 + 8; i < 2 * 4096 + 60; ++i) bytes[i] = '\xff';  // the key index
             WriteBytes(File(), bytes);
         },
         // The report has a line per damaged cell; the log has one line for all of them.
         "integrity check: On tree page 3 cell"},
        {"another table layout", [this] { Sql("CREATE TABLE prefs(name TEXT, data BLOB)"); }},
        {"truncated pages",
         [this] {
             {
                 // 2000 values of 100 characters take about 200 KB, so the half that is left still
                 // begins with a valid header but lacks pages the tables refer to.
                 Preferences p(File());
                 for (int i = 0; i < 2000; ++i) p.SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             fs::resize_file(File(), fs::file_size(File()) / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an empty folder is what allows exactly one copy to be expected below.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        c.make();
        // Read before a store opens the file, because the copy must match it byte for byte.
        const std::string before = ReadBytes(File());
        LogLines().Clear();
        {
            Preferences p(File());
            EXPECT_TRUE(p.IsBacked());
            // Two of the cases write key1 before the damage, so finding it would mean that old
            // data had reached the new store.
            EXPECT_FALSE(p.HasKey("key1"));
            EXPECT_TRUE(LogLines().Contains(LogLevel::Error, c.reported));
            EXPECT_EQ(LogLines().Count(LogLevel::Error), 1u);  // one line says what and where it went
            // Reaches the new file when p is destroyed; the reopen at the end of the loop shows
            // that the replacement store really saves.
            p.SetInt("fresh", 1);
            // The moved-aside file is not held open by the connection that found it broken.
            const auto copies = CorruptCopies();
            ASSERT_EQ(copies.size(), 1u);
            for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
                std::error_code ec;
                // Each entry is a link to an open file. One that cannot be read gives an empty
                // path, which also differs from the copy, so descriptors that vanish during the
                // walk do no harm.
                EXPECT_NE(fs::read_symlink(fd.path(), ec), copies[0]);
            }
        }
        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), before);  // kept as it was, for recovery by hand
        Preferences p(File());
        EXPECT_EQ(p.GetInt("fresh"), 1);
    }
}

TEST_F(PreferencesTest, AStoreLockedByAnotherGameIsLeftAlone) {
    { Preferences(File()).SetInt("coins", 3); }
    // Plays the other game: while this connection holds the exclusive lock, the store can neither
    // read nor write the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Preferences p(File());
        EXPECT_FALSE(p.IsBacked());
        EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "in use"));
        p.SetInt("coins", 9);
        // Without a file behind it the store works from memory, and Flush() still reports success.
        // The 9 must not turn up on disk later, where the last check expects 3.
        EXPECT_TRUE(p.Flush());
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A busy file is not a broken one; moving it aside would take it away from the game that is
    // using it.
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_EQ(Preferences(File()).GetInt("coins"), 3);
}

// A store the game cannot open says nothing about the progress inside: it stays where it is, as it
// is, and the run works from memory.
TEST_F(PreferencesTest, AStoreThatCannotBeOpenedIsLeftWhereItIs) {
    struct Case {
        const char* what;
        fs::perms perms;
        bool loaded;        // its values are still read
        bool needsNonRoot;  // root ignores file permissions
    };
    // Without read permission the getter falls back to 0. A read-only store gives its saved 40,
    // but it still does not count as backed because changes could not be written.
    const Case cases[] = {
        {"no permission", fs::perms::none, false, true},
        {"read-only", fs::perms::owner_read, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && geteuid() == 0) continue;
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        { Preferences(File()).SetInt("coins", 40); }
        // Taken while the file is still readable; the next line may remove that permission from
        // the test itself.
        const std::string before = ReadBytes(File());
        fs::permissions(File(), c.perms);
        LogLines().Clear();
        {
            Preferences p(File());
            EXPECT_FALSE(p.IsBacked());
            EXPECT_EQ(p.GetInt("coins"), c.loaded ? 40 : 0);
            p.SetInt("coins", 41);
            EXPECT_TRUE(p.Flush());
        }
        // Counted after the store is gone, so a second complaint from the final flush would be
        // noticed too.
        EXPECT_EQ(LogLines().Count(LogLevel::Error), 1u);
        EXPECT_TRUE(CorruptCopies().empty());
        // Gives back the access that the comparison on the next line needs.
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadBytes(File()), before);
    }

    // A folder where the file should be (also what root meets).
    fs::remove_all(m_Dir);
    // Makes the store's own path a folder. The entry inside shows afterwards whether that folder
    // was left as it was.
    fs::create_directories(File() / "inside");
    LogLines().Clear();
    {
        Preferences p(File());
        EXPECT_FALSE(p.IsBacked());
        p.SetInt("coins", 1);
    }
    EXPECT_EQ(LogLines().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "cannot be opened"));
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(PreferencesTest, RowsOfAnotherKindAreLoadedAsTheyAreAndKeptAsideOnRequest) {
    { Preferences(File()).SetInt("good", 1); }
    // Four rows whose kind and value do not agree: an unknown kind, text marked as int, a number
    // too large for an int, and a blob. Each one is expected to give one warning.
    Sql("INSERT INTO prefs VALUES('flag', 'bool', 1), ('count', 'int', 'many'), ('big', 'int', 9999999999), "
        "('blob', 'int', X'00')");
    Preferences p(File());
    EXPECT_EQ(p.GetInt("good"), 1);
    // What was saved is still there for the key's reader to judge: nothing silently reads as missing.
    EXPECT_EQ(p.KindOf("flag"), Preferences::Kind::Int);
    // The kind "bool" is not known, but the value is a whole number, so it loads as an int.
    EXPECT_EQ(p.GetInt("flag"), 1);
    EXPECT_EQ(p.KindOf("count"), Preferences::Kind::String);
    EXPECT_EQ(p.GetInt("count", -1), -1);
    // 9999999999 does not fit an int, so it is kept as text with all its digits instead of being
    // cut.
    EXPECT_EQ(p.GetString("big"), "9999999999");
    // A blob fits none of the kinds, so the key reads as missing, though the row was still warned
    // about.
    EXPECT_EQ(p.KindOf("blob"), Preferences::Kind::Missing);
    EXPECT_EQ(LogLines().Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "'big'"));
    EXPECT_TRUE(CorruptCopies().empty());

    // A kept copy has the value's own kind and reaches the disk with the next flush.
    const std::string kept = p.KeepAside("big");
    EXPECT_EQ(kept.rfind("big.corrupt-", 0), 0u) << kept;
    EXPECT_NE(p.KeepAside("big"), kept) << "a second copy in the same second gets its own key";
    // With nothing to copy, the returned key is empty.
    EXPECT_TRUE(p.KeepAside("missing").empty());
    // Replaces the original alone; the copies made before it keep the old text under their own
    // keys.
    p.SetInt("big", 7);
    ASSERT_TRUE(p.Flush());
    Preferences again(File());
    EXPECT_EQ(again.GetString(kept), "9999999999");
    EXPECT_EQ(again.GetInt("big"), 7);
}

TEST_F(PreferencesTest, AGetterOfAnotherKindReturnsTheDefault) {
    // No file is given, so the store lives in memory: Flush() succeeds although IsBacked() is
    // false.
    Preferences p;
    p.SetFloat("f", 1.5f);
    p.SetInt("i", 3);
    p.SetString("s", "3");
    EXPECT_EQ(p.GetInt("f", 7), 7);
    EXPECT_EQ(p.GetString("f", "d"), "d");
    // Getters do not convert between kinds: the int 3 is not widened to a float, nor is the text
    // "3" parsed as a number.
    EXPECT_EQ(p.GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(p.GetInt("s", -1), -1);
    EXPECT_EQ(p.GetInt("missing", 11), 11);
    EXPECT_TRUE(p.HasKey("f"));
    p.SetString("i", "now text");  // a set replaces the kind
    EXPECT_EQ(p.GetInt("i", 0), 0);
    EXPECT_EQ(p.GetString("i"), "now text");
    EXPECT_TRUE(p.Flush());
    EXPECT_FALSE(p.IsBacked());
}

TEST_F(PreferencesTest, InstalledOnAnEngineAndSavedWhenItEnds) {
    E().SetSystem(std::make_unique<Preferences>(File()));
    ASSERT_NE(E().FindSystem<Preferences>(), nullptr);
    E().FindSystem<Preferences>()->SetInt("cup", 2);
    Frames(2);
    // Destroying the engine destroys the systems it owns, and the store saves in its destructor.
    // The file may be read only after this line.
    m_Engine.reset();
    EXPECT_EQ(Preferences(File()).GetInt("cup"), 2);
}

TEST_F(PreferencesTest, DataDirFollowsTheEnvironment) {
    const char* oldXdg = getenv("XDG_DATA_HOME");
    const char* oldHome = getenv("HOME");
    // Copied at once, because a later setenv may invalidate the memory that getenv returned. The
    // old pointers are used afterwards just as null checks, to tell an unset variable from an
    // empty one.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("HOME", (m_Dir / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_Dir / "xdg").c_str(), 1);
    EXPECT_EQ(engine::DataDir(), m_Dir / "xdg" / "floatrace");
    // A relative path does not count, so the folder falls back to the one under HOME, just as when
    // the variable is unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(engine::DataDir(), m_Dir / "home" / ".local" / "share" / "floatrace");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::DataDir(), m_Dir / "home" / ".local" / "share" / "floatrace");
    // An explicit folder wins over the environment and is used as given, with no "floatrace"
    // added.
    EXPECT_EQ(engine::DataDir((m_Dir / "given" / "deep").string()), m_Dir / "given" / "deep");
    // The calls above must also have created the folders, parents included, since nothing else in
    // the test does.
    for (const char* made : {"xdg/floatrace", "home/.local/share/floatrace", "given/deep"})
        EXPECT_TRUE(fs::is_directory(m_Dir / made)) << made;

    // Puts back what was there, unset included, because the environment is shared with tests that
    // run later in the same process.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}
