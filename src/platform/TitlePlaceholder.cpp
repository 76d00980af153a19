/*
 * Paints a title picture from coloured triangles, rectangles and three texts, using no image
 * files. Positions are written in virtual units and turned into window pixels through the
 * Letterbox computed at the start of each Draw, while horizontal extents use the full window width
 * so the side bars are painted too. Draw fits the fonts to the current scale first, then paints
 * from back to front: sky, sun, hills, water, reflections, text. That order is what hides the
 * lower part of the sun.
 */
#include "platform/TitlePlaceholder.h"

#include "platform/VirtualScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace platform {
namespace {

constexpr int kTitleSize = 80; // virtual pixels
constexpr int kBodySize = 26;
// Leaves 35 virtual pixels free on each side of the 540 wide screen.
constexpr float kTitleMaxWidth = 470.0f;
constexpr float kHorizon = 640.0f; // where the hills meet the water

// A colour at a given height. FillBands blends between neighbours, so an array of stops must run
// from top to bottom.
struct Stop {
    float y; // virtual
    SDL_Color color;
};

constexpr std::array kSky{
    Stop{0, {22, 30, 62, 255}},           Stop{260, {52, 66, 118, 255}},
    Stop{470, {142, 104, 150, 255}},      Stop{590, {236, 160, 124, 255}},
    Stop{kHorizon, {250, 204, 150, 255}},
};
// Starts at the height where the sky ends, so no gap shows between the two.
constexpr std::array kWater{
    Stop{kHorizon, {64, 78, 128, 255}},
    Stop{760, {38, 50, 96, 255}},
    Stop{960, {18, 24, 52, 255}},
};

SDL_Vertex Vertex(float x, float y, SDL_Color c)
{
    return SDL_Vertex{{x, y}, c, {0, 0}};
}

// Horizontal bands between successive stops, stretched across the full width so that the bars
// beside the virtual screen continue the picture instead of showing black.
void FillBands(SDL_Renderer* renderer, std::span<const Stop> stops, const Letterbox& box,
               float width)
{
    std::vector<SDL_Vertex> v;
    // Writing i + 1 < size avoids unsigned wrap-around on an empty span; fewer than two stops
    // produce no band. The five sky stops make four bands.
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const float y0 = box.ToPixelY(stops[i].y);
        const float y1 = box.ToPixelY(stops[i + 1].y);
        const SDL_Color a = stops[i].color;
        const SDL_Color b = stops[i + 1].color;
        // Two triangles per band. Both upper corners have the upper colour and both lower corners
        // the lower one, so the blend runs straight down.
        v.insert(v.end(), {Vertex(0, y0, a), Vertex(width, y0, a), Vertex(width, y1, b),
                           Vertex(0, y0, a), Vertex(width, y1, b), Vertex(0, y1, b)});
    }
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Takes two corners in window pixels, not a corner and a size. Translucent colours depend on the
// renderer's blend mode, which Window::Open sets to blending.
void FillRect(SDL_Renderer* renderer, float x0, float y0, float x1, float y1, SDL_Color c)
{
    const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &r);
}

