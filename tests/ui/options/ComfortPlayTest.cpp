// The comfort settings played on the options menu's accessibility page over the real game: each
// switched by mouse and by keyboard with the reader saying its name and state, stored at once,
// applied to the whole interface, and still on after the game is started again.
#include "accessibility/AccessibleWords.h"
#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "options/OptionsMenu.h"
#include "support/TempPath.h"
#include "ui/KeyboardPlayer.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

using world_map_test::Game;
using Player = ui_test::KeyboardPlayer<world_map_test::Game>;

// Looks for the text anywhere in an announcement, so a state can be found in a sentence that also
// names the switch. An empty text would match any announcement.
bool Heard(const std::vector<std::string>& said, const std::string& text)
{
    return std::any_of(said.begin(), said.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

// Parses the stored text afresh, so it shows what was really written and not what OptionsMenu
// holds in memory. A parse failure fails the test but still returns the settings object.
OptionsMenu::HollowmereSettings Stored()
{
    OptionsMenu::HollowmereSettings stored;
    EXPECT_TRUE(OptionsMenu::HollowmereSettings::FromJson(
        engine::PreferenceStore::Instance().GetString("Hollowmere_Settings"), stored));
    return stored;
}

// The menu from the map's cog, then its accessibility page by keyboard.
OptionsMenuWindow* OpenAccessibilityPage(Game& game, Player& player)
{
    game.Tap(*BottomMenu::Instance()->m_BackButtonTransform);
    game.StepSeconds(0.4f);
    auto* menu = game.Window<OptionsMenuWindow>(game.Screens().m_OptionsMenu);
    if (menu == nullptr) {
        // The failure is recorded here, but only the caller can end its test, so each caller
        // asserts that the result is not null.
        ADD_FAILURE() << "the options menu did not open";
        return nullptr;
    }
    EXPECT_TRUE(player.Activate(Localization::Get("Options_AccessibilityPage")));
    game.Step(2);
    EXPECT_TRUE(menu->m_AccesibilityOptionsContainer->IsVisible());
    return menu;
}

// Ties one setting to its label and its effect. applied is a pointer to member, so one test body
// can read the matching flag of whichever case is running.
struct ComfortCase {
    const char* name;
    ComfortSetting setting;
    const char* key;
    bool ui::Comfort::*applied;
};

// Feeds both the switch tests and the restart test; a new setting needs a row here to be covered
// by them.
const ComfortCase kComfortCases[] = {
    {"ReducedMotion", ComfortSetting::ReducedMotion, "Options_ReducedMotion",
     &ui::Comfort::reducedMotion},
    {"LargerText", ComfortSetting::LargerText, "Options_LargerText", &ui::Comfort::largerText},
    {"HighContrast", ComfortSetting::HighContrast, "Options_HighContrast",
     &ui::Comfort::highContrast},
};

// A plain TEST_F uses this fixture too and has no parameter, so SetUp and TearDown must not call
// GetParam().
class ComfortSwitch : public ::testing::TestWithParam<ComfortCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.ToMapView());
        game.Said();
    }
    // The settings are static and would otherwise carry over into the next test, which expects its
    // switch to start off.
    void TearDown() override { OptionsMenu::ResetStatics(); }

    Game game;
    // Built from game, so it must stay declared after it.
    Player player{game};
};

