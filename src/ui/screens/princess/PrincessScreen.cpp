/*
 * Builds the widget tree once in the constructor, then keeps it in step with the DailyPunchCard
 * owned by Progression. Update polls the card through UpdateGiftButton, which compares it with
 * m_CanBePunched and restyles the gift when that state flips. A press goes through
 * game_actions::Perform; on success the present animation, the hearts and the spoken messages
 * follow, and the card is read again. With no Progression the card is null, and the screen shows
 * zero stamps and a disabled gift. s_Instance is set in Create, not in the constructor, so a
 * screen that is built but not yet created leaves the bottom menu alone.
 */
#include "ui/screens/princess/PrincessScreen.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/MenuText.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/ProgressBar.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <algorithm>
#include <cmath>

namespace {

using ScreenId = ScreenSystem::ScreenId;
using EInterrupt = Orvane_AccessibilityManager::EInterrupt;

constexpr float kPrincessSide = 14.0f;
// Vertical offsets in the constructor build on this, 8 units below the top menu. The card spans
// kTop + 310 to 460, the gift 480 to 670, and the countdown starts at 676.
constexpr float kTop = menu_style::kTopMenuHeight + 8.0f;
constexpr float kGiftSize = 190.0f;

// Looked up afresh on each call rather than stored, and null while there is no Progression.
// Callers must handle null.
DailyPunchCard* Card()
{
    Progression* progression = Progression::Instance();
    return progression != nullptr ? &progression->GetDailyPunchCard() : nullptr;
}

// The localized text of a key whose text is quoted: the quotes go.
std::string Unquoted(const std::string& key)
{
    // Drops the first and last character without looking at them, so it suits only texts that
    // really are quoted. Texts shorter than two characters come back unchanged.
    std::string text = Localization::Get(key);
    if (text.size() >= 2) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

} // namespace

PrincessScreen* PrincessScreen::s_Instance = nullptr;

void PrincessScreen::Register(ScreenSystem::Registry& registry)
{
    // The factory makes a new screen on each call and hands its ownership to the caller.
    registry.Register(kResourcePath, [] { return std::make_unique<PrincessScreen>(); });
}

PrincessScreen::PrincessScreen() : GameScreen("Screen_Princess")
{
    SetFades(0.3f, 0.25f);
    auto& background = Add<ui::Sprite>("princess_background", "Background");
    background.SetAnchor(ui::Anchor::Fill());

    m_Princess = &Add<ui::Sprite>("building_princess", "Princess");
    m_Princess->Place(ui::Anchor::Top(), {0, kTop + 4}, {300, 300});
    m_Princess->SetPreserveAspect(true);

    // --- the punch card
    auto& card = Add<ui::Widget>("PunchCard");
    card.Place(ui::Anchor::TopStretch(), {0, kTop + 310}, {0, 150});
    card.SetMargins({kPrincessSide, 0, kPrincessSide, 0});
    card.SetInteractive(true);
    menu_style::Card(card, "ui_card");
    auto& heart = card.Add<ui::Sprite>("heart", "Heart");
    heart.Place(ui::Anchor::TopLeft(), {18, 14}, {44, 44});
    heart.SetPreserveAspect(true);
    m_StampsLabel = &card.Add<ui::Label>("", 26.0f, "StampsLabel");
    m_StampsLabel->Place(ui::Anchor::TopStretch(), {0, 14}, {0, 44});
    // The heart spans 18 to 62 from the left, so a left margin of 72 leaves the text 10 units
    // clear of it.
    m_StampsLabel->SetMargins({72, 0, 18, 0});
    m_StampsLabel->SetAlignment(ui::HAlign::Left);
    m_StampsLabel->SetFontStyle(ui::FontStyle::Bold);
    m_StampsLabel->SetColor(menu_style::kHeading);
    m_ProgressBar =
        &card.Add<ui::ProgressBar>("ProgressBar", "ui_progress_frame", "ui_progress_fill_gold");
    m_ProgressBar->Place(ui::Anchor::TopStretch(), {0, 64}, {0, 28});
    m_ProgressBar->SetMargins({18, 0, 18, 0});
    menu_style::ReplaceWithSeamless(m_ProgressBar->Background(), {24, 20, 24, 20});
    menu_style::ReplaceWithSeamless(m_ProgressBar->FillSprite(), {16, 12, 16, 12});
    m_CurrentBonusLabel = &card.Add<ui::Label>("", 23.0f, "CurrentBonusLabel");
    m_CurrentBonusLabel->Place(ui::Anchor::TopStretch(), {0, 98}, {0, 42});
    m_CurrentBonusLabel->SetMargins({18, 0, 18, 0});
    m_CurrentBonusLabel->SetColor(menu_style::kDarkText);
    m_CurrentBonusLabel->SetFocusable(true);

    // --- the gift
    m_GiftButton = &Add<ui::Button>("GiftButton");
    m_GiftButton->Place(ui::Anchor::Top(), {0, kTop + 480}, {kGiftSize, kGiftSize});
    // Fully transparent, so the glow and the gift picture are what shows of the button.
    m_GiftButton->Background().SetColor(ui::Color::White().WithAlpha(0.0f));
    m_GiftButton->SetFocusable(true);
    m_GiftButton->SetRole(ui::AccessibleRole::Button);
    auto& glow = m_GiftButton->Add<ui::Sprite>("ui_glow", "Glow");
    glow.SetAnchor(ui::Anchor::Fill());
    // Negative margins let the glow reach 30 units past the button on each side: 190 becomes 250.
    glow.SetMargins({-30, -30, -30, -30});
    glow.SetColor({1.0f, 0.86f, 0.95f, 0.9f});
    m_GiftTexture = &m_GiftButton->Add<ui::Sprite>("princess_gift", "GiftTexture");
    m_GiftTexture->SetAnchor(ui::Anchor::Fill());
    m_GiftTexture->SetPreserveAspect(true);
    m_GiftScaleTween =
        &m_GiftButton->AddTween<ui::ScaleTween>(0.94f, 1.06f, 0.6f, ui::Ease::InOutQuad);
    m_GiftScaleTween->SetStyle(ui::TweenStyle::PingPong);
    // Stays stopped until UpdateGiftButton finds a gift that can be opened.
    m_GiftScaleTween->Stop();
    // The handler captures this, so the subscription must not outlive the screen.
    Keep(m_GiftButton->OnClick().Subscribe([this](ui::Widget&) { OnGiftButtonPressed(); }));

    m_TimeRemainingLabel = &Add<ui::Label>("", 34.0f, "TimeRemainingLabel");
    m_TimeRemainingLabel->Place(ui::Anchor::Top(), {0, kTop + 480 + kGiftSize + 6}, {400, 48});
    m_TimeRemainingLabel->SetFontStyle(ui::FontStyle::Bold);
    m_TimeRemainingLabel->SetColor(menu_style::kCream);
    m_TimeRemainingLabel->SetEffect(ui::TextEffect::Outline, {0.45f, 0.12f, 0.3f, 1.0f});

    // --- the present flying off
    m_PresentAnimation = &Add<ui::Widget>("PresentAnimation");
    m_PresentAnimation->Place(ui::Anchor::Top(), {0, kTop + 480}, {kGiftSize, kGiftSize});
    m_MoneySprite = &m_PresentAnimation->Add<ui::Sprite>("gold", "MoneySprite");
    m_MoneySprite->Place(ui::Anchor::Top(), {0, 0}, {120, 120});
    m_MoneySprite->SetPreserveAspect(true);
    m_GemSprite = &m_PresentAnimation->Add<ui::Sprite>("icon_gem", "GemSprite");
    m_GemSprite->Place(ui::Anchor::Top(), {0, 0}, {120, 120});
    m_GemSprite->SetPreserveAspect(true);
    m_AmountLabel = &m_PresentAnimation->Add<ui::Label>("", 40.0f, "AmountLabel");
    m_AmountLabel->Place(ui::Anchor::Top(), {0, 122}, {360, 56});
    m_AmountLabel->SetFontStyle(ui::FontStyle::Bold);
    m_AmountLabel->SetColor(menu_style::kCream);
    m_AmountLabel->SetEffect(ui::TextEffect::Outline, menu_style::kHeading);
    m_PresentScaleTween =
        &m_PresentAnimation->AddTween<ui::ScaleTween>(0.2f, 1.0f, 0.35f, ui::Ease::OutBack);
    m_PresentScaleTween->Stop();
    // The end points are placeholders; OpenPresent sets the real ones before each flight.
    m_PresentPositionTween = &m_PresentAnimation->AddTween<ui::PositionTween>(
        ui::Vec2{}, ui::Vec2{}, kPresentSeconds, ui::Ease::InQuad);
    m_PresentPositionTween->Stop();
    m_PresentAnimation->SetVisible(false);

    // Must come last: it writes through the label, bar, button and tween pointers assigned above.
    RefreshTexts();
}

PrincessScreen::~PrincessScreen()
{
    // Another screen may have taken the slot in its own Create; clearing it unconditionally would
    // lose that one.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

std::string PrincessScreen::AccessibleText() const
{
    return Localization::Get("Princess");
}

std::string PrincessScreen::BonusText()
{
    const DailyPunchCard* card = Card();
    const std::int32_t stamps = card != nullptr ? card->GetPrincessLevel() : 0;
    // Each stamp counts for two percent in the text, so 12 stamps put 24 in place of XX.
    return menu_text::Replace(Unquoted("XX_higher_SalePrices"), "XX", std::to_string(2 * stamps));
}

void PrincessScreen::RefreshTexts()
{
    // False during the constructor, since Create has not run yet, so building the screen does not
    // rename the bottom menu.
    if (s_Instance == this) {
        BottomMenu::SetScreenName(Localization::Get("Princess"));
    }
    UpdateBonus();
    UpdateGiftButton(true);
}

void PrincessScreen::Create()
{
    s_Instance = this;
    ScreenSystem::ShowTopAndBottomMenu(true);
    ScreenSystem::ShowWorldMap(false);
    ScreenSystem::ShowBackground(false);
    BottomMenu::SetScreenName(Localization::Get("Princess"));
    GameWorld::RemeberMapLocation(DatabaseIdentifiers::LocationTypes::Princess);
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_GiftButton);
    }
}

