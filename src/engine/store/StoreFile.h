#pragma once
// The SQLite file behind the preference store: opened and checked as this game's store, read
// into memory, and written one change set per transaction.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store {

// The stored kind of an entry; its number is the index of the value's type.
enum class Kind : int { Int = 0, Float = 1, String = 2 };
using Value = std::variant<int, float, std::string>;

// What the store holds in memory and what changed since the last flush.
struct Entries {
    std::map<std::string, Value, std::less<>> values;
    // Keys set or deleted since the last successful flush; absent from `values` means deleted.
    std::set<std::string, std::less<>> dirty;
    bool clearAll = false;
    // Keys of the file that held no value of their kind.
    std::vector<std::string> setAside;
};

// Damaged files are moved aside; any other failure (locked, no permission, disk trouble) leaves
// the file alone, because it may be perfectly good.
enum class Failure { None, Damaged, Unavailable };

struct OpenError {
    Failure failure = Failure::None;
    std::string reason;
};

// Owners of the SQLite handles.
struct DbCloser {
    void operator()(sqlite3* db) const;
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

class StoreFile {
public:
    // Opens or creates the file for reading and writing and reads its rows into `entries`. An
    // entry that holds no value of its kind is kept as text under the set-aside key, marked
    // changed, and named in `entries.setAside`.
    OpenError Open(const std::filesystem::path& path, Entries& entries);
    // Reads the entries of a file that cannot be opened for writing, and closes it again; false
    // (and nothing read) when it cannot be read either.
    bool LoadReadOnly(const std::filesystem::path& path, Entries& entries);
    // Writes the changed entries in one transaction; false (logged, `problem` set) when it failed.
    bool Write(const Entries& entries, std::string& problem);
    bool IsOpen() const { return m_Db != nullptr; }
    void Close();

private:
    OpenError Validate();
    OpenError CreateSchema();
    OpenError PrepareStatements();
    OpenError LoadRows(Entries& entries);

    // Declared first so that the statements are finalized before the file closes.
    Db m_Db;
    Stmt m_Upsert;
    Stmt m_Remove;
    Stmt m_RemoveAll;
};

} // namespace engine::store
