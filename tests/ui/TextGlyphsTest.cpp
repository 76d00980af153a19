// Every text of every language draws with the game's fonts: no glyph falls back to a box.
#include "core/Localization.h"
#include "engine/NumberFormat.h"
#include "engine/testing/LogCapture.h"
#include "support/TextTables.h"
#include "ui/toolkit/Markup.h"
#include "ui/toolkit/Resources.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Codes(const std::vector<char32_t>& missing)
{
    std::string out;
    for (char32_t cp : missing) {
        out += fmt::format("{}U+{:04X}", out.empty() ? "" : " ", static_cast<unsigned>(cp));
    }
    return out;
}

class GameFonts : public ::testing::Test {
protected:
    void TearDown() override
    {
        engine::NumberFormat::SetCulture("en_US");
        Localization::Reset();
    }

    ui::UiResources m_Resources = ui::UiResources::FromAssets(HM_ASSETS_DIR);
};

TEST_F(GameFonts, EveryTextOfEveryLanguageHasAllItsGlyphs)
{
    for (const auto& cell : text_tables::ShippedCells()) {
        m_Resources.fonts.SetLanguage(cell.language);
        for (const auto style : {ui::FontStyle::Regular, ui::FontStyle::Bold}) {
            const platform::Font* font = m_Resources.fonts.Get(style, 24);
            ASSERT_NE(font, nullptr);
            const auto missing = font->MissingGlyphs(ui::StripMarkup(cell.text));
            EXPECT_TRUE(missing.empty())
                << cell.table << ": '" << cell.key << "' in " << cell.language << " ("
                << (style == ui::FontStyle::Bold ? "bold" : "regular") << ") has no glyph for "
                << Codes(missing) << ": " << cell.text;
        }
    }
}

// Grouping and decimal marks differ by culture: a narrow no-break space in French, an
// apostrophe in some others.
TEST_F(GameFonts, NumbersOfEveryLanguagesCultureDraw)
{
    for (const auto& language : Localization::SupportedLanguages()) {
        engine::NumberFormat::SetCulture(Localization::LocaleOf(language));
        const std::string numbers =
            engine::NumberFormat::N0(1234567) + " " + engine::NumberFormat::N1(1234.5);
        const platform::Font* font = m_Resources.fonts.Get(ui::FontStyle::Regular, 24);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->MissingGlyphs(numbers).empty())
            << language << ": " << numbers << " lacks " << Codes(font->MissingGlyphs(numbers));
    }
}

TEST_F(GameFonts, MixedTextsDrawEachScriptFromTheFaceThatHasIt)
{
    const auto& faces = m_Resources.fonts.Faces(ui::FontStyle::Regular);
    ASSERT_GE(faces.size(), 3u) << "the CJK face is not installed";
    std::string error;
    auto mainOnly = platform::Font::Open(faces.front().file, 24, error);
    ASSERT_TRUE(mainOnly) << error;
    const platform::Font* chain = m_Resources.fonts.Get(ui::FontStyle::Regular, 24);
    ASSERT_NE(chain, nullptr);

    const std::string mixed = "Gold 金 골드 Золото vàng";
    EXPECT_EQ(mainOnly->MissingGlyphs(mixed), (std::vector<char32_t>{U'金', U'골', U'드'}));
    EXPECT_TRUE(chain->MissingGlyphs(mixed).empty());

    // Drawn as one picture as wide as measured, with the Han glyph wider than the Latin ones.
    const platform::SurfacePtr drawn = chain->Render(mixed);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->w, chain->Measure(mixed).x);
    EXPECT_GT(chain->Measure("金").x, chain->Measure("l").x * 2);
    EXPECT_GE(drawn->h, chain->LineHeight());
}

// The fallback faces cost time and memory (the CJK collection most): a text opens only those it
// needs, and one that cannot be opened is told when it is first needed, not before.
TEST_F(GameFonts, FallbackFacesOpenWhenATextNeedsThem)
{
    const auto& faces = m_Resources.fonts.Faces(ui::FontStyle::Regular);
    ASSERT_GE(faces.size(), 3u) << "the CJK face is not installed";
    const std::vector<platform::FontFace> chain{
        faces.front(), {"/nonexistent/Missing.ttf", 0}, faces.back()};
    engine::testing::LogCapture log;
    std::string error;
    auto font = platform::Font::Open(chain, 24, error);
    ASSERT_TRUE(font) << error;
    EXPECT_GT(font->Measure("Gold 12").x, 0);
    ASSERT_TRUE(font->SetSize(30));
    EXPECT_EQ(font->OpenFaces(), 1u);
    EXPECT_FALSE(log.Contains("Missing.ttf"));

    EXPECT_TRUE(font->MissingGlyphs("Gold 金").empty());
    EXPECT_TRUE(font->Render("Gold 金"));
    EXPECT_EQ(font->OpenFaces(), 2u);
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "Missing.ttf"), 1);
    // The face opened late has the size set before it.
    auto cjk = platform::Font::Open(faces.back().file, 30, error);
    ASSERT_TRUE(cjk) << error;
    EXPECT_EQ(font->Measure("金").x, cjk->Measure("金").x);
}

} // namespace
