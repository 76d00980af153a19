#pragma once
// What widgets draw with: sprites looked up by name (PNG or SVG files under assets/sprites, SVGs
// rasterised at the size they are drawn and cached per size) and TrueType fonts per pixel size.
#include "platform/Font.h"
#include "platform/SdlHandles.h"
#include "ui/toolkit/Geometry.h"
#include "ui/toolkit/PictureCache.h"
#include "ui/toolkit/TextureAtlas.h"

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ui {

class SpriteRegistry {
public:
    SpriteRegistry() = default;
    // Registers every .png and .svg under `dir` (recursively) by its file name without the
    // extension; a name found twice keeps the first file in path order and logs the other.
    explicit SpriteRegistry(const std::filesystem::path& dir);

    void Register(std::string name, std::filesystem::path file);
    bool Has(std::string_view name) const;
    std::optional<std::filesystem::path> FileOf(std::string_view name) const;
    // Every registered name, sorted.
    std::vector<std::string> Names() const;

    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0; // texture pixels
        int height = 0;
        bool placeholder = false;
        std::optional<SDL_Rect> source; // the picture's part of `texture`; all of it when empty

        // `part` (pixels of the picture) as a part of `texture`.
        SDL_Rect Part(const SDL_Rect& part) const
        {
            return source ? SDL_Rect{source->x + part.x, source->y + part.y, part.w, part.h} : part;
        }
    };

    // A texture for drawing `name` at about `pixelWidth` x `pixelHeight`. Bitmaps load once;
    // SVGs are rasterised at that size; one whose size changes from frame to frame (a growing
    // widget) at that size rounded up to a step of 32 pixels, so that it does not rasterise
    // every frame, until its size has stayed put for a few frames. An unknown or unreadable sprite
    // logs once and yields a magenta and black placeholder. With `part` (fractions of the
    // picture), an SVG is rasterised for that part alone, at the size asked for.
    Image Get(SDL_Renderer* renderer, std::string_view name, int pixelWidth, int pixelHeight,
              std::optional<Rect> part = std::nullopt);
    // Starts rasterising the SVG `name` at that size on a thread of its own, so that the first
    // Get at that size finds it made (the title's landscape while the game loads). Bitmaps and
    // unknown names are left to Get; a picture not asked for within a few seconds is dropped.
    void Prefetch(std::string_view name, int pixelWidth, int pixelHeight,
                  std::optional<Rect> part = std::nullopt);

    // Whether a Get at that size finds its picture made (a texture, or a prefetch that has
    // finished) instead of waiting for it or making it.
    bool IsReady(std::string_view name, int pixelWidth, int pixelHeight,
                 std::optional<Rect> part = std::nullopt) const;

    // Size of the sprite's file in its own pixels ({0, 0} when unknown or unreadable); nothing is
    // kept at that size for it.
    Vec2 NaturalSize(SDL_Renderer* renderer, std::string_view name);
    // A white pixel for solid fills.
    SDL_Texture* White(SDL_Renderer* renderer);
    // A texture of `picture` for drawing on `renderer` (blended, filtered); where the atlas
    // pays and the picture is small enough, it joins the atlas once it has stayed unchanged
    // for a while (see Settle).
    PackedTexture Pack(SDL_Renderer* renderer, SDL_Surface* picture);
    // Moves a packed picture that has stayed unchanged long enough into the atlas; call once a
    // frame it is drawn.
    void Settle(SDL_Renderer* renderer, PackedTexture& packed);
    const TextureAtlas& Atlas() const { return m_Atlas; }

    // Ends a frame of drawing: large pictures not drawn for a few seconds are dropped (the map
    // hidden behind a location) and loaded again when next drawn.
    void EndFrame();
    // A screen closed: its pictures that are not drawn again within the next few frames (its
    // background while the next screen fades in; all but the smallest icons) are dropped then,
    // not seconds later.
    void ReleaseLargeLeftBehind();

    // Keeps rasterised SVGs in `cache` between runs (none by default).
    void SetPictureCache(PictureCache cache) { m_Cache = std::move(cache); }

    // Drops every texture (call before the renderer goes).
    void ReleaseTextures();
    std::size_t CachedTextureCount() const;

private:
    struct Loaded {
        PackedTexture texture;
        int width = 0;
        int height = 0;
        int lastUsed = 0;
    };
    struct Asked {
        int width = 0;
        int height = 0;
        int frame = 0;       // the frame the size was first asked in
        int changed = -1000; // the last frame it was asked at another size than before
    };
    Image Placeholder(SDL_Renderer* renderer);
    void ReportUnknown(std::string_view name); // once per name
    bool PrepareRenderer(SDL_Renderer* renderer);

    std::unordered_map<std::string, std::filesystem::path> m_Files;
    std::map<std::tuple<std::string, int, int>, Loaded> m_Textures; // (name, w, h); bitmaps 0, 0
    struct Prefetched {
        std::future<platform::SurfacePtr> picture;
        int frame = 0; // the frame it was started in
    };
    std::map<std::tuple<std::string, int, int>, Prefetched> m_Prefetched;
    std::map<std::string, Asked, std::less<>> m_Asked; // the size each SVG was asked for last
    int m_Frame = 0;
    int m_LeftBehindSince = -1; // the frame a screen closed in; -1 when none waits
    std::map<std::string, Vec2, std::less<>> m_NaturalSizes;
    std::set<std::string, std::less<>> m_Reported;
    platform::TexturePtr m_White;
    platform::TexturePtr m_Placeholder;
    SDL_Renderer* m_Renderer = nullptr;
    PictureCache m_Cache;
    TextureAtlas m_Atlas;
};

enum class FontStyle { Regular, Bold };

// Opens each style once. A missing main face logs once; labels then draw nothing.
class FontCache {
public:
    FontCache() = default;
    FontCache(std::vector<platform::FontFace> regular, std::vector<platform::FontFace> bold);

    // The faces of a style, main face first, later faces for the glyphs it lacks.
    void SetFaces(FontStyle style, std::vector<platform::FontFace> faces);
    const std::vector<platform::FontFace>& Faces(FontStyle style) const;
    // Picks the faces of collections that suit the language ("Chinese", "Japanese", ...).
    void SetLanguage(std::string_view language);
    // The style's font at `pixelSize`, until the next Get changes its size.
    const platform::Font* Get(FontStyle style, int pixelSize);

private:
    std::vector<platform::FontFace> m_Regular;
    std::vector<platform::FontFace> m_Bold;
    long m_CollectionIndex = 0;
    std::map<FontStyle, platform::Font> m_Fonts;
    std::set<FontStyle> m_Failed;
};

struct UiResources {
    SpriteRegistry sprites;
    FontCache fonts;

    // Sprites from <assets>/sprites, the game's fonts (platform::GameFontFaces) from
    // <assets>/fonts; rasterised pictures kept in `pictureCache` when one is given.
    static UiResources FromAssets(const std::filesystem::path& assetsDir,
                                  const std::filesystem::path& pictureCache = {});
};

} // namespace ui
