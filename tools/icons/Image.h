#pragma once
// A plain RGBA picture in memory (straight alpha, 8 bits a channel) with the few operations the
// icon renderer needs: crop, fit into a square, tint, outline and layering.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace icons {

struct Rgb {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Empty() const { return m_Width == 0 || m_Height == 0; }
    std::uint8_t* Pixel(int x, int y) { return &m_Pixels[Index(x, y)]; }
    const std::uint8_t* Pixel(int x, int y) const { return &m_Pixels[Index(x, y)]; }
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }

    // The smallest part that holds every pixel with alpha above `threshold`.
    Image CropToContent(std::uint8_t threshold = 0) const;
    // Scaled by area averaging (down) or bilinear filtering (up), in premultiplied alpha so that
    // no dark fringes appear at the edges.
    Image Resized(int width, int height) const;
    // Scaled to fit into `box` x `box` keeping the proportions.
    Image FittedInto(int box) const;

    // Recolours by luminance: dark stays dark, light stays light, the middle takes `tint`.
    void Colourize(Rgb tint, float strength);
    void MultiplyAlpha(float factor);
    // A soft ring of `colour` around the opaque shape, `radius` pixels wide, drawn beneath it.
    Image WithOutline(int radius, Rgb colour, float alpha) const;
    // Draws `layer` with its top-left corner at (x, y), alpha over.
    void Blend(const Image& layer, int x, int y);

    bool SavePng(const std::filesystem::path& file, std::string& error) const;

private:
    std::size_t Index(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                static_cast<std::size_t>(x)) *
               4;
    }

    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint8_t> m_Pixels;
};

} // namespace icons
