/*
 * Keeps preferences as typed values in memory and writes the changes to a file on Flush. Getters
 * read memory; setters and deletes also record what changed, in dirty or clearAll, and Flush hands
 * that record to the StoreFile and clears it once the write has succeeded. The constructor loads
 * the file and settles whether the session can save: a damaged file is moved away and a new one
 * opened in its place, while after other failures the store works in memory only. A process-wide
 * instance is made on first request.
 */
#include "engine/PreferenceStore.h"

#include "engine/Log.h"
#include "engine/store/MoveAside.h"
#include "engine/store/StoreFile.h"

#include <system_error>
#include <utility>
#include <variant>

namespace engine {

namespace fs = std::filesystem;
using store::Failure;
using store::OpenError;
using store::Value;

// The entries in memory and the file they are flushed to.
struct PreferenceStore::Impl : store::Entries {
    // Empty for the in-memory store, which is how Flush and CannotSave tell it from a store whose
    // file failed to open.
    std::optional<fs::path> file;
    std::optional<fs::path> movedAside;
    std::string problem;
    // Keeps the not-open error from being logged at every flush and lets the next success be
    // announced.
    bool lastFlushFailed = false;
    store::StoreFile db;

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
            // An unchanged value does not mark the key, so it causes no write. The comparison
            // includes the kind: a float 1.0 over an int 1 is a change.
            if (it->second == value) {
                return;
            }
            it->second = std::move(value);
        }
        MarkDirty(key);
    }
};

PreferenceStore::PreferenceStore() : m_Impl(std::make_unique<Impl>()) {}

PreferenceStore::PreferenceStore(const fs::path& file) : m_Impl(std::make_unique<Impl>())
{
    m_Impl->file = file;
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
    }

    OpenError error = m_Impl->db.Open(file, *m_Impl);
    if (error.failure == Failure::Damaged) {
        // Whatever was read before the damage showed is dropped, and the file is closed before it
        // is moved.
        m_Impl->db.Close();
        m_Impl->values.clear();
        m_Impl->setAside.clear();
        m_Impl->movedAside = store::MoveAside(file);
        if (!m_Impl->movedAside) {
            log::Error("[Load&Save] The preference store {} is damaged ({}) and could not be moved"
                       " aside; this session's preferences will not be saved",
                       file.string(), error.reason);
            return;
        }
        log::Error("[Load&Save] The preference store {} is damaged ({}); it was moved to {} and"
                   " the game starts fresh",
                   file.string(), error.reason, m_Impl->movedAside->string());
        // Tried once more on the path that is now free; a second failure, damage included, falls
        // to the check below.
        error = m_Impl->db.Open(file, *m_Impl);
    }
    if (error.failure != Failure::None) {
        log::Error("[Load&Save] Could not open the preference store {} ({}); this session's"
                   " preferences will not be saved",
                   file.string(), error.reason);
        m_Impl->problem = error.reason;
        m_Impl->db.Close();
        m_Impl->values.clear();
        m_Impl->setAside.clear();
        std::error_code exists;
        // The file stays where it is. The check keeps a folder in the way from being read, and its
        // error code form does not throw.
        if (fs::is_regular_file(file, exists) && m_Impl->db.LoadReadOnly(file, *m_Impl)) {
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

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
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
    // The key is marked although its value is gone, so the removal itself is pending for Flush.
    m_Impl->MarkDirty(key);
}

void PreferenceStore::DeleteAll()
{
    m_Impl->values.clear();
    // Earlier single changes no longer matter once everything goes. Keys set afterwards are marked
    // again: set a, DeleteAll, set b leaves b alone in dirty, with clearAll on.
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
        // With no file there is nothing to write; dropping the marks keeps HasPendingChanges from
        // staying true.
        impl.dirty.clear();
        impl.clearAll = false;
        return true;
    }
    if (!impl.db.IsOpen()) {
        // Said once: the autosave would repeat it every few seconds.
        if (!impl.lastFlushFailed) {
            log::Error(
                "[Load&Save] The preference store {} is not open; the preferences were not saved",
                impl.file->string());
        }
        impl.lastFlushFailed = true;
        return false;
    }
    // On failure dirty and clearAll are left as they are, so the next Flush tries the same changes
    // again.
    if (!impl.db.Write(impl, impl.problem)) {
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
    return m_Impl->db.IsOpen();
}

bool PreferenceStore::CannotSave() const
{
    return m_Impl->file && !m_Impl->db.IsOpen();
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

// Destroys the store installed before without flushing it, so flush that one first, and do not use
// references from earlier Instance() calls afterwards.
void PreferenceStore::SetInstance(std::unique_ptr<PreferenceStore> store)
{
    InstanceSlot() = std::move(store);
}

} // namespace engine
