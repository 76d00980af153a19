/*
 * Stores each picture as one file: a 24-byte header, then the pixel rows in ARGB8888 without
 * padding. A caller gets the path from EntryFor, tries Read, and on null makes the picture itself
 * and hands it to Write. Read and Write must agree on the layout, the pixel format and the way the
 * checksum is run, or every stored picture reads as absent.
 */
#include "ui/toolkit/PictureCache.h"

#include "engine/Log.h"

#include <SDL.h>
#include <array>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace ui {
namespace {

// Neither the pixel format nor the layout is recorded in the header, so a change to either needs a
// new value here to make older files miss.
constexpr std::array<char, 8> kMagic{'H', 'M', 'P', 'I', 'C', 'T', '0', '1'};
constexpr std::uint32_t kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
// Read refuses larger sides before it allocates, which limits a damaged header to 16384 * 16384 *
// 4 bytes, or 1 GiB.
constexpr int kLargestSide = 16384;

struct Header {
    std::array<char, 8> magic;
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;
};
// The struct is written and read as raw bytes, so it must hold no padding: 8 + 4 + 4 + 8 = 24.
static_assert(sizeof(Header) == 24);

// 64-bit FNV-1a, eight bytes a step (the checksum runs over every pixel of every read).
std::uint64_t Hash(const void* data, std::size_t size, std::uint64_t hash = 1469598103934665603ull)
{
    constexpr std::uint64_t kPrime = 1099511628211ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    // The result depends on how the data is split between calls. A row 3 pixels wide is 12 bytes,
    // hashed as one word and four single bytes, so Read and Write both have to hash row by row.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * kPrime;
    }
    for (; i < size; ++i) {
        hash = (hash ^ bytes[i]) * kPrime;
    }
    return hash;
}

} // namespace

std::filesystem::path PictureCache::EntryFor(const std::filesystem::path& file,
                                             std::string_view content, int width, int height) const
{
    // Normalising makes "a/./b.svg" and "a/b.svg" share an entry; it works on the text alone and
    // does not touch the disk.
    const std::string name = file.lexically_normal().string();
    std::uint64_t key = Hash(name.data(), name.size());
    const std::array<int, 2> size{width, height};
    // Passing the previous key as the start value chains path, size and content into one hash.
    key = Hash(size.data(), sizeof(size), key);
    key = Hash(content.data(), content.size(), key);
    return m_Folder / fmt::format("{:016x}.pic", key);
}

platform::SurfacePtr PictureCache::Read(const std::filesystem::path& entry) const
{
    if (!Enabled()) {
        return nullptr;
    }
    std::ifstream in(entry, std::ios::binary);
    Header header{};
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof(header)) ||
        header.magic != kMagic || header.width == 0 || header.height == 0 ||
        header.width > kLargestSide || header.height > kLargestSide) {
        return nullptr;
    }
    const auto w = static_cast<int>(header.width);
    const auto h = static_cast<int>(header.height);
    std::error_code ec;
    // The length must match exactly, so a cut or overlong file is refused before the surface is
    // allocated. A 2 x 3 picture takes 24 + 2 * 3 * 4 = 48 bytes.
    const auto expected = sizeof(Header) + static_cast<std::uintmax_t>(w) * h * 4;
    if (std::filesystem::file_size(entry, ec) != expected || ec) {
        return nullptr;
    }
    platform::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPixelFormat));
    if (!picture) {
        return nullptr;
    }
    auto* pixels = static_cast<char*>(picture->pixels);
    const auto row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Surface rows lie pitch bytes apart, which may exceed the w * 4 bytes stored per row.
        if (!in.read(pixels + static_cast<std::ptrdiff_t>(y) * picture->pitch,
                     static_cast<std::streamsize>(row))) {
            return nullptr;
        }
    }
    // Must equal the start value Write puts in its header.
    std::uint64_t checksum = 1469598103934665603ull;
    for (int y = 0; y < h; ++y) {
        checksum = Hash(pixels + static_cast<std::ptrdiff_t>(y) * picture->pitch, row, checksum);
    }
    if (checksum != header.checksum) {
        engine::log::Warning("[UI] The cached picture {} is damaged; drawing it anew",
                             entry.string());
        return nullptr;
    }
    return picture;
}

void PictureCache::Write(const std::filesystem::path& entry, SDL_Surface* picture)
{
    if (!Enabled() || m_WriteFailed || picture == nullptr) {
        return;
    }
    // Converting into a copy gives the file the format Read expects and leaves the caller's
    // surface as it was.
    platform::SurfacePtr argb(SDL_ConvertSurfaceFormat(picture, kPixelFormat, 0));
    if (!argb || SDL_LockSurface(argb.get()) != 0) {
        return;
    }
    const auto row = static_cast<std::size_t>(argb->w) * 4;
    const auto* pixels = static_cast<const char*>(argb->pixels);
    Header header{kMagic, static_cast<std::uint32_t>(argb->w), static_cast<std::uint32_t>(argb->h),
                  1469598103934665603ull};
    for (int y = 0; y < argb->h; ++y) {
        header.checksum =
            Hash(pixels + static_cast<std::ptrdiff_t>(y) * argb->pitch, row, header.checksum);
    }
    std::error_code ec;
    // The error is not checked here: if the folder cannot be made, opening the temporary file
    // fails and the code below reports it.
    std::filesystem::create_directories(m_Folder, ec);
    // A reader never sees a half-written file: it appears under its name only when complete.
    const auto temporary = entry.string() + fmt::format(".{}.tmp", ::getpid());
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        written =
            static_cast<bool>(out.write(reinterpret_cast<const char*>(&header), sizeof(header)));
        for (int y = 0; written && y < argb->h; ++y) {
            written =
                static_cast<bool>(out.write(pixels + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                                            static_cast<std::streamsize>(row)));
        }
        // Flushing brings out buffered write errors while they can still stop the rename; the end
        // of the block then closes the file.
        written = written && static_cast<bool>(out.flush());
    }
    SDL_UnlockSurface(argb.get());
    if (written) {
        std::filesystem::rename(temporary, entry, ec);
        written = !ec;
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        // Stops this object from trying again, which also keeps the warning to one.
        m_WriteFailed = true;
        engine::log::Warning("[UI] Rasterised pictures cannot be kept in {}; they are drawn anew "
                             "at every start",
                             m_Folder.string());
    }
}

} // namespace ui
