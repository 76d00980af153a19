#include "ui/toolkit/Resources.h"

#include "engine/Log.h"
#include "ui/toolkit/SvgCrop.h"

#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace ui {

namespace {

std::string LowerExtension(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool IsSvg(const std::filesystem::path& file)
{
    return LowerExtension(file) == ".svg";
}

// Rasterised sizes step by this many pixels.
constexpr int kSvgStep = 32;
// An SVG whose size changed is rasterised at stepped sizes until it stays put this many frames.
constexpr int kSteadyFrames = 3;
// Pictures of at least this many pixels are dropped after this many frames unused.
constexpr int kLargeArea = 512 * 512;
constexpr int kUnusedFrames = 180;
// After a screen closed, pictures of at least this many pixels not drawn again within this many
// frames are dropped: the map's buildings behind a location are small but many.
constexpr int kSettleFrames = 10;
constexpr int kLeftBehindArea = 128 * 128;

int StepUp(int pixels)
{
    pixels = std::max(pixels, 1);
    return (pixels + kSvgStep - 1) / kSvgStep * kSvgStep;
}

// A smooth copy of `source` at the given size; null when SDL cannot make one.
platform::SurfacePtr Resample(SDL_Surface* source, int width, int height)
{
    platform::SurfacePtr rgba(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
    platform::SurfacePtr out(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!rgba || !out) {
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(rgba.get(), SDL_BLENDMODE_NONE);
    if (SDL_SoftStretchLinear(rgba.get(), nullptr, out.get(), nullptr) != 0) {
        SDL_BlitScaled(rgba.get(), nullptr, out.get(), nullptr);
    }
    return out;
}

// A texture of `surface` in the window's own channel order: SDL's software renderer then copies
// and blends it along its fast paths instead of swapping channels pixel by pixel every frame.
platform::TexturePtr TextureOf(SDL_Renderer* renderer, SDL_Surface* surface)
{
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (platform::SurfacePtr argb{
                SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)}) {
            return platform::TexturePtr(SDL_CreateTextureFromSurface(renderer, argb.get()));
        }
    }
    return platform::TexturePtr(SDL_CreateTextureFromSurface(renderer, surface));
}

// `part` (fractions of the picture) of `whole`; null when SDL cannot make it.
platform::SurfacePtr Cut(SDL_Surface* whole, const Rect& part, int width, int height)
{
    platform::SurfacePtr out(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (whole == nullptr || !out) {
        return nullptr;
    }
    SDL_Rect from{static_cast<int>(std::lround(part.x * static_cast<float>(whole->w))),
                  static_cast<int>(std::lround(part.y * static_cast<float>(whole->h))), width,
                  height};
    SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(whole, &from, out.get(), nullptr);
    return out;
}

// The SVG `file` (or `part` of it) at width x height, from the picture cache when it holds it,
// else rasterised and kept there. Touches nothing but the file, the cache folder and what it
// returns, so that it can run on a thread of its own.
platform::SurfacePtr Rasterise(PictureCache& cache, const std::filesystem::path& file, int width,
                               int height, const std::optional<Rect>& part)
{
    std::string content;
    {
        std::ifstream in(file, std::ios::binary);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) {
            content.clear();
        }
    }
    if (content.empty()) {
        return nullptr;
    }
    // A part is a document of its own, so the cache tells it apart by content.
    bool whole = !part;
    if (part) {
        if (auto cropped = CropSvg(content, *part)) {
            content = std::move(*cropped);
        } else {
            whole = true;
        }
    }
    const int fullWidth = whole && part ? static_cast<int>(std::ceil(width / part->w)) : width;
    const int fullHeight = whole && part ? static_cast<int>(std::ceil(height / part->h)) : height;
    const auto entry = cache.EntryFor(file, content, fullWidth, fullHeight);
    platform::SurfacePtr surface = cache.Read(entry);
    if (!surface) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(content.data(), static_cast<int>(content.size()))) {
            surface.reset(IMG_LoadSizedSVG_RW(rw, fullWidth, fullHeight));
            SDL_RWclose(rw);
        }
        if (surface) {
            cache.Write(entry, surface.get());
        }
    }
    // A document whose part cannot be narrowed is made whole and cut.
    if (surface && whole && part) {
        surface = Cut(surface.get(), *part, width, height);
    }
    return surface;
}

