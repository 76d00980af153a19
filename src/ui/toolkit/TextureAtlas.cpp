/*
 * Gathers small pictures during a frame and turns them into one new texture when the frame ends.
 * Add converts and hashes a picture, shares an entry that already holds it or appends one to the
 * gathered page, and EndFrame lays the entries out, copies them with borders and uploads the
 * result. Slots find their entry through a weak pointer to the shared State plus page index, entry
 * index and serial, so they survive a moved, released or destroyed atlas. EndFrame has to be
 * called for every frame, since its counter also spaces the pages out.
 */
#include "ui/toolkit/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ui {

namespace {

// Pictures in a page are this far apart: each has a border of its edge pixels.
constexpr int kBorder = 1;

// Copies `picture` to (x, y) of `page` with its edge pixels repeated one pixel all round.
bool CopyBordered(SDL_Surface* picture, SDL_Surface* page, int x, int y)
{
    const int w = picture->w;
    const int h = picture->h;
    // With blending off, the picture's alpha is copied as it is instead of being mixed with the
    // page. The mode is put back before the result is checked, so a failed copy leaves the picture
    // unchanged too.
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
    // Rows count from the top border: 0 is the border, 1 to h the picture, h + 1 the lower border.
    // The cast needs four bytes per pixel, which the ARGB8888 page has.
    const auto row = [&](int r) {
        return reinterpret_cast<Uint32*>(pixels +
                                         static_cast<std::ptrdiff_t>(y + r) * page->pitch) +
               x;
    };
    // The side columns come first, because the two row copies below take w + 2 pixels and so fill
    // the corners as well. With w = 3, pixel 0 repeats pixel 1 and pixel 4 repeats pixel 3.
    for (int r = 1; r <= h; ++r) {
        Uint32* line = row(r);
        line[0] = line[1];
        line[w + 1] = line[w];
    }
    std::memcpy(row(0), row(1), static_cast<std::size_t>(w + 2) * 4);
    std::memcpy(row(h + 1), row(h), static_cast<std::size_t>(w + 2) * 4);
    return true;
}

// The picture's pixels in the pages' format, with a hash of them.
std::optional<std::pair<platform::SurfacePtr, std::uint64_t>> Converted(SDL_Surface* picture)
{
    platform::SurfacePtr argb(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || SDL_MUSTLOCK(argb.get())) {
        return std::nullopt;
    }
    // The size is part of the starting value, so the same bytes as 2x8 and as 4x4 start from
    // different values.
    std::uint64_t hash = 0xcbf29ce484222325ull ^ (static_cast<std::uint64_t>(argb->w) << 32 |
                                                  static_cast<std::uint32_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
        // Only the w * 4 bytes of pixels count; padding up to the pitch is no part of the picture.
        for (int i = 0; i < argb->w * 4; ++i) {
            hash = (hash ^ row[i]) * 0x100000001b3ull;
        }
    }
    return std::make_pair(std::move(argb), hash);
}

} // namespace

struct TextureAtlas::State {
    struct Entry {
        SDL_Rect rect{}; // empty until placed, and when it did not fit
        // Slots sharing this entry. At 0 the entry stays in the vector, because slots refer to
        // entries by position.
        int users = 0;
        std::uint64_t hash = 0;
        platform::SurfacePtr picture; // until its page is made
    };
    struct Page {
        platform::TexturePtr texture; // null while the page is gathered, or once it is freed
        unsigned serial = 0;          // 0: the place is free
        int count = 0;                // entries in use
        long long pixels = 0;
        std::vector<Entry> entries;
    };
    SDL_Renderer* renderer = nullptr;
    std::vector<Page> pages;
    int gathering = -1; // the page gathered in this frame
    unsigned nextSerial = 1;
    int frame = 0;
    // Far enough back that a fresh state is open at once: at frame 0 the distance is already 1000.
    int lastPage = -1000; // the frame the last page was gathered in

