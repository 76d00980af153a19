#include "ui/screens/mapview/RibbonBars.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "ui/AccessibleWidgets.h"
#include "ui/screens/mapview/MapViewScreen.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <fmt/format.h>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

constexpr float kTopMenuSpace = 118.0f;
constexpr float kBottomMenuSpace = 100.0f;
constexpr ui::Color kRibbonText{1.0f, 0.96f, 0.86f, 1.0f};
constexpr ui::Color kRibbonOutline{0.36f, 0.09f, 0.07f, 1.0f};

void FadeIn(ui::Widget& bar)
{
    // The first tween is the fade-in the screen system replays each time the map view opens.
    auto& fade = bar.AddTween<ui::AlphaTween>(0.0f, 1.0f, 0.45f, ui::Ease::OutQuad);
    fade.SetDelay(0.15f);
    fade.Stop();
}

void JoinReader(ui::Widget& bar)
{
    if (ui::AccessibleInterface::Instance() != nullptr) {
        ui::AccessibleInterface::MakeLayer(bar, "");
    }
}

// A round picture button with its name on a small ribbon under it.
ui::Button& PlaceButton(ui::Widget& parent, std::string name, std::string picture, float x)
{
    auto& button = parent.Add<ui::Button>(std::move(name), "ui_button_round");
    button.Place(ui::Anchor::TopRight(), {x, 0}, {92, 92});
    button.SetFocusable(true);
    auto& art = button.Add<ui::Sprite>(std::move(picture), "Picture");
    art.SetAnchor(ui::Anchor::Fill());
    art.SetMargins({8, 4, 8, 12});
    art.SetPreserveAspect(true);
    auto& ribbon = button.Add<ui::Sprite>("ui_ribbon", "NameRibbon");
    ribbon.Place(ui::Anchor::Bottom(), {0, 16}, {120, 32});
    ribbon.SetSlices({100, 0, 100, 0}, 0.3f);
    auto& label = ribbon.Add<ui::Label>("", 18.0f, "Label");
    label.SetAnchor(ui::Anchor::Fill());
    label.SetMargins({24, 0, 24, 5});
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetColor(kRibbonText);
    label.SetEffect(ui::TextEffect::Outline, kRibbonOutline);
    label.SetWrap(false);
    return button;
}

} // namespace

namespace ribbon_bars {

void Register(ScreenSystem::Registry& registry)
{
    registry.Register("UIElements/RibbonBar", [] { return std::make_unique<RibbonBar>(); });
    registry.Register("UIElements/RibbonBar_PermanentLocations",
                      [] { return std::make_unique<RibbonBar_PermanentLocations>(); });
}

std::pair<int, int> OwnedProductionLocations()
{
    const Gameplay* game = Gameplay::Instance();
    int owned = 0;
    int all = 0;
    for (int l = 0; l < DatabaseIdentifiers::sLocationCount; ++l) {
        const auto location = static_cast<LocationTypes>(l);
        if (!Database::IsProductionLocation(location)) {
            continue;
        }
        ++all;
        owned += game != nullptr && game->OwnsLocation(location) ? 1 : 0;
    }
    return {owned, all};
}

} // namespace ribbon_bars

RibbonBar::RibbonBar() : ui::Widget("RibbonBar")
{
    Place(ui::Anchor::Top(), {0, kTopMenuSpace + 6}, {400, 60});
    FadeIn(*this);
    auto& ribbon = Add<ui::Sprite>("ui_ribbon", "Ribbon");
    ribbon.SetAnchor(ui::Anchor::Fill());
    ribbon.SetSlices({100, 0, 100, 0}, 0.5f);
    m_Title = &ribbon.Add<ui::Label>("", 23.0f, "Title");
    m_Title->SetAnchor(ui::Anchor::Fill());
    m_Title->SetMargins({58, 0, 150, 9});
    m_Title->SetFontStyle(ui::FontStyle::Bold);
    m_Title->SetColor(kRibbonText);
    m_Title->SetEffect(ui::TextEffect::Outline, kRibbonOutline);
    m_Title->SetWrap(false);

    auto& pill = ribbon.Add<ui::Sprite>("ui_frame_inner", "CountPill");
    pill.Place(ui::Anchor::Right(), {-58, -4}, {92, 38});
    pill.SetSlices({24, 24, 24, 24}, 0.4f);
    auto& icon = pill.Add<ui::Sprite>("icon_map", "Icon");
    icon.Place(ui::Anchor::Left(), {6, 0}, {28, 28});
    icon.SetPreserveAspect(true);
    m_Count = &pill.Add<ui::Label>("", 20.0f, "Count");
    m_Count->SetAnchor(ui::Anchor::Fill());
    m_Count->SetMargins({34, 0, 6, 2});
    m_Count->SetFontStyle(ui::FontStyle::Bold);
    m_Count->SetColor({0.36f, 0.2f, 0.08f, 1.0f});
    m_Count->SetDecorative(true); // the title reads the count in words
    m_Count->SetWrap(false);
    m_Title->SetFocusable(true);
    // The princess under the banner's right end, with the time to her next gift.
    m_PrincessButton = &PlaceButton(*this, "PrincessButton", "building_princess", 0);
    m_PrincessButton->SetAnchor({{1, 0}, {1, 0}, {1, 0}});
    m_PrincessButton->SetPosition({-4, 100});
    auto& timerPill = m_PrincessButton->Add<ui::Sprite>("ui_frame_inner", "TimerPill");
    timerPill.Place(ui::Anchor::Top(), {0, -30}, {104, 32});
    timerPill.SetSlices({24, 24, 24, 24}, 0.35f);
    m_PrincessTimerLabel = &timerPill.Add<ui::Label>("", 20.0f, "PrincessTimerLabel");
    m_PrincessTimerLabel->SetAnchor(ui::Anchor::Fill());
    m_PrincessTimerLabel->SetMargins({4, 0, 4, 2});
    m_PrincessTimerLabel->SetFontStyle(ui::FontStyle::Bold);
    m_PrincessTimerLabel->SetEffect(ui::TextEffect::Outline, kRibbonOutline);
    m_PrincessTimerLabel->SetWrap(false);
    m_PrincesTimeTween =
        &m_PrincessTimerLabel->AddTween<ui::AlphaTween>(1.0f, 0.35f, 0.5f, ui::Ease::InOutQuad);
    m_PrincesTimeTween->SetStyle(ui::TweenStyle::PingPong);
    m_PrincesTimeTween->Stop();
    Keep(m_PrincessButton->OnClick().Subscribe(
        [](ui::Widget&) { GameWorld::EnterLocation(LocationTypes::Princess); }));
    Refresh();
}

