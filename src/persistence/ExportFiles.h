#pragma once
// Export texts kept as files in the data folder's "exports" folder, one per save to file, named by
// the time they were written. Only files of that name form are listed and read back.
#include "engine/Clock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace export_files {

struct ExportFile {
    std::filesystem::path path;
    // When it was written, as the player reads it: "2026-12-26 06:23:05" (UTC).
    std::string when;
};

std::filesystem::path Folder(const std::filesystem::path& dataDir);
// Writes the text to a new file named after `now`; the path, or nullopt with `error` set.
std::optional<std::filesystem::path> Write(const std::filesystem::path& dataDir,
                                           std::string_view text, engine::TimePoint now,
                                           std::string& error);
// The export files, newest first, at most `most`.
std::vector<ExportFile> List(const std::filesystem::path& dataDir, std::size_t most = 10);
// The file's text; nullopt with `error` set when it cannot be read or is too long for a save.
std::optional<std::string> Read(const ExportFile& file, std::string& error);

} // namespace export_files
