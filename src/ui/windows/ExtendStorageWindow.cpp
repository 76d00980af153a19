/*
 * Sells storage extensions and counts the shown capacity up to the size bought. Init copies the
 * simulation's storage into both the shown and the target amount; OnBuy performs the purchase
 * action and moves only the target, and Update then walks the shown amount up to it frame by
 * frame. Once they meet, the "+n" label goes back to offering the next extension. Cancelling plays
 * a closing tween whose end asks the screen system to hide the window, while a purchase with the
 * screen reader on asks for that directly.
 */
#include "ui/windows/ExtendStorageWindow.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowStyle.h"

#include <cmath>

namespace {

constexpr float kExtendStorageFrameWidth = 480.0f;
constexpr ui::Color kExtensionGreen{0.18f, 0.55f, 0.16f, 1.0f};

float FrameHeight()
{
    return window_style::ScreenHeightShare(2.3f);
}

// Rounds halves up, so 49.5 reads 50 and 49.4 reads 49. Negative amounts become 0 first, because
// casting a negative double to an unsigned type is undefined.
std::string Grouped(float amount)
{
    const double rounded = std::max(0.0, std::floor(static_cast<double>(amount) + 0.5));
    return Orvane_AccessibilityManager::FormatNumberToCurrentLocale(
        static_cast<std::uint64_t>(rounded));
}

} // namespace

void ExtendStorageWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<ExtendStorageWindow>(); });
}

std::int32_t ExtendStorageWindow::ExtensionAmount()
{
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return 0;
    }
    // With 50 per extension and a modifier of 1.25 this is 62.5, which becomes 62 under the
    // default rounding mode. Grouped would make it 63, so labels are given this whole number and
    // not the raw product.
    const float amount =
        game->GetStorageModifier() * static_cast<float>(game->m_StoragePerExtension);
    return static_cast<std::int32_t>(std::nearbyint(amount));
}

ExtendStorageWindow::ExtendStorageWindow() : GameWindow("ExtendStorageWindow")
{
    const float height = FrameHeight();
    m_MainContainer = &window_style::Frame(*this, {kExtendStorageFrameWidth, height});
    auto& heading = window_style::Heading(*m_MainContainer, Localization::Get("Upgrade_Storage"));
    heading.SetMargins({70, 0, 70, 0});
    m_CancelButton = &purchase_window::CloseButton(*m_MainContainer);
    Keep(m_CancelButton->OnClick().Subscribe([this](ui::Widget&) { OnCancel(); }));

    auto& glow = m_MainContainer->Add<ui::Sprite>("ui_glow", "StorageGlow");
    glow.Place(ui::Anchor::Top(), {-112, 78}, {180, 160});
    glow.SetColor({1.0f, 0.9f, 0.6f, 0.8f});
    auto& icon = m_MainContainer->Add<ui::Sprite>("storage", "StorageIcon");
    icon.Place(ui::Anchor::Top(), {-112, 86}, {128, 128});
    icon.SetPreserveAspect(true);

    ui::ParticleBurst::Settings settings;
    settings.count = 22;
    settings.sprite = "ui_particle_star";
    settings.startColor = {1.0f, 0.88f, 0.4f, 1.0f};
    settings.endColor = {1.0f, 0.7f, 0.25f, 0.0f};
    settings.minAngle = 190.0f;
    settings.maxAngle = 350.0f;
    settings.gravity = 380.0f;
    settings.startSize = 24.0f;
    settings.endSize = 6.0f;
    // Serves as a hidden template: PlayUpgradeAnim reads its settings and adds the visible copies
    // to its parent, the icon.
    m_UpgradeFX = &icon.Add<ui::ParticleBurst>("UpgradeFX", settings);
    m_UpgradeFX->Place(ui::Anchor::Center(), {0, 0}, {8, 8});
    m_UpgradeFX->SetVisible(false);

    auto& caption = m_MainContainer->Add<ui::Label>(Localization::Get("ExtendStorage_Capacity"),
                                                    20.0f, "CapacityCaption");
    caption.Place(ui::Anchor::Top(), {84, 92}, {250, 28});
    caption.SetColor(window_style::kHeadingText);
    caption.SetFontStyle(ui::FontStyle::Bold);

    m_CurrentStorage = &m_MainContainer->Add<ui::Label>("", 48.0f, "CurrentStorage");
    // Centred low enough that larger text stays clear of the caption.
    m_CurrentStorage->Place(ui::Anchor::Top(), {84, 156}, {250, 58});
    // Has to follow Place, which sets the top anchor. With the pivot in the label's middle, 156 is
    // its centre, so the pulse to 1.12 grows it evenly to about 124 to 188, between the caption's
    // end at 120 and the "+n" at 196.
    m_CurrentStorage->SetAnchor({{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}});
    m_CurrentStorage->SetFontStyle(ui::FontStyle::Bold);
    m_CurrentStorage->SetColor(window_style::kDarkText);
    m_CurrentStorage->SetWrap(false);
    m_CurrentStorage->SetFocusable(true);
    m_CountUpTween =
        &m_CurrentStorage->AddTween<ui::ScaleTween>(1.0f, 1.12f, 0.18f, ui::Ease::InOutQuad);
    m_CountUpTween->SetStyle(ui::TweenStyle::PingPong);
    m_CountUpTween->Stop();
    // The number stays still until PlayUpgradeAnim enables the tween; Update disables it again
    // when the count ends.
    m_CountUpTween->SetEnabled(false);

    m_Extenstion = &m_MainContainer->Add<ui::Label>("", 34.0f, "Extension");
    m_Extenstion->Place(ui::Anchor::Top(), {84, 196}, {250, 44});
    m_Extenstion->SetFontStyle(ui::FontStyle::Bold);
    m_Extenstion->SetColor(kExtensionGreen);
    m_Extenstion->SetWrap(false);
    m_Extenstion->SetFocusable(true);
    m_Extenstion_Access = m_Extenstion;

    auto& hint =
        m_MainContainer->Add<ui::Label>(Localization::Get("ExtendStorage_Hint"), 22.0f, "Hint");
    hint.Place(ui::Anchor::TopStretch(), {0, 240}, {0, 56});
    hint.SetMargins({36, 0, 36, 0});
    hint.SetColor(window_style::kDarkText);

    m_BuyButton = &window_style::FrameButton(*m_MainContainer, "BuyButton", "",
                                             window_style::ButtonKind::Primary, 0, 250);
    m_BuyButton->SetSize({250, 80});
    m_BuyButton->SetFocusable(true);
    m_UpdradeCost = &purchase_window::PriceButton(*m_BuyButton, "icon_coin");
    m_NoMoneyTween = &purchase_window::AddShake(*m_BuyButton);
    Keep(m_BuyButton->OnClick().Subscribe([this](ui::Widget&) { OnBuy(); }));

    m_ClosingTween =
        &window_style::AddCloseTween(*m_MainContainer, ui::Vec2{}, [this] { CloseTweenDone(); });
    window_style::PlayOpenAnimation(*m_MainContainer);
}

