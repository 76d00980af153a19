#pragma once
// How the draw list's pictures reach SDL's software renderer quickly. That renderer filters every
// scaled or tinted copy and every turned one again each frame, slowly; here a copy that stays the
// same from one frame to the next is scaled and tinted once into a texture of its exact size and
// then copied pixel for pixel, turned copies are turned in one pass of our own (blended straight
// into the window's pixels when drawing to the window), and large opaque pictures are copied
// without blending. Textures are told apart through their user data, which
// this sets.
#include "platform/SdlHandles.h"
#include "ui/toolkit/DrawList.h"

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace ui {

class SoftwareCopies {
public:
    // Starts a frame on `renderer`; everything made for another renderer is dropped.
    void BeginFrame(SDL_Renderer* renderer);
    // The window's own pixels the renderer draws into, when they can be written directly
    // (known from BeginFrame on); null otherwise.
    SDL_Surface* Output() const { return m_Output; }
    // Where drawing now goes straight into those pixels: the viewport's place in them; nullopt
    // while the renderer draws into a texture or scales.
    std::optional<SDL_Rect> StraightViewport() const;
    // Drops what was not drawn for a few seconds of frames (a cached layer redraws a picture
    // only when something over it changes).
    void EndFrame();
    // Drops every texture (call before the renderer goes).
    void Release();

    // An upright command, already cut to its clip: `source` of the texture over `target`.
    void DrawUpright(const DrawCommand& cmd, const SDL_Rect& source, const SDL_FRect& target);
    // A turned or mirrored command; `clip` in pixels, or null for the whole output.
    void DrawTurned(const DrawCommand& cmd, const SDL_Rect* clip);

    // True when `cmd`, drawn first on `renderer` (width x height pixels), leaves nothing of what
    // was there before visible: clearing first can be skipped. Known only from the second frame.
    bool Hides(SDL_Renderer* renderer, const DrawCommand& cmd, int width, int height) const;

    // Copies made so far that are still kept (for tests).
    std::size_t PreparedCount() const { return m_Prepared.size(); }
    // A number that tells `texture` apart from every other texture, also from a freed one that
    // lived at the same address.
    std::uintptr_t Identity(SDL_Texture* texture) { return KeyOf(texture).second; }

private:
    using TextureKey = std::pair<SDL_Texture*, std::uintptr_t>;
    // Texture, its part, the size it is shown at, the tint.
    using PreparedKey = std::tuple<TextureKey, int, int, int, int, int, int, Uint32>;
    using PixelsKey = std::tuple<TextureKey, int, int, int, int>;

    struct Prepared {
        platform::TexturePtr texture; // null until the copy has been asked for two frames running
        bool opaque = false;
        SDL_Rect inner{}; // an opaque middle, in the copy's pixels (large copies only)
        int lastFrame = 0;
    };
    struct Pixels {
        std::vector<Uint32> argb; // with a transparent border of one pixel
        int width = 0;            // without the border
        int height = 0;
        int lastFrame = 0;
    };

    TextureKey KeyOf(SDL_Texture* texture);
    // Drops the copies of the same part of the same texture at other sizes or tints that were
    // not drawn in this frame or the last.
    void DropStaleSiblings(const PreparedKey& key);
    // `source` of `texture` drawn at width x height, tinted, into a texture of its own.
    platform::TexturePtr Render(SDL_Texture* texture, const SDL_Rect& source, int width, int height,
                                SDL_Color tint);
    std::vector<Uint32> Read(SDL_Texture* target, int width, int height);
    // Draws into `target` for a while; the renderer's target and clip are put back after.
    class TargetScope;
    // Whether every pixel of the whole texture is opaque (so is any part of it); checked once.
    bool IsOpaque(SDL_Texture* texture);
    const Pixels* SourcePixels(SDL_Texture* texture, const SDL_Rect& source);
    // Copies with the texture's own scale mode set first; the renderer reads it only when it
    // draws its queue, so a change waits until what was queued before is drawn.
    void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
              SDL_ScaleMode mode, SDL_Color color, bool blend);
    // The turned copy through the streaming texture, copied in bands.
    struct Turn;
    void TurnThroughTexture(const Turn& turn, const SDL_Rect& area);
    void TurnStraight(const Turn& turn, const SDL_Rect& area, const SDL_Rect& viewport);

    SDL_Renderer* m_Renderer = nullptr;
    SDL_Surface* m_Output = nullptr;
    int m_Frame = 0;
    std::uintptr_t m_NextId = 0;
    std::map<PreparedKey, Prepared> m_Prepared;
    std::map<PixelsKey, Pixels> m_Pixels;
    struct Opacity {
        bool opaque = false;
        int lastFrame = 0;
    };
    std::map<TextureKey, Opacity> m_Opaque;
    platform::TexturePtr m_Turned; // the streaming texture turned copies are written to
    int m_TurnedWidth = 0;
    int m_TurnedHeight = 0;
    std::vector<std::pair<int, int>> m_Bands; // the columns shown in each band of a turned copy
    std::vector<Uint32> m_Row;                // one row of a turned copy on its way to the window
};

} // namespace ui
