// Lays out every screen and window the interface registers, in every language at a phone and a
// tablet size, in a game far enough on that their rows and prices are long, and fails when a
// label's text runs past its box or off the screen, even at its smallest size. The views are
// laid out without drawing; set HM_FIT_SCREENSHOTS to draw each in a window and write a PNG.
// Run again with larger text on.
#include "actions/PlayerActions.h"
#include "core/Localization.h"
#include "persistence/SaveGame.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "quests/Quest.h"
#include "ui/GameActions.h"
#include "ui/GameScreen.h"
#include "ui/GameWindow.h"
#include "ui/ScreenshotSupport.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/windows/AwayReportWindow.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/PlaceholderWindow.h"
#include "ui/windows/PopupWindow.h"
#include "ui/windows/WindowInit.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;

struct Problem {
    std::string text;
    std::string why;
};

bool InsideClippingParent(const ui::Widget& widget)
{
    for (const ui::Widget* w = widget.Parent(); w != nullptr; w = w->Parent()) {
        if (w->ClipsChildren()) {
            return true;
        }
    }
    return false;
}

bool IsAncestor(const ui::Widget& ancestor, const ui::Widget& widget)
{
    for (const ui::Widget* w = widget.Parent(); w != nullptr; w = w->Parent()) {
        if (w == &ancestor) {
            return true;
        }
    }
    return false;
}

struct Scene {
    ui::Rect screen;
    std::vector<const ui::Button*> buttons; // visible ones, in drawing order
    std::vector<const ui::Label*> labels;   // visible ones with a text, in drawing order
};

void CollectShown(const ui::Widget& widget, Scene& scene)
{
    if (!widget.IsVisible() || widget.IsDestroying() || widget.Alpha() <= 0.01f) {
        return;
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(&widget)) {
        scene.buttons.push_back(button);
    }
    if (const auto* label = dynamic_cast<const ui::Label*>(&widget);
        label != nullptr && !label->Text().empty() && label->GetColor().a > 0.01f) {
        scene.labels.push_back(label);
    }
    for (const auto& child : widget.Children()) {
        CollectShown(*child, scene);
    }
}

// Where the label's text is drawn, in the same units as the screen.
ui::Rect Drawn(const ui::Label& label)
{
    const ui::Rect box = label.WorldBounds();
    const ui::Vec2 size = label.ActualSize();
    const float scale = size.x > 0 ? box.w / size.x : 1.0f;
    const ui::Vec2 text = label.TextSize() * scale;
    return {box.x + ui::AlignOffset(label.GetHAlign(), text.x, box.w),
            box.y + ui::AlignOffset(label.GetVAlign(), text.y, box.h), text.x, text.y};
}

std::vector<Problem> Problems(const Scene& scene)
{
    const ui::Rect& screen = scene.screen;
    std::vector<Problem> problems;
    for (std::size_t i = 0; i < scene.labels.size(); ++i) {
        const ui::Label& label = *scene.labels[i];
        const ui::Widget* parent = label.Parent();
        // A one-line field shows part of a longer text through its clipped frame on purpose.
        const bool window = parent != nullptr && parent->ClipsChildren();
        if (label.Overflows() && !window) {
            problems.push_back({label.Text(), "runs past its box"});
        }
        const ui::Rect drawn = Drawn(label);
        const bool onScreen = drawn.x >= screen.x - 1 && drawn.Right() <= screen.Right() + 1 &&
                              drawn.y >= screen.y - 1 && drawn.Bottom() <= screen.Bottom() + 1;
        if (!onScreen && !InsideClippingParent(label) && drawn.w > 0) {
            problems.push_back({label.Text(), "leaves the screen"});
        }
        if (InsideClippingParent(label)) {
            continue;
        }
        // Text that runs into a neighbouring button is hidden under it or covers it.
        for (const ui::Button* button : scene.buttons) {
            const ui::Rect overlap = drawn.Intersect(button->WorldBounds());
            if (!IsAncestor(*button, label) && overlap.w > 2 && overlap.h > 2 &&
                parent == button->Parent()) {
                problems.push_back({label.Text(), "runs into the button " + button->Name()});
            }
        }
        // Two texts side by side that meet are read as one or cover each other; a line's
        // leading may touch the next line's.
        for (std::size_t j = i + 1; j < scene.labels.size(); ++j) {
            const ui::Label& other = *scene.labels[j];
            const ui::Rect overlap = drawn.Intersect(Drawn(other));
            const float lowest = std::min(drawn.h, Drawn(other).h);
            if (other.Parent() == parent && overlap.w > 2 && overlap.h > 0.25f * lowest) {
                problems.push_back({label.Text(), "runs into the text \"" + other.Text() + "\""});
            }
        }
    }
    return problems;
}

