#pragma once
// The options menu over the real game on its map view, with a keyboard player and the screen
// reader's words: what the menu's play tests share.
#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "engine/Services.h"
#include "options/OptionsMenu.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGame.h"
#include "ui/KeyboardPlayer.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace options_test {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Player = ui_test::KeyboardPlayer<world_map_test::Game>;

inline bool Heard(const std::vector<std::string>& said, const std::string& text)
{
    return std::any_of(said.begin(), said.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

inline engine::PreferenceStore& Store()
{
    return engine::PreferenceStore::Instance();
}

// Every stored text of the save set, to prove that a refusal wrote nothing.
inline std::string StoredSaveSet()
{
    std::string all = std::to_string(Store().GetInt(preference_keys::kHasSaveGame, -1));
    for (const std::string& id : SaveGame::ExportOrder()) {
        all += "|" + Store().GetString(id);
    }
    return all;
}

class OptionsMenuPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        OptionsMenu::ResetStatics();
        engine::Services::SetClipboard(nullptr);
        ASSERT_TRUE(game.ToMapView());
        game.Said();
    }
    void TearDown() override
    {
        OptionsMenu::ResetStatics();
        Localization::SetLanguage("English");
        Gameplay::m_AutoSave = true;
    }

    OptionsMenuWindow* Menu()
    {
        return game.Window<OptionsMenuWindow>(game.Screens().m_OptionsMenu);
    }
    ConfirmationWindow* Confirmation()
    {
        return game.Window<ConfirmationWindow>(game.Screens().m_ConfirmationWindow);
    }
    ConfirmationWindow_SaveGame* SaveWindow()
    {
        return game.Window<ConfirmationWindow_SaveGame>(game.Screens().m_ConfirmationWindow);
    }
    // The cog on the map opens the menu; its frame pops in.
    OptionsMenuWindow& OpenByMouse()
    {
        game.Tap(*BottomMenu::Instance()->m_BackButtonTransform);
        game.StepSeconds(0.4f);
        EXPECT_NE(Menu(), nullptr);
        return *Menu();
    }
    // Reaches the element by Tab and presses Enter; what the reader said then.
    std::vector<std::string> Choose(const std::string& prefix)
    {
        EXPECT_TRUE(player.Activate(prefix));
        game.Step(2);
        return player.Heard();
    }
    // Lets a window's closing slide run out.
    void Settle() { game.StepSeconds(0.6f); }

    Game game;
    Player player{game};
};

} // namespace options_test
