// The homestead played as a person would: a build refused, two levels with goods (one by mouse,
// one by keyboard), one with gems, the estate growing on the screen and on the map; and from a
// save one level short of the end, the last level and the congratulation after it.
#include "core/Localization.h"
#include "ui/KeyboardPlayer.h"
#include "ui/menus/MenuStyle.h"
#include "ui/screens/homestead/HomesteadPicture.h"
#include "ui/screens/homestead/HomesteadScreen.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;
using ui_test::Contains;
using ui_test::Joined;

Homestead& TheHomestead()
{
    return Progression::Instance()->GetHomestead();
}

// Everything the next level asks for, put into the storage and the purse.
void Provide(Game& game)
{
    const HomesteadLevels& next = *TheHomestead().GetNextLevelPrice();
    Gameplay& play = game.Play();
    for (std::size_t k = 0; k < 3; ++k) {
        if (next.m_Products[k] == Products::None) {
            play.m_Money += static_cast<std::uint64_t>(next.m_ProductCount[k]) * 10u;
        } else {
            play.m_Storage = std::max(play.m_Storage, 100'000);
            play.AddProduct(next.m_Products[k], next.m_ProductCount[k]);
        }
    }
}

HomesteadScreen& OpenHomestead(Game& game)
{
    game.Reveal(LocationTypes::Homestead);
    game.Tap(game.Button(LocationTypes::Homestead));
    game.Step(40);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Homestead);
    return *HomesteadScreen::Instance();
}

std::string Description(std::int32_t level)
{
    return Localization::Get("Accessibility_Level") + " " + std::to_string(level + 1) + ":\n" +
           Localization::Get("Accessibility_Homestead_" + std::to_string(level + 1));
}

TEST(HomesteadPlay, TwoLevelsWithGoodsOneWithGemsAndTheMapFollows)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    Gameplay& play = game.Play();
    ui_test::KeyboardPlayer<world_map_test::Game> player(game);
    HomesteadScreen& screen = OpenHomestead(game);
    HomesteadPicture& picture = *screen.m_AllLayers;
    EXPECT_EQ(picture.ShownLevel(), -1);
    EXPECT_TRUE(picture.IsLayerShown(0));
    EXPECT_FALSE(picture.IsLayerShown(1));
    EXPECT_EQ(screen.m_CompletionLabel->Text(), Localization::Get("Completion") + ": 0%");
    EXPECT_EQ(screen.m_Description_Access->AccessibleText(), Description(-1));

    // Nothing in storage: the build is refused, said and shaken, and nothing is paid.
    player.Heard();
    game.Tap(*screen.m_BuildoutButton);
    EXPECT_TRUE(Contains(player.Heard(), Localization::Get("Accessibility_NotEnoughResources")));
    EXPECT_EQ(TheHomestead().GetCurrentLevel(), -1);
    EXPECT_EQ(play.GetMoney(), 1000u);
    EXPECT_TRUE(screen.m_Requirements[0].shake->IsPlaying());
    EXPECT_EQ(screen.m_Requirements[0].amount->GetColor().r, menu_style::kRedText.r);

    // Level 1 by mouse: exactly the goods and the gold go, the storage grows by a tenth.
    Provide(game);
    const std::uint64_t money = play.GetMoney();
    const HomesteadLevels first = *TheHomestead().GetNextLevelPrice();
    const float capacityFactor = play.GetStorageModifier();
    game.StepSeconds(0.6f);
    EXPECT_EQ(screen.m_Requirements[0].amount->GetColor().r, menu_style::kDarkText.r);
    game.Tap(*screen.m_BuildoutButton);
    EXPECT_EQ(TheHomestead().GetCurrentLevel(), 0);
    EXPECT_EQ(play.GetMoney(), money - static_cast<std::uint64_t>(first.m_ProductCount[2]) * 10u);
    EXPECT_EQ(play.GetProductCountInStorage(first.m_Products[0]), 0.0f);
    EXPECT_FLOAT_EQ(play.GetStorageModifier(), capacityFactor + 0.1f);
    EXPECT_EQ(picture.ShownLevel(), 0);
    EXPECT_TRUE(picture.IsLayerShown(1));
    EXPECT_EQ(screen.m_CompletionLabel->Text(), Localization::Get("Completion") + ": 10%");
    EXPECT_NE(picture.Layer(1).Find("BuildingUnlockFX"), nullptr);

    // Level 2 by keyboard: the reader is taken to the new description.
    Provide(game);
    game.StepSeconds(0.6f);
    ASSERT_TRUE(player.Activate(Localization::Get("Accessibility_Homestead_BuildWithGoods")));
    game.Step(5);
    EXPECT_EQ(TheHomestead().GetCurrentLevel(), 1);
    const auto afterSecond = player.Heard();
    EXPECT_TRUE(Contains(afterSecond, Description(1))) << Joined(afterSecond);

    // Level 3 for gems, by keyboard: the price is taken from the wallet.
    const std::uint32_t gemPrice = TheHomestead().GetNextLevelGemPrice();
    play.AddGems(gemPrice, GemSource::Quest);
    const std::uint32_t gems = play.GetPlayerGemCount();
    game.StepSeconds(0.6f);
    const std::string gemButton = screen.m_GemButton->AccessibleText();
    ASSERT_TRUE(player.Activate(gemButton));
    game.Step(5);
    EXPECT_EQ(TheHomestead().GetCurrentLevel(), 2);
    EXPECT_EQ(play.GetPlayerGemCount(), gems - gemPrice);
    EXPECT_TRUE(screen.m_GemButton->IsEnabled());
    EXPECT_FALSE(screen.m_IsWaitingForUpgradeCallback);
    // Not enough gems for the next: said, and the level stays.
    player.Heard();
    game.Tap(*screen.m_GemButton);
    EXPECT_TRUE(Contains(player.Heard(), Localization::Get("NotEnoughGems")));
    EXPECT_EQ(TheHomestead().GetCurrentLevel(), 2);

    // Escape back to the map, where the homestead shows its level.
    game.Back();
    game.Step(40);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    auto* onMap = game.Button(LocationTypes::Homestead).Find<HomesteadPicture>("HomesteadPicture");
    ASSERT_NE(onMap, nullptr);
    EXPECT_EQ(onMap->ShownLevel(), 2);
    EXPECT_TRUE(onMap->IsVisibleInTree());
}

