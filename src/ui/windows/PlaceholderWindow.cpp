/*
 * Shows a title and a "coming soon" text for window paths that have no factory. RegisterMissing
 * goes through a table of paths and registers a factory for each free one, handing the window its
 * title key and the call that hides it. The close button and the back action both end in
 * CloseWindow, which runs that call.
 */
#include "ui/windows/PlaceholderWindow.h"

#include "core/Localization.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/WindowStyle.h"

PlaceholderWindow::PlaceholderWindow(std::string name, const std::string& titleKey,
                                     std::function<void()> close)
    : GameWindow(std::move(name)), m_Close(std::move(close))
{
    auto& frame = window_style::Frame(*this, {460, 320});
    window_style::Heading(frame, Localization::Get(titleKey));
    window_style::Body(frame, Localization::Get("ComingSoon"));
    auto& button = window_style::FrameButton(frame, "CloseButton", Localization::Get("Close"),
                                             window_style::ButtonKind::Primary, 0, 220);
    Keep(button.OnClick().Subscribe([this](ui::Widget&) { CloseWindow(); }));
    window_style::PlayOpenAnimation(frame);
}

ui::Widget* PlaceholderWindow::FirstFocus()
{
    // Looks the button up by the name the constructor gave it, so the two strings must stay the
    // same.
    return Find("CloseButton");
}

void PlaceholderWindow::CloseWindow()
{
    // The stored call lets the screen system do the hiding; a window made without one destroys
    // itself.
    if (m_Close) {
        m_Close();
    } else {
        Destroy();
    }
}

// Windows with a factory of their own must be registered before this runs, since only paths
// present at that moment are skipped.
void PlaceholderWindow::RegisterMissing(ScreenSystem::Registry& registry)
{
    struct Kind {
        const char* path;
        const char* titleKey;
        // The Show operations take different arguments, so each row wraps its own in a function
        // without any.
        std::function<void()> close;
    };
    const Kind kinds[] = {
        {"UIElements/QuestWindow", "Quests", [] { ScreenSystem::ShowQuestWindow(false, nullptr); }},
        {"UIElements/RateAppWindow", "RateApp", [] { ScreenSystem::ShowRateWindow(false); }},
        {"UIElements/RefreshAllInfoWindow", "RefreshAll",
         [] { ScreenSystem::ShowRefreshAllInfoWindow(false); }},
        {"UIElements/ResetGameWindow", "RestartRewards",
         [] { ScreenSystem::ShowResetGameWindow(false); }},
        {"UIElements/BuildingInfoWindow", "building",
         [] { ScreenSystem::ShowBuildingInfoWindow(false, nullptr, nullptr); }},
        {"UIElements/ExtendStorageWindow", "Upgrade_Storage",
         [] { ScreenSystem::ShowBuyExtraStorageWindow(false); }},
        {"UIElements/Options/OptionsMenu", "Options", [] { ScreenSystem::ShowOptionsMenu(false); }},
        {"UIElements/BuyLocationWindow", "BuyLocations",
         [] { ScreenSystem::ShowBuyLocationWindow(false); }},
        {"UIElements/BoostInfoWindow", "Boosts",
         [] { ScreenSystem::ShowBoostInfoWindow(false, nullptr); }},
        {"UIElements/RestartAnimationWindow", "RestartRewards",
         [] { ScreenSystem::ShowRestartAnimationWindow(false); }},
        {"UIElements/HelpWindow", "Help", [] { ScreenSystem::CloseHelpWindow(); }},
    };
    for (const Kind& kind : kinds) {
        if (registry.Contains(kind.path)) {
            continue;
        }
        const std::string path = kind.path;
        // Keeps what follows the last slash: "UIElements/Options/OptionsMenu" gives "OptionsMenu".
        const std::string name = path.substr(path.rfind('/') + 1);
        // The factory outlives the local table, so it captures copies and no reference to the row.
        registry.Register(path, [name, title = std::string(kind.titleKey), close = kind.close] {
            return std::make_unique<PlaceholderWindow>(name, title, close);
        });
    }
}
