/*
 * Builds the brief pictures that fly, rise or slide away when something is gained. GemPopup is
 * played by message and hides itself on a timer, so it can be played again; MoneyPopup destroys
 * itself when its fade finishes; RewardPopup orders its own delayed destruction in Init. Their
 * constructors make the widgets and tweens, while Play and Init fill in the text and the path,
 * which can depend on where other widgets stand by then. The sale popup is a plain widget whose
 * tweens are fully set when it is made.
 */
#include "ui/menus/Popups.h"

#include "simulation/Gameplay.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/TopMenu.h"

#include <algorithm>
#include <initializer_list>

namespace {

ui::Label& PopupLabel(ui::Widget& parent, float size)
{
    auto& label = parent.Add<ui::Label>("", size, "Label");
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetColor(menu_style::kCream);
    label.SetEffect(ui::TextEffect::Outline, ui::Color{0.35f, 0.18f, 0.04f, 1.0f});
    label.SetWrap(false);
    return label;
}

// The market's sale popup: a coin amount that rises from the slider and fades.
std::unique_ptr<ui::Widget> MakeSalePopup()
{
    auto popup = std::make_unique<ui::Widget>("RewardPopup2D");
    popup->Place(ui::Anchor::Center(), {0, -30}, {240, 48});
    ui::Label& label = PopupLabel(*popup, 34.0f);
    label.SetAnchor(ui::Anchor::Fill());
    label.SetMargins({0, 0, 0, 0});
    label.SetColor({1.0f, 0.88f, 0.3f, 1.0f});
    popup->AddTween<ui::PositionTween>(ui::Vec2{0, -30}, ui::Vec2{0, -120}, 2.2f,
                                       ui::Ease::OutCubic);
    auto& fade = popup->AddTween<ui::AlphaTween>(1.0f, 0.0f, 0.8f, ui::Ease::InQuad);
    // The fade waits 1.4 seconds and lasts 0.8, so it ends together with the 2.2-second rise.
    fade.SetDelay(1.4f);
    return popup;
}

} // namespace

// --- GemPopup

GemPopup::GemPopup() : ui::Widget("GemPopup")
{
    SetAnchor(ui::Anchor::Fill());
    m_GemGainedWidget = &Add<ui::Widget>("GemGained");
    m_GemGainedWidget->Place(ui::Anchor::Center(), {0, 0}, {160, 160});
    // The nested widget lets two scale tweens work without overwriting each other: the outer one
    // grows as the gem appears, this one shrinks during the flight.
    m_Inner = &m_GemGainedWidget->Add<ui::Widget>("Inner");
    m_Inner->SetAnchor(ui::Anchor::Fill());
    auto& glow = m_Inner->Add<ui::Sprite>("ui_glow", "Glow");
    glow.Place(ui::Anchor::Center(), {0, 0}, {220, 220});
    glow.SetColor({0.6f, 0.85f, 1.0f, 0.9f});
    auto& gem = m_Inner->Add<ui::Sprite>("icon_gem", "Gem");
    gem.Place(ui::Anchor::Center(), {0, -8}, {110, 110});
    gem.SetPreserveAspect(true);
    m_GemGainedLabel = &PopupLabel(*m_Inner, 44.0f);
    m_GemGainedLabel->Place(ui::Anchor::Bottom(), {0, 10}, {160, 56});

    // A marker with the same anchor as the gem, so a position set on it can serve directly as the
    // end of the gem's flight.
    m_TweenHelper = &Add<ui::Widget>("TweenHelper");
    m_TweenHelper->Place(ui::Anchor::Center(), {0, 0}, {1, 1});

    m_TweenAlpha = &m_GemGainedWidget->AddTween<ui::AlphaTween>(0.0f, 1.0f, 0.25f);
    m_TweenScale =
        &m_GemGainedWidget->AddTween<ui::ScaleTween>(0.3f, 1.2f, 0.45f, ui::Ease::OutBack);
    m_TweenPosition = &m_GemGainedWidget->AddTween<ui::PositionTween>(
        ui::Vec2{0, 0}, ui::Vec2{0, 0}, 0.7f, ui::Ease::InCubic);
    // The gem has grown by 0.45 seconds, sets off at 0.75 and arrives at 1.45. The shrinking
    // starts at 0.85 and ends at the same moment.
    m_TweenPosition->SetDelay(0.75f);
    m_TweenScaleOut = &m_Inner->AddTween<ui::ScaleTween>(1.0f, 0.3f, 0.6f, ui::Ease::InQuad);
    m_TweenScaleOut->SetDelay(0.85f);
    for (ui::Tween* tween : std::initializer_list<ui::Tween*>{m_TweenAlpha, m_TweenScale,
                                                              m_TweenPosition, m_TweenScaleOut}) {
        // Nothing should move before Play has set the path and started them.
        tween->Stop();
    }
    m_TweenPosition->SetOnFinished([] {
        // Looked up on arrival, since the top menu may have gone while the gem was flying.
        if (TopMenu* top = TopMenu::Instance()) {
            top->PulseGemCounter();
        }
    });
}

