#include "ui/screens/mapview/MapViewScreen.h"

#include "core/Localization.h"
#include "ui/ScreenSpeech.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>

namespace {
constexpr ui::Vec2 kMapSize{800, 960};
}

MapViewScreen* MapViewScreen::s_Instance = nullptr;

MapViewScreen::MapViewScreen() : GameScreen("Screen_MapView")
{
    SetFades(0.4f, 0.3f);
    m_Map = &Add<ui::Sprite>("map_overview", "Map");
    m_Map->Place(ui::Anchor::Center(), {0, 0}, kMapSize);

    auto& banner = window_style::Frame(*this, {340, 84}, "TitleBanner");
    banner.Place(ui::Anchor::Top(), {0, 28}, {340, 84});
    m_Title = &banner.Add<ui::Label>("", 36.0f, "TitleLabel");
    m_Title->SetAnchor(ui::Anchor::Fill());
    m_Title->SetFontStyle(ui::FontStyle::Bold);
    m_Title->SetColor(window_style::kHeadingText);
    m_Title->SetFocusable(true);

    using window_style::ButtonKind;
    m_MarketButton = &window_style::StyledButton(*this, "MarketButton", "", ButtonKind::Primary,
                                                 {230, 88}, 32.0f);
    m_MarketButton->SetAnchor(ui::Anchor::At(0.5f, 1.0f));
    m_MarketButton->SetPosition({-122, -60});
    Keep(m_MarketButton->OnClick().Subscribe([this](ui::Widget&) { GoToMarket(); }));

    m_QuestsButton = &window_style::StyledButton(*this, "QuestsButton", "", ButtonKind::Primary,
                                                 {230, 88}, 32.0f);
    m_QuestsButton->SetAnchor(ui::Anchor::At(0.5f, 1.0f));
    m_QuestsButton->SetPosition({122, -60});
    Keep(m_QuestsButton->OnClick().Subscribe([this](ui::Widget&) { GoToQuests(); }));

    m_OptionsButton = &window_style::StyledButton(*this, "OptionsButton", "",
                                                  ButtonKind::Secondary, {180, 64}, 24.0f);
    m_OptionsButton->SetAnchor(ui::Anchor::TopRight());
    m_OptionsButton->SetPosition({-14, 128});
    Keep(m_OptionsButton->OnClick().Subscribe(
        [](ui::Widget&) { ScreenSystem::ToggleOptionsMenu(); }));

    RefreshTexts();
    LayoutMap();
}

MapViewScreen::~MapViewScreen()
{
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void MapViewScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<MapViewScreen>(); });
}

void MapViewScreen::RefreshTexts()
{
    m_Title->SetText(Localization::Get("WorldMap"));
    m_MarketButton->SetText(Localization::Get("City"), 32.0f);
    m_QuestsButton->SetText(Localization::Get("Quests"), 32.0f);
    m_OptionsButton->SetText(Localization::Get("Options"), 24.0f);
}

std::string MapViewScreen::AccessibleText() const
{
    return Localization::Get("WorldMap");
}

void MapViewScreen::LayoutMap()
{
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    const ui::Vec2 view = root ? root->VirtualSize() : ui::kBaseVirtualSize;
    const float scale = std::max(view.x / kMapSize.x, view.y / kMapSize.y);
    m_Map->SetSize(kMapSize * scale);
}

void MapViewScreen::ResolutionChanged()
{
    LayoutMap();
}

void MapViewScreen::Create()
{
    if (s_Instance != nullptr && s_Instance != this) {
        Destroy();
        return;
    }
    s_Instance = this;
    screen_speech::EnableMagicGestures(false);
    ScreenSystem::ShowTopAndBottomMenu(true);
    ScreenSystem::ShowWorldMap(true);
    ScreenSystem::ShowBackground(false);
    if (ScreenSystem* system = ScreenSystem::Instance()) {
        if (ui::Widget* preload = system->m_PreloadRoot.Get()) {
            preload->DestroyAfter(3.0f);
            system->m_PreloadRoot.Reset();
        }
    }
    LayoutMap();
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_MarketButton);
    }
}

void MapViewScreen::GoToMarket()
{
    FadeOutTo(ScreenSystem::ScreenId::Market);
}

void MapViewScreen::GoToQuests()
{
    FadeOutTo(ScreenSystem::ScreenId::Quests);
}

void MapViewScreen::OnBack()
{
    ScreenSystem::CloseOpenWindows();
    ScreenSystem::ToggleOptionsMenu();
}

void MapViewScreen::GoToNextScreen()
{
    // The treasure chest effects are cleared here once the world map has them.
    GameScreen::GoToNextScreen();
}