// One way of filling a window the registry made: the view's name and what to call on it. A
// window of a kind not listed here is still laid out as it was made.
struct Filling {
    std::string name;
    std::function<void(ui::Widget&)> fill;
};

template <class... Args> WindowInitializer<Args...>* Initializer(ui::Widget& window)
{
    return FindWindowPart<WindowInitializer<Args...>>(&window);
}

// What a player can find in each kind of window, from the game as it stands.
std::vector<Filling> FillingsOf(ui::Widget& window, Game& game)
{
    std::vector<Filling> fillings;
    if (dynamic_cast<PlaceholderWindow*>(&window) != nullptr) {
        // A stand-in takes every kind of argument and shows none of them.
        return {{"", [](ui::Widget&) {}}};
    }
    Gameplay& play = game.Play();
    if (dynamic_cast<ConfirmationWindow_SaveGame*>(&window) != nullptr) {
        // The game's own export text, to take away and to bring back in.
        play.SaveGame_Full();
        const std::string text = SaveGame::saveGame->SaveToExportString();
        fillings.push_back({"import", [text](ui::Widget& w) {
                                FindWindowPart<ConfirmationWindow_SaveGame>(&w)->Init(text, nullptr,
                                                                                      nullptr);
                            }});
        fillings.push_back({"export", [text](ui::Widget& w) {
                                auto* saveWindow = FindWindowPart<ConfirmationWindow_SaveGame>(&w);
                                saveWindow->Init(text, nullptr, nullptr);
                                saveWindow->ShowAsExport(Localization::Get("SaveGameExport_Header"),
                                                         Localization::Get("SaveGameExport_Text"));
                            }});
    } else if (dynamic_cast<ConfirmationWindow*>(&window) != nullptr) {
        // Questions and answers the game gives in this window.
        static const std::pair<const char*, const char*> kQuestions[] = {
            {"ResetProgress", "ResetConfirmationNew"},
            {"Accessibility", "Accessibility_Confirmation"},
            {"RerollQuest", "RerollQuestConfirmation"},
            {"RestoreSave_Header", "RestoreSave_Text"},
            {"SaveGameImport_ResultHeader", "SaveGameImport_Success"},
        };
        for (const auto& [heading, text] : kQuestions) {
            fillings.push_back({text, [heading, text](ui::Widget& w) {
                                    FindWindowPart<ConfirmationWindow>(&w)->Init(
                                        Localization::Get(heading), Localization::Get(text), true,
                                        nullptr, nullptr);
                                }});
        }
    } else if (dynamic_cast<AwayReportWindow*>(&window) != nullptr) {
        // A long absence with everything a report can tell.
        fillings.push_back({"", [](ui::Widget& w) {
                                CatchupReport report;
                                report.Begin(9.0 * 3600);
                                for (int p = 1; p < Database::sProductCount; p += 3) {
                                    report.AddDelivered(LocationTypes::Workshop,
                                                        static_cast<Products>(p), 123'456);
                                }
                                report.AddBagOfGold(987'654'321);
                                report.SetElapsed(3.0 * 3600);
                                report.StorageFilled();
                                report.ProductionStopped(
                                    LocationTypes::Furnace,
                                    CatchupReport::StopReason::MissingIngredients);
                                report.BoostEnded(0, "Boost_MarketDay");
                                report.SetElapsed(9.0 * 3600);
                                dynamic_cast<AwayReportWindow&>(w).Init(report);
                            }});
    } else if (dynamic_cast<PopupWindow*>(&window) != nullptr) {
        fillings.push_back({"", [](ui::Widget& w) {
                                FindWindowPart<PopupWindow>(&w)->Init(
                                    Localization::Get("Error"),
                                    Localization::Get("Accessibility_Confirmation"),
                                    PopupWindow::EImage::STOPWATCH);
                            }});
    }
    if (Initializer<>(window) != nullptr) {
        fillings.push_back({"", [](ui::Widget& w) { Initializer<>(w)->Init(); }});
    }
    if (Initializer<bool>(window) != nullptr) {
        for (const bool flag : {false, true}) {
            fillings.push_back({flag ? "true" : "false",
                                [flag](ui::Widget& w) { Initializer<bool>(w)->Init(flag); }});
        }
    }
    if (Initializer<Quest*>(window) != nullptr) {
        for (Quest* quest : game.Catalogue().GetActiveQuests()) {
            fillings.push_back(
                {quest->GetID(), [quest](ui::Widget& w) { Initializer<Quest*>(w)->Init(quest); }});
        }
    }
    if (Initializer<Location*, Building*>(window) != nullptr) {
        for (const auto& location : play.m_AllLocations) {
            Location* owned = location.get();
            Building* building = owned->m_AllBuildings.front().get();
            fillings.push_back({std::string(Database::GetLocationNameRaw(owned->m_LocationType)),
                                [owned, building](ui::Widget& w) {
                                    Initializer<Location*, Building*>(w)->Init(owned, building);
                                }});
        }
    }
    if (Initializer<QuickBoostSlot*>(window) != nullptr) {
        // A running boost and an empty slot: the other empty slots look the same.
        for (int i = 0; i < std::min(2, play.m_BoostsAndUpgrades.GetBoostSlotCount()); ++i) {
            QuickBoostSlot* slot = play.m_BoostsAndUpgrades.GetBoostSlot(i);
            fillings.push_back({"slot" + std::to_string(i), [slot](ui::Widget& w) {
                                    Initializer<QuickBoostSlot*>(w)->Init(slot);
                                }});
        }
    }
    if (Initializer<LocationTypes>(window) != nullptr) {
        for (int l = 1; l < Database::sLocationCount; ++l) {
            const auto location = static_cast<LocationTypes>(l);
            if (!play.OwnsLocation(location)) {
                fillings.push_back(
                    {std::string(Database::GetLocationNameRaw(location)),
                     [location](ui::Widget& w) { Initializer<LocationTypes>(w)->Init(location); }});
            }
        }
    }
    if (Initializer<HelpWindowTopic, LocationTypes>(window) != nullptr) {
        for (const HelpWindowTopic topic :
             {HelpWindowTopic::WORLDMAP, HelpWindowTopic::CITY, HelpWindowTopic::CASTLE,
              HelpWindowTopic::BUYLOCATION, HelpWindowTopic::LOCATION, HelpWindowTopic::PRINCESS,
              HelpWindowTopic::HOMESTEAD}) {
            fillings.push_back(
                {"topic" + std::to_string(static_cast<int>(topic)), [topic](ui::Widget& w) {
                     Initializer<HelpWindowTopic, LocationTypes>(w)->Init(topic,
                                                                          LocationTypes::Farm);
                 }});
        }
    }
    if (fillings.empty()) {
        fillings.push_back({"", [](ui::Widget&) {}});
    }
    return fillings;
}

using Param = std::tuple<std::string, ui_test::ScreenSize, bool>;

class TextFit : public ::testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

// A view name that can be part of a file name.
std::string FileName(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '/' || c == ' '; }, '_');
    return text;
}

