#pragma once
// Bounded, non-throwing JSON parsing and one-line dumping for save records and imported texts.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using Json = nlohmann::ordered_json;

struct ParseLimits {
    std::size_t maxLength = 8u << 20; // bytes of text
    int maxDepth = 64;                // nested arrays and objects
};

struct ParseResult {
    std::optional<Json> value; // set on success
    std::string error;         // why it failed, for the log
    explicit operator bool() const { return value.has_value(); }
};

// Strict JSON (no comments, no trailing text); never throws.
ParseResult Parse(std::string_view text, const ParseLimits& limits = {});
// The same, without the reason.
std::optional<Json> TryParse(std::string_view text, const ParseLimits& limits = {});

// Compact single-line text (line breaks inside strings are escaped); invalid UTF-8 in strings is
// replaced rather than thrown.
std::string DumpLine(const Json& value);

// Copies object[key] into field when present and of a fitting type, leaving field as it was
// otherwise, so that reading a record overwrites only what the text holds. False when the key is
// present but does not fit.
template <class T> bool ReadField(const Json& object, std::string_view key, T& field)
{
    if (!object.is_object()) {
        return false;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    try {
        T value = it->template get<T>();
        field = std::move(value);
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

} // namespace engine::json
