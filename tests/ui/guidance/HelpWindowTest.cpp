// The help window as the bottom menu's help button opens it: every topic with its texts and its
// two pictures, the location's own name and description, the reader's map text, and a second
// press that closes it; then the arrow and the window drawn at phone and tablet size.
#include "ui/guidance/HelpWindow.h"

#include "../worldmap/WorldMapTestGame.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "ui/ScreenshotSupport.h"
#include "ui/guidance/HelpArrow.h"
#include "ui/guidance/TipsScreens.h"
#include "ui/menus/BottomMenu.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Topic = HelpWindowTopic;

// Opens the help window by a direct call or by the menu's button, steps the game some frames, then
// reads the window's labels and sprites back. OpenHelp() looks the window up afresh for each
// check, and null is how the tests see that it has closed. The steps matter, because opening,
// closing and speech are checked only after the game has had frames to carry them out. The
// screenshot suite runs the same game on a real renderer and walks from the tutorial arrow to the
// help window.
HelpWindow* OpenHelp(Game& game)
{
    return game.Window<HelpWindow>(game.Screens().m_HelpWindow);
}

// The headers and texts are localization keys, looked up before they are compared; the sprites are
// names compared as they stand.
struct TopicCase {
    Topic topic;
    const char* header;
    const char* mainText;
    const char* firstHeader;
    const char* firstSprite;
    const char* secondText;
    const char* secondSprite;
};

TEST(HelpWindow, EveryTopicShowsItsTextsAndPictures)
{
    Game game(540, 960, false);
    ASSERT_TRUE(game.ToMapView());
    // BUYLOCATION has the same header as WORLDMAP, so only its main text and the parts below tell
    // the two apart.
    const TopicCase cases[] = {
        {Topic::WORLDMAP, "WorldMap", "FlavorText_WorldMap", "EnterLocations", "tools",
         "BuyLocations_Desc", "building_plot"},
        {Topic::CITY, "City", "FlavorText_City", "SellProducts", "gold", "BuyStorage_Desc",
         "storage"},
        {Topic::CASTLE, "Castle", "FlavorText_Castle", "Boosts", "boost_potion", "Quests_Desc",
         "icon_checkmark"},
        {Topic::BUYLOCATION, "WorldMap", "FlavorText_BuyLocation", "CashIsKing", "gold",
         "Production_Desc", "storage"},
        {Topic::PRINCESS, "Princess", "FlavorText_Princess", "Make_Present", "princess_gift",
         "Princess_Favour_Desc", "heart"},
        {Topic::HOMESTEAD, "Homestead", "FlavorText_Homestead", "Buildout_Homestead_Header",
         "tools", "Materials_Homestead_Detail", "stone"},
    };
    for (const TopicCase& c : cases) {
        SCOPED_TRACE(c.header);
        ScreenSystem::ShowHelpWindow(c.topic, LocationTypes::None);
        game.Step(20);
        // Looked up again for each topic, since the window of the topic before has been closed.
        HelpWindow* help = OpenHelp(game);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(game.Screens().IsBlurEnabled());
        EXPECT_EQ(help->m_Header->Text(), Localization::Get(c.header));
        EXPECT_EQ(help->m_MainText->Text(), Localization::Get(c.mainText));
        EXPECT_EQ(help->m_Text_01_Header->Text(), Localization::Get(c.firstHeader));
        EXPECT_EQ(help->m_Sprite_01->SpriteName(), c.firstSprite);
        EXPECT_EQ(help->m_Text_02->Text(), Localization::Get(c.secondText));
        EXPECT_EQ(help->m_Sprite_02->SpriteName(), c.secondSprite);
        // Every text of the window is in the tables, none reads as its key.
        for (const ui::Label* label : {help->m_MainText, help->m_Text_01, help->m_Text_02}) {
            EXPECT_FALSE(label->Text().empty());
            // A key such as FlavorText_City has no space and a sentence has, so a space shows that
            // the lookup worked.
            EXPECT_NE(label->Text().find(' '), std::string::npos) << label->Text();
        }
        // A second call closes it, as a second press of the help button does.
        ScreenSystem::ShowHelpWindow(Topic::NONE, LocationTypes::None);
        // The window must be gone before the next topic, whose call would otherwise close it
        // instead of opening its own.
        game.Step(5);
        EXPECT_EQ(OpenHelp(game), nullptr);
    }
}