void PrincessScreen::Open()
{
    // Forced, so the gift is styled and its texts set even when the availability equals the one
    // last shown.
    UpdateGiftButton(true);
}

void PrincessScreen::UpdateBonus()
{
    const DailyPunchCard* card = Card();
    const std::int32_t stamps = card != nullptr ? card->GetPrincessLevel() : 0;
    // At least 1, because it divides the stamp count below. Without a card the scale is 50; with
    // 12 stamps of 50 the bar stands at 0.24.
    const std::int32_t most = card != nullptr ? std::max(card->GetMaxStampLevel(), 1) : 50;
    m_CurrentBonusLabel->SetText(BonusText());
    m_CurrentBonusLabel->SetAccessibleText(Localization::Get("Princess_Current_Bonus") + " " +
                                           BonusText());
    m_StampsLabel->SetText(Localization::Get("Princess_Stamps") + ": " + std::to_string(stamps) +
                           "/" + std::to_string(most));
    m_ProgressBar->SetValue(static_cast<float>(stamps) / static_cast<float>(most));
}

void PrincessScreen::UpdateGiftButton(bool force)
{
    // Styling is applied on a change of state or when forced, which keeps the pulse from
    // restarting on each Update. The countdown is rewritten on each call while the gift is
    // unavailable.
    const DailyPunchCard* card = Card();
    const bool available = card != nullptr && card->CanBePunched();
    if (!available) {
        if (force || m_CanBePunched) {
            m_TimeRemainingLabel->SetVisible(true);
            m_GiftScaleTween->Stop();
            // Stopping the pulse can leave the button at any size between 0.94 and 1.06, so the
            // scale is put back.
            m_GiftButton->SetScale(1.0f);
            m_GiftButton->SetEnabled(false);
            m_GiftTexture->SetColor({0.7f, 0.7f, 0.7f, 1.0f});
            UpdateBonus();
        }
        // A negative wait is shown as zero.
        const float wait =
            card != nullptr ? std::max(card->GetTimeUntilNextVisitInSeconds(), 0.0f) : 0.0f;
        m_TimeRemainingLabel->SetText(Gameplay::FormatTimeString(wait));
        const auto seconds = static_cast<std::int64_t>(wait);
        std::string spoken = Localization::Get("Accessibility_NextGiftAvailableIn_XX_YY_ZZ");
        // Hours are not wrapped into days. A wait of 3725.8 seconds is cut to 3725 and spoken as
        // 1, 2 and 5; 90000 seconds gives 25 hours.
        spoken = menu_text::Replace(spoken, "XX", std::to_string(seconds / 3600));
        spoken = menu_text::Replace(spoken, "YY", std::to_string(seconds / 60 % 60));
        spoken = menu_text::Replace(spoken, "ZZ", std::to_string(seconds % 60));
        m_GiftButton->SetAccessibleText(spoken);
    } else if (force || !m_CanBePunched) {
        m_TimeRemainingLabel->SetVisible(false);
        m_GiftScaleTween->ResetToBeginning();
        m_GiftScaleTween->PlayForward();
        m_GiftButton->SetEnabled(true);
        m_GiftTexture->SetColor(ui::Color::White());
        UpdateBonus();
        m_GiftButton->SetAccessibleText(Localization::Get("Accessibility_OpenGift"));
    }
    // Stored after both branches, which compare against the previous value to notice the change.
    m_CanBePunched = available;
}