TEST_P(ComfortSwitch, OnByMouseOffByKeyboardSpokenStoredAndApplied)
{
    const ComfortCase& c = GetParam();
    OptionsMenuWindow* menu = OpenAccessibilityPage(game, player);
    ASSERT_NE(menu, nullptr);
    ui::Toggle& toggle = menu->ComfortToggle(c.setting);
    ASSERT_FALSE(toggle.IsOn());
    EXPECT_FALSE(game.Root().GetComfort().*c.applied);

    game.Tap(toggle);
    game.Step();
    EXPECT_TRUE(toggle.IsOn());
    // The change has to arrive in three places: the settings in memory, the stored text and the
    // comfort flags of the interface root.
    EXPECT_TRUE(OptionsMenu::m_GameSettings.Get(c.setting));
    EXPECT_TRUE(Stored().Get(c.setting));
    EXPECT_TRUE(game.Root().GetComfort().*c.applied);
    // Only the tapped setting may be on, which catches a switch wired to another setting.
    for (const ComfortSetting other : kComfortSettings) {
        EXPECT_EQ(OptionsMenu::m_GameSettings.Get(other), other == c.setting)
            << ComfortSettingWord(other);
    }

    const std::string name = Localization::Get(c.key);
    ASSERT_TRUE(player.Activate(name));
    game.Step(2);
    const auto said = player.Heard();
    EXPECT_TRUE(Heard(said, accessibility::OnOff(false))) << ui_test::Joined(said);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(Stored().Get(c.setting));
    EXPECT_FALSE(game.Root().GetComfort().*c.applied);

    // Reached again by Tab, the reader names the switch with its state.
    player.Press(SDLK_TAB, KMOD_SHIFT);
    ASSERT_TRUE(player.TabTo(name));
    // The state has to be part of the focused element's own text, not only announced when it
    // changes.
    EXPECT_NE(player.Focus().find(accessibility::OnOff(false)), std::string::npos)
        << player.Focus();
    // Clears the words heard while tabbing, so the check below can only find what the Enter key
    // caused.
    player.Heard();
    game.Press(SDLK_RETURN);
    game.Step(2);
    EXPECT_TRUE(Heard(player.Heard(), accessibility::OnOff(true)));
    EXPECT_TRUE(OptionsMenu::m_GameSettings.Get(c.setting));
}

// The row's name becomes the end of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Options, ComfortSwitch, ::testing::ValuesIn(kComfortCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(ComfortSwitch, WithReducedMotionTheMenuLeavesWithoutItsSlide)
{
    OptionsMenuWindow* menu = OpenAccessibilityPage(game, player);
    ASSERT_NE(menu, nullptr);
    game.Tap(menu->ComfortToggle(ComfortSetting::ReducedMotion));
    game.Tap(*menu->m_CloseButton);
    // Three frames are far shorter than the slide, so a menu that still slid would be found here.
    game.Step(3);
    EXPECT_EQ(game.Window<OptionsMenuWindow>(game.Screens().m_OptionsMenu), nullptr)
        << "gone at once, where the slide takes half a second";
    EXPECT_FALSE(game.Screens().IsBlurEnabled());
}

// The settings are the player's: a new start of the game on the same data folder has them on.
TEST(ComfortAcrossStarts, SettingsChosenByKeyboardAreOnAfterARestart)
{
    const auto folder = test_support::UniqueTempPath("hm_comfort_restart");
    std::filesystem::create_directories(folder);
    const auto store = folder / "preferences.db";
    {
        // The block ends the first game before the second opens the same preferences file.
        Game game{540, 960, true, nullptr, {}, store};
        Player player{game};
        ASSERT_TRUE(game.ToMapView());
        OptionsMenuWindow* menu = OpenAccessibilityPage(game, player);
        ASSERT_NE(menu, nullptr);
        for (const ComfortCase& c : kComfortCases) {
            ASSERT_TRUE(player.Activate(Localization::Get(c.key)));
            game.Step(2);
        }
    }
    // Clears the settings held in memory. Without this the second game could show them as on
    // without having read the file.
    OptionsMenu::ResetStatics();
    {
        Game game{540, 960, true, nullptr, {}, store};
        Player player{game};
        ASSERT_TRUE(game.ToMapView());
        // Read before the options menu is opened, so the settings must have been applied by the
        // start itself.
        const ui::Comfort applied = game.Root().GetComfort();
        EXPECT_TRUE(applied.reducedMotion);
        EXPECT_TRUE(applied.largerText);
        EXPECT_TRUE(applied.highContrast);
        OptionsMenuWindow* menu = OpenAccessibilityPage(game, player);
        ASSERT_NE(menu, nullptr);
        for (const ComfortCase& c : kComfortCases) {
            EXPECT_TRUE(menu->ComfortToggle(c.setting).IsOn()) << c.name;
        }
    }
    OptionsMenu::ResetStatics();
    // Comes after the second block, when no game is using the file any more.
    std::filesystem::remove_all(folder);
}

} // namespace
