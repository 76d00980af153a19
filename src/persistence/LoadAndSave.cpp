/*
 * Passes key tests, deletions and flushes to the shared engine::PreferenceStore, each guarded by
 * the static switch m_UsePreferenceStore. Constructing a component sets that switch from its file
 * flag, and the setting remains after the component is destroyed. The load and save templates in
 * the header call the two diagnostic functions at the end, which only log and never alter a value.
 * The hexadecimal conversions stand apart and use none of this state.
 */
#include "persistence/LoadAndSave.h"

#include "engine/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <optional>

namespace {

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer must release it with free, not
    // delete. If demangling fails, the raw type name is returned.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string_view KindName(PreferenceKind kind)
{
    switch (kind) {
    case PreferenceKind::Int:
        return "int";
    case PreferenceKind::Float:
        return "float";
    default:
        return "string";
    }
}

std::optional<std::uint8_t> HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

} // namespace

// A later component takes over both the registration and the store switch from an earlier one.
LoadAndSave::LoadAndSave(bool useFile) : m_UseFile(useFile)
{
    instance = this;
    UpdateSaveFormat();
}

LoadAndSave::~LoadAndSave()
{
    // A newer component may have registered since, and destroying the older one must not clear its
    // pointer.
    if (instance == this) {
        instance = nullptr;
    }
}

void LoadAndSave::UpdateSaveFormat()
{
    m_UsePreferenceStore = !m_UseFile;
}

bool LoadAndSave::HasKey(std::string_view key)
{
    return m_UsePreferenceStore && engine::PreferenceStore::Instance().HasKey(key);
}

void LoadAndSave::DeleteKey(std::string_view key)
{
    if (m_UsePreferenceStore) {
        engine::PreferenceStore::Instance().DeleteKey(key);
    }
}

void LoadAndSave::DeleteSaveGame()
{
    if (m_UsePreferenceStore) {
        engine::PreferenceStore::Instance().DeleteAll();
    }
}

bool LoadAndSave::SaveFile()
{
    return !m_UsePreferenceStore || engine::PreferenceStore::Instance().Flush();
}

void LoadAndSave::SetSaveGame(std::string saveGame)
{
    m_SaveGame = std::move(saveGame);
}

const std::string& LoadAndSave::GetSaveGameFileName()
{
    return m_SaveGame;
}

std::string LoadAndSave::ByteArrayToString(std::span<const std::uint8_t> buffer)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(buffer.size() * 2);
    for (std::uint8_t byte : buffer) {
        // The high half of the byte comes first, so 0x1F becomes "1f"; StringToByteArray relies on
        // the same order.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::vector<std::uint8_t> LoadAndSave::StringToByteArray(std::string_view hex)
{
    if (hex.size() % 2 != 0) {
        engine::log::Warning("[Load&Save] StringToByteArray: odd length {}, no bytes read",
                             hex.size());
        return {};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto high = HexDigit(hex[i]);
        const auto low = HexDigit(hex[i + 1]);
        if (!high || !low) {
            // The position names the first bad character of the pair. Bytes decoded before it are
            // discarded, so a caller gets the whole array or none of it.
            engine::log::Warning(
                "[Load&Save] StringToByteArray: not a hexadecimal digit at {}, no bytes read",
                high ? i + 1 : i);
            return {};
        }
        // For "1f" the digits are 1 and 15, and 1 << 4 | 15 gives 31.
        bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
    }
    return bytes;
}

void LoadAndSave::ResetStatics()
{
    // A component that still exists is only unregistered, and its m_UseFile takes effect again
    // when UpdateSaveFormat is next run.
    m_SaveGame = "dynLibMgr.val";
    m_UsePreferenceStore = true;
    instance = nullptr;
}

void LoadAndSave::CheckDeclared(std::string_view key, PreferenceKind kind)
{
    // Leaves before the inventory lookup, so ordinary reads and writes do not pay for it.
    if (!engine::log::IsDebug("Load&Save")) {
        return;
    }
    const PreferenceKey* entry = preference_keys::Find(key);
    if (!entry) {
        engine::log::Info("[Load&Save] Key \"{}\" is not in the key inventory", key);
        return;
    }
    // JSON values go through the string calls, so using such a key as a string is not reported as
    // a mismatch.
    const PreferenceKind declared =
        entry->kind == PreferenceKind::Json ? PreferenceKind::String : entry->kind;
    if (declared != kind) {
        engine::log::Info("[Load&Save] Key \"{}\" is declared as {} but used as {}", key,
                          KindName(declared), KindName(kind));
    }
}

void LoadAndSave::LogUnsupportedType(std::string_view operation, std::string_view key,
                                     const std::type_info& type)
{
    engine::log::Error("[Load&Save] {}: key \"{}\" has the unsupported type {}", operation, key,
                       TypeName(type));
}
