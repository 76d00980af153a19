#include "engine/PreferenceStore.h"

#include "engine/Clock.h"
#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <set>
#include <sqlite3.h>
#include <system_error>
#include <utility>
#include <variant>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks a file as ours so that another program's database is never mistaken for a store.
constexpr int kApplicationId = 0x484D5053;
constexpr int kSchemaVersion = 1;
// Long enough to ride out a checkpoint of another connection, short enough not to stall a frame
// for long when a second copy of the game holds the file.
constexpr int kBusyTimeoutMs = 250;

enum class Kind : int { Int = 0, Float = 1, String = 2 };

using Value = std::variant<int, float, std::string>;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Damaged files are moved aside; any other failure (locked, no permission, disk trouble) leaves
// the file alone, because it may be perfectly good.
enum class Failure { None, Damaged, Unavailable };

Failure Classify(int code)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Failure::Damaged;
    default:
        return Failure::Unavailable;
    }
}

struct OpenError {
    Failure failure = Failure::None;
    std::string reason;
};

OpenError ErrorOf(sqlite3* db, int code, std::string_view what)
{
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {Classify(code), fmt::format("{}: {}", what, message)};
}

Stmt Prepare(sqlite3* db, std::string_view sql, int& code)
{
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    return Stmt(raw);
}

int Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a one-row pragma or query and returns its first column as text.
std::optional<std::string> QueryText(sqlite3* db, std::string_view sql, int& code)
{
    Stmt stmt = Prepare(db, sql, code);
    if (code != SQLITE_OK) {
        return std::nullopt;
    }
    code = sqlite3_step(stmt.get());
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        code = SQLITE_OK;
        return std::string(text ? text : "");
    }
    if (code == SQLITE_DONE) {
        code = SQLITE_OK;
    }
    return std::nullopt;
}

