/*
 * Pixels lie row by row in one byte vector, four bytes each, with colour not multiplied by alpha.
 * Resizing converts to premultiplied floats and comes back through StorePremultiplied, while the
 * other operations work on the bytes. Colourize, MultiplyAlpha and Blend change the picture in
 * place; cropping, resizing, fitting and outlining return a new one. Pixel does no range check, so
 * code here has to clip or clamp its coordinates first.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace icons {

namespace {

// Rounds to the nearest byte and clamps: 0.5 becomes 128 and 1.2 becomes 255. The limits are long
// because std::clamp needs the same type that std::lround returns.
std::uint8_t ToByte(float v)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

// Premultiplied float copy, the space in which filtering keeps edges clean.
std::vector<std::array<float, 4>> Premultiplied(const Image& image)
{
    std::vector<std::array<float, 4>> out(static_cast<std::size_t>(image.Width()) *
                                          static_cast<std::size_t>(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            const float a = p[3] / 255.0f;
            out[static_cast<std::size_t>(y) * image.Width() + x] = {
                p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
        }
    }
    return out;
}

void StorePremultiplied(Image& image, int x, int y, const std::array<float, 4>& c)
{
    std::uint8_t* p = image.Pixel(x, y);
    const float a = c[3];
    // Dividing by an alpha this close to zero would give meaningless colour, so the pixel becomes
    // transparent black.
    if (a <= 1e-6f) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    // Dividing by alpha restores straight colour: a premultiplied 0.25 at alpha 0.5 is stored as
    // 128.
    p[0] = ToByte(c[0] / a);
    p[1] = ToByte(c[1] / a);
    p[2] = ToByte(c[2] / a);
    p[3] = ToByte(a);
}

float Luminance(const std::uint8_t* p)
{
    // The weights add up to 1, so black gives 0 and white gives 1; alpha plays no part.
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
}

} // namespace

// A negative size becomes 0, and the zero fill makes a new picture fully transparent. m_Pixels is
// sized from the clamped members, so it must stay declared after them.
Image::Image(int width, int height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0)),
      m_Pixels(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) * 4, 0)
{
}

Image Image::CropToContent(std::uint8_t threshold) const
{
    // The bounds start inverted: when no pixel passes the threshold, right stays below left and
    // the result is empty.
    int left = m_Width, top = m_Height, right = -1, bottom = -1;
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            if (Pixel(x, y)[3] > threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return {};
    }
    Image out(right - left + 1, bottom - top + 1);
    for (int y = 0; y < out.m_Height; ++y) {
        std::copy_n(Pixel(left, top + y), static_cast<std::size_t>(out.m_Width) * 4,
                    out.Pixel(0, y));
    }
    return out;
}

Image Image::Resized(int width, int height) const
{
    Image out(width, height);
    if (Empty() || out.Empty()) {
        return out;
    }
    const auto src = Premultiplied(*this);
    // Source pixels per output pixel: 512 down to 128 gives 4. Averaging needs at least 1 on both
    // axes; otherwise both use the bilinear branch.
    const float sx = static_cast<float>(m_Width) / width;
    const float sy = static_cast<float>(m_Height) / height;
    // Coordinates past the border repeat the edge pixel, which the bilinear neighbours below rely
    // on.
    const auto at = [&](int x, int y) -> const std::array<float, 4>& {
        x = std::clamp(x, 0, m_Width - 1);
        y = std::clamp(y, 0, m_Height - 1);
        return src[static_cast<std::size_t>(y) * m_Width + x];
    };
    for (int oy = 0; oy < height; ++oy) {
        for (int ox = 0; ox < width; ++ox) {
            std::array<float, 4> sum{};
            if (sx >= 1.0f && sy >= 1.0f) {
                // Every source pixel counts with the share of it the output pixel covers.
                const float x0 = ox * sx, x1 = x0 + sx, y0 = oy * sy, y1 = y0 + sy;
                float weight = 0.0f;
                for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y) {
                    // The overlap of this source row with the output pixel. Going from 3 rows to
                    // 2, output row 0 covers 0 to 1.5, so source row 0 weighs 1 and row 1 weighs
                    // 0.5.
                    const float wy = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
                    for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
                        const float w =
                            wy * (std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x)));
                        const auto& c = at(x, y);
                        for (int i = 0; i < 4; ++i) {
                            sum[i] += c[i] * w;
                        }
                        weight += w;
                    }
                }
                for (auto& v : sum) {
                    v /= weight;
                }
            } else {
                // Pixel centres sit at one half. Enlarging 2 to 4, output 0 maps to 0.5 * 0.5 -
                // 0.5 = -0.25; floor makes that -1 with tx 0.75, where a plain cast would give 0
                // and a negative tx.
                const float fx = (ox + 0.5f) * sx - 0.5f;
                const float fy = (oy + 0.5f) * sy - 0.5f;
                const int x = static_cast<int>(std::floor(fx));
                const int y = static_cast<int>(std::floor(fy));
                const float tx = fx - x, ty = fy - y;
                for (int i = 0; i < 4; ++i) {
                    const float top = at(x, y)[i] * (1 - tx) + at(x + 1, y)[i] * tx;
                    const float bottom = at(x, y + 1)[i] * (1 - tx) + at(x + 1, y + 1)[i] * tx;
                    sum[i] = top * (1 - ty) + bottom * ty;
                }
            }
            StorePremultiplied(out, ox, oy, sum);
        }
    }
    return out;
}

Image Image::FittedInto(int box) const
{
    if (Empty()) {
        return {};
    }
    // The tighter side decides: 200 x 100 into 50 scales by 0.25 to 50 x 25. The minimum of 1
    // below keeps a very thin picture from vanishing.
    const float scale =
        std::min(static_cast<float>(box) / m_Width, static_cast<float>(box) / m_Height);
    return Resized(std::max(1, static_cast<int>(std::lround(m_Width * scale))),
                   std::max(1, static_cast<int>(std::lround(m_Height * scale))));
}

void Image::Colourize(Rgb tint, float strength)
{
    const std::array<float, 3> t{tint.r, tint.g, tint.b};
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            std::uint8_t* p = Pixel(x, y);
            const float l = Luminance(p);
            for (int i = 0; i < 3; ++i) {
                // Two ramps, black to tint and tint to white, meet at luminance 0.5. For a tint
                // channel of 0.8, luminance 0.25 gives 0.4, 0.5 gives 0.8 and 0.75 gives 0.9.
                const float mapped =
                    l < 0.5f ? 2.0f * l * t[i] : 1.0f - 2.0f * (1.0f - l) * (1.0f - t[i]);
                p[i] = ToByte((p[i] / 255.0f) * (1.0f - strength) + mapped * strength);
            }
        }
    }
}

void Image::MultiplyAlpha(float factor)
{
    // Starting at 3 in steps of 4 visits just the alpha bytes; straight colour needs no change
    // when alpha does.
    for (std::size_t i = 3; i < m_Pixels.size(); i += 4) {
        m_Pixels[i] = ToByte(m_Pixels[i] / 255.0f * factor);
    }
}

Image Image::WithOutline(int radius, Rgb colour, float alpha) const
{
    Image out(m_Width + 2 * radius, m_Height + 2 * radius);
    // The ring is the shape's alpha spread over a disc, with a soft last pixel.
    for (int y = 0; y < out.m_Height; ++y) {
        for (int x = 0; x < out.m_Width; ++x) {
            float best = 0.0f;
            // Nothing can exceed 1, so the remaining rows are skipped once full cover is found.
            for (int dy = -radius; dy <= radius && best < 1.0f; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // With radius 3, distance 2 counts fully, 3 counts half and 3.5 or more not at
                    // all, which cuts the square loop down to a disc.
                    const float reach = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    if (reach <= 0.0f) {
                        continue;
                    }
                    const int sx = x - radius + dx, sy = y - radius + dy;
                    if (sx < 0 || sy < 0 || sx >= m_Width || sy >= m_Height) {
                        continue;
                    }
                    best = std::max(best, Pixel(sx, sy)[3] / 255.0f * reach);
                }
            }
            std::uint8_t* p = out.Pixel(x, y);
            p[0] = ToByte(colour.r);
            p[1] = ToByte(colour.g);
            p[2] = ToByte(colour.b);
            p[3] = ToByte(best * alpha);
        }
    }
    out.Blend(*this, radius, radius);
    return out;
}

void Image::Blend(const Image& layer, int x, int y)
{
    for (int ly = 0; ly < layer.m_Height; ++ly) {
        for (int lx = 0; lx < layer.m_Width; ++lx) {
            const int dx = x + lx, dy = y + ly;
            if (dx < 0 || dy < 0 || dx >= m_Width || dy >= m_Height) {
                continue;
            }
            const std::uint8_t* s = layer.Pixel(lx, ly);
            std::uint8_t* d = Pixel(dx, dy);
            const float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            // Half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75; after the division by it
            // the layer supplies two thirds of the colour and the picture below one third.
            const float oa = sa + da * (1.0f - sa);
            if (oa <= 1e-6f) {
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                const float c = (s[i] / 255.0f * sa + d[i] / 255.0f * da * (1.0f - sa)) / oa;
                d[i] = ToByte(c);
            }
            d[3] = ToByte(oa);
        }
    }
}

bool Image::SavePng(const std::filesystem::path& file, std::string& error) const
{
    // The surface borrows m_Pixels instead of copying it, so the vector must stay untouched until
    // the surface is freed. The cast only meets SDL's non-const parameter.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(m_Pixels.data()), m_Width,
                                           m_Height, 32, m_Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) {
        error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace icons