// The key of a sprite drawn in part: the name with the part after it.
std::string KeyName(std::string_view name, const std::optional<Rect>& part)
{
    if (!part) {
        return std::string(name);
    }
    return fmt::format("{}@{:.5f},{:.5f},{:.5f},{:.5f}", name, part->x, part->y, part->w, part->h);
}

// A prefetched picture is made at the size asked for, up to the largest texture side.
std::tuple<std::string, int, int> PrefetchKey(std::string_view name, int pixelWidth,
                                              int pixelHeight, const std::optional<Rect>& part)
{
    return {KeyName(name, part), std::min(pixelWidth, 4096), std::min(pixelHeight, 4096)};
}

bool IsKeyOf(const std::string& key, std::string_view name)
{
    return key.starts_with(name) && (key.size() == name.size() || key[name.size()] == '@');
}

} // namespace

SpriteRegistry::SpriteRegistry(const std::filesystem::path& dir)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        engine::log::Warning("[UI] The sprite folder {} does not exist", dir.string());
        return;
    }
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string ext = LowerExtension(it->path());
        if (it->is_regular_file(ec) && (ext == ".png" || ext == ".svg")) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        if (const auto known = m_Files.find(name); known != m_Files.end()) {
            engine::log::Warning("[UI] Sprite name '{}' is used by {} and {}; keeping the first",
                                 name, known->second.string(), file.string());
            continue;
        }
        m_Files.emplace(name, file);
    }
}

void SpriteRegistry::Register(std::string name, std::filesystem::path file)
{
    // A new file for a known name replaces its cached textures.
    std::erase_if(m_Textures,
                  [&](const auto& entry) { return IsKeyOf(std::get<0>(entry.first), name); });
    std::erase_if(m_Prefetched,
                  [&](const auto& entry) { return IsKeyOf(std::get<0>(entry.first), name); });
    m_NaturalSizes.erase(name);
    m_Reported.erase(name);
    m_Files[std::move(name)] = std::move(file);
}

bool SpriteRegistry::Has(std::string_view name) const
{
    return m_Files.contains(std::string(name));
}