    // The serial tells a page from an earlier one in the same place: once a place is reused under
    // serial 9, a slot with serial 5 gets null. The pointer holds only until `pages` grows.
    Page* Find(int index, unsigned serial)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= pages.size() || serial == 0) {
            return nullptr;
        }
        Page& page = pages[static_cast<std::size_t>(index)];
        return page.serial == serial ? &page : nullptr;
    }

    void Free(int index, unsigned serial, int entry)
    {
        Page* page = Find(index, serial);
        if (page == nullptr || entry < 0 ||
            static_cast<std::size_t>(entry) >= page->entries.size()) {
            return;
        }
        Entry& e = page->entries[static_cast<std::size_t>(entry)];
        // Other slots still show this picture, so only the last one to go gives the entry up.
        if (--e.users > 0) {
            return;
        }
        e.picture.reset();
        e.hash = 0;
        // A page gathered now is made at the end of the frame even when emptied before.
        if (--page->count <= 0 && gathering != index) {
            *page = Page{}; // nothing left in it: its pixels go
        }
    }

    // Lays the gathered entries out tallest first in rows, in a page about as wide as tall.
    static SDL_Point Layout(std::vector<Entry>& entries)
    {
        long long area = 0;
        int widest = 0;
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            // Entries given up before the end of the frame take no space, and their rect stays
            // empty.
            if (e.users > 0 && e.picture) {
                area += static_cast<long long>(e.picture->w + 2 * kBorder) *
                        (e.picture->h + 2 * kBorder);
                widest = std::max(widest, e.picture->w + 2 * kBorder);
                order.push_back(i);
            }
        }
        // Tallest first, the first picture of a row sets its height and the later ones fit below
        // it. Equal heights keep the order they were added in.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return entries[a].picture->h > entries[b].picture->h;
        });
        // Four 62x62 pictures take 64x64 each with borders: area 16384, times 1.1 and rooted gives
        // 135, so two fit in a row and the page comes out 128x128. Fits keeps `widest` at 258 or
        // less, so the clamp's bounds stay in order.
        const int width =
            std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area) * 1.1))),
                       widest, kPageSize);
        int x = 0, y = 0, rowHeight = 0, used = 0;
        for (const std::size_t i : order) {
            Entry& e = entries[i];
            const int fw = e.picture->w + 2 * kBorder;
            const int fh = e.picture->h + 2 * kBorder;
            if (x + fw > width) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            // Shorter pictures later in the order are still tried, and may fit where this one did
            // not.
            if (y + fh > kPageSize) {
                continue; // left out: it keeps its own texture
            }
            e.rect = {x + kBorder, y + kBorder, e.picture->w, e.picture->h};
            x += fw;
            // The page is cut to the widest row, which is often narrower than `width`.
            used = std::max(used, x);
            rowHeight = std::max(rowHeight, fh);
        }
        return {used, y + rowHeight};
    }
};

TextureAtlas::Slot::~Slot()
{
    if (const auto state = m_State.lock()) {
        state->Free(m_Page, m_Serial, m_Entry);
    }
}

TextureAtlas::Slot::Slot(Slot&& other) noexcept
    : m_State(std::move(other.m_State)), m_Page(other.m_Page), m_Entry(other.m_Entry),
      m_Serial(other.m_Serial)
{
    // The source must no longer lead to the entry, or its destructor would give up the same use
    // twice.
    other.m_State.reset();
}

TextureAtlas::Slot& TextureAtlas::Slot::operator=(Slot&& other) noexcept
{
    // Moving a slot onto itself would otherwise give up the place it is meant to keep.
    if (this != &other) {
        if (const auto state = m_State.lock()) {
            state->Free(m_Page, m_Serial, m_Entry);
        }
        m_State = std::move(other.m_State);
        m_Page = other.m_Page;
        m_Entry = other.m_Entry;
        m_Serial = other.m_Serial;
        other.m_State.reset();
    }
    return *this;
}

SDL_Texture* TextureAtlas::Slot::Texture() const
{
    const auto state = m_State.lock();
    const State::Page* page = state ? state->Find(m_Page, m_Serial) : nullptr;
    if (page == nullptr || !page->texture) {
        return nullptr;
    }
    const SDL_Rect& r = page->entries[static_cast<std::size_t>(m_Entry)].rect;
    return r.w > 0 ? page->texture.get() : nullptr;
}

// A rect can be set although the upload failed, so Texture() is what tells whether the place can
// be drawn.
SDL_Rect TextureAtlas::Slot::Rect() const
{
    const auto state = m_State.lock();
    const State::Page* page = state ? state->Find(m_Page, m_Serial) : nullptr;
    return page != nullptr ? page->entries[static_cast<std::size_t>(m_Entry)].rect : SDL_Rect{};
}

