/*
 * Turns an escaped body into a sealed export text and supplies the steps for undoing it. The way
 * out is EscapeLineBreaks, then Seal, which shifts the characters up and appends the separator and
 * a decimal checksum; the way back is ShiftDown, then UnescapeLineBreaks. The checksum covers the
 * shifted characters, so it has to be compared before shifting down. The functions share no state
 * beyond constants, and those that can meet malformed input return nullopt.
 */
#include "persistence/ExportText.h"

#include <algorithm>

namespace export_text {
namespace {

bool IsKeptControl(char32_t c)
{
    return c == U'\n' || c == U'\t' || c == U'\r';
}

bool IsScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Matches are taken left to right and inserted text is not searched again. `from` must not be
// empty, or the search would stop at the same place forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(from, start);
        if (at == std::string_view::npos) {
            break;
        }
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

} // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest value that needs this many bytes; anything below it was written in an
        // overlong form.
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        // A sequence needs extra + 1 bytes: a three-byte lead with one byte after it leaves 2, and
        // 2 <= 2 refuses it before the loop reads past the end.
        if (text.size() - i <= static_cast<std::size_t>(extra) && extra > 0) {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below its minimum of 0x80, and F4 90 80 80 to 0x110000, past the
        // last character; both are refused.
        if (c < minimum || !IsScalarValue(c)) {
            return std::nullopt;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Does not check its input: the caller must pass scalar values, since a surrogate would be encoded
// as three bytes that DecodeUtf8 refuses.
std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string EscapeLineBreaks(std::string_view text)
{
    std::string out;
    // Each break grows the text by two bytes; the extra eighth is only a guess to save
    // reallocations.
    out.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find_first_of("\n\r\t", start);
        if (at == std::string_view::npos) {
            break;
        }
        out.append(text.substr(start, at - start));
        out.append(text[at] == '\n' ? "***" : text[at] == '\r' ? "|||" : "@@@");
        start = at + 1;
    }
    out.append(text.substr(start));
    return out;
}

std::string UnescapeLineBreaks(std::string_view text)
{
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "***", "\n"), "|||", "\r"), "@@@", "\t");
}

std::u32string ShiftUp(std::u32string_view text)
{
    std::u32string out(text);
    for (char32_t& c : out) {
        if (IsKeptControl(c)) {
            continue;
        }
        // 0xD7FF becomes 0xD800 and then 0xE000, which ShiftDown takes back to 0xD7FF.
        c += kCharacterOffset;
        // Never into the surrogate block, which UTF-8 cannot carry: step over it.
        if (c >= 0xD800 && c <= 0xDFFF) {
            c += 0x800;
        }
    }
    return out;
}

std::optional<std::u32string> ShiftDown(std::u32string_view text)
{
    std::u32string out(text);
    for (char32_t& c : out) {
        if (IsKeptControl(c)) {
            continue;
        }
        // Tested before subtracting, because char32_t is unsigned and 0 would wrap to a huge
        // value.
        if (c < kCharacterOffset) {
            return std::nullopt;
        }
        c -= kCharacterOffset;
        if (c >= 0xD800 && c <= 0xDFFF) {
            c -= 0x800;
        }
        // Catches input too large to be a shifted character: 0x110001 comes down to 0x110000 and
        // is refused.
        if (!IsScalarValue(c)) {
            return std::nullopt;
        }
    }
    return out;
}

namespace {

constexpr std::uint32_t kFnvBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

} // namespace

std::string Seal(std::string_view escapedBody)
{
    // Below DEL a shift of one stays one ASCII byte: one character, one UTF-16 unit.
    const bool ascii = std::all_of(escapedBody.begin(), escapedBody.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x7F; });
    if (!ascii) {
        const std::u32string shifted = ShiftUp(DecodeUtf8(escapedBody).value_or(std::u32string()));
        return EncodeUtf8(shifted) + std::string(kSeparator) + std::to_string(Checksum(shifted));
    }
    std::string out(escapedBody);
    std::uint32_t hash = kFnvBasis;
    // Shifts and hashes in one pass. The hash must take the character after the shift to agree
    // with Checksum(shifted) on the other path.
    for (char& c : out) {
        if (!IsKeptControl(static_cast<unsigned char>(c))) {
            c = static_cast<char>(static_cast<unsigned char>(c) + kCharacterOffset);
        }
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    // The cast to signed matches what Checksum returns, so a hash with its top bit set is written
    // with a minus sign on both paths.
    return out + std::string(kSeparator) + std::to_string(static_cast<std::int32_t>(hash));
}

std::int32_t Checksum(std::u32string_view text)
{
    std::uint32_t hash = kFnvBasis;
    auto feed = [&hash](std::uint32_t unit) {
        hash ^= unit;
        hash *= kFnvPrime;
    };
    for (char32_t c : text) {
        if (c < 0x10000) {
            feed(c);
        } else {
            // Characters past 0xFFFF are hashed as their surrogate pair: U+1F600 gives v = 0xF600
            // and feeds 0xD83D, then 0xDE00.
            const char32_t v = c - 0x10000;
            feed(0xD800 + (v >> 10));
            feed(0xDC00 + (v & 0x3FF));
        }
    }
    return static_cast<std::int32_t>(hash);
}

} // namespace export_text
