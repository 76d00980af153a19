#include "ui/toolkit/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

// Shelves come in heights of this step, so that pictures of about one height share one.
constexpr int kShelfStep = 8;

struct Shelf {
    int y = 0;
    int height = 0;
    int cursor = 0; // everything right of it is free
};

// Copies `picture` to (x, y) of `page` with its edge pixels repeated one pixel all round.
bool CopyBordered(SDL_Surface* picture, SDL_Surface* page, int x, int y)
{
    const int w = picture->w;
    const int h = picture->h;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(picture, &mode);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_Rect inside{x + 1, y + 1, w, h};
    const bool copied = SDL_BlitSurface(picture, nullptr, page, &inside) == 0;
    SDL_SetSurfaceBlendMode(picture, mode);
    if (!copied) {
        return false;
    }
    auto* pixels = static_cast<Uint8*>(page->pixels);
    const auto row = [&](int r) {
        return reinterpret_cast<Uint32*>(pixels +
                                         static_cast<std::ptrdiff_t>(y + r) * page->pitch) +
               x;
    };
    for (int r = 1; r <= h; ++r) {
        Uint32* line = row(r);
        line[0] = line[1];
        line[w + 1] = line[w];
    }
    std::memcpy(row(0), row(1), static_cast<std::size_t>(w + 2) * 4);
    std::memcpy(row(h + 1), row(h), static_cast<std::size_t>(w + 2) * 4);
    return true;
}

} // namespace

struct TextureAtlas::State {
    struct Page {
        platform::TexturePtr texture; // null while the page is gathered, or once it is freed
        unsigned serial = 0;          // 0: the place is free
        int count = 0;                // pictures held
        long long pixels = 0;
    };
    // The page gathered during this frame.
    struct Gathering {
        platform::SurfacePtr pixels;
        std::vector<Shelf> shelves;
        int bottom = 0;
        int page = -1;
    };
    SDL_Renderer* renderer = nullptr;
    std::vector<Page> pages;
    std::optional<Gathering> gathering;
    unsigned nextSerial = 1;
    int frame = 0;
    int lastPage = -1000; // the frame the last page was gathered in

    // A footprint of fw x fh pixels; its top left, or nullopt when the page is full.
    static std::optional<SDL_Point> Place(Gathering& g, int fw, int fh)
    {
        // The lowest shelf that takes it without wasting much of its height.
        const int tallest = fh + std::max(kShelfStep, fh / 4);
        Shelf* best = nullptr;
        for (Shelf& shelf : g.shelves) {
            if (shelf.height >= fh && shelf.height <= tallest && shelf.cursor + fw <= kPageSize &&
                (best == nullptr || shelf.height < best->height)) {
                best = &shelf;
            }
        }
        if (best == nullptr) {
            const int height = (fh + kShelfStep - 1) / kShelfStep * kShelfStep;
            if (g.bottom + height > kPageSize) {
                return std::nullopt;
            }
            g.shelves.push_back({g.bottom, height, 0});
            g.bottom += height;
            best = &g.shelves.back();
        }
        const SDL_Point at{best->cursor, best->y};
        best->cursor += fw;
        return at;
    }

    void Free(int index, unsigned serial)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) {
            return;
        }
        Page& page = pages[static_cast<std::size_t>(index)];
        if (page.serial != serial || serial == 0) {
            return;
        }
        // A page gathered now is made at the end of the frame even when emptied before.
        if (--page.count <= 0 && !(gathering && gathering->page == index)) {
            page = Page{}; // nothing left in it: its pixels go
        }
    }
};

TextureAtlas::Slot::~Slot()
{
    if (const auto state = m_State.lock()) {
        state->Free(m_Page, m_Serial);
    }
}

TextureAtlas::Slot::Slot(Slot&& other) noexcept
    : m_State(std::move(other.m_State)), m_Page(other.m_Page), m_Rect(other.m_Rect),
      m_Serial(other.m_Serial)
{
    other.m_State.reset();
}

TextureAtlas::Slot& TextureAtlas::Slot::operator=(Slot&& other) noexcept
{
    if (this != &other) {
        if (const auto state = m_State.lock()) {
            state->Free(m_Page, m_Serial);
        }
        m_State = std::move(other.m_State);
        m_Page = other.m_Page;
        m_Rect = other.m_Rect;
        m_Serial = other.m_Serial;
        other.m_State.reset();
    }
    return *this;
}

SDL_Texture* TextureAtlas::Slot::Texture() const
{
    const auto state = m_State.lock();
    if (!state || m_Page < 0 || static_cast<std::size_t>(m_Page) >= state->pages.size()) {
        return nullptr;
    }
    const State::Page& page = state->pages[static_cast<std::size_t>(m_Page)];
    return page.serial == m_Serial ? page.texture.get() : nullptr;
}

