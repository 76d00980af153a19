// The statistics window over the real game: opened from the options menu by mouse and by
// keyboard, its figures those the game counted while it was played, read row by row by the
// screen reader, closed by Escape back into the menu; and drawn at a phone and a tablet size.
#include "ui/screens/options/StatisticsWindow.h"

#include "actions/PlayerActions.h"
#include "core/Localization.h"
#include "platform/OffscreenVideo.h"
#include "ui/KeyboardPlayer.h"
#include "ui/ScreenshotSupport.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/toolkit/BarChart.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using Player = ui_test::KeyboardPlayer<world_map_test::Game>;

// Searches the overlay layer's children by type and returns the first match, or null. A window
// that is already being destroyed counts as closed even while it is still a child of the layer, so
// the tests can check for null soon after closing it.
StatisticsWindow* Statistics(Game& /*game*/)
{
    for (const auto& child : ScreenSystem::GetOverlayLayer()->Children()) {
        if (auto* window = dynamic_cast<StatisticsWindow*>(child.get());
            window != nullptr && !window->IsDestroying()) {
            return window;
        }
    }
    return nullptr;
}

// A few minutes as a player spends them: the lumberyard bought and tapped, logs sold.
void PlaySome(Game& game)
{
    const GameParts parts = game.Host().Parts();
    // A failed ASSERT in this helper returns only from the helper. Called from SetUp it still
    // keeps the test body from running, but a test that calls it directly carries on with the
    // failure recorded.
    ASSERT_TRUE(actions::Perform(parts, actions::BuyLocation{LocationTypes::Lumberyard}));
    ASSERT_TRUE(actions::Perform(
        parts, actions::SelectProduct{LocationTypes::Lumberyard, 0, Products::Logs}));
    // Each tap is followed by a second of game time, twenty in all, so production can run between
    // taps. The result of a single tap is not checked.
    for (int i = 0; i < 20; ++i) {
        actions::Perform(parts, actions::Tap{LocationTypes::Lumberyard, 0});
        game.StepSeconds(1.0f);
    }
    ASSERT_TRUE(actions::Perform(parts, actions::Sell{Products::Logs, 4u}));
}

// Both play tests start from the same state: on the map view, with the lumberyard bought and four
// logs sold.
class StatisticsPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.ToMapView());
        PlaySome(game);
        game.Said();
    }
    // Looked up afresh on each call, since the menu opens and closes during a test; the tests
    // assert it is not null before reaching through it.
    OptionsMenuWindow* Menu()
    {
        return game.Window<OptionsMenuWindow>(game.Screens().m_OptionsMenu);
    }
    // Expected texts are built from these counters at the moment of the check instead of fixed
    // numbers, so a change in yields or prices does not break the tests.
    const GameStatistics& Figures() { return game.Host().Features().GetStatistics(); }

    Game game;
    // Declared after the game because it is built on it: members are constructed in this order and
    // destroyed in reverse.
    Player player{game};
};

TEST_F(StatisticsPlay, ByMouseTheWindowShowsWhatThePlayMadeAndGoesBackToTheMenu)
{
    game.Tap(*BottomMenu::Instance()->m_BackButtonTransform);
    // Time for the menu to open before its button is tapped.
    game.StepSeconds(0.4f);
    ASSERT_NE(Menu(), nullptr);
    game.Tap(*Menu()->m_StatisticsButton);
    game.Step(2);
    StatisticsWindow* window = Statistics(game);
    ASSERT_NE(window, nullptr);

    const std::string logs = Gameplay::FormatMoneyString(Figures().GetGoodsMade(Products::Logs));
    // Logs are the one product made, hence one row. This is an ASSERT because the next line
    // indexes the row.
    ASSERT_EQ(window->m_GoodsRows.size(), 1u);
    EXPECT_NE(window->m_GoodsRows[0]->AccessibleText().find(logs), std::string::npos);
    // The sale is in this hour's bar, the last of the plot.
    ASSERT_EQ(window->m_Plot->Values().size(), GameStatistics::kHoursKept);
    // The bar equals the total earned because the whole play takes some twenty seconds of game
    // time, so all the money falls into one hour.
    EXPECT_EQ(window->m_Plot->Values().back(), Figures().GetMoneyEarned());
    EXPECT_GT(window->m_Plot->BarRect(GameStatistics::kHoursKept - 1).h, 0.0f);

    game.Tap(*window->m_CloseButton);
    game.Step(2);
    EXPECT_EQ(Statistics(game), nullptr);
    EXPECT_NE(Menu(), nullptr);
}

