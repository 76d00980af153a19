#pragma once
// The pieces of the save export text: line-break stand-ins, the character shift, the checksum
// over UTF-16 code units, and the UTF-8 conversions they need.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace export_text {

// Record texts are printable ASCII without '~' (see record_json::Dump), so a shift of one keeps
// the whole export text printable ASCII with no spaces.
inline constexpr char32_t kCharacterOffset = 1;
inline constexpr std::string_view kSeparator = "???";
// A pasted text longer than this is refused before anything else; a late-game export is far
// smaller.
inline constexpr std::size_t kMaxImportLength = 4u << 20;

// Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF); nullopt otherwise.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Line feed to "***", carriage return to "|||", tab to "@@@"; and back, in that order.
std::string EscapeLineBreaks(std::string_view text);
std::string UnescapeLineBreaks(std::string_view text);

// Every character except line feed, tab and carriage return moved up by the offset (the export
// body is printable text, so nothing lands on those three); nullopt when moving down would leave
// the range of characters.
std::u32string ShiftUp(std::u32string_view text);
std::optional<std::u32string> ShiftDown(std::u32string_view text);

// The escaped body shifted up, the separator and the checksum: a complete export text. Plain
// ASCII (every record text is) takes a short way round with the same result.
std::string Seal(std::string_view escapedBody);

// 32-bit FNV-1a over the UTF-16 code units of the text, one unit at a time; the same on every
// device and run.
std::int32_t Checksum(std::u32string_view text);

} // namespace export_text
