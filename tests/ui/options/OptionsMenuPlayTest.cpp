// The options menu played over the real game, by mouse and by keyboard with the screen reader:
// the switches and what they store, the screen reader's confirmation and the reload, the
// languages, the save taken away and brought back, a damaged text refused with its reason and
// nothing changed, the replaced save restored, the accessibility page and the closing slide.
#include "ui/options/OptionsMenuPlay.h"

#include "accessibility/AccessibleWords.h"
#include "actions/PlayerActions.h"
#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "engine/Services.h"
#include "options/GameAudio.h"
#include "options/OptionsMenu.h"
#include "persistence/ExportFiles.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGame.h"
#include "support/TempPath.h"
#include "ui/GameActions.h"
#include "ui/KeyboardPlayer.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/ExportFilesWindow.h"
#include "ui/windows/TextInputField.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <gtest/gtest.h>

namespace {

using namespace options_test;
using ui_test::Contains;
using ui_test::Joined;
using ui_test::StartsWith;
using ScreenId = ScreenSystem::ScreenId;

// Describes one switch so that a single test body can serve them all. The two pointers to members
// are resolved on whichever menu is open, and state reads the live setting each time it is called.
struct SwitchCase {
    const char* name;
    const char* key;
    const char* storeKey;
    ui::Toggle* OptionsMenuWindow::*toggle;
    ui::Sprite* OptionsMenuWindow::*offMarker;
    bool (*state)();
};

// key is looked up in the localization, while name only labels the test; they differ for the
// effects switch.
const SwitchCase kSwitches[] = {
    {"Music", "Music", "Option_MusicEnabled", &OptionsMenuWindow::m_MusicEnabled,
     &OptionsMenuWindow::m_MusicOffSprite, [] { return GameAudio::m_MusicEnabled; }},
    {"Effects", "SoundEffects", "Option_SFXEnabled", &OptionsMenuWindow::m_SFXEnabled,
     &OptionsMenuWindow::m_SFXOffSprite, [] { return GameAudio::m_SFXEnabled; }},
    {"Notifications", "Notifications", "Option_NotificationsEnabled",
     &OptionsMenuWindow::m_NotificationsEnabled, &OptionsMenuWindow::m_NotificationsOffSprite,
     [] { return Gameplay::m_NotificationsAllowed; }},
};

// OptionsMenuPlay already is a ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class OptionsSwitches : public OptionsMenuPlay, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(OptionsSwitches, OffByMouseOnByKeyboardStoredAndSpoken)
{
    const SwitchCase& c = GetParam();
    OptionsMenuWindow& menu = OpenByMouse();
    // The parentheses are needed: the member holds a pointer to the toggle, which must be picked
    // from the menu before it is dereferenced.
    ui::Toggle& toggle = *(menu.*c.toggle);
    // The test needs the switch to start on; otherwise the tap would turn it on and every later
    // check would be reversed.
    ASSERT_TRUE(toggle.IsOn());
    EXPECT_FALSE((menu.*c.offMarker)->IsVisible());

    game.Tap(toggle);
    // Checked straight after the tap: setting, toggle, marker and store must already agree without
    // another frame being stepped.
    EXPECT_FALSE(c.state());
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_TRUE((menu.*c.offMarker)->IsVisible());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Store().GetInt(c.storeKey, -1), 0);

    const std::string name = Localization::Get(c.key);
    const auto said = Choose(name);
    EXPECT_TRUE(c.state());
    EXPECT_FALSE((menu.*c.offMarker)->IsVisible());
    EXPECT_EQ(Store().GetInt(c.storeKey, -1), 1);
    EXPECT_TRUE(Heard(said, accessibility::OnOff(true))) << name;

    // The menu opened again shows what is stored.
    game.Tap(toggle);
    game.Tap(*menu.m_CloseButton);
    Settle();
    // The old menu must be gone before the cog is tapped again. From here on, menu and toggle
    // refer to a closed window and must not be used.
    ASSERT_EQ(Menu(), nullptr);
    OptionsMenuWindow& again = OpenByMouse();
    EXPECT_FALSE((again.*c.toggle)->IsOn());
    EXPECT_TRUE((again.*c.offMarker)->IsVisible());
}

