// What the reader says on the busiest screens and windows, in English, German and Japanese:
// each element once, no number without what it counts, and a window names itself on opening.
#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;

// Digits and the signs between them only ("191", "0/8", "1,750").
bool IsBareNumber(const std::string& text)
{
    // At least one digit is required, so an empty text or one made of signs alone is not a bare
    // number.
    const bool digit =
        std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Any character outside the digits and the listed signs counts as a unit: "0/8" has none, "191
    // Logs" has letters. The bytes of Japanese characters fall outside both sets too, so the check
    // works in all three languages.
    const bool other = std::any_of(text.begin(), text.end(), [](char c) {
        return !(c >= '0' && c <= '9') &&
               std::string_view(" ,./:%+-").find(c) == std::string_view::npos;
    });
    return digit && !other;
}

// Uses EXPECT throughout, so one run reports every faulty reading of a screen, with the place's
// name in the message.
void ExpectEachReadOnceWithItsUnit(const std::string& where)
{
    std::map<std::string, int> readings;
    for (const auto* element : Orvane_AccessibilityManager::NavigableElements()) {
        const std::string reading = element->Reading();
        ++readings[reading];
        EXPECT_FALSE(IsBareNumber(reading)) << where << ": '" << reading << "' says no unit";
    }
    // Repeats are judged after all elements are counted, giving one failure per text. Two elements
    // with an empty reading would also fail here.
    for (const auto& [reading, count] : readings) {
        EXPECT_EQ(count, 1) << where << ": '" << reading << "' is read " << count << " times";
    }
}

class ReaderTexts : public ::testing::TestWithParam<std::string> {};

TEST_P(ReaderTexts, EachElementOnceWithItsUnitAndWindowsOnTheirHeading)
{
    // The parameter is the language; there is no renderer, as nothing is drawn.
    Game game(540, 960, true, nullptr, GetParam());
    ASSERT_TRUE(game.ToMapView());
    ExpectEachReadOnceWithItsUnit("map");

    // Taken from the catalogue in the running language, so the same comparison serves each
    // language.
    const std::string lumberyard = game.Catalogue().GetLocationName(LocationTypes::Lumberyard);
    // Discards what was said so far; otherwise the first text below would not be the window's.
    game.Said();
    game.Reveal(LocationTypes::Lumberyard);
    game.Tap(game.Button(LocationTypes::Lumberyard));
    game.Step(40);
    const auto opened = game.Said();
    // Must stop here when nothing was said, because front() on an empty list is undefined.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), lumberyard) << "the purchase window opens on its place";
    ExpectEachReadOnceWithItsUnit("buy location");
    // The window is closed and given time to go, so its elements are not counted with the next
    // screen's.
    ScreenSystem::ShowBuyLocationWindow(false);
    game.Step(30);

    Gameplay& play = game.Play();
    play.m_Money = 5000;
    GameWorld::BuyLocation(LocationTypes::Lumberyard, true);
    // A stock of 191 puts a number on the screens that has to be read with what it counts.
    play.AddProduct(Products::Logs, 191);
    LocationScreen::Enter(LocationTypes::Lumberyard);
    game.Step(60);
    ExpectEachReadOnceWithItsUnit("location");

    Location* owned = play.GetLocation(LocationTypes::Lumberyard);
    game.Said();
    // Takes the location's first building, so the purchase above must have provided at least one.
    ScreenSystem::ShowBuildingInfoWindow(true, owned, owned->m_AllBuildings.front().get());
    game.Step(40);
    const auto info = game.Said();
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.front(), lumberyard) << "the info window opens on its heading";
    ExpectEachReadOnceWithItsUnit("building info");
    ScreenSystem::ShowBuildingInfoWindow(false, nullptr, nullptr);
    game.Step(40);

    ScreenSystem::SwitchToScreen(ScreenId::Market, ScreenSystem::GetCurrentScreen());
    game.Step(60);
    ExpectEachReadOnceWithItsUnit("market");
}

// The language doubles as the test's name, so it has to be a plain word without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Languages, ReaderTexts, ::testing::Values("English", "German", "Japanese"),
                         [](const auto& test) { return test.param; });

} // namespace
