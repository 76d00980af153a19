#pragma once
// Small pictures and texts packed into a few large textures (pages), so that an accelerated
// renderer draws a screen of many small copies with few texture switches, each of which costs it
// a draw call. Every picture keeps its own size, with a border of its edge pixels repeated
// around it so that filtered copies look as they do from a texture of their own.
//
// Writing into a texture that queued frames still read from makes a renderer finish them first
// (Mesa's software rasteriser waits for every one), so a page is written once, whole, as a new
// texture: pictures are gathered during a frame and their page is made at its end, packed
// tallest first into as few pixels as they need. A picture already held (the same text on many
// buttons) is held once. A page is freed when none of its pictures is left. A picture that keeps
// changing (a counting timer) never settles and keeps a texture of its own.
#include "platform/SdlHandles.h"

#include <SDL.h>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class TextureAtlas {
    struct State;

public:
    static constexpr int kPageSize = 1024; // pixels across; a page is as tall as it needs
    static constexpr int kMaxSide = 256;   // larger pictures keep a texture of their own
    // A new page is made at most this often, and a picture joins one only after it has been
    // drawn unchanged this long (frames).
    static constexpr int kFramesBetweenPages = 30;
    static constexpr int kSettleFrames = 60;

    // A place in a page; frees it when dropped. Outlives the atlas safely.
    class Slot {
    public:
        Slot() = default;
        ~Slot();
        Slot(Slot&& other) noexcept;
        Slot& operator=(Slot&& other) noexcept;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        // The page; null until the page is made (the end of the frame the picture was added
        // in), or after the atlas dropped its pages.
        SDL_Texture* Texture() const;
        // The picture's pixels in the page (known once Texture() is).
        SDL_Rect Rect() const;

    private:
        friend class TextureAtlas;
        std::weak_ptr<State> m_State;
        int m_Page = -1;
        int m_Entry = -1;
        unsigned m_Serial = 0;
    };

    TextureAtlas();
    ~TextureAtlas();
    TextureAtlas(TextureAtlas&&) noexcept;
    TextureAtlas& operator=(TextureAtlas&&) noexcept;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Whether pictures for `renderer` go into the atlas: on an accelerated one, where switches
    // cost; the software renderer copies picture by picture anyway.
    static bool Pays(SDL_Renderer* renderer);
    // Whether `picture` is small enough for a page.
    static bool Fits(const SDL_Surface* picture);
    // Whether pictures may be added in this frame.
    bool Open() const;
    int Frame() const;
    // A place for `picture`: the one of the same picture when one is held, else one in the page
    // made at the end of this frame; nullopt when it does not fit or the atlas is not open. Pages
    // are made for `renderer`; another renderer drops every page first.
    std::optional<Slot> Add(SDL_Renderer* renderer, SDL_Surface* picture);
    // Ends a frame of drawing: the page of the pictures added in it is made.
    void EndFrame();
    // Drops every page (call before the renderer goes); slots still held then read empty.
    void Release();

    // Pages now held, and the pixels they take (for tests and the benches).
    std::size_t PageCount() const;
    long long PagePixels() const;

private:
    std::shared_ptr<State> m_State;
};

// A picture's texture: a place in an atlas once it is there, until then a texture of its own.
struct PackedTexture {
    platform::TexturePtr own;
    std::optional<TextureAtlas::Slot> slot;
    platform::SurfacePtr waiting; // the picture, until it has joined the atlas
    int since = 0;                // the frame it was made in

    SDL_Texture* Texture() const
    {
        SDL_Texture* page = slot ? slot->Texture() : nullptr;
        return page != nullptr ? page : own.get();
    }
    // The picture's part of Texture(); nullopt for all of it.
    std::optional<SDL_Rect> Source() const
    {
        if (slot && slot->Texture() != nullptr) {
            return slot->Rect();
        }
        return std::nullopt;
    }
};

} // namespace ui
