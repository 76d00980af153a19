#pragma once
// The small typed access layer over the preference store, used for the keys of the previous save
// format and for the test whether such a save is present. All operations are static; with the
// layer inactive (file mode) every one of them is inert.
#include "engine/PreferenceStore.h"
#include "persistence/PreferenceKeys.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class LoadAndSave {
public:
    // Name of a save-game file for the file mode; settable and readable, read by nothing else.
    static inline std::string m_SaveGame = "dynLibMgr.val";
    // The layer reads and writes the preference store; when false every operation is inert.
    static inline bool m_UsePreferenceStore = true;
    // The one component in the scene; not owned.
    static inline LoadAndSave* instance = nullptr;

    // The file mode has no storage of its own: choosing it makes the layer inert.
    bool m_UseFile = false;

    // Creation registers the component as `instance` and runs UpdateSaveFormat.
    explicit LoadAndSave(bool useFile = false);
    ~LoadAndSave();
    LoadAndSave(const LoadAndSave&) = delete;
    LoadAndSave& operator=(const LoadAndSave&) = delete;

    void UpdateSaveFormat();

    static bool HasKey(std::string_view key);

    // T is std::string, int or float; any other T logs an error naming the key and the type and
    // gives T's zero value. An entry of another kind reads as the default.
    template <class T> static T LoadValue(std::string_view key, T defaultVal);
    // A text default reads a string.
    static std::string LoadValue(std::string_view key, const char* defaultVal)
    {
        return LoadValue<std::string>(key, defaultVal ? defaultVal : "");
    }

    // T is string-like (std::string, std::string_view, a C string), int or float; any other T
    // logs an error naming the key and the type and stores nothing. Does not flush.
    template <class T> static void SaveValue(std::string_view key, const T& value);

    static void DeleteKey(std::string_view key);
    // Removes every entry of the store, not only the legacy keys.
    static void DeleteSaveGame();
    // Flushes the store; false when the flush failed (true when inert).
    static bool SaveFile();

    static void SetSaveGame(std::string saveGame);
    static const std::string& GetSaveGameFileName();

    // Two lowercase hexadecimal digits per byte, no separators.
    static std::string ByteArrayToString(std::span<const std::uint8_t> buffer);
    // The inverse, either letter case. Text of odd length or with any character that is not a
    // hexadecimal digit gives an empty array and a warning: half a byte is never guessed.
    static std::vector<std::uint8_t> StringToByteArray(std::string_view hex);

    // Puts the statics back to their start values (tests, a new host).
    static void ResetStatics();

private:
    // With the "Load&Save" debug switch on, reports a key missing from the key inventory or used
    // with another kind than declared there.
    static void CheckDeclared(std::string_view key, PreferenceKind kind);
    static void LogUnsupportedType(std::string_view operation, std::string_view key,
                                   const std::type_info& type);
};

template <class T> T LoadAndSave::LoadValue(std::string_view key, T defaultVal)
{
    if (!HasKey(key)) {
        return defaultVal;
    }
    if (!m_UsePreferenceStore) {
        return T{};
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    if constexpr (std::is_same_v<T, std::string>) {
        CheckDeclared(key, PreferenceKind::String);
        return store.GetString(key, defaultVal);
    } else if constexpr (std::is_same_v<T, int>) {
        CheckDeclared(key, PreferenceKind::Int);
        return store.GetInt(key, defaultVal);
    } else if constexpr (std::is_same_v<T, float>) {
        CheckDeclared(key, PreferenceKind::Float);
        return store.GetFloat(key, defaultVal);
    } else {
        LogUnsupportedType("LoadValue", key, typeid(T));
        return T{};
    }
}

template <class T> void LoadAndSave::SaveValue(std::string_view key, const T& value)
{
    if (!m_UsePreferenceStore) {
        return;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>) {
        CheckDeclared(key, PreferenceKind::String);
        store.SetString(key, value ? std::string_view(value) : std::string_view());
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        CheckDeclared(key, PreferenceKind::String);
        store.SetString(key, std::string_view(value));
    } else if constexpr (std::is_same_v<T, int>) {
        CheckDeclared(key, PreferenceKind::Int);
        store.SetInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        CheckDeclared(key, PreferenceKind::Float);
        store.SetFloat(key, value);
    } else {
        LogUnsupportedType("SaveValue", key, typeid(T));
    }
}