TEST(HomesteadPlay, TheLastLevelWinsTheGame)
{
    Game game;
    // A save whose homestead lacks only its last level.
    const std::int32_t last =
        static_cast<std::int32_t>(game.Catalogue().m_HomesteadLevels.size()) - 1;
    game.Host().Records().playerData_LowFrequency.m_CurrentEstateLevel = last - 1;
    ASSERT_TRUE(game.Host().Records().SaveAll());
    ASSERT_TRUE(game.ToMapView());
    ASSERT_EQ(TheHomestead().GetCurrentLevel(), last - 1);
    HomesteadScreen& screen = OpenHomestead(game);
    EXPECT_TRUE(screen.m_BuildoutContainer->IsVisible());

    Provide(game);
    game.StepSeconds(0.6f);
    game.Tap(*screen.m_BuildoutButton);
    EXPECT_EQ(TheHomestead().GetCurrentLevel(), last);
    EXPECT_TRUE(TheHomestead().IsBuildoutCompleted());
    EXPECT_FALSE(screen.m_BuildoutContainer->IsVisible());
    EXPECT_TRUE(screen.m_CompletelyDoneContainer->IsVisible());
    EXPECT_EQ(game.Host().Recorder().CountEvents("HomesteadComplete"), 1);

    // Two seconds later the congratulation, with only its OK button.
    game.StepSeconds(1.5f);
    EXPECT_FALSE(ScreenSystem::IsConfirmationWindowOpen());
    game.StepSeconds(0.7f);
    ASSERT_TRUE(ScreenSystem::IsConfirmationWindowOpen());
    auto* won = game.Window<ConfirmationWindow>(game.Screens().m_ConfirmationWindow);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->m_HeadingLabel->Text(), Localization::Get("Congratulations"));
    EXPECT_EQ(won->m_TextLabel->Text(), Localization::Get("GameWon"));
    EXPECT_FALSE(won->m_CancelButton->IsVisible());
    game.Press(SDLK_RETURN);
    game.Step(60);
    EXPECT_FALSE(ScreenSystem::IsConfirmationWindowOpen());
}

} // namespace
