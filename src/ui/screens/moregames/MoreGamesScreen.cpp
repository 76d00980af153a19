/*
 * Shows one other game with a picture, a description and two buttons, one leading to its store
 * page and one back to the title. The constructor builds the card and RefreshTexts fills in the
 * words, while the picture is left to Update, which picks it by language and changes it when the
 * language does. Both buttons end in OnBack, so every press on them leaves the screen. The
 * services settings supply both the logo names and what the store call needs.
 */
#include "ui/screens/moregames/MoreGamesScreen.h"

#include "core/Localization.h"
#include "services/RateAppPrompt.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/WindowStyle.h"

void MoreGamesScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<MoreGamesScreen>(); });
}

// The settings are taken by value and moved into the screen, which needs its own copy because the
// store button and Update read them long after construction.
MoreGamesScreen::MoreGamesScreen(ServicesSettings settings)
    : GameScreen("Screen_MoreGames"), m_Settings(std::move(settings))
{
    SetFades(0.35f, 0.35f);
    auto& background = Add<ui::Sprite>("title_background", "Background");
    background.Place(ui::Anchor::Center(), {0, 0}, {1200, 1440});
    auto& veil = Add<ui::Sprite>("", "Veil");
    veil.SetAnchor(ui::Anchor::Fill());
    veil.SetColor({0.06f, 0.05f, 0.16f, 0.5f});

    m_MainContainer = &Add<ui::Widget>("MainContainer");
    m_MainContainer->Place(ui::Anchor::Center(), {0, 0}, {500, 760});
    m_MainContainer->SetInteractive(true);
    menu_style::Card(*m_MainContainer, "ui_card");
    m_Heading = &m_MainContainer->Add<ui::Label>("", 40.0f, "Heading");
    m_Heading->Place(ui::Anchor::TopStretch(), {0, 24}, {0, 56});
    m_Heading->SetFontStyle(ui::FontStyle::Bold);
    m_Heading->SetColor(menu_style::kHeading);
    m_Heading->SetFocusable(true);
    m_LogoTexture = &m_MainContainer->Add<ui::Sprite>("", "LogoTexture");
    m_LogoTexture->Place(ui::Anchor::Top(), {0, 92}, {400, 220});
    m_LogoTexture->SetPreserveAspect(true);
    m_Description = &m_MainContainer->Add<ui::Label>("", 21.0f, "Description");
    // Room for seven lines of larger text above the button.
    m_Description->Place(ui::Anchor::TopStretch(), {0, 320}, {0, 232});
    m_Description->SetMargins({30, 0, 30, 0});
    m_Description->SetColor(menu_style::kDarkText);
    m_Description->SetFocusable(true);

    using window_style::ButtonKind;
    m_TryButton = &window_style::StyledButton(*m_MainContainer, "TryButton", "",
                                              ButtonKind::Primary, {320, 84}, 32.0f);
    m_TryButton->SetAnchor(ui::Anchor::At(0.5f, 1.0f));
    m_TryButton->SetPosition({0, -150});
    m_TryButton->SetFocusable(true);
    Keep(m_TryButton->OnClick().Subscribe([this](ui::Widget&) { GoToAppStore(); }));
    m_BackButton = &window_style::StyledButton(*m_MainContainer, "BackButton", "",
                                               ButtonKind::Secondary, {240, 70}, 28.0f);
    m_BackButton->SetAnchor(ui::Anchor::At(0.5f, 1.0f));
    m_BackButton->SetPosition({0, -56});
    m_BackButton->SetFocusable(true);
    Keep(m_BackButton->OnClick().Subscribe([this](ui::Widget&) { OnBack(); }));
    // The widgets are made without words, so this call must come after the last of them.
    RefreshTexts();
}

std::string MoreGamesScreen::AccessibleText() const
{
    return Localization::Get("More_Games");
}

void MoreGamesScreen::RefreshTexts()
{
    m_Heading->SetText(Localization::Get("More_Games"));
    m_Description->SetText(Localization::Get("MoreGames_Description"));
    m_TryButton->SetText(Localization::Get("MoreGames_Try"), 32.0f);
    m_TryButton->SetAccessibleText(Localization::Get("Accessibility_MoreGames_Try"));
    m_BackButton->SetText(Localization::Get("Back"), 28.0f);
}

// The menus and the map are hidden here, and the focus starts on the heading so that the screen is
// read from its top.
void MoreGamesScreen::Create()
{
    ScreenSystem::ShowTopAndBottomMenu(false);
    ScreenSystem::ShowWorldMap(false);
    BottomMenu::SetScreenName(Localization::Get("More_Games"));
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_Heading);
    }
}

// The fade to the title starts right after the request to open the store, so the title is what the
// player comes back to.
void MoreGamesScreen::GoToAppStore()
{
    MoreGames::GoToAppStore(m_Settings);
    OnBack();
}

void MoreGamesScreen::OnBack()
{
    ScreenSystem::CloseOpenWindows();
    FadeOutTo(ScreenSystem::ScreenId::Main);
}

void MoreGamesScreen::GoToNextScreen()
{
    ScreenSystem::SwitchToScreen(ScreenSystem::ScreenId::Main, nullptr);
}

// Compares the language on each frame and goes on only when it differs. The remembered language
// starts out empty, so the first frame sets the picture as well. It is stored before the picture
// is looked up, so a language without a picture is looked up once and not on each frame.
void MoreGamesScreen::Update(float /*dt*/)
{
    const std::string& language = Localization::GetLanguage();
    if (language == m_CurrentLanguage) {
        return;
    }
    m_CurrentLanguage = language;
    // The logo of the language, else the English one; a name without a picture counts as none.
    std::string logo = m_Settings.MoreGamesLogoFor(language);
    // Only a root can tell whether a sprite exists; without one the name is used as the settings
    // give it.
    if (ui::UiRoot* root = Root(); root != nullptr && !root->Resources().sprites.Has(logo)) {
        logo = m_Settings.MoreGamesLogoFor("English");
    }
    m_LogoTexture->SetSprite(logo);
}