std::string TimeStamp(TimePoint now)
{
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{now - day};
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix)
{
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

bool AnyExists(const fs::path& file)
{
    std::error_code ec;
    if (fs::exists(file, ec)) {
        return true;
    }
    for (auto suffix : kCompanions) {
        if (fs::exists(WithSuffix(file, suffix), ec)) {
            return true;
        }
    }
    return false;
}

// Renames the file and its journal companions to a time-stamped name beside it. The companions
// keep their suffixes so that the moved copy still opens with its last writes.
std::optional<fs::path> MoveAside(const fs::path& file)
{
    const fs::path base = WithSuffix(file, ".damaged-" + TimeStamp(Clock::UtcNow()));
    fs::path target = base;
    for (int n = 2; AnyExists(target); ++n) {
        if (n > 1000) {
            return std::nullopt;
        }
        target = WithSuffix(base, fmt::format("-{}", n));
    }
    std::error_code ec;
    if (fs::exists(file, ec)) {
        fs::rename(file, target, ec);
        if (ec) {
            log::Error("[Load&Save] Could not move {} aside: {}", file.string(), ec.message());
            return std::nullopt;
        }
    }
    for (auto suffix : kCompanions) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!fs::exists(companion, ec)) {
            continue;
        }
        fs::rename(companion, WithSuffix(target, suffix), ec);
        if (ec) {
            // A stale journal left beside a fresh store could be replayed into it.
            log::Error("[Load&Save] Could not move {} aside: {}", companion.string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

} // namespace

struct PreferenceStore::Impl {
    std::map<std::string, Value, std::less<>> values;
    // Keys set or deleted since the last successful flush; absent from `values` means deleted.
    std::set<std::string, std::less<>> dirty;
    bool clearAll = false;

    std::optional<fs::path> file;
    std::optional<fs::path> movedAside;
    std::vector<std::string> setAside;
    std::string problem;
    bool lastFlushFailed = false;
    Db db;
    Stmt upsert;
    Stmt remove;
    Stmt removeAll;

    OpenError Open(const fs::path& path);
    // Reads the entries of a file that cannot be opened for writing; false when it cannot be
    // read either.
    bool LoadReadOnly(const fs::path& path);
    OpenError Validate();
    OpenError CreateSchema();
    OpenError PrepareStatements();
    OpenError LoadRows();
    bool Write();
    void MarkDirty(std::string_view key) { dirty.emplace(key); }

    template <class T> T Get(std::string_view key, T defaultValue) const
    {
        auto it = values.find(key);
        if (it == values.end()) {
            return defaultValue;
        }
        if (const T* value = std::get_if<T>(&it->second)) {
            return *value;
        }
        return defaultValue;
    }

    void Set(std::string_view key, Value value)
    {
        auto it = values.find(key);
        if (it == values.end()) {
            values.emplace(std::string(key), std::move(value));
        } else {
            if (it->second == value) {
                return;
            }
            it->second = std::move(value);
        }
        MarkDirty(key);
    }
};

OpenError PreferenceStore::Impl::Open(const fs::path& path)
{
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) {
        return ErrorOf(db.get(), code, "open");
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing it must not fold its journal into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (OpenError error = Validate(); error.failure != Failure::None) {
        return error;
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    int rc = SQLITE_OK;
    const auto mode = QueryText(db.get(), "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "journal mode");
    }
    if (mode != "wal") {
        return {Failure::Unavailable, "journal mode: the file system refuses write-ahead logging"};
    }
    if (rc = Exec(db.get(), "PRAGMA synchronous=FULL"); rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "synchronous");
    }
    if (OpenError error = CreateSchema(); error.failure != Failure::None) {
        return error;
    }
    if (OpenError error = PrepareStatements(); error.failure != Failure::None) {
        return error;
    }
    // A store that opens but cannot take a write (its journal refused, no room left) must be
    // found now, while the player can still be told, not at the first save.
    rc = Exec(db.get(), "BEGIN IMMEDIATE;"
                        "INSERT INTO prefs (key, kind, value) VALUES (char(1), 0, 0)"
                        " ON CONFLICT (key) DO NOTHING;"
                        "DELETE FROM prefs WHERE key = char(1);"
                        "COMMIT");
    if (rc != SQLITE_OK) {
        OpenError error = ErrorOf(db.get(), rc, "write");
        Exec(db.get(), "ROLLBACK");
        return error;
    }
    return LoadRows();
}

OpenError PreferenceStore::Impl::Validate()
{
    int rc = SQLITE_OK;
    const auto integrity = QueryText(db.get(), "PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "integrity check");
    }
    if (integrity != "ok") {
        std::string report = integrity.value_or("?");
        std::replace(report.begin(), report.end(), '\n', ' ');
        return {Failure::Damaged, "integrity check: " + report};
    }

    const auto appId = QueryText(db.get(), "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "application id");
    }
    const auto version = QueryText(db.get(), "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "schema version");
    }
    const auto objects = QueryText(db.get(), "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "schema");
    }

    if (appId == "0" && version == "0" && objects == "0") {
        return {}; // a new, empty file
    }
    if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
        return {Failure::Damaged, "not a preference store of this game"};
    }
    Stmt probe = Prepare(db.get(), "SELECT key, kind, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
        return {Failure::Damaged, fmt::format("wrong schema: {}", sqlite3_errmsg(db.get()))};
    }
    return {};
}

OpenError PreferenceStore::Impl::CreateSchema()
{
    int rc = SQLITE_OK;
    const auto appId = QueryText(db.get(), "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "application id");
    }
    if (appId == std::to_string(kApplicationId)) {
        return {};
    }
    const std::string sql = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
        " WITHOUT ROWID;"
        "PRAGMA application_id={};"
        "PRAGMA user_version={};"
        "COMMIT;",
        kApplicationId, kSchemaVersion);
    if (rc = Exec(db.get(), sql.c_str()); rc != SQLITE_OK) {
        OpenError error = ErrorOf(db.get(), rc, "create schema");
        Exec(db.get(), "ROLLBACK");
        return error;
    }
    return {};
}

OpenError PreferenceStore::Impl::PrepareStatements()
{
    int rc = SQLITE_OK;
    upsert =
        Prepare(db.get(),
                "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "prepare");
    }
    remove = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "prepare");
    }
    removeAll = Prepare(db.get(), "DELETE FROM prefs", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "prepare");
    }
    return {};
}

