/*
 * Opens an SQLite file as a preference store, checks it, loads its rows into memory and writes
 * changed keys back in one transaction. Open follows a fixed order: validation before anything
 * that alters the file, then journal mode, schema, prepared statements, a trial write and the
 * load. Write uses the statements that Open prepared, so it needs a successful Open first.
 * LoadReadOnly shares the validation and row loading but closes its connection again. Opening
 * errors are sorted into damaged and unavailable, each with a text reason.
 */
#include "engine/store/StoreFile.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine::store {

namespace {

namespace fs = std::filesystem;

// Marks a file as ours so that another program's database is never mistaken for a store.
constexpr int kApplicationId = 0x484D5053;
// CreateSchema writes this number and Validate demands an exact match, so raising it without a
// migration turns existing stores into Damaged ones.
constexpr int kSchemaVersion = 1;
// Long enough to ride out a checkpoint of another connection, short enough not to stall a frame
// for long when a second copy of the game holds the file.
constexpr int kBusyTimeoutMs = 250;

// The low byte of an extended code is its primary code, so SQLITE_CORRUPT_VTAB (267) masks to
// SQLITE_CORRUPT (11) and still counts as damage. Busy, full and I/O errors fall to the default.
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

// Call this before anything else touches the connection, because sqlite3_errmsg describes the
// latest call. Without a handle the text comes from the code alone.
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
        // The text belongs to the statement, which is finalized on return, so it is copied.
        // Numbers arrive converted, which is why callers compare with strings such as "0".
        return std::string(text ? text : "");
    }
    // No row is not an error: the caller gets an empty optional with SQLITE_OK, so the code and
    // the value need separate checks.
    if (code == SQLITE_DONE) {
        code = SQLITE_OK;
    }
    return std::nullopt;
}

} // namespace

void DbCloser::operator()(sqlite3* db) const
{
    // The v2 close does not refuse while statements remain; it puts off the real close until the
    // last one is finalized.
    sqlite3_close_v2(db);
}

void StmtFinalizer::operator()(sqlite3_stmt* stmt) const
{
    sqlite3_finalize(stmt);
}

// Statements go first so that the file is really closed when this returns. On a closed store it
// does nothing.
void StoreFile::Close()
{
    m_Upsert.reset();
    m_Remove.reset();
    m_RemoveAll.reset();
    m_Db.reset();
}

