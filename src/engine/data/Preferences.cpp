#include "engine/data/Preferences.hpp"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/data/KeepAside.hpp"

namespace engine {

namespace {

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_Rc = sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return m_Rc == SQLITE_OK; }
    int PrepareCode() const { return m_Rc; }
    sqlite3_stmt* get() const { return m_Stmt; }
    int Step() { return sqlite3_step(m_Stmt); }
    void Reset() {
        sqlite3_reset(m_Stmt);
        sqlite3_clear_bindings(m_Stmt);
    }
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(m_Stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* m_Stmt = nullptr;
    int m_Rc = SQLITE_OK;
};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)";

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// "On tree page 3 cell 4: ... (and 4 more)" from the multi-line integrity report, whose heading
// lines ("*** in database main ***") say nothing.
std::string FirstProblem(const std::string& report) {
    std::vector<std::string> problems;
    std::size_t start = 0;
    while (start <= report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        if (!line.empty() && !line.starts_with("***")) problems.push_back(std::move(line));
        start = end + 1;
    }
    if (problems.empty()) return report;
    if (problems.size() == 1) return problems.front();
    return problems.front() + " (and " + std::to_string(problems.size() - 1) + " more)";
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path file) : m_File(std::move(file)) {
    std::error_code ec;
    if (m_File.has_parent_path()) std::filesystem::create_directories(m_File.parent_path(), ec);
    std::string error;
    OpenResult result = Open(error);
    switch (result) {
        case OpenResult::Ok:
            return;
        case OpenResult::Busy:
            Log::Error(
                "Preferences store {} is in use by another process ({}); settings will not be saved this run",
                m_File.string(), error);
            return;
        case OpenResult::Unavailable:
            Log::Error(
                "Preferences store {} cannot be opened ({}); it is left as it is and settings will not be "
                "saved this run",
                m_File.string(), error);
            return;
        case OpenResult::ReadOnly:
            Log::Error(
                "Preferences store {} is read-only; settings are loaded but will not be saved this run",
                m_File.string());
            return;
        case OpenResult::Broken:
            break;
    }
    m_Values.clear();
    const std::string moved = MoveAside();
    if (moved.empty()) {
        Log::Error(
            "Preferences store {} cannot be read ({}) nor moved aside; settings will not be saved this run",
            m_File.string(), error);
        return;
    }
    std::string again;
    if (Open(again) != OpenResult::Ok) {
        m_Values.clear();
        Log::Error(
            "Preferences store {} cannot be read ({}); moved it to {}, and a new one cannot be created ({}); "
            "settings will not be saved this run",
            m_File.string(), error, moved, again);
        return;
    }
    Log::Error("Preferences store {} cannot be read ({}); moved it to {} and starting with empty preferences",
               m_File.string(), error, moved);
}

Preferences::~Preferences() {
    Flush();
    Close();
}

void Preferences::Close() {
    if (!m_Db) return;
    // Every statement is finalized by the time this runs; a close that still fails would leave the
    // file open, so say so.
    if (int rc = sqlite3_close(m_Db); rc != SQLITE_OK)
        Log::Error("Preferences store {} did not close cleanly: {}", m_File.string(), sqlite3_errstr(rc));
    m_Db = nullptr;
}

// Opens the file, checks it and loads every row. Anything short of a clean, writable load closes
// the database again, so a broken store is never written to.
Preferences::OpenResult Preferences::Open(std::string& error) {
    m_TableMissing = false;
    int rc = sqlite3_open_v2(m_File.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenResult result = OpenResult::Ok;
    if (rc != SQLITE_OK) {
        error = m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(rc);
        result = IsBusy(rc) ? OpenResult::Busy : OpenResult::Unavailable;
    } else {
        // Statements live inside Load, so they are finalized before a failure closes the database.
        result = Load(error);
    }
    if (result == OpenResult::Ok && sqlite3_db_readonly(m_Db, "main") == 1) result = OpenResult::ReadOnly;
    if (result != OpenResult::Ok) Close();
    return result;
}

Preferences::OpenResult Preferences::Load(std::string& error) {
    // Only what proves the file itself is damaged or not ours moves it aside; an error opening or
    // reading it (permissions, I/O, memory) says nothing about the progress inside.
    auto fail = [&](int rc, std::string what) {
        error = std::move(what);
        const int primary = rc & 0xff;
        if (IsBusy(rc)) return OpenResult::Busy;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return OpenResult::Broken;
        return OpenResult::Unavailable;
    };
    sqlite3_extended_result_codes(m_Db, 1);
    sqlite3_busy_timeout(m_Db, 1000);

    int rc = SQLITE_OK;
    {
        Statement check(m_Db, "PRAGMA quick_check");
        if (!check.Ok()) return fail(check.PrepareCode(), sqlite3_errmsg(m_Db));
        rc = check.Step();
        if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(m_Db));
        // The report runs to one line per damaged cell; the first problem is enough for the log, and
        // the whole report can be had again from the moved-aside file.
        const std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + FirstProblem(verdict));
    }

    // A store without the table (a new file) gets it with its first save, in that save's
    // transaction: made here, it would write and sync the file at every first start before the
    // game has anything to keep.
    {
        Statement exists(m_Db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
        if (!exists.Ok()) return fail(exists.PrepareCode(), sqlite3_errmsg(m_Db));
        rc = exists.Step();
        if (rc == SQLITE_DONE) {
            m_TableMissing = true;
            return OpenResult::Ok;
        }
        if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(m_Db));
    }

    Statement select(m_Db, "SELECT key, kind, value FROM prefs");
    // A table of another layout under our name is a store this game cannot use.
    if (!select.Ok())
        return fail(select.PrepareCode() == SQLITE_ERROR ? SQLITE_CORRUPT : select.PrepareCode(),
                    sqlite3_errmsg(m_Db));
    while ((rc = select.Step()) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        std::string key = ColumnText(s, 0);
        const std::string kind = ColumnText(s, 1);
        const int type = sqlite3_column_type(s, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                m_Values[std::move(key)] = static_cast<int>(v);
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            m_Values[std::move(key)] = static_cast<float>(sqlite3_column_double(s, 2));
            continue;
        } else if (kind == "float" && type == SQLITE_TEXT) {  // NaN, which SQLite cannot hold as a number
            const std::string text = ColumnText(s, 2);
            char* end = nullptr;
            const float v = std::strtof(text.c_str(), &end);
            if (!text.empty() && end == text.c_str() + text.size()) {
                m_Values[std::move(key)] = v;
                continue;
            }
        } else if (kind == "string" && type == SQLITE_TEXT) {
            m_Values[std::move(key)] = ColumnText(s, 2);
            continue;
        }
        // The kind column and the value disagree (or the integer is beyond what the game keeps):
        // the value is kept as what it is, so the reader of the key sees what was saved.
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX)
                m_Values[key] = static_cast<int>(v);
            else
                m_Values[key] = std::to_string(v);
        } else if (type == SQLITE_FLOAT) {
            m_Values[key] = static_cast<float>(sqlite3_column_double(s, 2));
        } else if (type == SQLITE_TEXT) {
            m_Values[key] = ColumnText(s, 2);
        } else {
            Log::Warning("Preferences: ignoring key '{}' of kind '{}' with no readable value", key, kind);
            continue;
        }
        Log::Warning("Preferences: key '{}' of kind '{}' holds a value of another kind; loaded as it is", key,
                     kind);
    }
    if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(m_Db));
    return OpenResult::Ok;
}