OpenError PreferenceStore::Impl::LoadRows()
{
    int rc = SQLITE_OK;
    Stmt select = Prepare(db.get(), "SELECT key, kind, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(db.get(), rc, "read");
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const int kind = sqlite3_column_int(row, 1);
        const int type = sqlite3_column_type(row, 2);
        std::optional<Value> value;
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                value = static_cast<int>(v);
            }
        } else if (kind == static_cast<int>(Kind::Float)) {
            // SQLite keeps a NaN as NULL.
            if (type == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
            } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                value = static_cast<float>(sqlite3_column_double(row, 2));
            }
        } else if (kind == static_cast<int>(Kind::String) &&
                   (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
            value =
                std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        }
        if (!value) {
            // Only this entry is unreadable. A copy of what it held goes aside before anything
            // can write over the row.
            const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            const std::string text(raw ? raw : "",
                                   raw ? static_cast<size_t>(sqlite3_column_bytes(row, 2)) : 0u);
            const std::string aside = std::string(kSetAsidePrefix) + key;
            log::Warning("[Load&Save] The preference entry \"{}\" holds no value of its kind "
                         "({}); it starts from its default and what it held is kept under \"{}\"",
                         key, type == SQLITE_NULL ? "nothing" : text, aside);
            if (values.find(aside) == values.end()) {
                values.emplace(aside, text);
                MarkDirty(aside);
            }
            setAside.push_back(std::move(key));
            continue;
        }
        values.insert_or_assign(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        values.clear();
        return ErrorOf(db.get(), rc, "read");
    }
    return {};
}

bool PreferenceStore::Impl::LoadReadOnly(const fs::path& path)
{
    // Immutable: no journal files are made beside the file, so a folder that refuses new files
    // still lets the game read its save.
    const std::string uri = "file:" + path.string() + "?immutable=1";
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(
        uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    bool ok = code == SQLITE_OK && Validate().failure == Failure::None;
    if (ok) {
        int rc = SQLITE_OK;
        const auto appId = QueryText(db.get(), "PRAGMA application_id", rc);
        ok = rc == SQLITE_OK && appId == std::to_string(kApplicationId) &&
             LoadRows().failure == Failure::None;
    }
    db.reset();
    if (!ok) {
        values.clear();
        setAside.clear();
    }
    return ok;
}

bool PreferenceStore::Impl::Write()
{
    sqlite3* handle = db.get();
    int rc = Exec(handle, "BEGIN IMMEDIATE");
    auto fail = [&](std::string_view what) {
        problem = fmt::format("{}: {}", what, sqlite3_errmsg(handle));
        log::Error("[Load&Save] Could not save the preferences ({})", problem);
        if (!sqlite3_get_autocommit(handle)) {
            Exec(handle, "ROLLBACK");
        }
        return false;
    };
    if (rc != SQLITE_OK) {
        return fail("begin");
    }
    if (clearAll) {
        rc = sqlite3_step(removeAll.get());
        sqlite3_reset(removeAll.get());
        if (rc != SQLITE_DONE) {
            return fail("delete all");
        }
    }
    for (const std::string& key : dirty) {
        auto it = values.find(key);
        sqlite3_stmt* stmt = it == values.end() ? remove.get() : upsert.get();
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values.end()) {
            const Value& value = it->second;
            sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            return fail(it == values.end() ? "delete" : "write");
        }
    }
    if (rc = Exec(handle, "COMMIT"); rc != SQLITE_OK) {
        return fail("commit");
    }
    return true;
}

static_assert(std::is_same_v<std::variant_alternative_t<static_cast<int>(Kind::Int), Value>, int>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<int>(Kind::Float), Value>, float>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<int>(Kind::String), Value>, std::string>);

PreferenceStore::PreferenceStore() : m_Impl(std::make_unique<Impl>()) {}

