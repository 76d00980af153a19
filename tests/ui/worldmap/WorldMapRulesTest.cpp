// The world map's and the purchase windows' rules one at a time: places that match the art,
// attention icons, purchases for gems and while a gem purchase waits, the storage count-up,
// remembered places and which absences get a report.
#include "WorldMapTestGame.h"
#include "core/Localization.h"
#include "engine/Json.h"
#include "ui/screens/worldmap/WorldMapLayout.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/ExtendStorageWindow.h"
#include "ui/windows/WindowStyle.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;

// The map's places exist twice, as constants in the code and as numbers in the art's
// positions.json. This test ties them together, so moving a building or a chest spot means
// changing both. The stored x and y must be equal exactly as floats, while the results of
// ToPicture are computed and so get EXPECT_FLOAT_EQ's small rounding allowance.
TEST(WorldMapLayout, PlacesAndChestSpotsMatchTheMapPicture)
{
    std::ifstream file(std::filesystem::path(HM_ASSETS_DIR) / "sprites/map/positions.json");
    ASSERT_TRUE(file);
    const auto positions = nlohmann::json::parse(file);
    const auto& locations = positions.at("locations");
    // The loop below walks only the code's places and looks each up by its raw name; at() throws
    // if the art lacks it. The equal count covers the other direction, a place in the art that the
    // code doesn't know.
    ASSERT_EQ(locations.size(), world_map::kLocationPlaces.size());
    for (const auto& place : world_map::kLocationPlaces) {
        const auto& art = locations.at(Database::GetLocationNameRaw(place.location));
        EXPECT_EQ(art.at("x").get<float>(), place.x)
            << Database::GetLocationNameRaw(place.location);
        EXPECT_EQ(art.at("y").get<float>(), place.y)
            << Database::GetLocationNameRaw(place.location);
        // Both coordinate forms of the art land on the same spot of the picture.
        const ui::Vec2 picture = world_map::ToPicture(place.x, place.y);
        EXPECT_FLOAT_EQ(picture.x, art.at("svgX").get<float>() * world_map::kMapScale);
        EXPECT_FLOAT_EQ(picture.y, art.at("svgY").get<float>() * world_map::kMapScale);
    }
    const auto& spots = positions.at("chestSpots");
    // Chest spots have no names and are compared by index, so their order must match too. The size
    // is asserted first because the loop indexes the code's table with the file's count.
    ASSERT_EQ(spots.size(), TreasureChestMap::m_TreasureChestPositions.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        EXPECT_EQ(spots[i].at("x").get<float>(), TreasureChestMap::m_TreasureChestPositions[i].x);
        EXPECT_EQ(spots[i].at("y").get<float>(), TreasureChestMap::m_TreasureChestPositions[i].y);
    }
}

TEST(WorldMapLayout, RandomChestSpotsAreOnlyTheThirteenAndEachComesUp)
{
    const auto& spots = TreasureChestMap::m_TreasureChestPositions;
    std::vector<bool> seen(spots.size(), false);
    // Enough draws that chance won't fail the test: with thirteen spots drawn evenly, one given
    // spot stays unseen with probability (12/13)^2000, far below one in 10^60.
    for (int i = 0; i < 2000; ++i) {
        const MapPoint p = GameWorld::GetRandomTreasureChestPosition();
        const auto it = std::find(spots.begin(), spots.end(), p);
        ASSERT_NE(it, spots.end());
        seen[static_cast<std::size_t>(it - spots.begin())] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(spots.size()));
}

// One situation and whether the location's attention icon should show in it. `arrange` runs once
// the map is already up, so the icon has to follow a change in the game and not just the state the
// map was built from.
struct StatusCase {
    const char* name;
    LocationTypes location;
    std::function<void(Gameplay&)> arrange;
    bool shown;
};

class WorldMapStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(WorldMapStatus, TheIconShowsWithinAStatusCheck)
{
    const StatusCase& c = GetParam();
    Game game;
    ASSERT_TRUE(game.ToMapView());
    c.arrange(game.Play());
    game.Step(10); // a little over 0.15 s
    LocationButton& button = game.Button(c.location);
    EXPECT_EQ(button.IsStatusIconShown(), c.shown);
    // The reader's element has to agree with the picture, or a blind player would hear of an icon
    // that isn't shown, or miss one that is.
    EXPECT_EQ(button.m_StatusIcon_Access->IsActive(), c.shown);
}

// The amount is the whole capacity, not the room left, so a case needn't know what is already in
// store.
void FillStorage(Gameplay& play)
{
    play.AddProduct(DatabaseIdentifiers::Products::Logs, play.GetStorage());
}