void PrincessScreen::OnGiftButtonPressed()
{
    const auto opened = game_actions::Perform(actions::OpenGift{});
    if (game_actions::Done(opened)) {
        // The result is read only after Done has confirmed the action.
        const PrincessGift gift = opened->Value();
        OpenPresent(gift.m_IsMoney, gift.m_Amount);
        menu_style::PlaySound(m_FavourSound);
        BlowKiss();
        UpdateBonus();
        Orvane_AccessibilityManager::Say(Localization::Get("Princess_Current_Bonus") + " " +
                                             BonusText(),
                                         true, true, EInterrupt::None);
    } else {
        // Repeats the button's current text, which is the countdown while no gift is available.
        Orvane_AccessibilityManager::Say(m_GiftButton->AccessibleText());
    }
    UpdateBonus();
    // No force needed: if the card can no longer be punched, m_CanBePunched is still true here and
    // the change to the countdown is noticed.
    UpdateGiftButton(false);
}

void PrincessScreen::OpenPresent(bool isMoney, std::uint32_t amount)
{
    m_MoneySprite->SetVisible(isMoney);
    m_GemSprite->SetVisible(!isMoney);
    const std::string key =
        isMoney ? "Accessibility_YouGainedXXGold" : "Accessibility_YouGainedXXGems";
    const std::string shown =
        isMoney ? Gameplay::FormatMoneyString(amount, true) : std::to_string(amount);
    // Money is formatted separately for speech and for the label; gems use the same plain digits
    // in both.
    Orvane_AccessibilityManager::Say(
        menu_text::Replace(Localization::Get(key), "XX",
                           isMoney ? Gameplay::FormatMoneyString(amount) : shown),
        true, true, EInterrupt::None);
    m_AmountLabel->SetText("+" + shown);

    // From the gift down and off the screen.
    const ui::Vec2 from = m_GiftButton->Position();
    // Falls back to a height of 960 when the screen has no root.
    const float screenHeight = Root() != nullptr ? Root()->VirtualSize().y : 960.0f;
    m_PresentAnimation->SetVisible(true);
    m_PresentAnimation->SetAlpha(1.0f);
    m_PresentAnimation->SetPosition(from);
    m_PresentAnimation->SetSize({kGiftSize, screenHeight / 5.0f});
    m_PresentScaleTween->ResetToBeginning();
    m_PresentScaleTween->PlayForward();
    m_PresentPositionTween->SetFrom(from);
    // Two screen heights carry it past the edge from wherever the gift sits. At 960 that is 1920
    // units over kPresentSeconds, and the InQuad ease covers just a quarter of it in the first
    // half.
    m_PresentPositionTween->SetTo(from + ui::Vec2{0, 2.0f * screenHeight});
    m_PresentPositionTween->ResetToBeginning();
    m_PresentPositionTween->PlayForward();
    m_PresentAnimation->AddTween<ui::AlphaTween>(0.0f, 1.0f, 0.3f).PlayForward();
}

void PrincessScreen::BlowKiss()
{
    ui::ParticleBurst::Settings hearts;
    hearts.count = 12;
    hearts.sprite = "heart";
    hearts.minAngle = 200.0f;
    hearts.maxAngle = 340.0f;
    hearts.gravity = -60.0f;
    hearts.startSize = 34.0f;
    hearts.endSize = 14.0f;
    hearts.spin = 40.0f;
    auto& burst = m_Princess->Add<ui::ParticleBurst>("Kiss", hearts);
    burst.Place(ui::Anchor::Center(), {0, -40}, {8, 8});
    burst.Play();
    // Each gift adds a new burst to the princess, so each one is removed after 2.5 seconds instead
    // of piling up.
    burst.DestroyAfter(2.5f);
}

void PrincessScreen::OnBack()
{
    ScreenSystem::CloseOpenWindows();
    FadeOutTo(ScreenId::MapView);
    // Undoes the hiding of the world map done in Create.
    ScreenSystem::ShowWorldMap(true);
}

void PrincessScreen::Update(float /*dt*/)
{
    // Polling is what moves the countdown on and wakes the gift when the wait ends while the
    // screen is open.
    UpdateGiftButton(false);
}
