/*
 * Shows a plain framed page with a title, a note and a back button for any screen id that has no
 * factory in the registry. RegisterMissing fills the gaps, the constructor builds the page from
 * the id and its title key, and OnBack asks BackTarget where to fade to. A target of None means
 * that back does nothing.
 */
#include "ui/screens/mapview/PlaceholderScreen.h"

#include "core/Localization.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/WindowStyle.h"

namespace {
using ScreenId = ScreenSystem::ScreenId;
}

// The key is moved into m_TitleKey, so the body has to read the member; the parameter is empty or
// unspecified by then.
PlaceholderScreen::PlaceholderScreen(ScreenId screen, std::string titleKey)
    : GameScreen(std::string(ScreenSystem::ScreenResourceName(screen))), m_Screen(screen),
      m_TitleKey(std::move(titleKey))
{
    auto& background = Add<ui::Sprite>("", "Background");
    background.SetAnchor(ui::Anchor::Fill());
    background.SetColor(ui::Color::Rgb(0x2E, 0x3A, 0x5C));

    auto& frame = window_style::Frame(*this, {460, 360});
    window_style::Heading(frame, Localization::Get(m_TitleKey));
    window_style::Body(frame, Localization::Get("ComingSoon"));
    m_BackButton = &window_style::FrameButton(frame, "BackButton", Localization::Get("Back"),
                                              window_style::ButtonKind::Primary, 0, 220);
    Keep(m_BackButton->OnClick().Subscribe([this](ui::Widget&) { OnBack(); }));
}

void PlaceholderScreen::Create()
{
    // The map is hidden here, and MapViewScreen::Create shows it again on the way back.
    ScreenSystem::ShowWorldMap(false);
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_BackButton);
    }
}

std::string PlaceholderScreen::AccessibleText() const
{
    return Localization::Get(m_TitleKey);
}

// Screens not listed lead to the map. Boosts and Upgrades go back one level to Quests, so leaving
// Boosts for the map takes two steps.
ScreenSystem::ScreenId PlaceholderScreen::BackTarget(ScreenId screen)
{
    switch (screen) {
    case ScreenId::Boosts:
    case ScreenId::Upgrades:
        return ScreenId::Quests;
    case ScreenId::MoreGames:
        return ScreenId::Main;
    case ScreenId::RestartRewards:
    case ScreenId::None:
        return ScreenId::None;
    default:
        return ScreenId::MapView;
    }
}

void PlaceholderScreen::OnBack()
{
    const ScreenId target = BackTarget(m_Screen);
    if (target == ScreenId::None) {
        return;
    }
    // Homestead is the one screen that leaves open windows as they are when it fades out.
    if (m_Screen != ScreenId::Homestead) {
        ScreenSystem::CloseOpenWindows();
    }
    FadeOutTo(target);
}

void PlaceholderScreen::RegisterMissing(ScreenSystem::Registry& registry)
{
    const std::pair<ScreenId, const char*> screens[] = {
        {ScreenId::Location, "Location"},   {ScreenId::Market, "City"},
        {ScreenId::Quests, "Quests"},       {ScreenId::Upgrades, "Upgrades"},
        {ScreenId::Boosts, "Boosts"},       {ScreenId::MoreGames, "MoreGames"},
        {ScreenId::Princess, "Princess"},   {ScreenId::Merchant, "Merchant"},
        {ScreenId::Homestead, "Homestead"}, {ScreenId::RestartRewards, "RestartRewards"},
    };
    for (const auto& [screen, key] : screens) {
        // A path that already has a factory is kept, so this has to run after the real screens
        // have registered.
        const std::string path = ScreenSystem::ScreenResourcePath(screen);
        if (registry.Contains(path)) {
            continue;
        }
        // The title is captured as a string of its own, because the factory runs long after this
        // loop has ended.
        registry.Register(path, [screen = screen, title = std::string(key)] {
            return std::make_unique<PlaceholderScreen>(screen, title);
        });
    }
}