// An empty `arrange` leaves the state of a new game, in which the castle already wants attention
// and the city does not. The farm case fills the storage just as the city case does and still
// expects no icon, because the farm isn't owned.
INSTANTIATE_TEST_SUITE_P(
    Icons, WorldMapStatus,
    ::testing::Values(StatusCase{"CityWithFullStorage", LocationTypes::City, FillStorage, true},
                      StatusCase{"CityWithRoom", LocationTypes::City, [](Gameplay&) {}, false},
                      StatusCase{"CastleWithAFreeBoostSlot", LocationTypes::Castle,
                                 [](Gameplay&) {}, true},
                      StatusCase{"LumberyardBlockedByFullStorage", LocationTypes::Lumberyard,
                                 [](Gameplay& play) {
                                     // Order matters here: the location must be owned before it
                                     // has a building to start, work is started while there is
                                     // still room, and only then is the storage filled.
                                     // UpdateProduction comes last so that it runs against the
                                     // full storage.
                                     play.m_Money += 500;
                                     play.BuyLocation(LocationTypes::Lumberyard, true);
                                     play.GetLocation(LocationTypes::Lumberyard)
                                         ->m_AllBuildings.front()
                                         ->OnManual_ButtonPressed();
                                     FillStorage(play);
                                     play.UpdateProduction(60.0f);
                                 },
                                 true},
                      StatusCase{"FarmNotOwned", LocationTypes::Farm, FillStorage, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(WorldMapPurchase, BoughtForGemsWhileMoneyIsShortAndTheMoneyStaysRed)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    Gameplay& play = game.Play();
    const std::uint32_t gemPrice = game.Catalogue().GetLocationPrice_Gems(LocationTypes::Farm);
    // Adding the full price makes the farm affordable whatever gems the player starts with. The
    // balance is read after this, so the later check sees exactly one price taken off.
    play.AddGems(gemPrice, GemSource::TreasureChest);
    const std::uint32_t gems = play.GetPlayerGemCount();
    game.Reveal(LocationTypes::Farm);
    game.Tap(game.Button(LocationTypes::Farm));
    game.Step(20);
    auto* window = game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->m_GoldTooExpensive);
    EXPECT_FALSE(window->m_GemsTooExpensive);
    game.Tap(*window->m_BuyForGemsButton);
    EXPECT_TRUE(play.OwnsLocation(LocationTypes::Farm));
    EXPECT_EQ(play.GetPlayerGemCount(), gems - gemPrice);
    EXPECT_EQ(play.GetMoney(), 1000u);
    // The window is read straight after the tap with no further Step, since a purchase may close
    // it within some frames and leave the pointer dangling.
    EXPECT_EQ(window->m_LocationGoldCost->GetColor().r, window_style::kRedText.r);
}

TEST(WorldMapPurchase, NothingOpensWhileAGemPurchaseAwaitsTheWallet)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    // The flag is static and would outlive this game, so it must be cleared again below. The check
    // in between is an EXPECT, which doesn't leave the test on failure, so the clearing is still
    // reached.
    Gameplay::m_IsWaitingForLocationPurchase = true;
    game.Reveal(LocationTypes::Farm);
    game.Tap(game.Button(LocationTypes::Farm));
    game.Step(10);
    EXPECT_EQ(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);
    Gameplay::m_IsWaitingForLocationPurchase = false;
    // The same tap on the same button now opens the window, which shows that the flag held it back
    // before and not a tap that missed.
    game.Tap(game.Button(LocationTypes::Farm));
    game.Step(10);
    EXPECT_NE(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);
}

TEST(WorldMapPurchase, TwoStorageExtensionsInARowCountUpToTheSecondGoal)
{
    // The reader is off because with it on the window closes right after a purchase, and this test
    // needs one window to take two.
    Game game(540, 960, false);
    ASSERT_TRUE(game.ToMapView());
    Gameplay& play = game.Play();
    play.m_Money = 1'000'000;
    const std::int32_t storage = play.GetStorage();
    ScreenSystem::ShowBuyExtraStorageWindow(true);
    game.Step(20);
    auto* window = game.Window<ExtendStorageWindow>(game.Screens().m_BuyExtraStorageWindow);
    ASSERT_NE(window, nullptr);
    game.Tap(*window->m_BuyButton);
    // About a third of a second, so the first count-up is still under way at the second tap: at 50
    // a second it has covered roughly 17 of its 100. The new goal must be 200 above the starting
    // storage, not 100 above the number on display.
    game.Step(20);
    game.Tap(*window->m_BuyButton);
    EXPECT_EQ(play.GetStorage(), storage + 200);
    EXPECT_FLOAT_EQ(window->m_GoalAmount, static_cast<float>(storage + 200));
    EXPECT_TRUE(window->m_PlayUpgradeAnim);
    EXPECT_LT(window->m_CurrentAmount, window->m_GoalAmount);
    // Half an extension a second: four seconds bring it there.
    game.StepSeconds(4.5f);
    EXPECT_FALSE(window->m_PlayUpgradeAnim);
    EXPECT_EQ(window->m_CurrentStorage->Text(),
              Orvane_AccessibilityManager::FormatNumberToCurrentLocale(
                  static_cast<std::uint64_t>(storage + 200)));
    EXPECT_EQ(window->m_Extenstion->Text(), "+100");
    // Without money it only shakes.
    play.m_Money = 0;
    game.Tap(*window->m_BuyButton);
    EXPECT_EQ(play.GetStorage(), storage + 200);
}