// Each row's name ends the test's name, so a failure shows which switch it was.
INSTANTIATE_TEST_SUITE_P(Options, OptionsSwitches, ::testing::ValuesIn(kSwitches),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(OptionsMenuPlay, TheScreenReaderGoesOffAndComesBackOnlyWhenConfirmed)
{
    OptionsMenuWindow& menu = OpenByMouse();
    const std::string reader = Localization::Get("Accessibility");
    // The reader must start on, because choosing its switch below is meant to turn it off.
    ASSERT_TRUE(menu.m_AccesibilityEnabled->IsOn());

    // Off by keyboard: at once, stored, and the marker shows.
    Choose(reader);
    EXPECT_FALSE(Orvane_AccessibilityManager::IsEnabled());
    EXPECT_EQ(Store().GetInt(Orvane_AccessibilityManager::kEnabledKey, -1), 0);
    EXPECT_TRUE(menu.m_AccessibilityOffSprite->IsVisible());

    // On by mouse asks first; cancelling leaves it off.
    game.Tap(*menu.m_AccesibilityEnabled);
    game.StepSeconds(0.3f);
    ConfirmationWindow* ask = Confirmation();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->m_TextLabel->Text(), Localization::Get("Accessibility_Confirmation"));
    game.Tap(*ask->m_CancelButton);
    Settle();
    // The tap alone must not leave the switch on: after Cancel the manager, the toggle and the
    // marker all still say off.
    EXPECT_FALSE(Orvane_AccessibilityManager::IsEnabled());
    EXPECT_FALSE(menu.m_AccesibilityEnabled->IsOn());
    EXPECT_TRUE(menu.m_AccessibilityOffSprite->IsVisible());

    // Confirmed with the keyboard: on, stored, and the game reloads from its title.
    game.Press(SDLK_RETURN);
    game.StepSeconds(0.3f);
    // Fetched again, because the window asked for earlier was closed by Cancel.
    ask = Confirmation();
    ASSERT_NE(ask, nullptr);
    // The question opens with its focus on the confirming button, so Enter accepts it without any
    // Tab.
    game.Press(SDLK_RETURN);
    Settle();
    EXPECT_TRUE(Orvane_AccessibilityManager::IsEnabled());
    EXPECT_EQ(Store().GetInt(Orvane_AccessibilityManager::kEnabledKey, -1), 1);
    // The reload takes the menu with it, so the menu reference is no longer valid after this.
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
    // Shows that the game can be played on from the title after the reload.
    EXPECT_TRUE(game.ToMapView());
}

TEST_F(OptionsMenuPlay, ALanguageButtonRedrawsTheMenuAndTheScreenAndIsKept)
{
    OptionsMenuWindow& menu = OpenByMouse();
    // Found by its widget name, which does not depend on the language being shown.
    ui::Widget* german = menu.m_LanguageButtonContainer->Find("Language_German");
    ASSERT_NE(german, nullptr);
    game.Tap(*german);
    EXPECT_EQ(Localization::GetLanguage(), "German");
    EXPECT_EQ(Store().GetString("Option_Language"), "German");
    // Localization::Get already answers in German here, so this compares the label with the new
    // language. The fixed words below do not rely on that lookup.
    EXPECT_EQ(menu.m_HeadingLabel->Text(), Localization::Get("Options"));
    EXPECT_EQ(menu.m_MusicEnabled->GetLabel()->Text(), "Musik");
    // The bottom menu lies outside the options window, so this shows that the screen behind it was
    // redrawn too.
    EXPECT_EQ(BottomMenu::Instance()->m_HelpButton->AccessibleText(), "Hilfe");
    EXPECT_TRUE(dynamic_cast<LanguageButton*>(german)->IsOn());

    // Back to English with the keyboard; the reader names the language chosen.
    const auto said = Choose("English");
    EXPECT_TRUE(Heard(said, "English"));
    EXPECT_EQ(Localization::GetLanguage(), "English");
    EXPECT_EQ(Store().GetString("Option_Language"), "English");
    EXPECT_EQ(menu.m_MusicEnabled->GetLabel()->Text(), "Music");
    // The same button is asked again after two changes of language: the choice moves between the
    // existing buttons.
    EXPECT_FALSE(dynamic_cast<LanguageButton*>(german)->IsOn());
}