PreferenceStore::PreferenceStore(const fs::path& file) : m_Impl(std::make_unique<Impl>())
{
    m_Impl->file = file;
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
    }

    OpenError error = m_Impl->Open(file);
    if (error.failure == Failure::Damaged) {
        m_Impl->upsert.reset();
        m_Impl->remove.reset();
        m_Impl->removeAll.reset();
        m_Impl->db.reset();
        m_Impl->values.clear();
        m_Impl->setAside.clear();
        m_Impl->movedAside = MoveAside(file);
        if (!m_Impl->movedAside) {
            log::Error("[Load&Save] The preference store {} is damaged ({}) and could not be moved"
                       " aside; this session's preferences will not be saved",
                       file.string(), error.reason);
            return;
        }
        log::Error("[Load&Save] The preference store {} is damaged ({}); it was moved to {} and"
                   " the game starts fresh",
                   file.string(), error.reason, m_Impl->movedAside->string());
        error = m_Impl->Open(file);
    }
    if (error.failure != Failure::None) {
        log::Error("[Load&Save] Could not open the preference store {} ({}); this session's"
                   " preferences will not be saved",
                   file.string(), error.reason);
        m_Impl->problem = error.reason;
        m_Impl->upsert.reset();
        m_Impl->remove.reset();
        m_Impl->removeAll.reset();
        m_Impl->db.reset();
        m_Impl->values.clear();
        m_Impl->setAside.clear();
        std::error_code exists;
        if (fs::is_regular_file(file, exists) && m_Impl->LoadReadOnly(file)) {
            log::Warning("[Load&Save] The preference store {} was read as it stands; nothing of"
                         " this session will be written to it",
                         file.string());
        }
        return;
    }
    // The copies of unreadable entries are on disk before the game can write over the rows.
    if (!m_Impl->setAside.empty()) {
        Flush();
    }
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::HasKey(std::string_view key) const
{
    return m_Impl->values.find(key) != m_Impl->values.end();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    return m_Impl->Get<int>(key, defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    return m_Impl->Get<float>(key, defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = m_Impl->values.find(key);
    if (it != m_Impl->values.end()) {
        if (const auto* value = std::get_if<std::string>(&it->second)) {
            return *value;
        }
    }
    return std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    m_Impl->Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
    m_Impl->Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    m_Impl->Set(key, std::string(value));
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    auto it = m_Impl->values.find(key);
    if (it == m_Impl->values.end()) {
        return;
    }
    m_Impl->values.erase(it);
    m_Impl->MarkDirty(key);
}

void PreferenceStore::DeleteAll()
{
    m_Impl->values.clear();
    m_Impl->dirty.clear();
    m_Impl->clearAll = true;
}

bool PreferenceStore::Flush()
{
    Impl& impl = *m_Impl;
    if (impl.dirty.empty() && !impl.clearAll) {
        return true;
    }
    if (!impl.file) {
        impl.dirty.clear();
        impl.clearAll = false;
        return true;
    }
    if (!impl.db) {
        // Said once: the autosave would repeat it every few seconds.
        if (!impl.lastFlushFailed) {
            log::Error(
                "[Load&Save] The preference store {} is not open; the preferences were not saved",
                impl.file->string());
        }
        impl.lastFlushFailed = true;
        return false;
    }
    if (!impl.Write()) {
        impl.lastFlushFailed = true;
        return false;
    }
    if (impl.lastFlushFailed) {
        log::Info("[Load&Save] The preferences are saved again");
    }
    impl.lastFlushFailed = false;
    impl.problem.clear();
    impl.dirty.clear();
    impl.clearAll = false;
    return true;
}

bool PreferenceStore::HasPendingChanges() const
{
    return !m_Impl->dirty.empty() || m_Impl->clearAll;
}

bool PreferenceStore::IsDurable() const
{
    return m_Impl->db != nullptr;
}

bool PreferenceStore::CannotSave() const
{
    return m_Impl->file && !m_Impl->db;
}

const std::string& PreferenceStore::Problem() const
{
    return m_Impl->problem;
}

bool PreferenceStore::LastFlushFailed() const
{
    return m_Impl->lastFlushFailed;
}

const std::vector<std::string>& PreferenceStore::SetAside() const
{
    return m_Impl->setAside;
}

const std::optional<fs::path>& PreferenceStore::MovedAside() const
{
    return m_Impl->movedAside;
}

const std::optional<fs::path>& PreferenceStore::File() const
{
    return m_Impl->file;
}

namespace {

std::unique_ptr<PreferenceStore>& InstanceSlot()
{
    static std::unique_ptr<PreferenceStore> instance;
    return instance;
}

} // namespace

PreferenceStore& PreferenceStore::Instance()
{
    auto& slot = InstanceSlot();
    if (!slot) {
        slot = std::make_unique<PreferenceStore>();
    }
    return *slot;
}

void PreferenceStore::SetInstance(std::unique_ptr<PreferenceStore> store)
{
    InstanceSlot() = std::move(store);
}

} // namespace engine
