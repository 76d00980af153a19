#include "ui/toolkit/Resources.h"

#include "engine/Log.h"

#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cmath>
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
    std::erase_if(m_Textures, [&](const auto& entry) { return std::get<0>(entry.first) == name; });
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
    m_White.reset();
    m_Placeholder.reset();
    m_Renderer = nullptr;
}

void SpriteRegistry::EndFrame()
{
    ++m_Frame;
    const int unused = m_Frame - kUnusedFrames;
    std::erase_if(m_Textures, [unused](const auto& entry) {
        const Loaded& l = entry.second;
        return l.texture && l.width * l.height >= kLargeArea && l.lastUsed < unused;
    });
    std::erase_if(m_Asked, [unused](const auto& entry) { return entry.second.frame < unused; });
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
    return {m_Placeholder.get(), kSize, kSize, true};
}

SpriteRegistry::Image SpriteRegistry::Get(SDL_Renderer* renderer, std::string_view name,
                                          int pixelWidth, int pixelHeight)
{
    if (!PrepareRenderer(renderer)) {
        return {};
    }
    const auto file = FileOf(name);
    if (!file) {
        if (m_Reported.emplace(name).second) {
            engine::log::Warning("[UI] Sprite '{}' is not known; drawing a placeholder", name);
        }
        return Placeholder(renderer);
    }
    const bool svg = IsSvg(*file);
    bool sized = svg && pixelWidth > 0 && pixelHeight > 0;
    if (!svg && pixelWidth > 0 && pixelHeight > 0) {
        // Bitmaps are kept at the exact size they are shown at, so that drawing copies pixels
        // instead of stretching them (which the software renderer does slowly) every frame.
        const auto natural = m_NaturalSizes.find(name);
        if (natural == m_NaturalSizes.end()) {
            Get(renderer, name, 0, 0);
        }
        const auto known = m_NaturalSizes.find(name);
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
    const auto key = std::make_tuple(std::string(name), keyWidth, keyHeight);
    if (const auto it = m_Textures.find(key); it != m_Textures.end()) {
        if (!it->second.texture) {
            return Placeholder(renderer);
        }
        it->second.lastUsed = m_Frame;
        return {it->second.texture.get(), it->second.width, it->second.height, false};
    }

    platform::SurfacePtr surface;
    if (sized && svg) {
        surface = Rasterise(*file, keyWidth, keyHeight);
    } else {
        surface.reset(IMG_Load(file->string().c_str()));
        if (surface && sized) {
            surface = Resample(surface.get(), keyWidth, keyHeight);
        }
    }
    Loaded loaded;
    loaded.lastUsed = m_Frame;
    if (surface) {
        loaded.texture = TextureOf(renderer, surface.get());
        loaded.width = surface->w;
        loaded.height = surface->h;
        if (loaded.texture) {
            SDL_SetTextureBlendMode(loaded.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(loaded.texture.get(), SDL_ScaleModeLinear);
        }
    }
    if (!loaded.texture) {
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
    const Image image{loaded.texture.get(), loaded.width, loaded.height, false};
    m_Textures.emplace(key, std::move(loaded));
    return image;
}

platform::SurfacePtr SpriteRegistry::Rasterise(const std::filesystem::path& file, int width,
                                               int height)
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
    const auto entry = m_Cache.EntryFor(file, content, width, height);
    if (auto cached = m_Cache.Read(entry)) {
        return cached;
    }
    platform::SurfacePtr surface;
    if (SDL_RWops* rw = SDL_RWFromConstMem(content.data(), static_cast<int>(content.size()))) {
        surface.reset(IMG_LoadSizedSVG_RW(rw, width, height));
        SDL_RWclose(rw);
    }
    if (surface) {
        m_Cache.Write(entry, surface.get());
    }
    return surface;
}

Vec2 SpriteRegistry::NaturalSize(SDL_Renderer* renderer, std::string_view name)
{
    if (const auto it = m_NaturalSizes.find(name); it != m_NaturalSizes.end()) {
        return it->second;
    }
    const Image image = Get(renderer, name, 0, 0);
    if (image.placeholder || !image.texture) {
        return {0, 0};
    }
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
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