TEST_F(OptionsMenuPlay, AnExportedSaveImportedLaterGivesBackTheSameGame)
{
    ASSERT_TRUE(
        game_actions::Done(game_actions::Perform(actions::BuyLocation{LocationTypes::Lumberyard})));
    // The Lumberyard bought above is what marks the exported game; the Farm bought later must be
    // missing after the import.
    OptionsMenuWindow& menu = OpenByMouse();
    game.Tap(*menu.m_ExportButton);
    game.StepSeconds(0.3f);
    ConfirmationWindow_SaveGame* shown = SaveWindow();
    ASSERT_NE(shown, nullptr);
    // Exporting puts the text on the clipboard as soon as the window opens, before any copy button
    // is pressed.
    const std::string exported = engine::Services::GetClipboard().GetText();
    EXPECT_EQ(shown->m_InputField->Value(), exported);
    EXPECT_EQ(shown->m_HeadingLabel->Text(), Localization::Get("SaveGameExport_Header"));
    // Taken after the Lumberyard was paid for, so it is the amount the exported game holds.
    const std::uint64_t money = game.Play().GetMoney();

    // Copy again by keyboard: the reader confirms it.
    EXPECT_TRUE(Heard(Choose(Localization::Get("SaveGameExport_Copy")),
                      Localization::Get("SaveGameExport_Copied")));
    game.Tap(*shown->m_OKButton);
    Settle();

    // The game moves on, then the text comes back in from the clipboard.
    ASSERT_TRUE(game_actions::Done(game_actions::Perform(actions::Grant{15'000, 0})));
    // Bought after the export with the help of the 15,000 granted above. Both the Farm and the
    // change in money must be undone by the import.
    ASSERT_TRUE(
        game_actions::Done(game_actions::Perform(actions::BuyLocation{LocationTypes::Farm})));
    Choose(Localization::Get("Options_ImportSave"));
    game.StepSeconds(0.3f);
    ConfirmationWindow_SaveGame* pasted = SaveWindow();
    ASSERT_NE(pasted, nullptr);
    // The import window fills its field from the clipboard by itself.
    EXPECT_EQ(pasted->m_InputField->Value(), exported);
    const auto said = Choose(Localization::Get("OK"));
    Settle();
    // The success message may fall into the words Choose collected or come while the window
    // settles, so both are searched.
    EXPECT_TRUE(Heard(game.Said(), Localization::Get("SaveGameImport_Success")) ||
                Heard(said, Localization::Get("SaveGameImport_Success")));
    EXPECT_EQ(Menu(), nullptr);
    ASSERT_TRUE(game.ToMapView());
    EXPECT_TRUE(game.Play().OwnsLocation(LocationTypes::Lumberyard));
    EXPECT_FALSE(game.Play().OwnsLocation(LocationTypes::Farm));
    EXPECT_EQ(game.Play().GetMoney(), money);
    // The game that the import replaced is kept, which the restore test further down builds on.
    EXPECT_TRUE(SaveGame::HasImportBackup());
}

TEST_F(OptionsMenuPlay, ADamagedTextIsRefusedWithItsReasonAndNothingChanges)
{
    // Keeps an automatic save from changing the stored texts between the two snapshots. The
    // setting is static, and TearDown turns it on again.
    Gameplay::m_AutoSave = false;
    game.Play().SaveGame_Full();
    std::string damaged = SaveGame::saveGame->SaveToExportString();
    // Replaces the middle character by one that is sure to differ: an a becomes b, and anything
    // else becomes a. The length stays the same, so only the content is damaged.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'a' ? 'b' : 'a';

    struct Case {
        const char* name;
        std::string text;
        const char* reasonKey;
    };
    // Each row fails for a different reason: a checksum that does not fit, a text without one, and
    // a text of nothing but spaces.
    const Case cases[] = {
        {"one character changed", damaged, "SaveGameImport_Reason_Checksum"},
        {"no checksum", "hello there", "SaveGameImport_Reason_NoChecksum"},
        {"blank", "   ", "SaveGameImport_Reason_Empty"},
    };
    for (const Case& c : cases) {
        engine::Services::GetClipboard().SetText(c.text);
        // Taken anew in each round and before the menu opens, so it covers the whole attempt.
        const std::string before = StoredSaveSet();
        const std::uint64_t money = game.Play().GetMoney();
        OptionsMenuWindow& menu = OpenByMouse();
        game.Tap(*menu.m_ImportButton);
        game.StepSeconds(0.3f);
        ASSERT_NE(SaveWindow(), nullptr) << c.name;
        // Drops the words spoken while the windows opened, so the reason must be heard as an
        // answer to OK.
        game.Said();
        game.Tap(*SaveWindow()->m_OKButton);
        Settle();
        ConfirmationWindow* result = Confirmation();
        ASSERT_NE(result, nullptr) << c.name;
        const std::string reason = Localization::Get(c.reasonKey);
        // The reason only has to occur in the message, which may say more around it.
        EXPECT_NE(result->m_TextLabel->Text().find(reason), std::string::npos) << c.name;
        EXPECT_TRUE(Heard(game.Said(), reason)) << c.name;
        EXPECT_EQ(StoredSaveSet(), before) << c.name;
        EXPECT_EQ(game.Play().GetMoney(), money) << c.name;
        EXPECT_NE(Menu(), nullptr) << c.name;
        // A refused text must not get as far as setting the current game aside.
        EXPECT_FALSE(SaveGame::HasImportBackup()) << c.name;
        // The message and then the menu are closed, so that the next round can reach the cog on
        // the map again.
        game.Tap(*result->m_OKButton_Center);
        Settle();
        game.Tap(*Menu()->m_CloseButton);
        Settle();
    }
}

TEST_F(OptionsMenuPlay, TheSaveAnImportReplacedComesBackWhenConfirmed)
{
    game.Play().SaveGame_Full();
    // Exported before the Lumberyard is bought, so importing it later visibly takes the Lumberyard
    // away.
    const std::string fresh = SaveGame::saveGame->SaveToExportString();
    ASSERT_TRUE(
        game_actions::Done(game_actions::Perform(actions::BuyLocation{LocationTypes::Lumberyard})));
    // Saves the game with the Lumberyard, which is the one the import will replace and the restore
    // must bring back.
    game.Play().SaveGame_Full();
    OptionsMenuWindow& menu = OpenByMouse();
    // There is nothing to restore before the first import, so the button is hidden.
    EXPECT_FALSE(menu.m_RestoreButton->IsVisible());
    // Starts the import directly from the text, without the clipboard or the paste window that the
    // export test goes through.
    OptionsMenuWindow::TriggerLoadFromString(fresh);
    Settle();
    // The centre button belongs to the message about the result, which has a single answer;
    // questions use Cancel and OK.
    game.Tap(*Confirmation()->m_OKButton_Center);
    ASSERT_TRUE(game.ToMapView());
    ASSERT_FALSE(game.Play().OwnsLocation(LocationTypes::Lumberyard));

    // The import closed the earlier menu, so a new reference is needed.
    OptionsMenuWindow& again = OpenByMouse();
    ASSERT_TRUE(again.m_RestoreButton->IsVisible());
    // Asked first; Cancel keeps the imported game.
    game.Tap(*again.m_RestoreButton);
    game.StepSeconds(0.3f);
    game.Tap(*Confirmation()->m_CancelButton);
    Settle();
    EXPECT_TRUE(SaveGame::HasImportBackup());
    EXPECT_FALSE(game.Play().OwnsLocation(LocationTypes::Lumberyard));

    Choose(Localization::Get("Options_RestoreSave"));
    game.StepSeconds(0.3f);
    ASSERT_NE(Confirmation(), nullptr);
    // Enter answers the question from the keyboard, where the first attempt was cancelled by
    // mouse.
    game.Press(SDLK_RETURN);
    Settle();
    EXPECT_TRUE(Heard(game.Said(), Localization::Get("RestoreSave_Done")));
    ASSERT_TRUE(game.ToMapView());
    EXPECT_TRUE(game.Play().OwnsLocation(LocationTypes::Lumberyard));
    // Restoring uses the backup up, so the same save cannot be restored twice, and the button is
    // hidden again at the end.
    EXPECT_FALSE(SaveGame::HasImportBackup());
    // The result message is still open over the map and would be in the way of the cog.
    game.Tap(*Confirmation()->m_OKButton_Center);
    Settle();
    EXPECT_FALSE(OpenByMouse().m_RestoreButton->IsVisible());
}

// The game with its store in a file, so it has a data folder for the export files.
class OptionsWithDataFolder : public ::testing::Test {
protected:
    // The path is chosen once and kept in a static, so every call names the same folder; asking
    // UniqueTempPath each time would not.
    static std::filesystem::path Folder()
    {
        static const std::filesystem::path folder =
            test_support::UniqueTempPath("hm_options_data_folder");
        return folder;
    }
    OptionsWithDataFolder()
    {
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
    }
    ~OptionsWithDataFolder() override { std::filesystem::remove_all(Folder()); }
    void SetUp() override
    {
        ASSERT_TRUE(game.ToMapView());
        game.Said();
    }
    ConfirmationWindow_SaveGame* SaveWindow()
    {
        return game.Window<ConfirmationWindow_SaveGame>(game.Screens().m_ConfirmationWindow);
    }
    // Looked up by name in the overlay layer on each call, so it gives null once the list has
    // closed. The test uses this to see it go.
    ExportFilesWindow* FilesWindow()
    {
        return ScreenSystem::GetOverlayLayer()->Find<ExportFilesWindow>("ExportFilesWindow");
    }
    // Activates the element by its label and returns what was heard, as the helper of the same
    // name in OptionsMenuPlay does.
    std::vector<std::string> Choose(const std::string& prefix)
    {
        EXPECT_TRUE(player.Activate(prefix));
        game.Step(2);
        return player.Heard();
    }

    Game game{540, 960, true, nullptr, {}, Folder() / "preferences.db"};
    Player player{game};
};

TEST_F(OptionsWithDataFolder, ASaveToFileIsListedAndLoadedBackFromIt)
{
    ASSERT_TRUE(
        game_actions::Done(game_actions::Perform(actions::BuyLocation{LocationTypes::Lumberyard})));
    game.Tap(*BottomMenu::Instance()->m_BackButtonTransform);
    game.StepSeconds(0.4f);
    auto* menu = game.Window<OptionsMenuWindow>(game.Screens().m_OptionsMenu);
    ASSERT_NE(menu, nullptr);
    game.Tap(*menu->m_ExportButton);
    game.StepSeconds(0.3f);
    ASSERT_NE(SaveWindow(), nullptr);
    // Read from the field so that the text loaded back from the file can be compared with it.
    const std::string exported = SaveWindow()->m_InputField->Value();

    ASSERT_TRUE(SaveWindow()->m_FileButton->IsVisible());
    // Saved by keyboard; the window and the reader say where and when.
    const auto said = Choose(Localization::Get("SaveGameExport_SaveToFile"));
    // Lists the folder itself, so the file is proved to exist whatever the window says.
    const auto files = export_files::List(Folder());
    ASSERT_EQ(files.size(), 1u);
    // The time in the message must be that of the file just listed, which ties the spoken words to
    // the file on disk.
    const std::string saved =
        purchase_window::Fill("SaveGameExport_SavedToFile_XX", files.front().when);
    EXPECT_EQ(SaveWindow()->m_TextLabel->Text(), saved);
    EXPECT_TRUE(Heard(said, saved));
    game.Tap(*SaveWindow()->m_OKButton);
    game.StepSeconds(0.6f);

    // Paid for with gems, so no money has to be granted first. It is bought after the file was
    // written and must be gone once the file is loaded.
    ASSERT_TRUE(game_actions::Done(
        game_actions::Perform(actions::BuyLocation{LocationTypes::Farm, actions::Payment::Gems})));
    engine::Services::GetClipboard().SetText("");
    game.Tap(*menu->m_ImportButton);
    game.StepSeconds(0.3f);
    ASSERT_NE(SaveWindow(), nullptr);
    EXPECT_EQ(SaveWindow()->m_InputField->Value(), "");
    game.Tap(*SaveWindow()->m_FileButton);
    game.Step(3);
    ExportFilesWindow* list = FilesWindow();
    ASSERT_NE(list, nullptr);
    // One export gives one button, so Enter below has only one file to pick.
    ASSERT_EQ(list->m_FileButtons.size(), 1u);
    // The list opens on its newest file and reads it.
    EXPECT_TRUE(Heard(player.Heard(), files.front().when));
    game.Press(SDLK_RETURN);
    game.Step(2);
    // Choosing a file closes only the list. Its text goes into the import field and nothing is
    // loaded until OK.
    EXPECT_EQ(FilesWindow(), nullptr);
    EXPECT_EQ(SaveWindow()->m_InputField->Value(), exported);

    game.Press(SDLK_RETURN); // the focus went on to OK
    game.StepSeconds(0.6f);
    ASSERT_TRUE(game.ToMapView());
    // Owning the Lumberyard but not the Farm shows that the game came from the file and not from
    // the state just before the import.
    EXPECT_TRUE(game.Play().OwnsLocation(LocationTypes::Lumberyard));
    EXPECT_FALSE(game.Play().OwnsLocation(LocationTypes::Farm));
}

// The counterpart to the test above: the fixture's game is given no preferences file, so there is
// no folder to load from.
TEST_F(OptionsMenuPlay, WithoutADataFolderThereAreNoFileButtons)
{
    OptionsMenuWindow& menu = OpenByMouse();
    game.Tap(*menu.m_ImportButton);
    game.StepSeconds(0.3f);
    ASSERT_NE(SaveWindow(), nullptr);
    EXPECT_FALSE(SaveWindow()->m_FileButton->IsVisible());
}

TEST_F(OptionsMenuPlay, TheAccessibilityPageKeepsTheVideoAnnouncementSetting)
{
    OptionsMenuWindow& menu = OpenByMouse();
    Choose(Localization::Get("Options_AccessibilityPage"));
    EXPECT_FALSE(menu.m_MainPage->IsVisible());
    ASSERT_TRUE(menu.m_AccesibilityOptionsContainer->IsVisible());
    // The setting starts on, so choosing it once must turn it off.
    ASSERT_TRUE(menu.m_VoiceNotificationToggle->IsOn());

    const auto said = Choose(Localization::Get("Options_VoiceNotificationForVideoAd"));
    EXPECT_TRUE(Heard(said, accessibility::OnOff(false)));
    // Checked in memory first and then in the stored text, since a change that reached only the
    // memory would be lost at the next start.
    EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);
    OptionsMenu::HollowmereSettings stored;
    ASSERT_TRUE(OptionsMenu::HollowmereSettings::FromJson(Store().GetString("Hollowmere_Settings"),
                                                          stored));
    EXPECT_FALSE(stored.Accessibility_VoiceNotificationForVideoAd);

    // Going back swaps the two pages inside the same menu; the window itself stays open.
    game.Tap(*menu.m_BackToMainButton);
    EXPECT_TRUE(menu.m_MainPage->IsVisible());
    EXPECT_FALSE(menu.m_AccesibilityOptionsContainer->IsVisible());
}

TEST_F(OptionsMenuPlay, TheMenuSlidesAwayAndTheVersionAndNoPrivacyButtonShow)
{
    OptionsMenuWindow& menu = OpenByMouse();
    EXPECT_EQ(menu.m_VersionLabel->Text(), "v" + std::string(HM_VERSION));
    EXPECT_FALSE(menu.m_PrivacyOptionsButton->IsVisible());
    // The resting height is noted before closing, as the slide is recognised by the container
    // having left it.
    const float rest = menu.m_MainContainer->Position().y;
    Choose(Localization::Get("Close"));
    game.StepSeconds(0.2f);
    // A fifth of a second into the slide the menu must still exist, and only then may its
    // container be read through the reference.
    ASSERT_NE(Menu(), nullptr);
    EXPECT_NE(menu.m_MainContainer->Position().y, rest);
    Settle();
    // Together the waits come to more than 0.8 seconds, longer than the slide. The menu must be
    // gone by then, and the blur behind it as well.
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(game.Screens().IsBlurEnabled());
}

} // namespace
