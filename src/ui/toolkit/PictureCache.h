#pragma once
// Rasterised SVG pictures kept on disk between runs, so that a start does not rasterise again
// what an earlier one did. A picture is found by its file's path, the size asked for and the
// file's content, so an edited picture is rasterised anew. A cache file that is missing, cut
// short or damaged reads as absent; nothing in it is trusted until its checksum matches.
#include "platform/SdlHandles.h"

#include <filesystem>
#include <string_view>

namespace ui {

class PictureCache {
public:
    PictureCache() = default;
    // An empty folder: no cache, every lookup misses and nothing is written.
    explicit PictureCache(std::filesystem::path folder) : m_Folder(std::move(folder)) {}

    bool Enabled() const { return !m_Folder.empty(); }
    // The cache file of the picture `file` with content `content` at `width` x `height`.
    std::filesystem::path EntryFor(const std::filesystem::path& file, std::string_view content,
                                   int width, int height) const;
    // The stored picture, or null when there is none or it does not check out.
    platform::SurfacePtr Read(const std::filesystem::path& entry) const;
    // Stores the picture (through a temporary file renamed into place); failures are logged
    // once and otherwise ignored: the cache only saves time.
    void Write(const std::filesystem::path& entry, SDL_Surface* picture);

private:
    std::filesystem::path m_Folder;
    bool m_WriteFailed = false;
};

} // namespace ui
