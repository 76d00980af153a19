/*
 * Each test gets a unique folder from TempDir and builds file names in it with operator/.
 * ReadBytes and WriteBytes handle a file whole, and RawDb runs SQL on it, reporting failed
 * statements through return values. A RawDb declared after its TempDir is destroyed first, so the
 * connection is closed before the folder goes.
 */
#pragma once
// Shared by the store tests: a scratch folder removed afterwards, and raw SQLite access to a store
// file that goes around the store itself.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace store_test {

class TempDir {
public:
    TempDir()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string, and m_Path takes it only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "hm-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_Path = pattern;
    }
    ~TempDir()
    {
        // The error_code overload reports failures without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

private:
    std::filesystem::path m_Path;
};

inline std::string ReadBytes(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain connection to a store file, for planting faults and checking what is on disk.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file)
    {
        // With the CREATE flag a missing file is no error.
        if (sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + file.string());
        }
    }
    ~RawDb() { sqlite3_close_v2(m_Db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const std::string& sql) const
    {
        return sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // First column of every row, as text; nullopt when the statement fails.
    std::optional<std::vector<std::string>> Column(const std::string& sql) const
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_Db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            return std::nullopt;
        }
        std::vector<std::string> rows;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // SQL NULL comes back as a null pointer and is stored as "", so callers cannot tell it
            // from empty text.
            rows.emplace_back(text ? text : "");
        }
        sqlite3_finalize(stmt);
        // The loop ends on SQLITE_DONE or on an error; after an error the rows read so far are
        // dropped.
        if (rc != SQLITE_DONE) {
            return std::nullopt;
        }
        return rows;
    }

    bool IntegrityOk() const
    {
        // SQLite answers a sound database with the single row "ok" and otherwise lists problems; a
        // failed statement also counts as not ok.
        auto rows = Column("PRAGMA integrity_check");
        return rows && rows->size() == 1 && rows->front() == "ok";
    }

private:
    sqlite3* m_Db = nullptr;
};

} // namespace store_test
