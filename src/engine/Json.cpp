/*
 * Turns JSON text into values and back without letting parser or dump errors out as exceptions.
 * Parse checks the length and then the nesting by a plain scan, so oversized input is refused
 * before values are built for it. TryParse is the same path without the reason.
 */
#include "engine/Json.h"

#include <fmt/format.h>

namespace engine::json {
namespace {

// Depth of nesting outside strings; stops counting once the limit is passed.
std::optional<std::size_t> FindTooDeep(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside strings are not nesting, and an escaped quote does not end the string.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // Exactly maxDepth levels pass; with 64, the 65th open bracket is reported.
            if (++depth > maxDepth) {
                return i;
            }
            break;
        case ']':
        // Brackets are not matched by kind here, as the parser itself refuses "[}".
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

ParseResult Parse(std::string_view text, const ParseLimits& limits)
{
    if (text.size() > limits.maxLength) {
        return {std::nullopt,
                fmt::format("text of {} bytes is longer than {}", text.size(), limits.maxLength)};
    }
    if (auto at = FindTooDeep(text, limits.maxDepth)) {
        return {std::nullopt,
                fmt::format("nesting deeper than {} at byte {}", limits.maxDepth, *at)};
    }
    try {
        return {Json::parse(text.begin(), text.end()), {}};
    } catch (const Json::exception& e) {
        return {std::nullopt, e.what()};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

std::optional<Json> TryParse(std::string_view text, const ParseLimits& limits)
{
    return Parse(text, limits).value;
}

std::string DumpLine(const Json& value)
{
    try {
        // Indent -1 keeps the output on one line.
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
}

} // namespace engine::json
