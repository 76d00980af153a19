#pragma once
// Strict reading and canonical writing of save-record JSON. Every value is checked for its JSON
// type and range before it is copied, floats that are not finite never reach the text, and the
// written text is plain ASCII on one line.
#include "engine/Json.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace record_json {

using Json = engine::json::Json;

// Texts from the store or a pasted save: far larger than any record, far shallower than any
// nesting a record needs.
inline constexpr engine::json::ParseLimits kRecordLimits{1u << 20, 16};

// One line, ASCII only. Besides what JSON must escape, the characters '~', '*', '|' and '@' are
// written as \u escapes inside strings, so that no record text can contain the export text's
// line-break stand-ins nor leave the printable range once shifted (see SaveGameExport).
std::string Dump(const Json& value);

// A float as the shortest decimal that reads back as the same float (0.1f is written 0.1, not
// 0.10000000149011612); a value that is not finite becomes `fallback`.
Json FloatValue(float value, float fallback);
Json DoubleValue(double value, double fallback);

// The member of a record element or top-level record: read from JSON, or written to it.
template <class T> struct IsList : std::false_type {
};
template <class T> struct IsList<std::vector<T>> : std::true_type {
};

template <class T>
concept Element = requires(T& t, const Json& j, std::string& error)
{
    {
        t.ReadJson(j, error)
        } -> std::same_as<bool>;
    {
        std::as_const(t).ToJson()
        } -> std::same_as<Json>;
};

// Reads one value into `out`; false (with the reason in `error`) when the JSON type does not fit
// or the number is out of the member's range. `out` may be partly written on failure, so callers
// read into a copy.
bool FromJson(const Json& j, bool& out, std::string& error);
bool FromJson(const Json& j, std::int32_t& out, std::string& error);
bool FromJson(const Json& j, std::uint32_t& out, std::string& error);
bool FromJson(const Json& j, std::uint64_t& out, std::string& error);
bool FromJson(const Json& j, float& out, std::string& error);
bool FromJson(const Json& j, double& out, std::string& error);
bool FromJson(const Json& j, std::string& out, std::string& error);

template <Element T> bool FromJson(const Json& j, T& out, std::string& error)
{
    return out.ReadJson(j, error);
}

