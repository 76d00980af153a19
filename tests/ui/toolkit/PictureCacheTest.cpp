// The rasterised pictures kept on disk: read back as written, found again only for the same
// file, size and content, and never trusted when damaged.
#include "ui/toolkit/PictureCache.h"

#include "support/TempPath.h"
#include "ui/toolkit/Resources.h"

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace ui {
namespace {

namespace fs = std::filesystem;

// Gives every test an empty folder of its own, so no picture stored by one test can be found by
// another.
class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Dir = test_support::UniqueTempPath("hm_picture_cache");
        // Clears what an interrupted run may have left; removing a path that does not exist is no
        // error.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // A picture with a different value in every pixel.
    static platform::SurfacePtr Picture(int w, int h)
    {
        platform::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < h; ++y) {
            // Rows are pitch bytes apart, which may be more than four bytes per pixel, so the row
            // start is found in bytes before it is used as pixels.
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<char*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < w; ++x) {
                // The product wraps as unsigned arithmetic, and the shift by 8 clears the top
                // byte, which then holds full alpha.
                row[x] = 0xff000000u | static_cast<Uint32>(y * w + x) * 2654435761u >> 8;
            }
        }
        return surface;
    }
    // Compares only the w * 4 bytes of pixels in a row, because padding at the row's end may
    // differ. Both surfaces must have four bytes per pixel.
    static bool SamePixels(SDL_Surface* a, SDL_Surface* b)
    {
        if (a->w != b->w || a->h != b->h) {
            return false;
        }
        for (int y = 0; y < a->h; ++y) {
            if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                            static_cast<char*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * 4) != 0) {
                return false;
            }
        }
        return true;
    }

    fs::path m_Dir;
};

TEST_F(PictureCacheTest, APictureReadsBackAsWrittenUnderItsOwnKeyOnly)
{
    PictureCache cache(m_Dir / "pictures");
    const auto entry = cache.EntryFor("/a/map.svg", "<svg/>", 64, 32);
    // Nothing is written yet, and a missing entry reads as null rather than as an error.
    EXPECT_EQ(cache.Read(entry), nullptr);
    // It is 61 wide although the entry is for 64: the key holds the size asked for, and the
    // picture must come back at its own size.
    const auto picture = Picture(61, 32);
    cache.Write(entry, picture.get());
    const auto back = cache.Read(entry);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(back.get(), picture.get()));
    // Another file, size or content is another picture.
    EXPECT_NE(cache.EntryFor("/a/other.svg", "<svg/>", 64, 32), entry);
    EXPECT_NE(cache.EntryFor("/a/map.svg", "<svg/>", 96, 32), entry);
    EXPECT_NE(cache.EntryFor("/a/map.svg", "<svg />", 64, 32), entry);
    // A path spelled differently but naming the same file leads to the same entry.
    EXPECT_EQ(cache.EntryFor("/a/./map.svg", "<svg/>", 64, 32), entry);
    // Nothing but the finished file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir / "pictures"), fs::directory_iterator()),
              1);
}

TEST_F(PictureCacheTest, ADamagedFileReadsAsAbsent)
{
    // The changed pixel leaves the length and header as they were, so only a check over the
    // content can reject it. The longer file still begins with a whole picture, so the exact
    // length matters too.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages{
        {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() - 7); }},
        {"one pixel changed", [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x10; }},
        {"header only", [](std::string& bytes) { bytes.resize(24); }},
        {"empty", [](std::string& bytes) { bytes.clear(); }},
        {"another format", [](std::string& bytes) { bytes[0] = 'X'; }},
        {"a huge size", [](std::string& bytes) { bytes[8] = bytes[9] = bytes[10] = '\x7f'; }},
        {"longer", [](std::string& bytes) { bytes += "tail"; }},
    };
    PictureCache cache(m_Dir);
    const auto entry = cache.EntryFor("/a/map.svg", "<svg/>", 16, 16);
    const auto picture = Picture(16, 16);
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // Writing again in each round replaces the file damaged in the round before, so one damage
        // is tested at a time.
        cache.Write(entry, picture.get());
        std::string bytes;
        {
            // The inner block closes this stream before the file is written again.
            std::ifstream in(entry, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        damage(bytes);
        // The temporary stream is flushed and closed at the end of this statement, so Read sees
        // the whole damaged file.
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(cache.Read(entry), nullptr);
    }
}

TEST_F(PictureCacheTest, SpritesComeFromTheCacheAndAreRasterisedAgainWhenItIsDamaged)
{
    const fs::path file = m_Dir / "disc.svg";
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                           R"(<circle cx="5" cy="5" r="5" fill="#00ff00"/></svg>)";
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    // Each call uses a new registry, so no texture in memory can answer and only the folder on
    // disk links the calls.
    const auto draw = [&] {
        SpriteRegistry sprites;
        sprites.SetPictureCache(PictureCache(m_Dir / "cache"));
        sprites.Register("disc", file);
        const auto image = sprites.Get(renderer, "disc", 64, 64);
        EXPECT_FALSE(image.placeholder);
        EXPECT_EQ(image.width, 64);
        // Textures belong to the renderer, so they go while it still exists.
        sprites.ReleaseTextures();
    };
    draw();
    ASSERT_EQ(std::distance(fs::directory_iterator(m_Dir / "cache"), fs::directory_iterator()), 1);
    const fs::path entry = fs::directory_iterator(m_Dir / "cache")->path();
    // An unchanged write time is the sign that the second draw read the file and did not store it
    // again.
    const auto written = fs::last_write_time(entry);
    draw(); // found: not written again
    EXPECT_EQ(fs::last_write_time(entry), written);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << "damaged";
    draw(); // rasterised again and stored afresh
    // The pixels alone take 64 * 64 * 4 = 16384 bytes, so the short damaged text must have been
    // replaced by a full picture.
    EXPECT_GT(fs::file_size(entry), 64u * 64u * 4u);

    // The renderer draws into the target surface, so it is destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace ui
