// Every text of every language draws with the game's fonts: no glyph falls back to a box.
#include "core/Localization.h"
#include "engine/NumberFormat.h"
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

} // namespace