void GemPopup::OnMessage(std::string_view message)
{
    if (message == "PlaySingleGem") {
        Play(true);
    } else if (message == "PlayDoubleGem") {
        Play(false);
    }
}

void GemPopup::Play(bool bSingleGem)
{
    PlayGemSound();
    // Two gems sound twice, a quarter of a second apart. The negative value switches the second
    // sound off, including one still pending from an earlier double gem.
    m_SecondSoundTimer = bSingleGem ? -1.0f : 0.25f;

    // An earlier flight leaves the gem at the counter, and the new one takes its start from this
    // position, so it has to return to the centre first.
    m_GemGainedWidget->SetPosition({0, 0});
    SetVisible(true);

    for (ui::Tween* tween : std::initializer_list<ui::Tween*>{m_TweenAlpha, m_TweenScale}) {
        tween->SetEnabled(true);
        tween->ResetToBeginning();
        tween->PlayForward();
    }

    // The marker goes where the gem counter's icon is; the flight ends there.
    ui::Vec2 target{0, 0};
    if (ui::Widget* gems = TopMenu::GetGemSprite()) {
        const ui::Vec2 local = WorldTransform().ApplyInverse(gems->WorldBounds().Center());
        // The converted point counts from the popup's top left corner, but the marker's position
        // counts from the centre. In a popup of 1920 by 1080, a counter at (1700, 50) becomes
        // (740, -490). Without a top menu the target stays at zero and the gem does not travel.
        target = local - ActualSize() * 0.5f;
    }
    m_TweenHelper->SetPosition(target);
    m_TweenPosition->SetFrom(m_GemGainedWidget->Position());
    m_TweenPosition->SetTo(m_TweenHelper->Position());
    for (ui::Tween* tween : std::initializer_list<ui::Tween*>{m_TweenPosition, m_TweenScaleOut}) {
        tween->SetEnabled(true);
        tween->ResetToBeginning();
        tween->PlayForward();
    }

    m_GemGainedLabel->SetText(bSingleGem ? "+1" : "+2");
    m_HideTimer = 2.0f;
}

void GemPopup::Update(float dt)
{
    // A timer at or below zero is idle, so each of the two fires once per Play.
    if (m_SecondSoundTimer > 0.0f) {
        m_SecondSoundTimer -= dt;
        if (m_SecondSoundTimer <= 0.0f) {
            PlayGemSound();
        }
    }
    if (m_HideTimer > 0.0f) {
        m_HideTimer -= dt;
        if (m_HideTimer <= 0.0f) {
            Hide();
        }
    }
}

void GemPopup::Hide()
{
    // Stops the countdown too, so that hiding early is not followed by a second hide from Update.
    m_HideTimer = -1.0f;
    SetVisible(false);
}

void GemPopup::PlayGemSound()
{
    menu_style::PlaySound("coin");
}

// --- MoneyPopup

MoneyPopup::MoneyPopup() : ui::Widget("MoneyPopup")
{
    Place(ui::Anchor::TopLeft(), {0, 0}, {220, 48});
    m_Widget = &Add<ui::Widget>("Widget");
    m_Widget->SetAnchor(ui::Anchor::Fill());
    m_Value = &PopupLabel(*m_Widget, 32.0f);
    m_Value->SetAnchor(ui::Anchor::Fill());
    m_Value->SetColor({1.0f, 0.88f, 0.3f, 1.0f});
    m_Rise =
        &AddTween<ui::PositionTween>(ui::Vec2{0, 0}, ui::Vec2{0, -90}, 1.4f, ui::Ease::OutCubic);
    m_Rise->Stop();
    m_Fade = &m_Widget->AddTween<ui::AlphaTween>(1.0f, 0.0f, 0.6f, ui::Ease::InQuad);
    // Delay and fade add up to 1.4 seconds, the length of the rise; the end of the fade then
    // destroys the popup.
    m_Fade->SetDelay(0.8f);
    m_Fade->SetOnFinished([this] { FadedOut(); });
}