TEST_P(TextFit, EveryLabelOfEveryScreenAndWindowStaysInItsBox)
{
    // Plain names: a lambda below uses them, and structured bindings cannot be captured
    // everywhere yet.
    const std::string& language = std::get<0>(GetParam());
    const auto& size = std::get<1>(GetParam());
    const bool largerText = std::get<2>(GetParam());
    std::string error;
    std::optional<platform::Window> window;
    if (std::getenv("HM_FIT_SCREENSHOTS") != nullptr) {
        window = ui_test::OpenScreenshotWindow(size, error);
        ASSERT_TRUE(window) << error;
    }
    const SDL_Point pixels = window ? window->OutputSize() : SDL_Point{size.width, size.height};
    SDL_Renderer* renderer = window ? window->Renderer() : nullptr;
    Game game(pixels.x, pixels.y, false, renderer, language);
    ASSERT_EQ(Localization::GetLanguage(), language);
    if (largerText) {
        ASSERT_TRUE(game_actions::Done(
            game_actions::Perform(actions::SetComfortSetting{ComfortSetting::LargerText, true})));
    }
    const std::string variant = largerText ? "_larger" : "";

    auto check = [&](const std::string& view) {
        // Without a renderer the labels only lay out their texts.
        game.App().Render(renderer);
        if (window) {
            const auto file =
                ui_test::ScreenshotDir() /
                ("fit_" + language + variant + "_" + FileName(view) + "_" + size.name + ".png");
            EXPECT_TRUE(window->SaveScreenshot(file, error)) << error;
        }
        ui::Widget& tree = game.Root().Tree();
        Scene scene{tree.WorldBounds(), {}, {}};
        CollectShown(tree, scene);
        for (const Problem& p : Problems(scene)) {
            ADD_FAILURE() << language << variant << ", " << view << ", " << size.name << ": \""
                          << p.text << "\" " << p.why;
        }
    };
    const auto& registry = ScreenSystem::Resources();
    std::set<std::string> visited;

    game.Step(60);
    check("title");
    visited.insert(ScreenSystem::ScreenResourcePath(ScreenId::Main));
    ASSERT_TRUE(game.ToMapView());

    // Far on: most places bought, slots whose next price has six figures, a full storage, a
    // boost running, machines at work.
    Gameplay& play = game.Play();
    play.m_Money = 90'000'000'000;
    for (LocationTypes l :
         {LocationTypes::Lumberyard, LocationTypes::Farm, LocationTypes::Quarry,
          LocationTypes::Furnace, LocationTypes::Blacksmith, LocationTypes::Workshop}) {
        GameWorld::BuyLocation(l, true);
    }
    play.AddProduct(Products::Logs, play.GetStorage());
    play.AddGems(500, GemSource::Quest);
    EXPECT_TRUE(actions::Perform(game.Host().Parts(), actions::StartBoost{0, "Boost_MarketDay"}));
    game.Step(20);

    // Every screen, by its id.
    for (int id = 0; id < static_cast<int>(ScreenId::None); ++id) {
        const auto screen = static_cast<ScreenId>(id);
        const std::string path = ScreenSystem::ScreenResourcePath(screen);
        if (!registry.Contains(path) || !visited.insert(path).second) {
            continue;
        }
        if (screen == ScreenId::Location) {
            for (const auto& owned : play.m_AllLocations) {
                const LocationTypes l = owned->m_LocationType;
                LocationScreen::Enter(l);
                game.Step(20);
                LocationScreen* shown = LocationScreen::Instance();
                ASSERT_NE(shown, nullptr);
                // Enough slots that the next one costs six figures.
                while (owned->m_AllBuildings.size() < 7) {
                    shown->AddNewBuilding();
                }
                game.Automate(l);
                game.Step(20);
                check("location_" + std::string(Database::GetLocationNameRaw(l)));
            }
            continue;
        }
        ScreenSystem::SwitchToScreen(screen, ScreenSystem::GetCurrentScreen());
        game.Step(36);
        check(std::string(ScreenSystem::ScreenName(screen)));
    }
    ScreenSystem::SwitchToScreen(ScreenId::MapView, ScreenSystem::GetCurrentScreen());
    game.Step(36);
    check("map_owned");

    // Every window, made by the registry as the screen system makes it, in each way the game
    // fills it.
    auto paths = registry.Paths();
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        if (visited.contains(path)) {
            continue;
        }
        // Windows, and screens that have no id of their own, over the map; anything else is a
        // part of the screens, checked with them.
        const auto probe = registry.Create(path);
        if (dynamic_cast<const GameWindow*>(probe.get()) == nullptr &&
            dynamic_cast<const GameScreen*>(probe.get()) == nullptr) {
            continue;
        }
        for (const Filling& filling : FillingsOf(*probe, game)) {
            auto made = registry.Create(path);
            ASSERT_NE(made, nullptr) << path;
            ui::Widget& shown = ScreenSystem::GetOverlayLayer()->Adopt(std::move(made));
            filling.fill(shown);
            // Past the opening pop of a fifth of a second.
            game.Step(14);
            const std::string view =
                path.substr(path.rfind('/') + 1) + (filling.name.empty() ? "" : "_" + filling.name);
            check(view);
            if (auto* options = dynamic_cast<OptionsMenuWindow*>(&shown)) {
                options->GoToAccesibilityOptions();
                game.Step(14);
                check(view + "_accessibility");
            }
            shown.Destroy();
            game.Step(1);
        }
    }
}

std::vector<Param> AllLanguagesAndSizes()
{
    std::vector<Param> params;
    for (const auto& language : Localization::SupportedLanguages()) {
        for (const auto& size : {ui_test::kPhone, ui_test::kTablet}) {
            for (const bool largerText : {false, true}) {
                params.emplace_back(language, size, largerText);
            }
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(AllLanguagesAndSizes()),
                         [](const auto& test) {
                             return std::get<0>(test.param) + "_" + std::get<1>(test.param).name +
                                    (std::get<2>(test.param) ? "_LargerText" : "");
                         });

} // namespace
