/*
 * Shows one boost slot by switching between three stacked layers and turns a tap into the action
 * that fits its state. EnableBoostButton binds the button to a slot and picks the layer; Update
 * then reads that slot on every call and picks again when a boost starts or ends. A tap on a free
 * slot leaves its index in BoostsScreen::CurrentSlotIndex, where the boost list finds it. When
 * this button later sees a boost running under that index, it plays the activation effect and
 * resets the index to -1.
 */
#include "ui/screens/castle/BoostButton.h"

#include "boosts/QuickBoost.h"
#include "boosts/QuickBoostSlot.h"
#include "core/Localization.h"
#include "simulation/Gameplay.h"
#include "ui/ScreenSystem.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/MenuText.h"
#include "ui/screens/castle/BoostsScreen.h"
#include "ui/screens/castle/CastleStyle.h"

#include <cmath>
#include <numbers>

BoostButton::BoostButton() : ui::Button("BoostButton", "ui_button_round")
{
    SetSize({kSize, kSize});
    SetFocusable(true);
    // The button itself is what the screen reader focuses, so the spoken texts are set on it and
    // not on a child label.
    m_Label_Access = this;

    m_EnabledLayer = &Add<ui::Widget>("EnabledLayer");
    m_EnabledLayer->SetAnchor(ui::Anchor::Fill());
    auto& empty = m_EnabledLayer->Add<ui::Sprite>("boost_potion_empty", "EmptyPotion");
    empty.SetAnchor(ui::Anchor::Fill());
    empty.SetMargins({22, 16, 22, 24});
    empty.SetPreserveAspect(true);
    auto& plus = m_EnabledLayer->Add<ui::Sprite>("icon_plus", "Plus");
    plus.Place(ui::Anchor::BottomRight(), {-12, -12}, {36, 36});
    plus.SetPreserveAspect(true);

    m_DisabledLayer = &Add<ui::Widget>("DisabledLayer");
    m_DisabledLayer->SetAnchor(ui::Anchor::Fill());
    auto& lock = m_DisabledLayer->Add<ui::Sprite>("icon_locked", "Lock");
    lock.SetAnchor(ui::Anchor::Fill());
    lock.SetMargins({30, 26, 30, 30});
    lock.SetPreserveAspect(true);
    lock.SetColor(menu_style::kDarkText);

    m_ActiveLayer = &Add<ui::Widget>("ActiveLayer");
    m_ActiveLayer->SetAnchor(ui::Anchor::Fill());
    m_BoostIcon = &m_ActiveLayer->Add<ui::Sprite>("boost_potion", "BoostIcon");
    m_BoostIcon->SetAnchor(ui::Anchor::Fill());
    m_BoostIcon->SetMargins({24, 12, 24, 40});
    m_BoostIcon->SetPreserveAspect(true);
    m_RemainingDurationBar = &m_ActiveLayer->Add<ui::ProgressBar>(
        "RemainingDurationBar", "ui_progress_frame", "ui_progress_fill_gold");
    m_RemainingDurationBar->Place(ui::Anchor::BottomStretch(), {0, -8}, {0, 30});
    m_RemainingDurationBar->SetMargins({8, 0, 8, 0});
    menu_style::ReplaceWithSeamless(m_RemainingDurationBar->Background(), {24, 20, 24, 20});
    menu_style::ReplaceWithSeamless(m_RemainingDurationBar->FillSprite(), {16, 12, 16, 12});
    m_RemainingDurationLabel =
        &m_RemainingDurationBar->Add<ui::Label>("", 18.0f, "RemainingDurationLabel");
    m_RemainingDurationLabel->SetAnchor(ui::Anchor::Fill());
    m_RemainingDurationLabel->SetMargins({4, 0, 4, 2});
    m_RemainingDurationLabel->SetFontStyle(ui::FontStyle::Bold);
    m_RemainingDurationLabel->SetColor(menu_style::kCream);
    m_RemainingDurationLabel->SetEffect(ui::TextEffect::Outline, {0.2f, 0.12f, 0.05f, 0.9f});
    m_RemainingDurationLabel->SetWrap(false);

    m_ActivationEffect = &Add<ui::ParticleBurst>("ActivationEffect");
    m_ActivationEffect->Place(ui::Anchor::Center(), {0, 0}, {10, 10});
    auto& fx = m_ActivationEffect->GetSettings();
    fx.count = 20;
    fx.sprite = "ui_particle_star";
    fx.startSize = 28.0f;
    fx.endSize = 6.0f;

    m_LockedTween = &AddTween<ui::ScaleTween>(1.0f, 1.15f, 0.3f);
    // The curve rises and falls within one run: the button swells to 1.15 halfway through and is
    // back at 1.0 after 0.3 seconds.
    m_LockedTween->SetCurve([](float t) { return std::sin(t * std::numbers::pi_v<float>); });
    m_LockedTween->Stop();

    // Until EnableBoostButton is called only the lock shows, which matches the initial
    // m_ButtonEnabled of false.
    m_ActiveLayer->SetVisible(false);
    m_EnabledLayer->SetVisible(false);
    Keep(OnClick().Subscribe([this](ui::Widget&) { OnBoostButtonClick(); }));
}