TEST(WorldMapCentring, APlaceAskedForBeforeTheMapExistsIsShownFirst)
{
    // With no map to scroll, CenterMapOn can only remember the place, which is what the next check
    // reads.
    GameWorld::ResetStatics();
    GameWorld::CenterMapOn(LocationTypes::Mine);
    EXPECT_EQ(GameWorld::m_RememberedLocation, LocationTypes::Mine);
    Game game;
    // The fixture starts from fresh statics; ask again the way a restart would before the map.
    GameWorld::m_RememberedLocation = LocationTypes::Mine;
    ASSERT_TRUE(game.ToMapView());
    game.Step(60);
    const ui::Vec2 mine = game.Button(LocationTypes::Mine).WorldBounds().Center();
    const ui::Vec2 view = game.Root().VirtualSize();
    EXPECT_GT(mine.x, 60.0f);
    EXPECT_LT(mine.x, view.x - 60.0f);
    EXPECT_GT(mine.y, 60.0f);
    // The request is used up once it has been shown; left in place, it could move the map again
    // later.
    EXPECT_EQ(GameWorld::m_RememberedLocation, LocationTypes::None);
}

TEST(WorldMapShowing, ShowingTheMapTwicePlaysTheFadeInOnce)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    GameWorld::Show(false);
    game.StepSeconds(0.6f);
    EXPECT_FALSE(game.World().IsShown());
    GameWorld::Show(true);
    EXPECT_TRUE(game.World().m_FadeInTween->IsPlaying());
    // The fade has to move off its start first. Otherwise a second Show that restarted it would
    // give the same progress and go unnoticed. No frame runs between the two readings, so they can
    // be compared exactly.
    game.Step(3);
    const float progress = game.World().m_FadeInTween->Progress();
    GameWorld::Show(true);
    EXPECT_EQ(game.World().m_FadeInTween->Progress(), progress);
}

struct AwayCase {
    const char* name;
    std::int64_t seconds;
    bool window;
};

class WorldMapAway : public ::testing::TestWithParam<AwayCase> {};

// Nothing is bought or automated beforehand, so the length of the absence alone decides whether
// the window opens.
TEST_P(WorldMapAway, OnlyAnAbsenceOfMoreThanAMinuteGetsTheReport)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    game.BeAway(GetParam().seconds);
    EXPECT_EQ(AwayReportWindow::Current() != nullptr, GetParam().window);
}

// The 60-second case fixes the limit as exclusive: exactly a minute gets no report.
INSTANTIATE_TEST_SUITE_P(Absences, WorldMapAway,
                         ::testing::Values(AwayCase{"HalfAMinute", 30, false},
                                           AwayCase{"AMinute", 60, false},
                                           AwayCase{"TwoMinutes", 120, true},
                                           AwayCase{"TwoDays", 2 * 86400, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(WorldMapAway, TheReportListsEveryKindOfEvent)
{
    CatchupReport report;
    report.Begin(5400.0);
    // Logs come from two locations and must be added up, 120 + 5 = 125. Grain is entered last but
    // has the larger total, 300, so it can only be listed first if the lines are sorted by amount.
    report.AddDelivered(LocationTypes::Lumberyard, DatabaseIdentifiers::Products::Logs, 120);
    report.AddDelivered(LocationTypes::Farm, DatabaseIdentifiers::Products::Logs, 5);
    report.AddDelivered(LocationTypes::Farm, DatabaseIdentifiers::Products::Grain, 300);
    // SetElapsed gives the moment for the events recorded after it: the storage fills and the farm
    // stops 600 seconds into the 5400. The later call moves on to the end of the absence.
    report.SetElapsed(600.0);
    report.StorageFilled();
    report.ProductionStopped(LocationTypes::Farm, CatchupReport::StopReason::WorkerTimeOut);
    report.AddBagOfGold(2500);
    report.SetElapsed(5400.0);
    Game game;
    const auto lines = AwayReportWindow::Lines(report);
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const auto& line : lines) {
        texts.push_back(line.text);
    }
    // Looks for a fragment in any line, because the words around it come from the localization and
    // the order of these events isn't under test.
    auto has = [&](const std::string& fragment) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(fragment) != std::string::npos;
        });
    };
    // Goods per product, most first, whichever location made them.
    ASSERT_GE(texts.size(), 6u);
    EXPECT_NE(texts[1].find(game.Catalogue().GetProductName(DatabaseIdentifiers::Products::Grain)),
              std::string::npos);
    EXPECT_NE(texts[2].find("125"), std::string::npos);
    EXPECT_TRUE(has(Gameplay::FormatMoneyString(2500)));
    EXPECT_TRUE(has(Gameplay::FormatTimeString(600.0f, true)));
    EXPECT_TRUE(has(game.Catalogue().GetLocationName(LocationTypes::Farm)));
}

} // namespace