OpenError StoreFile::Open(const fs::path& path, Entries& entries)
{
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out the connection's own locking, so two threads must not use one StoreFile
    // at the same time.
    const int code =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually returns a handle even when opening fails. It is owned before the check so
    // that it gets closed and can still supply the message.
    m_Db.reset(raw);
    if (code != SQLITE_OK) {
        return ErrorOf(m_Db.get(), code, "open");
    }
    sqlite3_extended_result_codes(m_Db.get(), 1);
    sqlite3_busy_timeout(m_Db.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing it must not fold its journal into it.
    sqlite3_db_config(m_Db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // This must precede the journal mode switch, which rewrites the file header and must not touch
    // another program's database.
    if (OpenError error = Validate(); error.failure != Failure::None) {
        return error;
    }
    sqlite3_db_config(m_Db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    int rc = SQLITE_OK;
    const auto mode = QueryText(m_Db.get(), "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "journal mode");
    }
    if (mode != "wal") {
        return {Failure::Unavailable, "journal mode: the file system refuses write-ahead logging"};
    }
    // In WAL mode, FULL syncs the log at each commit; NORMAL could lose the latest saves in a
    // power cut.
    if (rc = Exec(m_Db.get(), "PRAGMA synchronous=FULL"); rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "synchronous");
    }
    if (OpenError error = CreateSchema(); error.failure != Failure::None) {
        return error;
    }
    if (OpenError error = PrepareStatements(); error.failure != Failure::None) {
        return error;
    }
    // A store that opens but cannot take a write (its journal refused, no room left) must be
    // found now, while the player can still be told, not at the first save.
    rc = Exec(m_Db.get(), "BEGIN IMMEDIATE;"
                          "INSERT INTO prefs (key, kind, value) VALUES (char(1), 0, 0)"
                          " ON CONFLICT (key) DO NOTHING;"
                          "DELETE FROM prefs WHERE key = char(1);"
                          "COMMIT");
    // Execution stops at the first failing statement, possibly inside the transaction. The message
    // is taken before ROLLBACK replaces it, and the rollback's own result is ignored because
    // nothing may be open.
    if (rc != SQLITE_OK) {
        OpenError error = ErrorOf(m_Db.get(), rc, "write");
        Exec(m_Db.get(), "ROLLBACK");
        return error;
    }
    return LoadRows(entries);
}

// Passes an empty new file or a store with matching ids and the expected columns. A query that
// fails goes through ErrorOf, so a locked file is Unavailable and not Damaged.
OpenError StoreFile::Validate()
{
    int rc = SQLITE_OK;
    // A sound database answers with the single row "ok". Otherwise the rows list problems, of
    // which QueryText takes the first.
    const auto integrity = QueryText(m_Db.get(), "PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "integrity check");
    }
    if (integrity != "ok") {
        std::string report = integrity.value_or("?");
        std::replace(report.begin(), report.end(), '\n', ' ');
        return {Failure::Damaged, "integrity check: " + report};
    }

    const auto appId = QueryText(m_Db.get(), "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "application id");
    }
    const auto version = QueryText(m_Db.get(), "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "schema version");
    }
    const auto objects = QueryText(m_Db.get(), "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "schema");
    }

    // All three must be zero. Another program's database may have both ids at 0, but its first
    // table makes the count nonzero and the next check refuses it.
    if (appId == "0" && version == "0" && objects == "0") {
        return {}; // a new, empty file
    }
    if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
        return {Failure::Damaged, "not a preference store of this game"};
    }
    // Compiling the query is enough to prove that the table and its columns exist, so it is never
    // stepped.
    Stmt probe = Prepare(m_Db.get(), "SELECT key, kind, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
        return {Failure::Damaged, fmt::format("wrong schema: {}", sqlite3_errmsg(m_Db.get()))};
    }
    return {};
}

// Relies on Validate having passed: the id is then either ours, with nothing to do, or 0 in an
// empty file.
OpenError StoreFile::CreateSchema()
{
    int rc = SQLITE_OK;
    const auto appId = QueryText(m_Db.get(), "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "application id");
    }
    if (appId == std::to_string(kApplicationId)) {
        return {};
    }
    // The table and both ids share one transaction, so an interrupted creation leaves an empty
    // file that Validate accepts again. The value column has no declared type, so integers, floats
    // and text are stored without conversion.
    const std::string sql = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
        " WITHOUT ROWID;"
        "PRAGMA application_id={};"
        "PRAGMA user_version={};"
        "COMMIT;",
        kApplicationId, kSchemaVersion);
    if (rc = Exec(m_Db.get(), sql.c_str()); rc != SQLITE_OK) {
        OpenError error = ErrorOf(m_Db.get(), rc, "create schema");
        Exec(m_Db.get(), "ROLLBACK");
        return error;
    }
    return {};
}

OpenError StoreFile::PrepareStatements()
{
    int rc = SQLITE_OK;
    // An existing key gets its kind and value replaced together, so an entry can change type
    // without the two disagreeing.
    m_Upsert =
        Prepare(m_Db.get(),
                "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "prepare");
    }
    m_Remove = Prepare(m_Db.get(), "DELETE FROM prefs WHERE key = ?1", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "prepare");
    }
    m_RemoveAll = Prepare(m_Db.get(), "DELETE FROM prefs", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "prepare");
    }
    return {};
}

OpenError StoreFile::LoadRows(Entries& entries)
{
    int rc = SQLITE_OK;
    Stmt select = Prepare(m_Db.get(), "SELECT key, kind, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
        return ErrorOf(m_Db.get(), rc, "read");
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The byte count sets the length, so a key with an embedded zero byte is not cut short.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const int kind = sqlite3_column_int(row, 1);
        // Read before any text or blob access to this column, since those may convert the value
        // and make its type unreliable.
        const int type = sqlite3_column_type(row, 2);
        std::optional<Value> value;
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            // An Int row holding 3000000000 exceeds 2147483647, so it stays without a value and is
            // set aside instead of wrapping.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                value = static_cast<int>(v);
            }
        } else if (kind == static_cast<int>(Kind::Float)) {
            // SQLite keeps a NaN as NULL.
            if (type == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
            } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                // Integers are accepted as well: a 3 stored as Float loads as 3.0f.
                value = static_cast<float>(sqlite3_column_double(row, 2));
            }
        } else if (kind == static_cast<int>(Kind::String) &&
                   (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            // SQLite returns a null pointer for a zero-length blob, which must load as an empty
            // string.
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
            const std::string aside = std::string(PreferenceStore::kSetAsidePrefix) + key;
            log::Warning("[Load&Save] The preference entry \"{}\" holds no value of its kind "
                         "({}); it starts from its default and what it held is kept under \"{}\"",
                         key, type == SQLITE_NULL ? "nothing" : text, aside);
            // A readable value that the file already holds under the set-aside key wins in either
            // order: read earlier, it blocks this insert; read later, insert_or_assign replaces
            // the new copy.
            if (entries.values.find(aside) == entries.values.end()) {
                entries.values.emplace(aside, text);
                // Marked changed so that the next Write stores the copy. The unreadable row itself
                // is not marked, so loading alone does not schedule its removal.
                entries.dirty.emplace(aside);
            }
            entries.setAside.push_back(std::move(key));
            continue;
        }
        entries.values.insert_or_assign(std::move(key), std::move(*value));
    }
    // Anything but SQLITE_DONE means the read broke off, and a partial set of values must not pass
    // for the whole store.
    if (rc != SQLITE_DONE) {
        entries.values.clear();
        return ErrorOf(m_Db.get(), rc, "read");
    }
    return {};
}

