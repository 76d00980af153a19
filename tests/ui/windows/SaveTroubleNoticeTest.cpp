// The whole game on a store file that went wrong: the title tells the player what happened to
// the save before play starts, and play without saving waits for the player's yes.
#include "../screens/UiTestApp.h"
#include "engine/PreferenceStore.h"
#include "engine/store/StoreTestSupport.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"
#include "ui/windows/ConfirmationWindow.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs the game on a store file in a temporary directory of the test's own. File() gives the same
// path throughout a test, so each Open meets what the earlier app, or the test itself, left there.
// One app must be closed before the next is opened on the file.
class SaveTroubleNotice : public ::testing::Test {
protected:
    fs::path File() const { return dir / "preferences.db"; }

    std::unique_ptr<ui_test::App> Open()
    {
        GameAppOptions options = ui_test::Options();
        options.withGame = true;
        options.storeFile = File();
        auto app = std::make_unique<ui_test::App>(options);
        // Gives the start time to settle: by then either a notice is up or, with a good store,
        // play has begun.
        app->StepSeconds(1.5f);
        return app;
    }

    static ConfirmationWindow* Notice()
    {
        // Gives null both when no window is held and when it is of another type, so the tests take
        // null to mean that no notice is shown. The screen system is reached through its
        // singleton, so this needs a running app.
        return dynamic_cast<ConfirmationWindow*>(
            ScreenSystem::Instance()->m_ConfirmationWindow.Get());
    }

    // A game with a farm, saved and closed.
    void SaveAGame()
    {
        // The app is local, so the game is closed and the file released when this returns.
        auto app = Open();
        ASSERT_EQ(Notice(), nullptr) << "a good store tells nothing";
        Gameplay* game = (*app)->Game();
        ASSERT_TRUE(game->IsActivelyPlaying());
        game->m_Money = 5000;
        game->SaveGame_Full();
    }

    store_test::TempDir dir;
};

TEST_F(SaveTroubleNotice, ADamagedFileIsNamedWhereItWasKeptBeforePlayStarts)
{
    // Plain text in place of a database, written before the first start, so the store has nothing
    // it can open.
    store_test::WriteBytes(File(), "scribbled over");
    auto app = Open();
    ConfirmationWindow* notice = Notice();
    ASSERT_NE(notice, nullptr);
    // The path is known only after the start, when the store has moved the file aside; the notice
    // must name that very path.
    const auto moved = engine::PreferenceStore::Instance().MovedAside();
    ASSERT_TRUE(moved.has_value());
    const std::string text = notice->m_TextLabel->Text();
    EXPECT_NE(text.find("The save file was damaged"), std::string::npos) << text;
    EXPECT_NE(text.find(moved->string()), std::string::npos) << text;
    EXPECT_FALSE((*app)->Game()->IsActivelyPlaying()) << "the title waits for the player";

    // With nothing to choose, the centre button answers the notice. Where the player has a choice,
    // the tests use the right button or Cancel.
    app->Tap(*notice->m_OKButton_Center);
    app->StepSeconds(1.0f);
    EXPECT_TRUE((*app)->Game()->IsActivelyPlaying());
}

TEST_F(SaveTroubleNotice, PlayWithoutSavingOnlyAfterThePlayerAgrees)
{
    SaveAGame();
    // SQLite keeps its write-ahead log under this name. A directory in its place keeps the log
    // from being made, so the store cannot write, while the saved game can still be read.
    fs::create_directory(File().string() + "-wal");
    // Refusing comes first and only quits, so the second round meets the same saved game and the
    // same blocked log. Each round has an app of its own.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        auto app = Open();
        ConfirmationWindow* notice = Notice();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->m_CancelButton->IsVisible());
        const std::string text = notice->m_TextLabel->Text();
        EXPECT_NE(text.find("cannot save"), std::string::npos) << text;
        EXPECT_NE(text.find(File().string()), std::string::npos) << text;
        EXPECT_FALSE((*app)->Game()->IsActivelyPlaying());

        app->Tap(agree ? *notice->m_OKButton_Right : *notice->m_CancelButton);
        app->StepSeconds(1.0f);
        EXPECT_EQ((*app)->Game()->IsActivelyPlaying(), agree);
        // Refusing must end the game and not just leave the title standing; agreeing must not ask
        // to quit.
        EXPECT_EQ((*app)->QuitRequested(), !agree);
        if (agree) {
            EXPECT_EQ((*app)->Game()->GetMoney(), 5000u) << "the game it could read";
        }
    }
}

// The disk fills during play: the player is told once, not at every autosave.
TEST_F(SaveTroubleNotice, ASaveThatFailsDuringPlayIsToldOnce)
{
    SaveAGame();
    auto app = Open();
    ASSERT_EQ(Notice(), nullptr);
    Gameplay* game = (*app)->Game();
    ASSERT_TRUE(game->IsActivelyPlaying());
    // Makes every update of a prefs row fail with the error text of a full disk, without filling
    // one. It acts only on rows that exist already, which is why a game is saved first. It is set
    // after the start, so the game opens on a good store.
    ASSERT_TRUE(store_test::RawDb(File()).Exec(
        "CREATE TRIGGER full BEFORE UPDATE ON prefs"
        " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    game->m_Money = 6000;
    game->SaveGame_Full();
    // The notice is looked for one step after the failed save.
    app->Step();
    ConfirmationWindow* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->m_TextLabel->Text().find("could not save"), std::string::npos);
    app->Tap(*notice->m_OKButton_Center);
    app->StepSeconds(1.0f);
    // The trigger is still in place, so this save fails as well; only the telling must not repeat.
    game->SaveGame_Full();
    app->Step();
    EXPECT_EQ(Notice(), nullptr) << "still failing: not told again";
}

// A record damaged after an import: the save the import replaced is offered back.
TEST_F(SaveTroubleNotice, TheSaveBeforeTheLastImportIsOfferedBack)
{
    SaveAGame();
    {
        // The inner scope closes this store before the game opens the same file.
        engine::PreferenceStore store(File());
        for (const std::string& id : SaveGame::ExportOrder()) {
            // Copies each record of the good save under the backup name, so the backup holds the
            // game with 5000 money.
            store.SetString("Backup_" + id, store.GetString(id));
        }
        store.SetInt("Backup_HasSaveGame", 2);
        store.SetString("Backup_TimeStamp", "Tue, 03 Jan 2023 14:05:09 GMT");
        // JSON cut off after the key, so the current record cannot be parsed while its backup
        // stays whole.
        store.SetString("Save_PlayerDataHF", R"({"m_Money":)");
        ASSERT_TRUE(store.Flush());
    }
    auto app = Open();
    ConfirmationWindow* notice = Notice();
    ASSERT_NE(notice, nullptr);
    const std::string text = notice->m_TextLabel->Text();
    EXPECT_NE(text.find("before your last import"), std::string::npos) << text;
    EXPECT_FALSE((*app)->Game()->IsActivelyPlaying());

    app->Tap(*notice->m_OKButton_Right);
    app->StepSeconds(1.5f);
    EXPECT_TRUE((*app)->Game()->IsActivelyPlaying());
    // Only the backup still holds a readable 5000, so this shows that it was the one restored.
    EXPECT_EQ((*app)->Game()->GetMoney(), 5000u);
    // Restoring uses the backup up, so it is not there to be offered again.
    EXPECT_FALSE(SaveGame::HasImportBackup());
}

} // namespace