// A disc (an ellipse when `squash` < 1) whose colour fades from `inner` at the centre to
// `outer` at the rim.
void FillGlow(SDL_Renderer* renderer, float cx, float cy, float radius, SDL_Color inner,
              SDL_Color outer, float squash = 1.0f)
{
    constexpr int kSegments = 72;
    std::vector<SDL_Vertex> v;
    v.reserve(kSegments * 3);
    for (int i = 0; i < kSegments; ++i) {
        // The disc is 72 triangles around the centre, 5 degrees each. Every triangle ends at the
        // angle where the next begins, which closes the rim.
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
        v.push_back(Vertex(cx, cy, inner));
        v.push_back(Vertex(cx + radius * std::cos(a0), cy + squash * radius * std::sin(a0), outer));
        v.push_back(Vertex(cx + radius * std::cos(a1), cy + squash * radius * std::sin(a1), outer));
    }
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// A range of hills: a sum of soft waves above `base`, filled down to `bottom`.
void FillHills(SDL_Renderer* renderer, const Letterbox& box, float width, float base, float height,
               float phase, float bottom, SDL_Color color)
{
    constexpr int kSteps = 96;
    std::vector<SDL_Vertex> v;
    v.reserve(kSteps * 6);
    const auto ridge = [&](float px) {
        // The waves are sampled in virtual coordinates, so the hills keep their shape when the
        // window changes size. In the side bars x falls below 0 or above 1 and the ridge simply
        // carries on.
        const float x = box.ToVirtualX(px) / kVirtualWidth;
        // The weights add up to 1, so the wave stays within -1 and 1 and the ridge between base -
        // height and base. With base 620 and height 70 that is 550 to 620.
        const float wave = 0.55f * std::sin(x * 5.1f + phase) +
                           0.3f * std::sin(x * 11.3f + phase * 2) +
                           0.15f * std::sin(x * 23.0f + phase * 3);
        return box.ToPixelY(base - height * (0.5f + 0.5f * wave));
    };
    const float yBottom = box.ToPixelY(bottom);
    for (int i = 0; i < kSteps; ++i) {
        const float x0 = width * static_cast<float>(i) / kSteps;
        // The same formula gives the right edge of one strip and the left edge of the next, so the
        // strips meet without cracks.
        const float x1 = width * static_cast<float>(i + 1) / kSteps;
        const float y0 = ridge(x0);
        const float y1 = ridge(x1);
        v.insert(v.end(),
                 {Vertex(x0, y0, color), Vertex(x1, y1, color), Vertex(x1, yBottom, color),
                  Vertex(x0, y0, color), Vertex(x1, yBottom, color), Vertex(x0, yBottom, color)});
    }
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Centres the text horizontally on `centreX`; `virtualY` is passed on without any vertical
// centring. Prepare comes first because its size is needed to find the left edge.
void DrawCentred(SDL_Renderer* renderer, TextTexture& text, const Font& font, const Letterbox& box,
                 float centreX, float virtualY, SDL_Color color, float shadow = 0.0f)
{
    const SDL_Point size = text.Prepare(renderer, font);
    const int x = static_cast<int>(std::lround(box.ToPixelX(centreX) - size.x / 2.0f));
    const int y = static_cast<int>(std::lround(box.ToPixelY(virtualY)));
    if (shadow > 0.0f) {
        // The offset scales with the window but stays at least one pixel. A shadow of 4 at scale 1
        // lands 2 pixels right and 4 down, and is drawn first so the text covers it.
        const int d = std::max(1, static_cast<int>(std::lround(shadow * box.scale)));
        text.Draw(renderer, font, x + d / 2, y + d, {10, 12, 34, 110});
    }
    text.Draw(renderer, font, x, y, color);
}

} // namespace

// Both fonts must open, otherwise there is no object and the caller gets nullopt. The sizes given
// here are provisional: the first Draw replaces them, since m_FontScale starts at 0 and a real
// scale is positive.
std::optional<TitlePlaceholder> TitlePlaceholder::Create(const std::filesystem::path& assetsDir,
                                                         std::string& error)
{
    auto title = Font::Open(assetsDir / "fonts" / "DejaVuSans-Bold.ttf", kTitleSize, error);
    if (!title) {
        return std::nullopt;
    }
    auto body = Font::Open(assetsDir / "fonts" / "DejaVuSans.ttf", kBodySize, error);
    if (!body) {
        return std::nullopt;
    }
    return TitlePlaceholder(std::move(*title), std::move(*body));
}

TitlePlaceholder::TitlePlaceholder(Font title, Font body)
    : m_TitleFont(std::move(title)), m_BodyFont(std::move(body))
{
    m_Title.SetText("Hollowmere");
    m_Subtitle.SetText("A little kingdom of crafts by the lake");
    m_Footer.SetText("Press Escape to leave");
}

void TitlePlaceholder::FitFonts(float scale)
{
    // An unchanged window size yields exactly the same scale, so the exact comparison is enough to
    // skip resizing and measuring on each frame.
    if (scale == m_FontScale) {
        return;
    }
    m_FontScale = scale;
    m_BodyFont.SetSize(static_cast<int>(std::lround(kBodySize * scale)));
    int titleSize = static_cast<int>(std::lround(kTitleSize * scale));
    m_TitleFont.SetSize(titleSize);
    // Shrink the title until it fits the screen's width with a margin.
    const float maxWidth = kTitleMaxWidth * scale;
    const int measured = m_TitleFont.Measure(m_Title.Text()).x;
    if (measured > maxWidth && measured > 0) {
        // Width grows roughly in line with font size. A title of size 80 that measures 500 against
        // a limit of 470 becomes 75.2, cut to 75; cutting rather than rounding errs towards
        // fitting.
        titleSize = static_cast<int>(static_cast<float>(titleSize) * maxWidth / measured);
        m_TitleFont.SetSize(titleSize);
    }
}

void TitlePlaceholder::Draw(SDL_Renderer* renderer, int pixelWidth, int pixelHeight)
{
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return;
    }
    const Letterbox box = ComputeLetterbox(pixelWidth, pixelHeight);
    const float width = static_cast<float>(pixelWidth);
    const float height = static_cast<float>(pixelHeight);
    FitFonts(box.scale);

    // Above and below the stops the end colours continue into the bars.
    FillRect(renderer, 0, 0, width, box.ToPixelY(0) + 1, kSky.front().color);
    FillBands(renderer, kSky, box, width);

    const float sunX = box.ToPixelX(kVirtualWidth / 2.0f);
    // The centre is at 600 and the solid disc has radius 62, so it reaches 662, 22 units below the
    // horizon. The water drawn later covers that part.
    const float sunY = box.ToPixelY(kHorizon - 40);
    FillGlow(renderer, sunX, sunY, 230 * box.scale, {255, 214, 150, 120}, {255, 190, 140, 0});
    FillGlow(renderer, sunX, sunY, 62 * box.scale, {255, 246, 214, 255}, {255, 226, 168, 255});
    // The far range comes first and the nearer, darker one overlaps it. Both are filled slightly
    // past the horizon, leaving no gap above the water.
    FillHills(renderer, box, width, kHorizon - 20, 70, 0.7f, kHorizon + 1, {104, 86, 138, 255});
    FillHills(renderer, box, width, kHorizon + 2, 46, 2.9f, kHorizon + 3, {62, 56, 104, 255});

    // The water goes on top, so the sun sets behind the horizon instead of sinking into it.
    FillBands(renderer, kWater, box, width);
    FillRect(renderer, 0, box.ToPixelY(kVirtualHeight) - 1, width, height, kWater.back().color);
    FillGlow(renderer, sunX, box.ToPixelY(kHorizon + 4), 200 * box.scale, {255, 206, 160, 70},
             {255, 190, 140, 0}, 0.45f);

    // The sun's path on the water: uneven streaks that narrow and fade towards the viewer.
    constexpr std::array kHalfWidth{60.0f, 46.0f, 53.0f, 34.0f, 40.0f, 24.0f, 27.0f};
    constexpr std::array kShift{0.0f, -7.0f, 5.0f, -3.0f, 8.0f, -5.0f, 2.0f};
    for (std::size_t i = 0; i < kHalfWidth.size(); ++i) {
        const float k = static_cast<float>(i);
        // The quadratic term widens the gaps towards the viewer: the first streak is at 649, the
        // second at 665.6 and the last at about 827.
        const float y = box.ToPixelY(kHorizon + 9 + 14 * k + 2.6f * k * k);
        const float x = sunX + kShift[i] * box.scale;
        const float half = kHalfWidth[i] * box.scale;
        const float thickness = std::max(1.0f, (2.5f + 0.5f * k) * box.scale);
        // Alpha falls from 230 to 86 over seven streaks. More than ten would take it below zero
        // and wrap to a nearly opaque value.
        FillRect(renderer, x - half, y, x + half, y + thickness,
                 {255, 204, 140, static_cast<Uint8>(230 - 24 * i)});
    }

    const float centre = kVirtualWidth / 2.0f;
    DrawCentred(renderer, m_Title, m_TitleFont, box, centre, 210, {255, 248, 236, 255}, 4);
    DrawCentred(renderer, m_Subtitle, m_BodyFont, box, centre, 320, {236, 224, 240, 230}, 2);
    DrawCentred(renderer, m_Footer, m_BodyFont, box, centre, 890, {214, 222, 255, 150});
}

} // namespace platform