ui::Widget* ExtendStorageWindow::FirstFocus()
{
    // The button's accessible text holds both the amount and the price, so focus starts on the
    // whole offer.
    return m_BuyButton;
}

void ExtendStorageWindow::Init()
{
    const Gameplay* game = Gameplay::Instance();
    m_CurrentAmount = game ? static_cast<float>(game->GetStorage()) : 0.0f;
    // Equal amounts mean there is nothing to count up when the window opens.
    m_GoalAmount = m_CurrentAmount;
    m_ExtensionAmount = static_cast<float>(ExtensionAmount());
    ShowAmounts();
    UpdatePriceLabel();
    // The screen height is asked for again here, as it may differ from the one the constructor
    // used.
    m_MainContainer->SetSize({kExtendStorageFrameWidth, FrameHeight()});
}

void ExtendStorageWindow::ShowAmounts()
{
    m_CurrentStorage->SetText(Grouped(m_CurrentAmount));
    m_Extenstion->SetText("+" + Grouped(m_ExtensionAmount));
    m_Extenstion->SetAccessibleText(
        purchase_window::Fill("Accessibility_StorageUpgrade_XX", Grouped(m_ExtensionAmount)));
}

void ExtendStorageWindow::UpdatePriceLabel()
{
    const Gameplay* game = Gameplay::Instance();
    const std::int32_t price = game ? game->GetStoragePrice() : 0;
    // A negative price would turn into a huge unsigned cost, so it is raised to 0 before the cast.
    const std::uint64_t cost = static_cast<std::uint64_t>(std::max(price, 0));
    m_UpdradeCost->SetText(Gameplay::FormatMoneyString(cost, false));
    // The flag is true when the price can't be paid. Money equal to the cost is enough: 500
    // against 500 gives false. Without a game the price always counts as out of reach.
    purchase_window::ShowPrice(*m_UpdradeCost, game == nullptr || game->GetMoney() < cost);
    // Asks for the extension afresh instead of using m_ExtensionAmount, which holds the remainder
    // of the count while a purchase is being animated.
    std::string spoken = Localization::Fill(Localization::Get("Accessibility_BuyStorage_XX_YY"),
                                            "XX", Grouped(static_cast<float>(ExtensionAmount())));
    spoken = Localization::Fill(spoken, "YY", Gameplay::FormatMoneyString(cost));
    m_BuyButton->SetAccessibleText(spoken);
}

bool ExtendStorageWindow::IsClosing() const
{
    // The tween's enabled state doubles as the closing flag, so nothing else may enable it while
    // the window is meant to stay open.
    return m_ClosingTween->IsEnabled();
}