// Renames the store and its journal files to "<file>.corrupt-<unix seconds>[-n]" so the player's
// data can still be recovered by hand, and so a stale journal is never replayed into a new store.
// The new name, or empty when the file could not be moved.
std::string Preferences::MoveAside() {
    const std::string target = engine::KeepAside(m_File);
    if (target.empty()) return {};
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path side = m_File.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target + suffix, ec);
    }
    return target;
}

// ---- values ----------------------------------------------------------------------------------

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Preferences::Set(std::string_view key, Value value) {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) it = m_Values.emplace(std::string(key), Value()).first;
    it->second = std::move(value);
    m_Changed.emplace(key);
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return m_Values.find(key) != m_Values.end();
}

Preferences::Kind Preferences::KindOf(std::string_view key) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return Kind::Missing;
    if (std::holds_alternative<int>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::String;
}

std::string Preferences::KeepAside(std::string_view key) {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return {};
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string stem = std::string(key) + ".corrupt-" + std::to_string(seconds);
    std::string target = stem;
    for (int n = 2; HasKey(target); ++n) target = stem + "-" + std::to_string(n);
    Value copy = it->second;
    Set(target, std::move(copy));
    return target;
}

void Preferences::DeleteKey(std::string_view key) {
    if (auto it = m_Values.find(key); it != m_Values.end()) m_Values.erase(it);
    m_Changed.emplace(key);  // also clears a row that was on disk but unreadable
}

void Preferences::DeleteAll() {
    m_Values.clear();
    m_Changed.clear();
    m_Cleared = true;
}

// ---- flush -----------------------------------------------------------------------------------

bool Preferences::Flush() {
    if (!HasUnsavedChanges()) return true;
    if (!m_Db) {  // memory only: nothing to write
        m_Changed.clear();
        m_Cleared = false;
        return true;
    }
    std::string error;
    if (!WriteChanges(error)) {
        Exec(m_Db, "ROLLBACK");
        Log::Error("Cannot save preferences to {}: {}", m_File.string(), error);
        return false;
    }
    m_Changed.clear();
    m_Cleared = false;
    if (m_OnWritten) m_OnWritten();
    return true;
}

// Keys and values only ever travel as bound parameters.
bool Preferences::WriteChanges(std::string& error) {
    auto failed = [&] {
        error = sqlite3_errmsg(m_Db);
        return false;
    };
    if (!Exec(m_Db, "BEGIN IMMEDIATE")) return failed();
    if (m_TableMissing && !Exec(m_Db, kCreateTable)) return failed();
    if (m_Cleared && !Exec(m_Db, "DELETE FROM prefs")) return failed();

    Statement upsert(m_Db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    Statement erase(m_Db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !erase.Ok()) return failed();

    for (const std::string& key : m_Changed) {
        auto it = m_Values.find(key);
        Statement& stmt = it == m_Values.end() ? erase : upsert;
        stmt.Reset();
        stmt.BindText(1, key);
        if (it != m_Values.end()) {
            if (const int* i = std::get_if<int>(&it->second)) {
                stmt.BindText(2, "int");
                sqlite3_bind_int64(stmt.get(), 3, *i);
            } else if (const float* f = std::get_if<float>(&it->second)) {
                stmt.BindText(2, "float");
                if (std::isnan(*f))
                    stmt.BindText(3, "nan");  // bound as a number SQLite would store NULL
                else
                    sqlite3_bind_double(stmt.get(), 3, *f);
            } else {
                stmt.BindText(2, "string");
                stmt.BindText(3, std::get<std::string>(it->second));
            }
        }
        if (stmt.Step() != SQLITE_DONE) return failed();
    }
    if (!Exec(m_Db, "COMMIT")) return failed();
    m_TableMissing = false;
    return true;
}

}  // namespace engine