bool StoreFile::LoadReadOnly(const fs::path& path, Entries& entries)
{
    // Immutable: no journal files are made beside the file, so a folder that refuses new files
    // still lets the game read its save.
    const std::string uri = "file:" + path.string() + "?immutable=1";
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(
        uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    m_Db.reset(raw);
    bool ok = code == SQLITE_OK && Validate().failure == Failure::None;
    if (ok) {
        int rc = SQLITE_OK;
        // Validate also passes an empty file, which has no prefs table, and nothing creates one
        // here. Requiring our id turns that case into a plain false.
        const auto appId = QueryText(m_Db.get(), "PRAGMA application_id", rc);
        ok = rc == SQLITE_OK && appId == std::to_string(kApplicationId) &&
             LoadRows(entries).failure == Failure::None;
    }
    m_Db.reset();
    if (!ok) {
        entries.values.clear();
        entries.setAside.clear();
    }
    return ok;
}

// Either the whole change set is committed or none of it. The entries are const, so clearing
// `dirty` and `clearAll` after a success is up to the caller, and after a failure they remain for
// another try.
bool StoreFile::Write(const Entries& entries, std::string& problem)
{
    sqlite3* handle = m_Db.get();
    int rc = Exec(handle, "BEGIN IMMEDIATE");
    auto fail = [&](std::string_view what) {
        problem = fmt::format("{}: {}", what, sqlite3_errmsg(handle));
        log::Error("[Load&Save] Could not save the preferences ({})", problem);
        // Some errors, such as a full disk, make SQLite roll back by itself. Autocommit is then on
        // again, and another ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(handle)) {
            Exec(handle, "ROLLBACK");
        }
        return false;
    };
    if (rc != SQLITE_OK) {
        return fail("begin");
    }
    // The clear comes before the changed keys so that later sets survive it: with `clearAll` and a
    // dirty "a" present in `values`, the table ends up holding just "a".
    if (entries.clearAll) {
        rc = sqlite3_step(m_RemoveAll.get());
        sqlite3_reset(m_RemoveAll.get());
        if (rc != SQLITE_DONE) {
            return fail("delete all");
        }
    }
    for (const std::string& key : entries.dirty) {
        auto it = entries.values.find(key);
        // Deleting a key that the file never held affects no rows and still ends in SQLITE_DONE.
        sqlite3_stmt* stmt = it == entries.values.end() ? m_Remove.get() : m_Upsert.get();
        // SQLITE_STATIC makes no copy. The strings live in `entries` past the step, and the
        // bindings are cleared before the statement is used again.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != entries.values.end()) {
            const Value& value = it->second;
            sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                // Every float fits a double exactly, so it reads back unchanged; a NaN becomes
                // NULL, which LoadRows turns back into NaN.
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(stmt);
        // A statement must be reset before it can take the next key's bindings, whatever the step
        // returned.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            return fail(it == entries.values.end() ? "delete" : "write");
        }
    }
    if (rc = Exec(handle, "COMMIT"); rc != SQLITE_OK) {
        return fail("commit");
    }
    return true;
}

// Write stores the variant index as the kind and LoadRows compares it with Kind. Reordering either
// one would misread existing files, so it stops the build here.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<int>(Kind::Int), Value>, int>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<int>(Kind::Float), Value>, float>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<int>(Kind::String), Value>, std::string>);

} // namespace engine::store