TEST(HelpWindow, TheHelpButtonExplainsTheLocationItIsPressedIn)
{
    Game game(540, 960, false);
    ASSERT_TRUE(game.ToMapView());
    // The balance is set first, so the purchase does not depend on what a new game starts with.
    game.Play().m_Money = 1'000'000;
    GameWorld::BuyLocation(LocationTypes::Farm, true);
    LocationScreen::Enter(LocationTypes::Farm);
    // The change of screen gets its frames before the menu's button is looked up and tapped.
    game.Step(60);
    BottomMenu* menu = BottomMenu::Instance();
    ASSERT_NE(menu, nullptr);
    game.Tap(*menu->m_HelpButton);
    game.Step(20);
    HelpWindow* help = OpenHelp(game);
    ASSERT_NE(help, nullptr);
    // Name and description come from the catalogue, not from fixed topic keys as in the test
    // above.
    EXPECT_EQ(help->m_Header->Text(), game.Catalogue().GetLocationName(LocationTypes::Farm));
    EXPECT_EQ(help->m_MainText->Text(),
              game.Catalogue().GetLocationDescription(LocationTypes::Farm));
    EXPECT_EQ(help->m_Sprite_02->SpriteName(), "icon_cog");
    // OK slides it away; the screen below is usable again.
    game.Tap(*help->m_CloseButton);
    game.Step(60);
    EXPECT_EQ(OpenHelp(game), nullptr);
    EXPECT_FALSE(game.Screens().IsBlurEnabled());
}

TEST(HelpWindow, TheReaderHearsHowToMoveAboutTheMap)
{
    Game game(540, 960, true);
    ASSERT_TRUE(game.ToMapView());
    // The result is dropped on purpose: it takes away what was spoken on the way to the map, so
    // the list read later starts at the help window.
    game.Said();
    ScreenSystem::ShowHelpWindow(Topic::WORLDMAP, LocationTypes::None);
    game.Step(30);
    HelpWindow* help = OpenHelp(game);
    ASSERT_NE(help, nullptr);
    const std::string navigation = Localization::Get("Accessibility_WorldMapNavigation");
    // With the reader on, this text replaces FlavorText_WorldMap, which the first test expects for
    // the same topic.
    EXPECT_EQ(help->m_MainText->Text(), navigation);
    game.Step(60);
    const auto said = game.Said();
    // The text must have been spoken whole, as one entry, but other speech may come before or
    // after it.
    EXPECT_NE(std::find(said.begin(), said.end(), navigation), said.end());
    // The back key closes it.
    game.Back();
    game.Step(60);
    EXPECT_EQ(OpenHelp(game), nullptr);
}

class GuidanceScreenshot : public ::testing::TestWithParam<ui_test::ScreenSize> {
protected:
    // Runs once before the suite's first test, so the offscreen video is chosen before a window is
    // opened.
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(GuidanceScreenshot, ArrowAndHelpWindowAreDrawn)
{
    const ui_test::ScreenSize size = GetParam();
    std::string error;
    auto window = ui_test::OpenScreenshotWindow(size, error);
    ASSERT_TRUE(window) << error;
    const SDL_Point pixels = window->OutputSize();
    // The game takes the window's real pixel size and draws with its renderer. It is declared
    // after the window and so destroyed before it, while the renderer still exists.
    Game game(pixels.x, pixels.y, false, window->Renderer(), {}, std::nullopt, true);
    // Renders just before saving, so the picture shows the state after the latest step.
    // "map_arrow" is saved under the name "guidance_map_arrow", with the size passed along.
    auto shot = [&](const std::string& what) {
        game.App().Render(window->Renderer());
        ui_test::SaveShot(*window, "guidance_" + what, size);
    };
    ASSERT_TRUE(game.ToMapView());
    game.Step(60);
    ASSERT_NE(TipsScreens::Arrow(), nullptr);
    // An arrow can exist without a target, so both are checked before the picture is taken.
    EXPECT_NE(TipsScreens::Arrow()->CurrentTarget(), nullptr);
    shot("map_arrow");
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::Lumberyard));
    game.Step(40);
    shot("buy_arrow");
    // The buy window is closed first, so that the last picture shows the help window without it.
    ScreenSystem::ShowBuyLocationWindow(false);
    game.Step(10);
    ScreenSystem::ShowHelpWindow(Topic::WORLDMAP, LocationTypes::None);
    game.Step(40);
    ASSERT_NE(OpenHelp(game), nullptr);
    shot("help_window");
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuidanceScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