std::string BoostButton::DurationSpeech(float remaining, const std::string& boostID)
{
    int minutes = 0;
    float seconds = remaining;
    // Takes off whole minutes while more than 60 seconds are left: 125 gives 2 minutes and 5
    // seconds, while 120 stops at 1 minute and 60 seconds. The rest is then rounded to a whole
    // number.
    while (seconds > 60.0f) {
        ++minutes;
        seconds -= 60.0f;
    }
    std::string text = Localization::Get("Accessibility_BoostDuration_XX_YY");
    text = menu_text::Replace(text, "XX", std::to_string(minutes));
    text =
        menu_text::Replace(text, "YY", std::to_string(static_cast<int>(std::nearbyint(seconds))));
    return text + ", " + Localization::Get(boostID);
}

// Binds the button to a slot and sets its layers. It can be called again at any time, and Update
// does so with the stored values to redraw after a change. Without a game the slot is null and
// counts as having no boost.
void BoostButton::EnableBoostButton(bool bEnable, int slotIndex)
{
    m_ButtonEnabled = bEnable;
    m_SlotIndex = slotIndex;
    Gameplay* game = Gameplay::Instance();
    m_Slot = game != nullptr ? game->m_BoostsAndUpgrades.GetBoostSlot(slotIndex) : nullptr;
    const bool running = HasActiveBoost();
    m_ActiveLayer->SetVisible(running);
    m_EnabledLayer->SetVisible(bEnable && !running);
    m_DisabledLayer->SetVisible(!bEnable);
    // The text of a running boost is left to Update, which rewrites it with the time left.
    if (!running) {
        SetAccessibleText(Localization::Get(bEnable ? "Accessibility_BoostAvailable"
                                                    : "Accessibility_LockedBoostSlot"));
    }
}

bool BoostButton::HasActiveBoost() const
{
    return m_Slot != nullptr && m_Slot->GetQuickBoost() != nullptr;
}

void BoostButton::Update(float dt)
{
    ui::Button::Update(dt);
    if (!HasActiveBoost()) {
        // No boost is running but the free look is hidden, so one has just ended; binding again
        // brings back the empty potion and its spoken text.
        if (m_ButtonEnabled && !m_EnabledLayer->IsVisible()) {
            EnableBoostButton(true, m_SlotIndex);
        }
        return;
    }
    // The opposite case: a boost has started since the layers were last set.
    if (!m_ActiveLayer->IsVisible()) {
        EnableBoostButton(m_ButtonEnabled, m_SlotIndex);
    }
    const QuickBoost* boost = m_Slot->GetQuickBoost();
    // True once after a boost was chosen for this slot; the reset keeps the sound and burst from
    // repeating on the next call. A button not yet bound also has index -1, but without a slot it
    // has already returned above.
    if (BoostsScreen::CurrentSlotIndex == m_SlotIndex) {
        BoostsScreen::CurrentSlotIndex = -1;
        menu_style::PlaySound(m_BoostActivationSound);
        m_ActivationEffect->Play();
    }
    const std::string icon = boost->GetBoostIcon();
    if (m_BoostIcon->SpriteName() != (icon.empty() ? "boost_potion" : icon)) {
        m_BoostIcon->SetSprite(icon.empty() ? "boost_potion" : icon);
    }
    const float full = m_Slot->GetBoostDurationInSeconds();
    const float remaining = m_Slot->GetRemainingDurationInSeconds();
    // A duration of 0 gives an empty bar instead of a division by zero. With 90 of 600 seconds
    // left the bar stands at 0.15.
    m_RemainingDurationBar->SetValue(full > 0.0f ? remaining / full : 0.0f);
    m_RemainingDurationLabel->SetText(Gameplay::FormatTimeString(std::max(0.0f, remaining)));
    SetAccessibleText(DurationSpeech(remaining, boost->GetID()));
}

// A running boost is checked first, so its info window opens whether or not the button is enabled.
void BoostButton::OnBoostButtonClick()
{
    if (HasActiveBoost()) {
        ScreenSystem::ShowBoostInfoWindow(true, m_Slot);
        return;
    }
    if (!m_ButtonEnabled) {
        m_LockedTween->ResetToBeginning();
        m_LockedTween->PlayForward();
        menu_style::PlaySound("error");
        return;
    }
    // The index must be set before the boost list is used, because a row there ignores taps while
    // it is negative.
    BoostsScreen::CurrentSlotIndex = m_SlotIndex;
    castle_style::GoTo(ScreenSystem::ScreenId::Boosts);
}
