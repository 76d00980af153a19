// The backups page of the options menu, played by mouse and by keyboard with the screen reader:
// the kept copies listed with what is in them, a restore asked first, Cancel changing nothing,
// OK bringing the chosen game back and keeping the one it replaced.
#include "core/Localization.h"
#include "engine/Clock.h"
#include "persistence/SaveBackups.h"
#include "ui/GameActions.h"
#include "ui/options/OptionsMenuPlay.h"

#include <chrono>

namespace {

using namespace options_test;

std::vector<save_backups::Backup> Backups()
{
    return save_backups::List(Store());
}

TEST_F(OptionsMenuPlay, ABackupIsChosenFromTheListAndComesBackWhenConfirmed)
{
    // The start of play kept the new game; a day later the game with a lumberyard is kept too.
    ASSERT_TRUE(
        game_actions::Done(game_actions::Perform(actions::BuyLocation{LocationTypes::Lumberyard})));
    engine::Clock::Advance(std::chrono::hours(24));
    game.Play().SaveGame_Full();
    ASSERT_EQ(Backups().size(), 2u);

    // By mouse: the list shows both, newest first, with their money and homestead level.
    OptionsMenuWindow& menu = OpenByMouse();
    game.Tap(*menu.m_BackupsButton);
    game.Step(2);
    ASSERT_TRUE(menu.m_BackupsContainer->IsVisible());
    EXPECT_FALSE(menu.m_MainPage->IsVisible());
    EXPECT_TRUE(Heard(game.Said(), Localization::Get("Options_Backups")));
    EXPECT_TRUE(menu.m_BackupRows[0]->IsVisible());
    EXPECT_TRUE(menu.m_BackupRows[1]->IsVisible());
    EXPECT_FALSE(menu.m_BackupRows[2]->IsVisible());
    EXPECT_FALSE(menu.m_NoBackupsLabel->IsVisible());
    const std::string older = menu.m_BackupRows[1]->AccessibleText();
    EXPECT_NE(older.find(Localization::Get("Backups_Reason_Daily")), std::string::npos) << older;
    std::string noHomestead = Localization::Get("Backups_HomesteadLevel_XX");
    noHomestead.replace(noHomestead.find("XX"), 2, "0");
    EXPECT_NE(older.find(noHomestead), std::string::npos) << older;

    // Asked first; Cancel changes nothing.
    const std::string before = StoredSaveSet();
    game.Tap(*menu.m_BackupRows[1]);
    game.StepSeconds(0.3f);
    ASSERT_NE(Confirmation(), nullptr);
    EXPECT_NE(Confirmation()->m_TextLabel->Text().find(older), std::string::npos);
    game.Tap(*Confirmation()->m_CancelButton);
    Settle();
    EXPECT_EQ(StoredSaveSet(), before);
    EXPECT_EQ(Backups().size(), 2u);
    EXPECT_TRUE(game.Play().OwnsLocation(LocationTypes::Lumberyard));

    game.Tap(*menu.m_BackupRows[1]);
    game.StepSeconds(0.3f);
    game.Tap(*Confirmation()->m_OKButton_Right);
    Settle();
    EXPECT_TRUE(Heard(game.Said(), Localization::Get("Backups_Restored")));
    ASSERT_TRUE(game.ToMapView());
    EXPECT_FALSE(game.Play().OwnsLocation(LocationTypes::Lumberyard)) << "the new game is back";
    ASSERT_EQ(Backups().front().reason, save_backups::Reason::Restore);
    game.Tap(*Confirmation()->m_OKButton_Center);
    Settle();

    // By keyboard: the game the restore replaced is the newest backup; choosing it brings the
    // lumberyard back.
    OpenByMouse();
    const auto heard = Choose(Localization::Get("Options_Backups"));
    OptionsMenuWindow& again = *Menu();
    ASSERT_TRUE(again.m_BackupsContainer->IsVisible());
    EXPECT_TRUE(Heard(heard, Localization::Get("Options_Backups")));
    const std::string newest = again.m_BackupRows[0]->AccessibleText();
    EXPECT_NE(newest.find(Localization::Get("Backups_Reason_Restore")), std::string::npos);
    Choose(newest);
    game.StepSeconds(0.3f);
    ASSERT_NE(Confirmation(), nullptr);
    game.Press(SDLK_RETURN);
    Settle();
    EXPECT_TRUE(Heard(game.Said(), Localization::Get("Backups_Restored")));
    ASSERT_TRUE(game.ToMapView());
    EXPECT_TRUE(game.Play().OwnsLocation(LocationTypes::Lumberyard));
}

TEST_F(OptionsMenuPlay, TheBackupsPageSaysWhenThereIsNoneAndEscapeGoesBack)
{
    for (const auto& backup : Backups())
        save_backups::Drop(Store(), backup.id);
    OptionsMenuWindow& menu = OpenByMouse();
    Choose(Localization::Get("Options_Backups"));
    EXPECT_TRUE(menu.m_NoBackupsLabel->IsVisible());
    EXPECT_FALSE(menu.m_BackupRows[0]->IsVisible());
    game.Press(SDLK_ESCAPE);
    game.Step(2);
    EXPECT_TRUE(menu.m_MainPage->IsVisible());
    EXPECT_FALSE(menu.m_BackupsContainer->IsVisible());
    EXPECT_NE(Menu(), nullptr) << "Escape leaves the page, not the menu";
}

} // namespace