void RibbonBar::Start()
{
    JoinReader(*this);
}

void RibbonBar::Refresh()
{
    const auto [owned, all] = ribbon_bars::OwnedProductionLocations();
    m_Title->SetText(Localization::Get("WorldMap_Kingdom"));
    m_PrincessButton->Find<ui::Label>("Label")->SetText(Localization::Get("Princess"));
    m_Count->SetText(fmt::format("{}/{}", owned, all));
    std::string spoken = Localization::Fill(Localization::Get("WorldMap_LocationsOwned_XX_YY"),
                                            "XX", std::to_string(owned));
    spoken = Localization::Fill(spoken, "YY", std::to_string(all));
    m_Title->SetAccessibleText(Localization::Get("WorldMap_Kingdom") + ". " + spoken);
}

void RibbonBar::Update(float dt)
{
    UpdatePrincess();
    m_RefreshTimer -= dt;
    if (m_RefreshTimer <= 0.0f) {
        m_RefreshTimer = 0.5f;
        Refresh();
    }
}

void RibbonBar::OnMessage(std::string_view message)
{
    if (message == "OnLanguageChanged") {
        Refresh();
    }
}

RibbonBar_PermanentLocations::RibbonBar_PermanentLocations()
    : ui::Widget("RibbonBar_PermanentLocations")
{
    Place(ui::Anchor::BottomRight(), {-10, -(kBottomMenuSpace + 12)}, {226, 112});
    SetAnchor({{1, 1}, {1, 1}, {1, 1}});
    FadeIn(*this);
    // In reading order: the market, then the quests.
    m_MarketButton = &PlaceButton(*this, "MarketButton", "building_market", -112);
    m_MarketButton->SetAnchor({{1, 0}, {1, 0}, {1, 0}});
    m_QuestsButton = &PlaceButton(*this, "QuestsButton", "building_castle", 0);
    m_QuestsButton->SetAnchor({{1, 0}, {1, 0}, {1, 0}});
    Keep(m_MarketButton->OnClick().Subscribe([](ui::Widget&) {
        if (MapViewScreen* screen = MapViewScreen::Instance()) {
            screen->GoToMarket();
        }
    }));
    Keep(m_QuestsButton->OnClick().Subscribe([](ui::Widget&) {
        if (MapViewScreen* screen = MapViewScreen::Instance()) {
            screen->GoToQuests();
        }
    }));
    RefreshTexts();
}

void RibbonBar_PermanentLocations::Start()
{
    JoinReader(*this);
}

void RibbonBar::UpdatePrincess()
{
    const Progression* progression = Progression::Instance();
    const DailyPunchCard* card =
        progression != nullptr ? &progression->GetDailyPunchCard() : nullptr;
    const std::string name = Localization::Get("Princess");
    if (card == nullptr || card->CanBePunched()) {
        m_PrincessTimerLabel->SetText("00:00");
        m_PrincessTimerLabel->SetColor({0, 1, 0, 1});
        if (!m_PrincesTimeTween->IsPlaying()) {
            m_PrincesTimeTween->ResetToBeginning();
            m_PrincesTimeTween->PlayForward();
        }
        m_PrincessButton->SetAccessibleText(name + ": " +
                                            Localization::Get("WorldMap_Status_GiftWaiting"));
        return;
    }
    const float wait = std::max(card->GetTimeUntilNextVisitInSeconds(), 0.0f);
    m_PrincessTimerLabel->SetText(Gameplay::FormatTimeAsClockString(wait));
    m_PrincessTimerLabel->SetColor(ui::Color::White());
    if (m_PrincesTimeTween->IsPlaying()) {
        m_PrincesTimeTween->Stop();
        m_PrincesTimeTween->ResetToBeginning();
        m_PrincessTimerLabel->SetAlpha(1.0f);
    }
    m_PrincessButton->SetAccessibleText(name + ": " + Gameplay::FormatTimeString(wait));
}

void RibbonBar_PermanentLocations::RefreshTexts()
{
    m_MarketButton->Find<ui::Label>("Label")->SetText(Localization::Get("City"));
    m_QuestsButton->Find<ui::Label>("Label")->SetText(Localization::Get("Quests"));
    m_MarketButton->SetAccessibleText(Localization::Get("WorldMap_GoToMarket"));
    m_QuestsButton->SetAccessibleText(Localization::Get("WorldMap_GoToQuests"));
}

void RibbonBar_PermanentLocations::OnMessage(std::string_view message)
{
    if (message == "OnLanguageChanged") {
        RefreshTexts();
    }
}
