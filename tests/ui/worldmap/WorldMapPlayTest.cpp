// Plays the world map as a person would: from the title onto the map, a location too dear and
// one bought, entering it, extending the storage, a chest found and opened, and the report after
// a long absence; the game's state and what the reader said are checked after each step.
#include "WorldMapTestGame.h"
#include "core/Localization.h"
#include "ui/screens/worldmap/TreasureChestWidget.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/ExtendStorageWindow.h"
#include "ui/windows/WindowStyle.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using ScreenId = ScreenSystem::ScreenId;

std::string Replace(std::string text, const std::string& value)
{
    text.replace(text.find("XX"), 2, value);
    return text;
}

TEST(WorldMapPlay, FromTheTitleToALumberyardAChestAndTheReportOfATimeAway)
{
    Game game;
    Gameplay& play = game.Play();

    // The title starts the game and gives way to the map without a tap.
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
    ASSERT_TRUE(game.ToMapView());
    EXPECT_TRUE(game.World().IsShown());
    LocationButton& lumberyard = game.Button(LocationTypes::Lumberyard);
    EXPECT_FALSE(lumberyard.PlayerOwnsLocation());
    EXPECT_EQ(lumberyard.m_LocationTexture->SpriteName(), "building_plot");
    EXPECT_TRUE(lumberyard.m_MapMarker->IsVisible());
    EXPECT_EQ(lumberyard.m_BuyLocationButton_Access->SpokenText(),
              Localization::Get("Lumberyard") + ": " +
                  Localization::Get("Accessibility_YouDontOwnThisProperty"));

    // The farm is too dear: the window says so and nothing is bought.
    game.Reveal(LocationTypes::Farm);
    game.Tap(game.Button(LocationTypes::Farm));
    game.Step(20);
    auto* window = game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_Location, LocationTypes::Farm);
    EXPECT_EQ(window->m_LocationName->Text(), Localization::Get("Farm"));
    EXPECT_TRUE(window->m_GoldTooExpensive);
    EXPECT_EQ(window->m_LocationGoldCost->GetColor().r, window_style::kRedText.r);
    game.Said();
    game.Tap(*window->m_BuyButton);
    EXPECT_TRUE(game.WasSaid(Localization::Get("Accessibility_NotEnoughGold")));
    EXPECT_FALSE(play.OwnsLocation(LocationTypes::Farm));
    EXPECT_EQ(play.GetMoney(), 1000u);
    game.Tap(*window->m_CancelButton);
    game.Step(40);
    EXPECT_EQ(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);

    // The lumberyard, dragged into view and bought for money.
    game.Reveal(LocationTypes::City);
    const ui::Vec2 before = lumberyard.WorldBounds().Center();
    game.Drag({300, 600}, {500, 600});
    game.Step(30);
    EXPECT_GT(lumberyard.WorldBounds().Center().x, before.x + 150.0f);
    game.Tap(lumberyard);
    game.Step(20);
    window = game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_Location, LocationTypes::Lumberyard);
    EXPECT_FALSE(window->m_GoldTooExpensive);
    EXPECT_TRUE(window->m_Product1Texture->IsVisible());
    const auto price =
        static_cast<std::uint64_t>(game.Catalogue().GetLocationPrice(LocationTypes::Lumberyard));
    game.Tap(*window->m_BuyButton);
    EXPECT_TRUE(play.OwnsLocation(LocationTypes::Lumberyard));
    EXPECT_EQ(play.GetMoney(), 1000u - price);
    EXPECT_NE(lumberyard.newFXm_UnlockFX.Get(), nullptr);
    EXPECT_EQ(lumberyard.m_LocationTexture->SpriteName(), "building_lumberyard");
    EXPECT_FALSE(lumberyard.m_MapMarker->IsVisible());
    EXPECT_EQ(lumberyard.m_BuyLocationButton_Access->SpokenText(), Localization::Get("Lumberyard"));
    game.Step(40);
    EXPECT_EQ(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);

    // The same tap now enters it.
    game.Tap(lumberyard);
    game.Step(10);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Location);
    EXPECT_EQ(GameWorld::m_SelectedLocation, LocationTypes::Lumberyard);
    ASSERT_NE(LocationScreen::Instance(), nullptr);
    EXPECT_EQ(LocationScreen::Instance()->GetLocationType(), LocationTypes::Lumberyard);

    // More storage: with the reader on the window closes right after the purchase.
    play.m_Money = 10'000;
    const std::int32_t storage = play.GetStorage();
    const auto storagePrice = static_cast<std::uint64_t>(play.GetStoragePrice());
    ScreenSystem::ShowBuyExtraStorageWindow(true);
    game.Step(20);
    auto* storageWindow = game.Window<ExtendStorageWindow>(game.Screens().m_BuyExtraStorageWindow);
    ASSERT_NE(storageWindow, nullptr);
    EXPECT_EQ(storageWindow->m_Extenstion->Text(), "+100");
    game.Said();
    game.Tap(*storageWindow->m_BuyButton);
    EXPECT_EQ(play.GetStorage(), storage + 100);
    EXPECT_EQ(play.GetMoney(), 10'000u - storagePrice);
    EXPECT_EQ(game.Window<ExtendStorageWindow>(game.Screens().m_BuyExtraStorageWindow), nullptr);
    EXPECT_TRUE(game.WasSaid(Replace(Localization::Get("Accessibility_StorageExtended_XX"),
                                     std::to_string(storage + 100))));

    // Back on the map a chest appears when the controller's timer runs out; a tap opens it.
    game.Back();
    game.Step(60);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    play.m_ChestTimer = 0.01f;
    game.Step(2);
    TreasureChestWidget* chest = GameWorld::GetTreasureChest();
    ASSERT_NE(chest, nullptr);
    const auto& spots = TreasureChestMap::m_TreasureChestPositions;
    EXPECT_NE(std::find(spots.begin(), spots.end(), chest->m_Position), spots.end());
    game.World().Centring().CenterOn(chest->Position());
    game.Step(90);
    const std::uint64_t money = play.GetMoney();
    const std::uint32_t gems = play.GetPlayerGemCount();
    game.Said();
    game.Tap(*chest);
    EXPECT_EQ(play.GetTreasureChestFoundCount(), 1);
    EXPECT_FALSE(GameWorld::HasTreasureChest());
    EXPECT_TRUE(chest->m_WasOpened);
    const auto said = game.Said();
    if (chest->m_ChestHasGems) {
        EXPECT_EQ(play.GetPlayerGemCount(), gems + static_cast<std::uint32_t>(chest->m_GemValue));
        EXPECT_NE(std::find(said.begin(), said.end(),
                            Replace(Localization::Get("Accessibility_TreasureChestGems_XX"),
                                    std::to_string(chest->m_GemValue))),
                  said.end());
    } else {
        EXPECT_EQ(play.GetMoney(), money + chest->m_GoldValue);
        EXPECT_NE(std::find(said.begin(), said.end(),
                            Replace(Localization::Get("Accessibility_TreasureChestValue_XX"),
                                    Gameplay::FormatMoneyString(chest->m_GoldValue))),
                  said.end());
    }
    // A second tap on the opened chest changes nothing.
    chest->OnClickChest();
    EXPECT_EQ(play.GetTreasureChestFoundCount(), 1);

    // An hour away with the lumberyard automated: the report opens over the map.
    game.Automate(LocationTypes::Lumberyard);
    game.BeAway(3600);
    const CatchupReport& report = play.GetCatchupReport();
    ASSERT_TRUE(report.HasRun());
    const auto logs = DatabaseIdentifiers::Products::Logs;
    const std::int64_t delivered = report.Delivered(LocationTypes::Lumberyard, logs);
    EXPECT_GT(delivered, 0);
    AwayReportWindow* away = AwayReportWindow::Current();
    ASSERT_NE(away, nullptr);
    game.Step(5);
    EXPECT_FALSE(away->IsWaiting());
    const auto lines = AwayReportWindow::Lines(report);
    ASSERT_EQ(away->m_LineLabels.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(away->m_LineLabels[i]->Text(), lines[i].text);
    }
    EXPECT_EQ(lines.front().text, Replace(Localization::Get("AwayReport_TimeAway_XX"),
                                          Gameplay::FormatTimeString(3600.0f, true)));
    std::string logsLine = Localization::Get("AwayReport_Delivered_XX_PP");
    logsLine =
        Replace(logsLine, Gameplay::FormatNumberString(static_cast<std::int32_t>(delivered)));
    logsLine.replace(logsLine.find("PP"), 2, game.Catalogue().GetProductName(logs));
    EXPECT_EQ(lines.at(1).text, logsLine);
    EXPECT_TRUE(game.WasSaid(Localization::Get("AwayReport_Heading")));
    // Play goes on under it: the map still takes taps.
    EXPECT_FALSE(game.Screens().IsBlurEnabled());
    game.Tap(*away->m_OKButton);
    game.Step(30);
    EXPECT_EQ(AwayReportWindow::Current(), nullptr);
}

} // namespace
