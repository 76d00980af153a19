#pragma once
// Text with colour markup, word wrap to the widget's width and alignment inside its rectangle.
// The glyphs are rendered white at the pixel size they are shown at and cached until the text,
// font, size or wrap width changes; colours and alpha are applied when drawing.
#include "ui/toolkit/Comfort.h"
#include "ui/toolkit/Resources.h"
#include "ui/toolkit/TextLayout.h"
#include "ui/toolkit/Widget.h"

namespace ui {

enum class TextEffect { None, Outline, Shadow };

class Label : public Widget {
public:
    explicit Label(std::string text = {}, float fontSize = 28.0f, std::string name = {});

    void SetText(std::string text);
    const std::string& Text() const { return m_Text; }
    void SetFontSize(float size);
    float FontSize() const { return m_FontSize; }
    void SetFontStyle(FontStyle style);
    FontStyle GetFontStyle() const { return m_Style; }
    void SetAlignment(HAlign h, VAlign v = VAlign::Middle);
    HAlign GetHAlign() const { return m_HAlign; }
    VAlign GetVAlign() const { return m_VAlign; }
    // Wrap to the widget's width (on by default); off keeps each line whole.
    void SetWrap(bool wrap);
    // A sign that is only part of a picture ("+", an arrow) is not read out.
    void SetDecorative(bool decorative) { m_Decorative = decorative; }
    // The widget takes the size of its text at each draw (a pinned label grows from its pivot).
    void SetAutoSize(bool autoSize) { m_AutoSize = autoSize; }
    void SetEffect(TextEffect effect, Color color = Color::Black());
    TextEffect Effect() const { return m_Effect; }
    // Extra space between lines, in virtual units.
    void SetLineSpacing(float spacing);
    // Text that does not fit its box (wider, taller when wrapped, a word wider than the box) is
    // drawn smaller, down to this share of its size (0.6 unless set); 1 keeps the size.
    void SetMinFontScale(float scale);
    // The text runs past its box even at the smallest size (known after a draw).
    bool Overflows() const { return m_Overflows; }
    // The pixel size the text was last drawn at, after any shrinking.
    int ShownPixelSize() const { return m_BuiltPixelSize; }

    // Size of the laid-out text in virtual units, known after the first draw.
    Vec2 TextSize() const { return m_TextSize; }
    // Number of lines of the last layout.
    int LineCount() const { return static_cast<int>(m_LinesLaidOut); }
    // Times the glyphs were rendered, for tests of the cache.
    int RenderCount() const { return m_RenderCount; }

    std::string AccessibleText() const override;
    AccessibleRole Role() const override
    {
        return m_Decorative ? AccessibleRole::None : AccessibleRole::Text;
    }
    void Draw(DrawContext& ctx) override;

private:
    struct Piece {
        PackedTexture texture;
        Vec2 offset; // pixels from the text block's top left
        int width = 0;
        int height = 0;
        std::optional<Color> color;
    };
    void Rebuild(DrawContext& ctx, int pixelSize, float wrapPixels);
    TextInk InkOf(const Piece& piece) const;
    void DrawHighContrast(DrawContext& ctx, Vec2 origin, float scale) const;
    bool FitsBox(float pixelScale) const;

    std::string m_Text;
    float m_FontSize;
    FontStyle m_Style = FontStyle::Regular;
    HAlign m_HAlign = HAlign::Center;
    VAlign m_VAlign = VAlign::Middle;
    bool m_Wrap = true;
    bool m_Decorative = false;
    bool m_AutoSize = false;
    TextEffect m_Effect = TextEffect::None;
    Color m_EffectColor = Color::Black();
    float m_LineSpacing = 0.0f;
    float m_MinFontScale = 0.6f;

    // The cache and what it was made from.
    std::vector<Piece> m_Pieces;
    Vec2 m_BlockPixels;
    bool m_Dirty = true;
    int m_BuiltPixelSize = 0;
    int m_RequestedPixelSize = 0;
    float m_WidestWord = 0; // pixels, for wrapped text
    bool m_Overflows = false;
    float m_BuiltWrap = -1.0f;
    SDL_Renderer* m_BuiltFor = nullptr;
    Vec2 m_TextSize;
    std::size_t m_LinesLaidOut = 0;
    int m_RenderCount = 0;
};

} // namespace ui
