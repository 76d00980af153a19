// The first map as a new player reads it, in every window shape: each place names itself and a
// plot for sale its price, no name or price is cut by the view's edge wherever the map is
// scrolled, the map fills a wide or tall window, and it stays where the player left it when a
// screen is left.
#include "WorldMapTestGame.h"
#include "core/Localization.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/windows/WindowStyle.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using ScreenId = ScreenSystem::ScreenId;

struct Shape {
    const char* name;
    int width;
    int height;
};

const Shape kShapes[] = {
    {"phone", 540, 960},
    {"tablet", 768, 1024},
    {"landscape", 1000, 500},
};

class MapReading : public ::testing::TestWithParam<Shape> {};

bool WithinX(const ui::Rect& inner, const ui::Rect& outer)
{
    return inner.x >= outer.x - 0.5f && inner.Right() <= outer.Right() + 0.5f;
}

TEST_P(MapReading, EveryPlaceNamesItselfAndAPlotItsPrice)
{
    Game game(GetParam().width, GetParam().height);
    ASSERT_TRUE(game.ToMapView());
    for (LocationButton* place : game.World().Buttons()) {
        const std::string name = Database::GetLocationNameRaw(place->m_Location);
        SCOPED_TRACE(name);
        EXPECT_TRUE(place->m_LocationName->IsVisibleInTree());
        EXPECT_EQ(place->m_LocationName->Text(),
                  game.Catalogue().GetLocationName(place->m_Location));
        const std::int32_t price = game.Catalogue().GetLocationPrice(place->m_Location);
        const bool forSale = !place->PlayerOwnsLocation() && price > 0;
        EXPECT_EQ(place->m_PriceTag->IsVisibleInTree(), forSale);
        if (forSale) {
            EXPECT_EQ(place->m_PriceLabel->Text(),
                      Gameplay::FormatMoneyString(static_cast<std::uint64_t>(price), true));
            // What the starting money buys stands out from what it does not.
            const bool dear = game.Play().GetMoney() < static_cast<std::uint64_t>(price);
            EXPECT_EQ(place->m_PriceLabel->GetColor() == window_style::kRedText, dear);
        }
    }
}

TEST_P(MapReading, NoLabelIsCutAtTheEdgeWhereverTheMapIsScrolled)
{
    Game game(GetParam().width, GetParam().height);
    ASSERT_TRUE(game.ToMapView());
    ui::ScrollView& view = game.World().ScrollView();
    const ui::Vec2 size = game.World().MapSize();
    const ui::Vec2 shown = view.ActualSize();
    // The map covers the whole view: nothing but map beside it.
    EXPECT_GE(size.x, shown.x);
    EXPECT_GE(size.y, shown.y);
    const ui::Vec2 far{std::max(0.0f, size.x - shown.x), std::max(0.0f, size.y - shown.y)};
    for (const ui::Vec2 offset : {ui::Vec2{0, 0}, far, ui::Vec2{far.x * 0.5f, 0},
                                  ui::Vec2{far.x * 0.3f, far.y * 0.7f}, ui::Vec2{0, far.y}}) {
        view.SetScrollOffset(offset);
        game.Step(3);
        const ui::Rect area = view.WorldBounds();
        for (LocationButton* place : game.World().Buttons()) {
            const ui::Rect building = place->WorldBounds();
            if (building.Right() <= area.x || building.x >= area.Right()) {
                continue; // out of sight, and its labels with it
            }
            SCOPED_TRACE(Database::GetLocationNameRaw(place->m_Location));
            EXPECT_TRUE(WithinX(place->Find("NameBanner")->WorldBounds(), area));
            if (place->m_PriceTag->IsVisible()) {
                EXPECT_TRUE(WithinX(place->m_PriceTag->WorldBounds(), area));
            }
        }
    }
}

TEST_P(MapReading, TheMapStaysWhereItWasLeft)
{
    Game game(GetParam().width, GetParam().height);
    ASSERT_TRUE(game.ToMapView());
    ui::ScrollView& view = game.World().ScrollView();
    view.SetScrollOffset({60, 200});
    game.Step(5);
    const ui::Vec2 before = view.ScrollOffset();
    for (const LocationTypes place : {LocationTypes::City, LocationTypes::Castle}) {
        SCOPED_TRACE(Database::GetLocationNameRaw(place));
        GameWorld::EnterLocation(place);
        game.StepSeconds(1.0f);
        ASSERT_NE(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
        game.Back();
        game.StepSeconds(1.5f);
        ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
        EXPECT_EQ(view.ScrollOffset(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapReading, ::testing::ValuesIn(kShapes),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