template <class T> bool FromJson(const Json& j, std::vector<T>& out, std::string& error)
{
    if (!j.is_array()) {
        error = "expected a list";
        return false;
    }
    std::vector<T> values;
    values.reserve(j.size());
    for (const Json& item : j) {
        T value{};
        if (!FromJson(item, value, error)) {
            return false;
        }
        values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
}

inline Json ToJson(bool value)
{
    return value;
}
inline Json ToJson(std::int32_t value)
{
    return value;
}
inline Json ToJson(std::uint32_t value)
{
    return value;
}
inline Json ToJson(std::uint64_t value)
{
    return value;
}
inline Json ToJson(const std::string& value)
{
    return value;
}
template <Element T> Json ToJson(const T& value)
{
    return value.ToJson();
}
template <class T> Json ToJson(const std::vector<T>& values)
{
    Json array = Json::array();
    for (const T& value : values) {
        if constexpr (std::is_same_v<T, bool>) {
            array.push_back(static_cast<bool>(value));
        } else {
            array.push_back(ToJson(value));
        }
    }
    return array;
}

// Reads the members present in an object, in any order; members it does not name are ignored.
// Strict, it stops at the first member that does not fit; salvaging, it leaves such a member as
// it was, names it in Skipped() and reads on.
class Reader {
public:
    Reader(const Json& object, std::string& error, bool salvage = false)
        : m_Object(object), m_Error(error), m_Salvage(salvage)
    {
        if (!object.is_object()) {
            m_Error = "expected an object";
            m_Ok = false;
        }
    }

    template <class T> void operator()(std::string_view name, T& field)
    {
        if (!m_Ok) {
            return;
        }
        const auto it = m_Object.find(name);
        if (it == m_Object.end()) {
            return;
        }
        T value = field;
        if (FromJson(*it, value, m_Error)) {
            field = std::move(value);
            return;
        }
        m_Error = std::string(name) + ": " + m_Error;
        if (m_Salvage) {
            m_Skipped.emplace_back(name);
        } else {
            m_Ok = false;
        }
    }
    // A float or double member: a value too large for the member reads as its default.
    template <std::floating_point T> void operator()(std::string_view name, T& field, T fallback)
    {
        (*this)(name, field);
        if (!std::isfinite(field)) {
            field = fallback;
        }
    }

    bool Ok() const { return m_Ok; }
    const std::vector<std::string>& Skipped() const { return m_Skipped; }

private:
    const Json& m_Object;
    std::string& m_Error;
    bool m_Salvage;
    bool m_Ok = true;
    std::vector<std::string> m_Skipped;
};

// Writes the members in the order they are named.
class Writer {
public:
    template <class T> void operator()(std::string_view name, const T& field)
    {
        m_Object[std::string(name)] = ToJson(field);
    }
    void operator()(std::string_view name, const float& field, float fallback)
    {
        m_Object[std::string(name)] = FloatValue(field, fallback);
    }
    void operator()(std::string_view name, const double& field, double fallback)
    {
        m_Object[std::string(name)] = DoubleValue(field, fallback);
    }

    Json Take() { return std::move(m_Object); }

private:
    Json m_Object = Json::object();
};

// Writes the members straight into text, the same text Dump(WriteFields(...)) gives, without
// building the JSON tree first: saving is the hot path.
class TextWriter {
public:
    explicit TextWriter(std::string& out) : m_Out(out) {}
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter() { m_Out += m_First ? "{}" : "}"; }

    template <class T> void operator()(std::string_view name, const T& field)
    {
        Key(name);
        Append(m_Out, field);
    }
    void operator()(std::string_view name, const float& field, float fallback)
    {
        Key(name);
        m_Out += Dump(FloatValue(field, fallback));
    }
    void operator()(std::string_view name, const double& field, double fallback)
    {
        Key(name);
        m_Out += Dump(DoubleValue(field, fallback));
    }

    static void Append(std::string& out, bool value) { out += value ? "true" : "false"; }
    static void Append(std::string& out, std::int32_t value) { out += std::to_string(value); }
    static void Append(std::string& out, std::uint32_t value) { out += std::to_string(value); }
    static void Append(std::string& out, std::uint64_t value) { out += std::to_string(value); }
    static void Append(std::string& out, const std::string& value) { out += Dump(Json(value)); }
    template <Element T> static void Append(std::string& out, const T& value)
    {
        TextWriter writer(out);
        T::Fields(value, writer);
    }
    template <class T> static void Append(std::string& out, const std::vector<T>& values)
    {
        out += '[';
        bool first = true;
        for (const T& value : values) {
            if (!first) {
                out += ',';
            }
            first = false;
            if constexpr (std::is_same_v<T, bool>) {
                Append(out, static_cast<bool>(value));
            } else {
                Append(out, value);
            }
        }
        out += ']';
    }

private:
    void Key(std::string_view name)
    {
        m_Out += m_First ? "{\"" : ",\"";
        m_First = false;
        m_Out += name;
        m_Out += "\":";
    }

    std::string& m_Out;
    bool m_First = true;
};

// For a type with `template <class Self, class V> static void Fields(Self&, V&)`: reading and
// writing both follow that one list of members, so names and order cannot drift apart.
template <class T> bool ReadFields(T& target, const Json& j, std::string& error)
{
    Reader reader(j, error);
    T::Fields(target, reader);
    return reader.Ok();
}

template <class T> Json WriteFields(const T& source)
{
    Writer writer;
    T::Fields(source, writer);
    return writer.Take();
}

template <class T> std::string WriteFieldsText(const T& source)
{
    std::string text;
    {
        TextWriter writer(text);
        T::Fields(source, writer);
    }
    return text;
}

} // namespace record_json
