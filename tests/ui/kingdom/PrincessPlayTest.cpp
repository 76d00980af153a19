// The princess played as a person would: the first gift opened by mouse at once, the card
// stamped and the countdown shown; 22 hours later the next gift by keyboard, with what it held
// and the new bonus read aloud.
#include "core/Localization.h"
#include "engine/Clock.h"
#include "ui/KeyboardPlayer.h"
#include "ui/menus/MenuText.h"
#include "ui/screens/princess/PrincessScreen.h"
#include "ui/toolkit/ProgressBar.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using ScreenId = ScreenSystem::ScreenId;
using ui_test::Contains;
using ui_test::Joined;

// Plays two gifts in one continuous game and checks the screen, the purse, the punch card and the
// spoken text after each. The balances are read just before a gift is opened, and Gained turns the
// difference into the sentence the screen reader should have said. Frames are run with game.Step,
// while the 22 hours pass through engine::Clock::Advance. Each step builds on the one before, so
// the steps can't be reordered.
DailyPunchCard& TheCard()
{
    return Progression::Instance()->GetDailyPunchCard();
}

// Gold is looked at first: the gems sentence comes back only when the money has not grown. Call it
// before anything else changes the balances.
std::string Gained(const Gameplay& play, std::uint64_t money, std::uint32_t gems)
{
    // The subtraction is unsigned, so a balance lower than the one passed in would wrap to a huge
    // gain.
    const std::uint64_t moneyGain = play.GetMoney() - money;
    if (moneyGain > 0) {
        return menu_text::Replace(Localization::Get("Accessibility_YouGainedXXGold"), "XX",
                                  Gameplay::FormatMoneyString(moneyGain));
    }
    return menu_text::Replace(Localization::Get("Accessibility_YouGainedXXGems"), "XX",
                              std::to_string(play.GetPlayerGemCount() - gems));
}

TEST(PrincessPlay, TheFirstGiftAtOnceTheNextTwentyTwoHoursLater)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    Gameplay& play = game.Play();
    ui_test::KeyboardPlayer<world_map_test::Game> player(game);
    // The map's ribbon tells of the waiting gift.
    auto* ribbonTimer = game.Root().Tree().Find<ui::Label>("PrincessTimer");
    ASSERT_NE(ribbonTimer, nullptr);
    game.Step();
    EXPECT_EQ(ribbonTimer->Text(), "00:00");
    EXPECT_EQ(ribbonTimer->GetColor().g, 1.0f);
    game.Reveal(LocationTypes::Princess);
    game.Tap(game.Button(LocationTypes::Princess));
    game.Step(40);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Princess);
    PrincessScreen& screen = *PrincessScreen::Instance();

    // A new game's gift is there at once.
    EXPECT_TRUE(screen.m_GiftButton->IsEnabled());
    EXPECT_FALSE(screen.m_TimeRemainingLabel->IsVisible());
    EXPECT_EQ(screen.m_GiftButton->AccessibleText(), Localization::Get("Accessibility_OpenGift"));
    EXPECT_EQ(screen.m_ProgressBar->Value(), 0.0f);

    std::uint64_t money = play.GetMoney();
    std::uint32_t gems = play.GetPlayerGemCount();
    player.Heard();
    game.Tap(*screen.m_GiftButton);
    const auto first = player.Heard();
    // The gift may hold gold or gems, so either gain passes.
    EXPECT_TRUE(play.GetMoney() > money || play.GetPlayerGemCount() > gems);
    EXPECT_TRUE(Contains(first, Gained(play, money, gems))) << Joined(first);
    EXPECT_TRUE(Contains(first, Localization::Get("Princess_Current_Bonus") + " " +
                                    PrincessScreen::BonusText()))
        << Joined(first);
    EXPECT_EQ(TheCard().GetPrincessLevel(), 1);
    EXPECT_NE(PrincessScreen::BonusText().find("2%"), std::string::npos);
    EXPECT_TRUE(screen.m_PresentAnimation->IsVisible());
    // Level 1 fills one fiftieth of the bar, 0.02, and goes with the 2% bonus; level 2 below goes
    // with 4%.
    EXPECT_FLOAT_EQ(screen.m_ProgressBar->Value(), 1.0f / 50.0f);

    // Now the countdown: the button is off and says how long.
    game.Step(2);
    EXPECT_FALSE(screen.m_GiftButton->IsEnabled());
    EXPECT_TRUE(screen.m_TimeRemainingLabel->IsVisible());
    // The full 22 hours are expected although two frames have run, so those frames must take
    // nothing visible off the countdown.
    EXPECT_EQ(screen.m_TimeRemainingLabel->Text(), Gameplay::FormatTimeString(22.0f * 3600.0f));
    EXPECT_NE(screen.m_GiftButton->AccessibleText().find("22"), std::string::npos);
    money = play.GetMoney();
    game.Tap(*screen.m_GiftButton);
    EXPECT_EQ(TheCard().GetPrincessLevel(), 1);
    EXPECT_EQ(play.GetMoney(), money);

    // One second short of 22 hours it still waits; then the next gift, opened by keyboard.
    engine::Clock::Advance(std::chrono::seconds(22 * 3600 - 1));
    game.Step(2);
    EXPECT_FALSE(screen.m_GiftButton->IsEnabled());
    // 79,199 + 1 = 79,200 seconds: the gift must be ready exactly at 22 hours, not only after
    // them.
    engine::Clock::Advance(std::chrono::seconds(1));
    game.Step(2);
    ASSERT_TRUE(screen.m_GiftButton->IsEnabled());
    // Read again, or Gained would add the first gift to the second.
    money = play.GetMoney();
    gems = play.GetPlayerGemCount();
    ASSERT_TRUE(player.Activate(Localization::Get("Accessibility_OpenGift")));
    game.Step(3);
    const auto second = player.Heard();
    EXPECT_EQ(TheCard().GetPrincessLevel(), 2);
    EXPECT_TRUE(Contains(second, Gained(play, money, gems))) << Joined(second);
    EXPECT_NE(PrincessScreen::BonusText().find("4%"), std::string::npos);

    game.Back();
    game.Step(40);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    // Looked up afresh, since the label found at the start may not have outlived the change of
    // screens.
    ribbonTimer = game.Root().Tree().Find<ui::Label>("PrincessTimer");
    ASSERT_NE(ribbonTimer, nullptr);
    EXPECT_EQ(ribbonTimer->Text(), Gameplay::FormatTimeAsClockString(22.0f * 3600.0f));
    EXPECT_EQ(ribbonTimer->GetColor().g, 1.0f);
    // Full green was already seen while the gift was waiting; full red with it rules out a purely
    // green ribbon during the countdown.
    EXPECT_EQ(ribbonTimer->GetColor().r, 1.0f);
}

} // namespace
