/*
 * Keeps export texts as files in one folder, with the time of writing carried by the file name
 * alone. Write builds the name from the time it is given and moves a finished file into place;
 * List walks the same folder, keeps what StampOf accepts, and its entries are what Read takes. The
 * format string in Write, the stamp length and the separator positions in StampOf describe one
 * layout and must change together. Write and Read report failure as nullopt with a message, while
 * List has no error to give and returns what it found.
 */
#include "persistence/ExportFiles.h"

#include "persistence/ExportText.h"

#include <algorithm>
#include <cctype>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <system_error>

namespace export_files {

namespace {

constexpr std::string_view kPrefix = "hollowmere-save-";
constexpr std::string_view kSuffix = ".txt";
// "2026-12-26_06-23-05", the part between prefix and suffix.
constexpr std::size_t kStampLength = 19;

// The time part of an export file's name, or nullopt for any other file.
std::optional<std::string> StampOf(const std::string& name)
{
    // The length goes first so that the compares and the substr below stay in range: 16 for the
    // prefix, 19 for the stamp and 4 for the suffix make 39.
    if (name.size() != kPrefix.size() + kStampLength + kSuffix.size() ||
        name.compare(0, kPrefix.size(), kPrefix) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
        return std::nullopt;
    }
    const std::string stamp = name.substr(kPrefix.size(), kStampLength);
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const char c = stamp[i];
        // In "2026-12-26_06-23-05" the separators sit at 4, 7, 10, 13 and 16 and digits everywhere
        // else. This is a test of shape, not of the calendar.
        const bool separator = i == 4 || i == 7 || i == 13 || i == 16 || i == 10;
        if (separator ? (c != '-' && c != '_') : std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        }
    }
    return stamp;
}

} // namespace

std::filesystem::path Folder(const std::filesystem::path& dataDir)
{
    return dataDir / "exports";
}

std::optional<std::filesystem::path> Write(const std::filesystem::path& dataDir,
                                           std::string_view text, engine::TimePoint now,
                                           std::string& error)
{
    std::error_code ec;
    const std::filesystem::path folder = Folder(dataDir);
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = fmt::format("The folder {} could not be made: {}", folder.string(), ec.message());
        return std::nullopt;
    }
    // Two saves in the same second: the later one waits for a free name.
    for (int extra = 0; extra < 60; ++extra) {
        const auto at = now + std::chrono::seconds(extra);
        const std::filesystem::path file =
            folder / fmt::format("{}{:%Y-%m-%d_%H-%M-%S}{}", kPrefix, at, kSuffix);
        if (std::filesystem::exists(file, ec)) {
            continue;
        }
        // Written beside it first, so a file of that name is always whole.
        const std::filesystem::path part = file.string() + ".part";
        {
            // The inner scope closes the stream before the rename, as some platforms refuse to
            // rename an open file. The added line feed is part of what Read gives back.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out << text << '\n';
            if (!out.flush()) {
                error = fmt::format("{} could not be written.", part.string());
                std::filesystem::remove(part, ec);
                return std::nullopt;
            }
        }
        std::filesystem::rename(part, file, ec);
        if (ec) {
            error = fmt::format("{} could not be written: {}", file.string(), ec.message());
            // The message is built before this call, because remove reuses ec and would overwrite
            // the reason.
            std::filesystem::remove(part, ec);
            return std::nullopt;
        }
        return file;
    }
    error = "No free file name for the save.";
    return std::nullopt;
}

std::vector<ExportFile> List(const std::filesystem::path& dataDir, std::size_t most)
{
    std::vector<ExportFile> files;
    std::error_code ec;
    // A folder that does not exist yet sets ec at once, so the loop is skipped and the list is
    // empty.
    for (std::filesystem::directory_iterator it(Folder(dataDir), ec), end; !ec && it != end;
         it.increment(ec)) {
        // is_regular_file follows links, so a link to a file needs the second test to be left out.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) {
            continue;
        }
        if (auto stamp = StampOf(it->path().filename().string())) {
            std::string when = *stamp;
            when[10] = ' ';
            when[13] = ':';
            when[16] = ':';
            files.push_back({it->path(), std::move(when)});
        }
    }
    // Fixed-width fields from year down to second make text order the same as time order. The cut
    // comes after the sort so that the oldest are the ones dropped.
    std::sort(files.begin(), files.end(),
              [](const ExportFile& a, const ExportFile& b) { return a.when > b.when; });
    if (files.size() > most) {
        files.resize(most);
    }
    return files;
}

std::optional<std::string> Read(const ExportFile& file, std::string& error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file.path, ec);
    if (ec) {
        error = fmt::format("{} could not be read: {}", file.path.string(), ec.message());
        return std::nullopt;
    }
    // Checked from the size on disk, so an oversized file is never loaded into memory.
    if (size > export_text::kMaxImportLength) {
        error = fmt::format("{} is too long for a save.", file.path.string());
        return std::nullopt;
    }
    std::ifstream in(file.path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = fmt::format("{} could not be read.", file.path.string());
        return std::nullopt;
    }
    return text;
}

} // namespace export_files
