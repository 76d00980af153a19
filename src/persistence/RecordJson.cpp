/*
 * Converts between JSON values and the plain C++ members of save records. On the way in, each
 * FromJson overload checks the JSON type, and for integers the range, then fills the member or
 * explains the refusal in the error text. On the way out, FloatValue and DoubleValue replace
 * numbers JSON cannot hold, and Dump turns a value into text. Nothing is kept between calls.
 */
#include "persistence/RecordJson.h"

#include <charconv>
#include <fmt/format.h>

namespace record_json {
namespace {

// Whole numbers may arrive as integers or as floats with no fraction (1000.0); both fit an
// integer member when they are in its range.
template <class T> bool IntegerFromJson(const Json& j, T& out, std::string& error)
{
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    // Unsigned must be tested first: is_number_integer is true for unsigned values as well, and
    // reading one above the signed 64-bit range as int64 would change it.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(hi)) {
            out = static_cast<T>(v);
            return true;
        }
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        // The cmp functions compare by mathematical value, so -1 is refused for an unsigned member
        // instead of being converted to a huge number.
        if (std::cmp_greater_equal(v, lo) && std::cmp_less_equal(v, hi)) {
            out = static_cast<T>(v);
            return true;
        }
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        // 2^64 and -2^63 are exact doubles; comparing against them avoids a rounding of hi.
        const double top = std::is_same_v<T, std::uint64_t> ? 18446744073709551616.0
                                                            : static_cast<double>(hi) + 1.0;
        // The range is checked before the cast because converting an out-of-range double to an
        // integer is undefined. For int32, top is 2147483648.0: 2147483647.0 passes and
        // 2147483648.0 does not. The trunc test refuses 1.5.
        if (std::isfinite(v) && std::trunc(v) == v && v >= static_cast<double>(lo) && v < top) {
            out = static_cast<T>(v);
            return true;
        }
    } else {
        error = fmt::format("expected a number, found {}", j.type_name());
        return false;
    }
    // Numbers with a fraction end here too, so 1.5 is also reported as out of range.
    error = fmt::format("{} is out of range", Dump(j));
    return false;
}

} // namespace

std::string Dump(const Json& value)
{
    std::string text;
    try {
        // Invalid UTF-8 is written as the replacement character instead of making dump throw.
        text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
    // These characters only ever stand inside strings, so a plain replacement keeps the JSON.
    if (text.find_first_of("~*|@") == std::string::npos) {
        return text;
    }
    std::string out;
    // A lower bound only, as each escaped character grows from one to six.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '~':
            out += "\\u007e";
            break;
        case '*':
            out += "\\u002a";
            break;
        case '|':
            out += "\\u007c";
            break;
        case '@':
            out += "\\u0040";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Json FloatValue(float value, float fallback)
{
    // JSON has no NaN or infinity. A fallback that is itself not finite gives way to zero.
    if (!std::isfinite(value)) {
        value = std::isfinite(fallback) ? fallback : 0.0f;
    }
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (ec != std::errc()) {
        return static_cast<double>(value);
    }
    // Read back as a double without the C locale's say in the decimal point.
    double wide = static_cast<double>(value);
    std::from_chars(buffer, end, wide);
    return wide;
}

Json DoubleValue(double value, double fallback)
{
    if (!std::isfinite(value)) {
        value = std::isfinite(fallback) ? fallback : 0.0;
    }
    return value;
}

bool FromJson(const Json& j, bool& out, std::string& error)
{
    // Strict: the numbers 0 and 1 are not taken for false and true.
    if (!j.is_boolean()) {
        error = fmt::format("expected true or false, found {}", j.type_name());
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool FromJson(const Json& j, std::int32_t& out, std::string& error)
{
    return IntegerFromJson(j, out, error);
}

bool FromJson(const Json& j, std::uint32_t& out, std::string& error)
{
    return IntegerFromJson(j, out, error);
}

bool FromJson(const Json& j, std::uint64_t& out, std::string& error)
{
    return IntegerFromJson(j, out, error);
}

// Any JSON number is accepted, whole ones included. An oversized one such as 1e300 still returns
// true, with NaN in the member, so it is not a read error: Reader's overload with a fallback then
// puts in the default.
bool FromJson(const Json& j, float& out, std::string& error)
{
    if (!j.is_number()) {
        error = fmt::format("expected a number, found {}", j.type_name());
        return false;
    }
    const double v = j.get<double>();
    // Too large for a float: left not finite for the reader to replace with the default.
    out = std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max()
              ? static_cast<float>(v)
              : std::numeric_limits<float>::quiet_NaN();
    return true;
}

bool FromJson(const Json& j, double& out, std::string& error)
{
    if (!j.is_number()) {
        error = fmt::format("expected a number, found {}", j.type_name());
        return false;
    }
    out = j.get<double>();
    return true;
}

bool FromJson(const Json& j, std::string& out, std::string& error)
{
    if (!j.is_string()) {
        error = fmt::format("expected a text, found {}", j.type_name());
        return false;
    }
    out = j.get<std::string>();
    return true;
}

} // namespace record_json