TextureAtlas::TextureAtlas() : m_State(std::make_shared<State>()) {}
TextureAtlas::~TextureAtlas() = default;
TextureAtlas::TextureAtlas(TextureAtlas&&) noexcept = default;
TextureAtlas& TextureAtlas::operator=(TextureAtlas&&) noexcept = default;

bool TextureAtlas::Pays(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

bool TextureAtlas::Fits(const SDL_Surface* picture)
{
    return picture != nullptr && picture->w > 0 && picture->h > 0 && picture->w <= kMaxSide &&
           picture->h <= kMaxSide;
}

bool TextureAtlas::Open() const
{
    if (!m_State) {
        return false;
    }
    const State& state = *m_State;
    return state.gathering.has_value() || state.frame - state.lastPage >= kFramesBetweenPages;
}

int TextureAtlas::Frame() const
{
    return m_State ? m_State->frame : 0;
}

std::optional<TextureAtlas::Slot> TextureAtlas::Add(SDL_Renderer* renderer, SDL_Surface* picture)
{
    if (!m_State) {
        m_State = std::make_shared<State>();
    }
    if (renderer == nullptr || !Fits(picture)) {
        return std::nullopt;
    }
    if (renderer != m_State->renderer) {
        Release();
        m_State->renderer = renderer;
    }
    if (!Open()) {
        return std::nullopt;
    }
    State& state = *m_State;
    if (!state.gathering) {
        State::Gathering g;
        g.pixels.reset(
            SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!g.pixels || SDL_MUSTLOCK(g.pixels.get())) {
            return std::nullopt;
        }
        // The place of a freed page, when there is one.
        const auto free = std::find_if(state.pages.begin(), state.pages.end(),
                                       [](const State::Page& p) { return p.serial == 0; });
        g.page = static_cast<int>(free - state.pages.begin());
        if (free == state.pages.end()) {
            state.pages.emplace_back();
        }
        state.pages[static_cast<std::size_t>(g.page)].serial = state.nextSerial++;
        state.gathering = std::move(g);
        state.lastPage = state.frame;
    }
    State::Gathering& g = *state.gathering;
    const auto at = State::Place(g, picture->w + 2, picture->h + 2);
    if (!at || !CopyBordered(picture, g.pixels.get(), at->x, at->y)) {
        return std::nullopt;
    }
    State::Page& page = state.pages[static_cast<std::size_t>(g.page)];
    ++page.count;
    Slot slot;
    slot.m_State = m_State;
    slot.m_Page = g.page;
    slot.m_Rect = {at->x + 1, at->y + 1, picture->w, picture->h};
    slot.m_Serial = page.serial;
    return slot;
}

void TextureAtlas::EndFrame()
{
    if (!m_State) {
        return;
    }
    State& state = *m_State;
    ++state.frame;
    if (!state.gathering) {
        return;
    }
    State::Gathering g = std::move(*state.gathering);
    state.gathering.reset();
    State::Page& page = state.pages[static_cast<std::size_t>(g.page)];
    if (page.count <= 0) {
        page = State::Page{};
        return;
    }
    // Only as tall as its shelves reach: a page keeps no more pixels than its pictures need.
    int width = 0;
    for (const Shelf& shelf : g.shelves) {
        width = std::max(width, shelf.cursor);
    }
    page.texture.reset(SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, width, g.bottom));
    const SDL_Rect used{0, 0, width, g.bottom};
    if (!page.texture ||
        SDL_UpdateTexture(page.texture.get(), &used, g.pixels->pixels, g.pixels->pitch) != 0) {
        page.texture.reset(); // its pictures keep their own textures
        return;
    }
    SDL_SetTextureBlendMode(page.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page.texture.get(), SDL_ScaleModeLinear);
    page.pixels = static_cast<long long>(width) * g.bottom;
}

void TextureAtlas::Release()
{
    // Slots still held refer to the old state, which no longer frees anything here.
    const int frame = m_State ? m_State->frame : 0;
    m_State = std::make_shared<State>();
    m_State->frame = frame;
}

std::size_t TextureAtlas::PageCount() const
{
    if (!m_State) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(m_State->pages.begin(), m_State->pages.end(),
                      [](const State::Page& p) { return p.texture != nullptr; }));
}

long long TextureAtlas::PagePixels() const
{
    long long pixels = 0;
    if (m_State) {
        for (const State::Page& page : m_State->pages) {
            pixels += page.texture ? page.pixels : 0;
        }
    }
    return pixels;
}

} // namespace ui
