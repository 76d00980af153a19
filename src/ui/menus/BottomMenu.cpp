/*
 * Builds the bar along the bottom edge and routes its two buttons by whichever screen is current.
 * The constructor publishes the instance, lays out the widgets and sets the back button's first
 * look; after that UpdateBackButton has to run on screen changes, which reach it as a message,
 * since nothing here polls the screen. SetScreenName and GetBackButtonTransform go through the
 * shared instance pointer, so callers need no reference to the bar. The click handlers ask
 * ScreenSystem for the screen at the moment of the click and keep no pointer to it.
 */
#include "ui/menus/BottomMenu.h"

#include "core/Localization.h"
#include "engine/Log.h"
#include "ui/GameScreen.h"
#include "ui/menus/MenuStyle.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/windows/WindowInit.h"

namespace {

using ScreenId = ScreenSystem::ScreenId;
using LocationTypes = DatabaseIdentifiers::LocationTypes;

// Null both without a current screen and when the current one is not a GameScreen, because
// dynamic_cast gives null in either case.
GameScreen* CurrentGameScreen()
{
    return dynamic_cast<GameScreen*>(ScreenSystem::GetCurrentScreen());
}

} // namespace

BottomMenu* BottomMenu::s_Instance = nullptr;

BottomMenu::BottomMenu() : ui::Widget("BottomMenu")
{
    s_Instance = this;
    Place(ui::Anchor::BottomStretch(), {0, 0}, {0, menu_style::kBottomMenuHeight});

    auto& bar = menu_style::Bar(*this, "Bar");
    bar.Place(ui::Anchor::BottomStretch(), {0, -4}, {0, 74});
    bar.SetMargins({4, 0, 4, 0});

    auto& ribbon =
        Add<menu_style::SeamlessSlices>("ui_ribbon", "NameRibbon", ui::Insets{100, 0, 100, 0});
    ribbon.Place({{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}}, {0, -42}, {330, 70});
    m_ScreenNameLabel = &ribbon.Add<ui::Label>("", 28.0f, "ScreenNameLabel");
    m_ScreenNameLabel->SetAnchor(ui::Anchor::Fill());
    m_ScreenNameLabel->SetMargins({46, 0, 46, 12});
    m_ScreenNameLabel->SetFontStyle(ui::FontStyle::Bold);
    m_ScreenNameLabel->SetColor(menu_style::kCream);
    m_ScreenNameLabel->SetEffect(ui::TextEffect::Shadow, ui::Color{0.25f, 0.05f, 0.02f, 0.7f});
    m_ScreenNameLabel->SetWrap(false);
    m_ScreenNameLabel->SetFocusable(true);

    m_BackButtonTransform = &menu_style::RoundIconButton(*this, "BackButton", "icon_arrow", 72);
    m_BackButtonTransform->SetAnchor({{0, 1}, {0, 1}, {0.5f, 0.5f}});
    m_BackButtonTransform->SetPosition({52, -42});
    m_BackButtonTransform->SetFocusable(true);
    // The name must match the child that RoundIconButton creates, or the arrow could no longer
    // turn into a cog.
    m_Sprite = m_BackButtonTransform->Find<ui::Sprite>("Icon");
    Keep(m_BackButtonTransform->OnClick().Subscribe([this](ui::Widget&) { OnBack(); }));

    m_HelpButton = &menu_style::RoundIconButton(*this, "HelpButton", "icon_help", 72);
    m_HelpButton->SetAnchor({{1, 1}, {1, 1}, {0.5f, 0.5f}});
    m_HelpButton->SetPosition({-52, -42});
    m_HelpButton->SetFocusable(true);
    m_HelpButton->SetAccessibleText(Localization::Get("Help"));
    Keep(m_HelpButton->OnClick().Subscribe([this](ui::Widget&) { OnHelp(); }));

    // Comes last because it uses the button and the icon found above.
    UpdateBackButton();
}

BottomMenu::~BottomMenu()
{
    // A newer bar may have put itself here in its own constructor, so only the bar that still
    // holds the pointer clears it.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void BottomMenu::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<BottomMenu>(); });
}

void BottomMenu::OnMessage(std::string_view message)
{
    if (message == "UpdateBackButton") {
        UpdateBackButton();
    } else if (message == "OnLanguageChanged") {
        // Accessible texts are stored as finished strings, so a new language means looking them up
        // again; the back button's is renewed by the call below.
        m_HelpButton->SetAccessibleText(Localization::Get("Help"));
        UpdateBackButton();
    }
}

void BottomMenu::OnBack()
{
    // Windows close first, but the press is not used up by that: it still goes on to the screen's
    // own step back.
    ScreenSystem::CloseOpenWindows();
    if (ScreenSystem::GetCurrentScreen() == nullptr) {
        engine::log::Info("ScreenSystem.GetCurrentScreen() == NULL");
        return;
    }
    // The map returns early, so the options toggle replaces the screen's own OnBack there.
    if (ScreenSystem::GetCurrentScreenID() == ScreenId::MapView) {
        ScreenSystem::ToggleOptionsMenu();
        return;
    }
    if (GameScreen* screen = CurrentGameScreen()) {
        screen->OnBack();
    }
}

void BottomMenu::OnHelp()
{
    // A screen without a case below keeps NONE and still reaches ShowHelpWindow; the location
    // stays None except on the location screen.
    HelpWindowTopic topic = HelpWindowTopic::NONE;
    LocationTypes location = LocationTypes::None;
    switch (ScreenSystem::GetCurrentScreenID()) {
    case ScreenId::MapView: {
        const ScreenSystem* system = ScreenSystem::Instance();
        topic = system && system->m_BuyLocationWindow ? HelpWindowTopic::BUYLOCATION
                                                      : HelpWindowTopic::WORLDMAP;
        break;
    }
    case ScreenId::Location: {
        const auto* screen = dynamic_cast<LocationScreen*>(ScreenSystem::GetCurrentScreen());
        // The id alone does not prove the type, and without a LocationScreen there is no location
        // type to pass, so no help opens.
        if (screen == nullptr) {
            return;
        }
        topic = HelpWindowTopic::LOCATION;
        location = screen->GetLocationType();
        break;
    }
    case ScreenId::Market:
        topic = HelpWindowTopic::CITY;
        break;
    case ScreenId::Quests:
    case ScreenId::Upgrades:
    case ScreenId::Boosts:
        topic = HelpWindowTopic::CASTLE;
        break;
    case ScreenId::Princess:
        topic = HelpWindowTopic::PRINCESS;
        break;
    case ScreenId::Homestead:
        topic = HelpWindowTopic::HOMESTEAD;
        break;
    default:
        break;
    }
    ScreenSystem::ShowHelpWindow(topic, location);
}

void BottomMenu::SetScreenName(const std::string& sScreenName)
{
    if (s_Instance != nullptr) {
        s_Instance->m_ScreenNameLabel->SetText(sScreenName);
    }
}

void BottomMenu::UpdateBackButton()
{
    // One flag picks both the picture and the spoken text, so the two cannot disagree.
    const bool onMap = ScreenSystem::GetCurrentScreenID() == ScreenId::MapView;
    if (m_Sprite != nullptr) {
        m_Sprite->SetSprite(onMap ? "icon_cog" : "icon_arrow");
    }
    m_BackButtonTransform->SetAccessibleText(Localization::Get(onMap ? "Options" : "Back"));
}

ui::Widget* BottomMenu::GetBackButtonTransform()
{
    return s_Instance ? s_Instance->m_BackButtonTransform : nullptr;
}