void ExtendStorageWindow::OnBuy()
{
    Gameplay* game = Gameplay::Instance();
    if (game == nullptr || IsClosing()) {
        return;
    }
    // Read before the purchase, which raises the storage itself; taken afterwards, the sum would
    // include the extension twice.
    const std::int32_t goal = game->GetStorage() + ExtensionAmount();
    const auto bought = game_actions::Perform(actions::BuyStorage{});
    if (!game_actions::Done(bought)) {
        purchase_window::PlayShake(*m_NoMoneyTween, *m_BuyButton);
        purchase_window::PlaySound("error");
        // An empty result carries no refusal, so there is only the shake and the sound, with no
        // reason to speak.
        if (bought) {
            game_actions::SayRefusal(*bought->Refused());
        }
        return;
    }
    // Only the goal jumps, so purchases can overlap. From 100, buying 50 sets the goal to 150;
    // buying again when the label shows 120 sets it to 200 and leaves 80 to count.
    m_GoalAmount = static_cast<float>(goal);
    // What is still to count up, shown on the "+n" while it runs.
    m_ExtensionAmount = m_GoalAmount - m_CurrentAmount;
    UpdatePriceLabel();
    PlayUpgradeAnim();
    purchase_window::PlaySound(m_StorageUp);
    if (screen_speech::IsEnabled()) {
        // Speaks the simulation's storage, because the number on screen has only begun to count.
        screen_speech::Say(purchase_window::Fill("Accessibility_StorageExtended_XX",
                                                 Grouped(static_cast<float>(game->GetStorage()))));
        ScreenSystem::ShowBuyExtraStorageWindow(false);
    }
}

void ExtendStorageWindow::PlayUpgradeAnim()
{
    m_CountUpTween->SetEnabled(true);
    m_CountUpTween->SetStyle(ui::TweenStyle::PingPong);
    m_CountUpTween->ResetToBeginning();
    m_CountUpTween->PlayForward();
    // Lets Update start counting; until this is set it returns early.
    m_PlayUpgradeAnim = true;
    // A copy of the effect beside the original, so bursts of quick purchases overlap.
    auto& copy =
        m_UpgradeFX->Parent()->Add<ui::ParticleBurst>("UpgradeFXCopy", m_UpgradeFX->GetSettings());
    copy.Place(ui::Anchor::Center(), {0, 0}, {8, 8});
    copy.Play();
    // Every purchase adds a copy, so each is removed after two seconds to keep them from piling up
    // under the icon.
    copy.DestroyAfter(2.0f);
}

void ExtendStorageWindow::Update(float dt)
{
    GameWindow::Update(dt);
    if (!m_PlayUpgradeAnim) {
        return;
    }
    const Gameplay* game = Gameplay::Instance();
    // Half of the unmodified extension per second: 50 gives 25 a second, so a purchase takes two
    // seconds at modifier 1 and four at modifier 2.
    const float perSecond = game ? static_cast<float>(game->m_StoragePerExtension) * 0.5f : 50.0f;
    // At 25 a second, a frame of 0.1 s moves 2.5 units: 100 and "+50" become 102.5 and 47.5 before
    // rounding for display.
    if (m_CurrentAmount < m_GoalAmount) {
        const float step = perSecond * dt;
        m_CurrentAmount += step;
        m_ExtensionAmount = std::max(0.0f, m_ExtensionAmount - step);
    }
    // The last step can overshoot, so the amount is set to exactly the goal. A goal that isn't
    // above the shown amount ends the count in the same way.
    if (m_GoalAmount <= m_CurrentAmount) {
        m_CurrentAmount = m_GoalAmount;
        m_ExtensionAmount = 0.0f;
        m_PlayUpgradeAnim = false;
        m_CountUpTween->Stop();
        m_CountUpTween->SetEnabled(false);
        // The pulse may have been stopped at any size, so the scale is put back by hand.
        m_CurrentStorage->SetScale(1.0f);
        m_CurrentStorage->SetText(Grouped(m_CurrentAmount));
        // The label offers the next extension again.
        m_ExtensionAmount = static_cast<float>(ExtensionAmount());
        ShowAmounts();
        return;
    }
    m_CurrentStorage->SetText(Grouped(m_CurrentAmount));
    m_Extenstion->SetText("+" + Grouped(m_ExtensionAmount));
}

void ExtendStorageWindow::OnCancel()
{
    // The blur goes as the slide starts and not when it ends; CloseWindow doesn't touch it.
    ScreenSystem::BlurScreen(false);
    CloseWindow();
}

void ExtendStorageWindow::CloseWindow()
{
    // A second request during the slide must not start the tween again.
    if (IsClosing()) {
        return;
    }
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}

void ExtendStorageWindow::CloseTweenDone()
{
    ScreenSystem::ShowBuyExtraStorageWindow(false);
}
