#pragma once
// The key-value preference store: typed int, float and string entries held in memory and made
// durable by Flush, which writes the changed keys in one SQLite transaction.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    // An in-memory store that never touches disk (tests, headless runs without a data folder).
    PreferenceStore();
    // Opens or creates the store file. A file that cannot be opened as this store, or is damaged,
    // is moved aside with a time stamp and the store starts empty; MovedAside() then names it.
    explicit PreferenceStore(const std::filesystem::path& file);
    // Changes not flushed by then are dropped, as they would be by a crash.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A getter asked for another kind than the entry holds returns the default; setting a key
    // to another kind replaces the entry.
    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every change since the last flush; false (and logged) when the write failed, in
    // which case the changes stay pending for the next flush.
    bool Flush();
    bool HasPendingChanges() const;
    // False for the in-memory store and for a file that could not be opened, whose Flush fails.
    bool IsDurable() const;
    // A file that cannot be written (a folder in the way, no room, no write permission): its
    // entries are still read when the file can be read, but nothing this session does is kept.
    bool CannotSave() const;
    // Why the file cannot be opened for writing, or why the last flush failed; empty otherwise.
    const std::string& Problem() const;
    // The last flush failed (it is retried by the next); cleared by one that succeeds.
    bool LastFlushFailed() const;

    const std::optional<std::filesystem::path>& MovedAside() const;
    const std::optional<std::filesystem::path>& File() const;
    // Entries of the file that held no value of their kind (NULL, another type, out of range):
    // each is kept as text under kSetAsidePrefix + its key, written at once, and named here.
    static constexpr std::string_view kSetAsidePrefix = "Unreadable_";
    const std::vector<std::string>& SetAside() const;

    // The store the game uses; a test or the host installs its own and can reset it.
    // Unset (or reset with nullptr), it is a fresh in-memory store.
    static PreferenceStore& Instance();
    static void SetInstance(std::unique_ptr<PreferenceStore> store);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace engine