std::optional<std::filesystem::path> SpriteRegistry::FileOf(std::string_view name) const
{
    const auto it = m_Files.find(std::string(name));
    if (it == m_Files.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<std::string> SpriteRegistry::Names() const
{
    std::vector<std::string> names;
    names.reserve(m_Files.size());
    for (const auto& [name, file] : m_Files) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool SpriteRegistry::PrepareRenderer(SDL_Renderer* renderer)
{
    if (renderer == nullptr) {
        return false;
    }
    if (renderer != m_Renderer) {
        ReleaseTextures();
        m_Renderer = renderer;
    }
    return true;
}

void SpriteRegistry::ReleaseTextures()
{
    m_Textures.clear();
    m_Atlas.Release();
    m_White.reset();
    m_Placeholder.reset();
    m_Renderer = nullptr;
}

void SpriteRegistry::EndFrame()
{
    const auto drop = [this](int usedBefore, int area) {
        std::erase_if(m_Textures, [usedBefore, area](const auto& entry) {
            const Loaded& l = entry.second;
            return l.texture.Texture() != nullptr && l.width * l.height >= area &&
                   l.lastUsed < usedBefore;
        });
    };
    if (m_LeftBehindSince >= 0 && m_Frame - m_LeftBehindSince >= kSettleFrames) {
        drop(m_LeftBehindSince, kLeftBehindArea);
        m_LeftBehindSince = -1;
    }
    ++m_Frame;
    m_Atlas.EndFrame();
    const int unused = m_Frame - kUnusedFrames;
    drop(unused, kLargeArea);
    std::erase_if(m_Asked, [unused](const auto& entry) { return entry.second.frame < unused; });
    std::erase_if(m_Prefetched,
                  [unused](const auto& entry) { return entry.second.frame < unused; });
}

void SpriteRegistry::ReleaseLargeLeftBehind()
{
    // The closed screen was last drawn in an earlier frame; what the next screen shares with it
    // is drawn again before the sweep and stays.
    m_LeftBehindSince = m_Frame;
}

void SpriteRegistry::Prefetch(std::string_view name, int pixelWidth, int pixelHeight,
                              std::optional<Rect> part)
{
    const auto file = FileOf(name);
    if (!file || !IsSvg(*file) || pixelWidth <= 0 || pixelHeight <= 0) {
        return;
    }
    auto key = PrefetchKey(name, pixelWidth, pixelHeight, part);
    if (m_Textures.contains(key) || m_Prefetched.contains(key)) {
        return;
    }
    const int width = std::get<1>(key);
    const int height = std::get<2>(key);
    // The thread keeps its own copy of the cache's settings: nothing of this registry is shared.
    auto made = std::async(std::launch::async,
                           [cache = m_Cache, file = *file, width, height, part]() mutable {
                               return Rasterise(cache, file, width, height, part);
                           });
    m_Prefetched.emplace(std::move(key), Prefetched{std::move(made), m_Frame});
}

bool SpriteRegistry::IsReady(std::string_view name, int pixelWidth, int pixelHeight,
                             std::optional<Rect> part) const
{
    const auto key = PrefetchKey(name, pixelWidth, pixelHeight, part);
    if (m_Textures.contains(key)) {
        return true;
    }
    const auto prefetched = m_Prefetched.find(key);
    return prefetched != m_Prefetched.end() &&
           prefetched->second.picture.wait_for(std::chrono::seconds(0)) ==
               std::future_status::ready;
}

std::size_t SpriteRegistry::CachedTextureCount() const
{
    return m_Textures.size();
}

SDL_Texture* SpriteRegistry::White(SDL_Renderer* renderer)
{
    if (!PrepareRenderer(renderer)) {
        return nullptr;
    }
    if (!m_White) {
        platform::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
        if (!surface) {
            return nullptr;
        }
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        m_White = TextureOf(renderer, surface.get());
        if (m_White) {
            SDL_SetTextureBlendMode(m_White.get(), SDL_BLENDMODE_BLEND);
        }
    }
    return m_White.get();
}

PackedTexture SpriteRegistry::Pack(SDL_Renderer* renderer, SDL_Surface* picture)
{
    PackedTexture packed;
    if (!PrepareRenderer(renderer) || picture == nullptr) {
        return packed;
    }
    packed.own = TextureOf(renderer, picture);
    if (packed.own) {
        SDL_SetTextureBlendMode(packed.own.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(packed.own.get(), SDL_ScaleModeLinear);
        if (TextureAtlas::Pays(renderer) && TextureAtlas::Fits(picture)) {
            packed.waiting.reset(SDL_DuplicateSurface(picture));
            packed.since = m_Atlas.Frame();
        }
    }
    return packed;
}

void SpriteRegistry::Settle(SDL_Renderer* renderer, PackedTexture& packed)
{
    if (!packed.waiting || renderer != m_Renderer) {
        return;
    }
    if (packed.slot) {
        // Its page is made at the end of the frame it joined in.
        if (packed.slot->Texture() != nullptr) {
            packed.own.reset();
            packed.waiting.reset();
        }
        return;
    }
    if (m_Atlas.Frame() - packed.since >= TextureAtlas::kSettleFrames && m_Atlas.Open()) {
        packed.slot = m_Atlas.Add(renderer, packed.waiting.get());
    }
}

void SpriteRegistry::ReportUnknown(std::string_view name)
{
    if (m_Reported.emplace(name).second) {
        engine::log::Warning("[UI] Sprite '{}' is not known; drawing a placeholder", name);
    }
}

SpriteRegistry::Image SpriteRegistry::Placeholder(SDL_Renderer* renderer)
{
    constexpr int kSize = 16;
    if (!m_Placeholder) {
        platform::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32));
        if (!surface) {
            return {};
        }
        const Uint32 magenta = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
        const Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
        for (int y = 0; y < kSize; y += kSize / 2) {
            for (int x = 0; x < kSize; x += kSize / 2) {
                const SDL_Rect cell{x, y, kSize / 2, kSize / 2};
                SDL_FillRect(surface.get(), &cell, ((x + y) / (kSize / 2)) % 2 ? black : magenta);
            }
        }
        m_Placeholder = TextureOf(renderer, surface.get());
    }
    return {m_Placeholder.get(), kSize, kSize, true, std::nullopt};
}

SpriteRegistry::Image SpriteRegistry::Get(SDL_Renderer* renderer, std::string_view name,
                                          int pixelWidth, int pixelHeight, std::optional<Rect> part)
{
    if (!PrepareRenderer(renderer)) {
        return {};
    }
    const auto file = FileOf(name);
    if (!file) {
        ReportUnknown(name);
        return Placeholder(renderer);
    }
    const bool svg = IsSvg(*file);
    bool sized = svg && pixelWidth > 0 && pixelHeight > 0;
    if (!sized) {
        part.reset(); // only an SVG drawn at a size is rasterised in part
    }
    platform::SurfacePtr surface;
    if (!svg && pixelWidth > 0 && pixelHeight > 0) {
        // Bitmaps are kept at the exact size they are shown at, so that drawing copies pixels
        // instead of stretching them (which the software renderer does slowly) every frame.
        auto known = m_NaturalSizes.find(name);
        if (known == m_NaturalSizes.end()) {
            surface.reset(IMG_Load(file->string().c_str()));
            if (surface) {
                known = m_NaturalSizes
                            .emplace(std::string(name), Vec2{static_cast<float>(surface->w),
                                                             static_cast<float>(surface->h)})
                            .first;
            }
        }
        sized = known != m_NaturalSizes.end() &&
                (std::abs(known->second.x - static_cast<float>(pixelWidth)) > 1.0f ||
                 std::abs(known->second.y - static_cast<float>(pixelHeight)) > 1.0f);
    }
    bool exact = true;
    if (svg && sized) {
        // Only the first ask of a frame counts: two widgets may show one picture at two sizes.
        auto [it, fresh] = m_Asked.try_emplace(std::string(name));
        Asked& asked = it->second;
        if (fresh || asked.frame != m_Frame) {
            if (!fresh && (asked.width != pixelWidth || asked.height != pixelHeight)) {
                asked.changed = m_Frame;
            }
            asked.width = pixelWidth;
            asked.height = pixelHeight;
            asked.frame = m_Frame;
        }
        exact = m_Frame - asked.changed >= kSteadyFrames;
    }
    const auto keySize = [&](int pixels) {
        return !sized ? 0 : exact ? std::min(pixels, 4096) : StepUp(pixels);
    };
    const int keyWidth = keySize(pixelWidth);
    const int keyHeight = keySize(pixelHeight);
    const auto key = std::make_tuple(KeyName(name, part), keyWidth, keyHeight);
    if (const auto it = m_Textures.find(key); it != m_Textures.end()) {
        Loaded& known = it->second;
        if (known.texture.Texture() == nullptr) {
            return Placeholder(renderer);
        }
        known.lastUsed = m_Frame;
        Settle(renderer, known.texture);
        return {known.texture.Texture(), known.width, known.height, false, known.texture.Source()};
    }

    if (const auto prefetched = m_Prefetched.find(key); prefetched != m_Prefetched.end()) {
        surface = prefetched->second.picture.get();
        m_Prefetched.erase(prefetched);
    }
    if (!surface && sized && svg) {
        surface = Rasterise(m_Cache, *file, keyWidth, keyHeight, part);
    } else if (!surface || !svg) {
        if (!surface) {
            surface.reset(IMG_Load(file->string().c_str()));
        }
        if (surface && sized) {
            surface = Resample(surface.get(), keyWidth, keyHeight);
        }
    }
    Loaded loaded;
    loaded.lastUsed = m_Frame;
    if (surface) {
        loaded.texture = Pack(renderer, surface.get());
        loaded.width = surface->w;
        loaded.height = surface->h;
    }
    if (loaded.texture.Texture() == nullptr) {
        // Remembered as failed, so the file is not read again every frame.
        if (m_Reported.emplace(name).second) {
            engine::log::Warning("[UI] Sprite '{}' could not be loaded from {}: {}", name,
                                 file->string(), IMG_GetError());
        }
        m_Textures.emplace(key, Loaded{});
        return Placeholder(renderer);
    }
    if (!sized) {
        m_NaturalSizes[std::string(name)] = {static_cast<float>(loaded.width),
                                             static_cast<float>(loaded.height)};
    }
    const Image image{loaded.texture.Texture(), loaded.width, loaded.height, false,
                      loaded.texture.Source()};
    m_Textures.emplace(key, std::move(loaded));
    return image;
}

Vec2 SpriteRegistry::NaturalSize(SDL_Renderer* renderer, std::string_view name)
{
    if (const auto it = m_NaturalSizes.find(name); it != m_NaturalSizes.end()) {
        return it->second;
    }
    // Only the size is wanted: a picture kept at this size would mostly never be drawn (an
    // SVG fitted into its widget is drawn at the widget's size).
    const auto file = FileOf(name);
    if (!file) {
        ReportUnknown(name);
    }
    if (renderer == nullptr || !file) {
        return {0, 0};
    }
    const platform::SurfacePtr surface(IMG_Load(file->string().c_str()));
    if (!surface) {
        return {0, 0};
    }
    const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    m_NaturalSizes.emplace(std::string(name), size);
    return size;
}

FontCache::FontCache(std::vector<platform::FontFace> regular, std::vector<platform::FontFace> bold)
    : m_Regular(std::move(regular)), m_Bold(std::move(bold))
{
}

void FontCache::SetFaces(FontStyle style, std::vector<platform::FontFace> faces)
{
    (style == FontStyle::Bold ? m_Bold : m_Regular) = std::move(faces);
    m_Fonts.erase(style);
    m_Failed.erase(style);
}

const std::vector<platform::FontFace>& FontCache::Faces(FontStyle style) const
{
    return style == FontStyle::Bold && !m_Bold.empty() ? m_Bold : m_Regular;
}

void FontCache::SetLanguage(std::string_view language)
{
    const long index = platform::CjkFaceIndex(language);
    if (index == m_CollectionIndex) {
        return;
    }
    m_CollectionIndex = index;
    for (auto* faces : {&m_Regular, &m_Bold}) {
        for (platform::FontFace& face : *faces) {
            if (platform::IsFontCollection(face.file)) {
                face.index = index;
            }
        }
    }
    m_Fonts.clear();
}

const platform::Font* FontCache::Get(FontStyle style, int pixelSize)
{
    pixelSize = std::clamp(pixelSize, 1, 512);
    // One font per style, set to each size asked for: a font per size would hold every face of
    // the fallback chain (the CJK collection among them) once per size.
    if (const auto it = m_Fonts.find(style); it != m_Fonts.end()) {
        return it->second.SetSize(pixelSize) ? &it->second : nullptr;
    }
    if (m_Failed.contains(style)) {
        return nullptr;
    }
    std::string error;
    auto font = platform::Font::Open(Faces(style), pixelSize, error);
    if (!font) {
        engine::log::Warning("[UI] Labels in this style will stay empty: {}", error);
        m_Failed.insert(style);
        return nullptr;
    }
    return &m_Fonts.emplace(style, std::move(*font)).first->second;
}

UiResources UiResources::FromAssets(const std::filesystem::path& assetsDir,
                                    const std::filesystem::path& pictureCache)
{
    UiResources resources;
    resources.sprites = SpriteRegistry(assetsDir / "sprites");
    resources.sprites.SetPictureCache(PictureCache(pictureCache));
    auto regular = platform::GameFontFaces(assetsDir / "fonts", false);
    // Which files were found tells whether an installed game can draw every script.
    for (const auto& face : regular) {
        engine::log::Debug("App", "[UI] Font face {}", face.file.string());
    }
    resources.fonts =
        FontCache(std::move(regular), platform::GameFontFaces(assetsDir / "fonts", true));
    return resources;
}

} // namespace ui
