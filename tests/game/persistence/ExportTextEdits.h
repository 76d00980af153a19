#pragma once
// Export texts opened, edited and sealed again with a valid checksum, as a player who edits a
// pasted save would make them.
#include "persistence/ExportText.h"

#include <string>

namespace export_edits {

// A plain body (key line, record line, ...) turned into an export text with a valid checksum.
inline std::string Seal(const std::string& body)
{
    const auto shifted =
        export_text::ShiftUp(*export_text::DecodeUtf8(export_text::EscapeLineBreaks(body)));
    return export_text::EncodeUtf8(shifted) + "???" +
           std::to_string(export_text::Checksum(shifted));
}

// The plain body of an export text (the checksum is not checked).
inline std::string Open(const std::string& text)
{
    const auto body = text.substr(0, text.rfind("???"));
    return export_text::UnescapeLineBreaks(
        export_text::EncodeUtf8(*export_text::ShiftDown(*export_text::DecodeUtf8(body))));
}

// The text with the record under `key` replaced, sealed again.
inline std::string ReplaceRecord(const std::string& text, const std::string& key,
                                 const std::string& record)
{
    std::string body = Open(text);
    const auto at = body.find("\n" + key + "\n");
    const auto start = at + key.size() + 2;
    body.replace(start, body.find('\n', start) - start, record);
    return Seal(body);
}

} // namespace export_edits