void MoneyPopup::Init(int fValue, ui::Widget* position)
{
    // Without a widget to start from, the popup keeps its present size, place and path.
    if (position != nullptr) {
        const float height = static_cast<float>(static_cast<int>(1.5f * position->ActualSize().y));
        // A widget 50 high gives a height of 75 and a width of 300; one 30 high gives 45 and keeps
        // the starting width of 220, since four times 45 is less.
        SetSize({std::max(Size().x, 4.0f * height), height});
        ui::Vec2 at = position->WorldBounds().Center();
        if (Parent() != nullptr) {
            // Positions are relative to the parent, so the world point is brought into its space.
            at = Parent()->WorldTransform().ApplyInverse(at);
        }
        // Anchored to the parent's top left corner with the pivot in the middle, so that `at` can
        // be used unchanged as the popup's centre.
        SetAnchor({{0, 0}, {0, 0}, {0.5f, 0.5f}});
        m_Rise->SetFrom(at);
        m_Rise->SetTo(at + ui::Vec2{0, -1.5f * height});
        SetPosition(at);
    }
    // Negative amounts show as zero; without the clamp, the unsigned cast would turn -1 into an
    // enormous sum.
    m_Value->SetText(
        Gameplay::FormatMoneyString(static_cast<std::uint64_t>(std::max(0, fValue)), false));
    m_Rise->SetEnabled(true);
    m_Rise->ResetToBeginning();
    m_Rise->PlayForward();
    m_Fade->ResetToBeginning();
    m_Fade->PlayForward();
}

void MoneyPopup::FadedOut()
{
    Destroy();
}

// --- RewardPopup

RewardPopup::RewardPopup() : ui::Widget("RewardPopup")
{
    Place(ui::Anchor::Center(), {0, 0}, {440, 70});
    m_Widget = &Add<ui::Widget>("Widget");
    m_Widget->SetAnchor(ui::Anchor::Fill());
    menu_style::SlicedPicture(*m_Widget, "ui_ribbon", {100, 0, 100, 0}, "Ribbon");
    m_RewardText = &PopupLabel(*m_Widget, 28.0f);
    m_RewardText->SetAnchor(ui::Anchor::Fill());
    m_RewardText->SetMargins({52, 0, 52, 10});
    // A reward is a short line, but "no rewards this time" is a sentence in most languages.
    m_RewardText->SetWrap(true);
    m_RewardText->SetFocusable(true);
    m_PositionTween =
        &AddTween<ui::PositionTween>(ui::Vec2{0, 0}, ui::Vec2{0, 0}, 1.6f, ui::Ease::InQuad);
    m_PositionTween->SetDelay(1.4f);
    m_PositionTween->Stop();
}

void RewardPopup::Init(const std::string& sContent)
{
    m_RewardText->SetText(sContent);
    m_RewardText->SetAccessibleText(sContent);
    // The slide starts from wherever the popup stands now and keeps its x, so place it before
    // calling Init.
    const ui::Vec2 from = Position();
    m_PositionTween->SetFrom(from);
    m_PositionTween->SetTo({from.x, ScreenSystem::SlideOutDistance()});
    m_PositionTween->SetEnabled(true);
    m_PositionTween->ResetToBeginning();
    m_PositionTween->PlayForward();
    // The slide waits 1.4 seconds and lasts 1.6, so it is over half a second before the popup
    // goes.
    DestroyAfter(3.5f);
}

// --- registration

namespace popups {

void Register(ScreenSystem::Registry& registry)
{
    registry.Register(GemPopup::kResourcePath, [] { return std::make_unique<GemPopup>(); });
    registry.Register(MoneyPopup::kResourcePath, [] { return std::make_unique<MoneyPopup>(); });
    // Both reward paths build the same class and differ here only in their key.
    for (const char* path : {kQuestRewardPopupPath, kRestartRewardPopupPath}) {
        registry.Register(path, [] { return std::make_unique<RewardPopup>(); });
    }
    registry.Register(kSalePopupPath, [] { return MakeSalePopup(); });
}

} // namespace popups
