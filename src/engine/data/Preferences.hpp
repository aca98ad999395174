#pragma once
// The game's saved settings: integers, floats and strings by key. Reads and writes go to memory;
// Flush() writes every change made since the last flush (sets and deletes) to the backing store
// in one SQLite transaction, so a crash leaves either the old store or the new one, never a mix.
// The destructor flushes too. Reading a key with the getter of another kind (GetInt on a float)
// returns the default; KindOf says what a key holds, for readers that check what they are given.
//
// The backing store is one file, normally DataDir() / "prefs.sqlite3", holding the table
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL), kind 'int' | 'float' | 'string'.
// A new store's table is made by its first flush, so opening a store never writes to it.
// Only a file that is not a database, fails its integrity check or holds another table layout is
// moved aside to "prefs.sqlite3.corrupt-<unix seconds>" (with its journal), logged as an error, and
// the game starts on an empty store; nothing is ever deleted. A row whose value does not match its
// kind column is loaded as what its value is (an integer beyond the int range as its decimal text)
// with a warning, so a reader can still see what was saved; a row with no value at all is skipped. Any other failure says nothing about
// the player's progress, so the file is left where it is and this run works from memory, with one
// error line: a store locked by another running game, one that cannot be opened (permissions, a
// folder in its place, a missing data folder), and a read-only one, whose values are still loaded.
// Every statement is finalized before the connection is closed, and a failed close is logged.
//
// One per engine: engine.SetSystem(std::make_unique<Preferences>(path)), found with
// engine.FindSystem<Preferences>().
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/data/DataDir.hpp"

struct sqlite3;

namespace engine {

class Preferences {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";
    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / kFileName; }

    Preferences();                                     // memory only (tests)
    explicit Preferences(std::filesystem::path file);  // backed by an SQLite file, created when missing
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    enum class Kind { Missing, Int, Float, String };
    Kind KindOf(std::string_view key) const;
    // Copies the value under `key`, of its own kind, to "<key>.corrupt-<unix seconds>" ("-2", "-3"...
    // when taken) before a reader replaces it: what a damaged save held can still be looked at.
    // The copy goes to disk with the next flush. The new key, or empty when `key` is missing.
    std::string KeepAside(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending changes. False, with an error logged, when the store refused them; the
    // changes are then kept and tried again on the next flush.
    bool Flush();

    // Called after each flush that wrote to the file, with the file as it now stands on disk: the
    // store a run killed at that moment would leave (the soak tests start the game from each one).
    void SetOnWritten(std::function<void()> onWritten) { m_OnWritten = std::move(onWritten); }

    bool HasUnsavedChanges() const { return m_Cleared || !m_Changed.empty(); }
    bool IsBacked() const { return m_Db != nullptr; }  // false in memory or when the file failed
    const std::filesystem::path& File() const { return m_File; }

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, Busy, Unavailable, ReadOnly, Broken };

    void Set(std::string_view key, Value value);
    OpenResult Open(std::string& error);
    OpenResult Load(std::string& error);
    void Close();
    std::string MoveAside();
    bool WriteChanges(std::string& error);

    std::map<std::string, Value, std::less<>> m_Values;
    std::set<std::string, std::less<>> m_Changed;  // set or deleted since the last flush
    bool m_Cleared = false;                        // DeleteAll since the last flush
    std::filesystem::path m_File;
    sqlite3* m_Db = nullptr;
    bool m_TableMissing = false;  // a new store: its first save makes the table
    std::function<void()> m_OnWritten;
};

}  // namespace engine