TEST_F(StatisticsPlay, ByKeyboardEveryFigureIsOneSentenceAndEscapeClosesOnlyTheWindow)
{
    game.Back(); // Escape on the map opens the options
    game.StepSeconds(0.4f);
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(player.Activate(Localization::Get("Statistics_Button")));
    game.Step(2);
    ASSERT_NE(Statistics(game), nullptr);
    // Taken before any Tab, so it holds what opening the window said and not the rows visited
    // below.
    const auto opened = player.Heard();
    // The heading, then the first row.
    EXPECT_TRUE(ui_test::Contains(opened, Localization::Get("Statistics_Heading")))
        << ui_test::Joined(opened);

    // The focus is moved to the element matching the prefix; the second text must then occur
    // somewhere in what that element says.
    struct Row {
        std::string prefix;
        std::string holds;
    };
    const std::string earned = Gameplay::FormatMoneyString(Figures().GetMoneyEarned());
    // The play opens no chest and spends no gems, so those rows are only checked for a full stop.
    // Today's figure is the same as the total, since everything was earned in this session.
    const Row rows[] = {
        {Localization::Get("Statistics_MoneyEarned") + ": ", earned + "."},
        {Localization::Get("Statistics_ChestsOpened") + ": ", "."},
        {Localization::Get("Statistics_GemsSpent") + ": ", "."},
        {Localization::Get("Statistics_Today") + ": ", earned},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(player.TabTo(row.prefix)) << row.prefix;
        EXPECT_NE(player.Focus().find(row.holds), std::string::npos) << player.Focus();
    }
    const std::string logs = Gameplay::FormatMoneyString(Figures().GetGoodsMade(Products::Logs));
    const Database& db = game.Catalogue();
    ASSERT_TRUE(player.TabTo(db.GetProductName(Products::Logs) + ": "));
    EXPECT_NE(player.Focus().find(logs), std::string::npos) << player.Focus();

    game.Back();
    game.Step(2);
    EXPECT_EQ(Statistics(game), nullptr);
    ASSERT_NE(Menu(), nullptr);
    // Reaching the button again shows that the keyboard focus is back inside the menu.
    EXPECT_TRUE(player.TabTo(Localization::Get("Statistics_Button")));
}

TEST(StatisticsDays, AWeekOfHoursIsSpokenDayByDayNewestLast)
{
    // No game is created here to choose a language, and the labels compared below depend on it.
    Localization::SetLanguage("English");
    std::vector<std::uint64_t> hours(GameStatistics::kHoursKept, 0);
    // The newest hour is last: 40 in it and 60 in the hour before, 100 together.
    hours.back() = 40;
    hours[hours.size() - 2] = 60;
    const auto now = engine::TimePoint{std::chrono::seconds{1'700'000'000}};
    const auto days = StatisticsWindow::Days(hours, now);
    // A week of hours covers seven days if it begins at a day's start, and eight if the first and
    // last days are partial.
    ASSERT_GE(days.size(), 7u);
    std::size_t bars = 0;
    for (const auto& day : days) {
        bars += day.bars;
    }
    EXPECT_EQ(bars, hours.size());
    // Every hour of a day falls into it; a day without money says so without a best hour.
    EXPECT_EQ(days.front().sentence.find(", "), std::string::npos) << days.front().sentence;
    const std::string& today = days.back().sentence;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // sentence begins with the label.
    EXPECT_EQ(today.rfind(Localization::Get("Statistics_Today"), 0), 0u) << today;
    // With one bar today, the 60 belongs to the day before and today's total is 40. From two bars
    // on, both hours are today's and the sentence must hold 60 + 40 = 100.
    if (days.back().bars >= 2) {
        EXPECT_NE(today.find("100"), std::string::npos) << today;
    }
}

using Size = ui_test::ScreenSize;

class StatisticsScreenshot : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(StatisticsScreenshot, TheWindowIsDrawnOverTheOptions)
{
    const Size size = GetParam();
    std::string error;
    auto window = ui_test::OpenScreenshotWindow(size, error);
    ASSERT_TRUE(window) << error;
    {
        const SDL_Point pixels = window->OutputSize();
        // The game draws with the window's renderer, so it lives in an inner block and is gone
        // before the window is.
        Game game(pixels.x, pixels.y, true, window->Renderer());
        ASSERT_TRUE(game.ToMapView());
        PlaySome(game);
        game.Tap(*BottomMenu::Instance()->m_BackButtonTransform);
        game.StepSeconds(0.5f);
        StatisticsWindow::Show();
        for (int i = 0; i < 30; ++i) {
            game.Step();
            game.App().Render(window->Renderer());
            // The last frame is rendered but not presented: SDL does not keep the back buffer's
            // contents after a present, and the shot is taken from that frame.
            if (i + 1 < 30) {
                window->Present();
            }
        }
        ui_test::SaveShot(*window, "statistics", size);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StatisticsScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