TextureAtlas::TextureAtlas() : m_State(std::make_shared<State>()) {}
TextureAtlas::~TextureAtlas() = default;
// The state moves along, so slots stay valid. The atlas moved from has no state, which is why the
// methods check for null.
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
    // A page begun in frame 100 takes pictures until that frame ends; the next can begin in frame
    // 130.
    return state.gathering >= 0 || state.frame - state.lastPage >= kFramesBetweenPages;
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
    // A fresh state has no renderer, so the first picture comes through here too.
    if (renderer != m_State->renderer) {
        Release();
        m_State->renderer = renderer;
    }
    if (!Open()) {
        return std::nullopt;
    }
    // Taken only now, because Release() above replaces the state.
    State& state = *m_State;
    auto converted = Converted(picture);
    if (!converted) {
        return std::nullopt;
    }
    auto& [pixels, hash] = *converted;
    Slot slot;
    slot.m_State = m_State;
    // The same picture already held is shared.
    for (std::size_t p = 0; p < state.pages.size(); ++p) {
        State::Page& page = state.pages[p];
        for (std::size_t e = 0; e < page.entries.size() && page.serial != 0; ++e) {
            State::Entry& entry = page.entries[e];
            // On a finished page the rect tells whether the picture got a place; on the gathered
            // page the rects are still empty and the surface tells. A page whose upload failed has
            // neither, so nothing in it is shared.
            const bool placed = page.texture ? entry.rect.w > 0 : entry.picture != nullptr;
            if (entry.users > 0 && placed && entry.hash == hash &&
                (entry.picture ? entry.picture->w == picture->w && entry.picture->h == picture->h
                               : entry.rect.w == picture->w && entry.rect.h == picture->h)) {
                // The page's count stays as it is: it counts entries, not slots.
                ++entry.users;
                slot.m_Page = static_cast<int>(p);
                slot.m_Entry = static_cast<int>(e);
                slot.m_Serial = page.serial;
                return slot;
            }
        }
    }
    if (state.gathering < 0) {
        const auto free = std::find_if(state.pages.begin(), state.pages.end(),
                                       [](const State::Page& p) { return p.serial == 0; });
        // When no place is free this is the old size, which is the index of the page appended
        // next.
        state.gathering = static_cast<int>(free - state.pages.begin());
        if (free == state.pages.end()) {
            state.pages.emplace_back();
        }
        state.pages[static_cast<std::size_t>(state.gathering)].serial = state.nextSerial++;
        state.lastPage = state.frame;
    }
    // Looked up after the append, which may move the pages in memory.
    State::Page& page = state.pages[static_cast<std::size_t>(state.gathering)];
    page.entries.push_back({SDL_Rect{}, 1, hash, std::move(pixels)});
    ++page.count;
    slot.m_Page = state.gathering;
    slot.m_Entry = static_cast<int>(page.entries.size()) - 1;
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
    if (state.gathering < 0) {
        return;
    }
    State::Page& page = state.pages[static_cast<std::size_t>(state.gathering)];
    // Cleared before any return below, so the next Add starts a new page and Free may drop this
    // one.
    state.gathering = -1;
    // Free leaves a gathered page alone even when it is emptied, so its place is given back here.
    if (page.count <= 0) {
        page = State::Page{};
        return;
    }
    const SDL_Point size = State::Layout(page.entries);
    platform::SurfacePtr pixels(
        size.x > 0 && size.y > 0
            ? SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888)
            : nullptr);
    bool drawn = pixels && !SDL_MUSTLOCK(pixels.get());
    for (State::Entry& entry : page.entries) {
        if (drawn && entry.picture && entry.rect.w > 0) {
            drawn = CopyBordered(entry.picture.get(), pixels.get(), entry.rect.x - kBorder,
                                 entry.rect.y - kBorder);
        }
        // The surfaces go whether or not the copying worked; from here on only the texture holds
        // the pixels.
        entry.picture.reset();
    }
    if (drawn) {
        page.texture.reset(SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, size.x, size.y));
    }
    // Without a texture the upload is not reached, so `pixels` may be null here. After a failure
    // the page keeps its serial and entries until its last slot goes.
    if (!page.texture ||
        SDL_UpdateTexture(page.texture.get(), nullptr, pixels->pixels, pixels->pitch) != 0) {
        page.texture.reset(); // its pictures keep their own textures
        return;
    }
    SDL_SetTextureBlendMode(page.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page.texture.get(), SDL_ScaleModeLinear);
    page.pixels = static_cast<long long>(size.x) * size.y;
}

void TextureAtlas::Release()
{
    // Slots still held refer to the old state, which no longer frees anything here.
    const int frame = m_State ? m_State->frame : 0;
    m_State = std::make_shared<State>();
    // The frame count carries on, so frame numbers noted earlier can still be compared with
    // Frame().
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
