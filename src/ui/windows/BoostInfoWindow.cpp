/*
 * Shows the boost of one slot and lets the player cancel it. The constructor builds the widgets,
 * InitBoostInfoWindow fills in what stays the same, and Update rewrites the time left from the
 * slot. Cancelling goes from the button through a question to an action that names the slot by its
 * index. The slot is asked for its boost anew each time, because the boost can run out while the
 * window or the question is open.
 */
#include "ui/windows/BoostInfoWindow.h"

#include "boosts/QuickBoost.h"
#include "boosts/QuickBoostSlot.h"
#include "core/Localization.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/menus/MenuText.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/windows/WindowStyle.h"

namespace {

// The slot's number in the manager's list, or -1.
int SlotIndex(const QuickBoostSlot* slot)
{
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr || slot == nullptr) {
        return -1;
    }
    // Slots are compared by address. The cancel action takes a number, while the window holds only
    // the pointer.
    for (int i = 0; i < game->m_BoostsAndUpgrades.GetBoostSlotCount(); ++i) {
        if (game->m_BoostsAndUpgrades.GetBoostSlot(i) == slot) {
            return i;
        }
    }
    return -1;
}

} // namespace

void BoostInfoWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<BoostInfoWindow>(); });
}

BoostInfoWindow::BoostInfoWindow() : InfoWindowBase("BoostInfoWindow", 2.0f, 480.0f)
{
    ui::Widget& frame = *m_MainContainer;
    auto& glow = frame.Add<ui::Sprite>("ui_glow", "Glow");
    glow.Place(ui::Anchor::Top(), {0, 84}, {170, 150});
    glow.SetColor({1.0f, 0.85f, 0.55f, 0.85f});
    m_Image = &frame.Add<ui::Sprite>("boost_potion", "Image");
    m_Image->Place(ui::Anchor::Top(), {0, 96}, {124, 124});
    m_Image->SetPreserveAspect(true);
    m_Description = &frame.Add<ui::Label>("", 26.0f, "Description");
    m_Description->Place(ui::Anchor::TopStretch(), {0, 232}, {0, 80});
    m_Description->SetMargins({36, 0, 36, 0});
    m_Description->SetColor(window_style::kDarkText);
    m_Description->SetFocusable(true);
    m_RemainingLabel = &frame.Add<ui::Label>("", 24.0f, "RemainingLabel");
    m_RemainingLabel->Place(ui::Anchor::TopStretch(), {0, 316}, {0, 40});
    m_RemainingLabel->SetFontStyle(ui::FontStyle::Bold);
    m_RemainingLabel->SetColor(window_style::kHeadingText);
    m_RemainingLabel->SetFocusable(true);
    // Another name for the base window's header label: setting m_Name changes the heading, and the
    // cancel question reads the boost's name back from it.
    m_Name = m_HeaderLabel;

    m_CancelBoostButton = &window_style::FrameButton(frame, "CancelBoostButton", "",
                                                     window_style::ButtonKind::Danger, 0, 260);
    m_CancelBoostButton->SetFocusable(true);
    Keep(m_CancelBoostButton->OnClick().Subscribe([this](ui::Widget&) { OnCancelBoostButton(); }));
}

void BoostInfoWindow::InitBoostInfoWindow(QuickBoostSlot* boostSlot)
{
    FitFrame();
    m_OwnerSlot = boostSlot;
    m_Boost = boostSlot != nullptr ? boostSlot->GetQuickBoost() : nullptr;
    m_CancelBoostButton->SetText(Localization::Get("Boost_Cancel"), 26.0f);
    // For a missing or empty slot the picture and texts stay as the constructor left them.
    if (m_Boost == nullptr) {
        return;
    }
    const std::string icon = m_Boost->GetBoostIcon();
    m_Image->SetSprite(icon.empty() ? "boost_potion" : icon);
    m_Description->SetText(m_Boost->GetRewardDescription(m_Boost));
    m_Name->SetText(Localization::Get(m_Boost->GetID()));
    // Fills in the time left at once, so the label is not empty until the next frame.
    Update(0.0f);
}

void BoostInfoWindow::Update(float dt)
{
    InfoWindowBase::Update(dt);
    if (m_OwnerSlot == nullptr || IsClosing()) {
        return;
    }
    if (m_OwnerSlot->GetQuickBoost() == nullptr) {
        // It ran out while the window was open: nothing is left to cancel.
        m_CancelBoostButton->SetEnabled(false);
        m_RemainingLabel->SetText(Localization::Get("Accessibility_BoostRunOut"));
        return;
    }
    // The clamp keeps a remainder that has just dropped below zero from being shown as a negative
    // time.
    m_RemainingLabel->SetText(menu_text::Replace(
        Localization::Get("Boost_TimeLeft_XX"), "XX",
        Gameplay::FormatTimeString(std::max(0.0f, m_OwnerSlot->GetRemainingDurationInSeconds()))));
}

void BoostInfoWindow::OnCancelBoostButton()
{
    if (IsClosing() || m_OwnerSlot == nullptr || m_OwnerSlot->GetQuickBoost() == nullptr) {
        return;
    }
    // The answer may come after this window is gone. The callback therefore holds a handle and
    // tests it, where a captured `this` could dangle.
    ScreenSystem::ShowConfirmationWindow(
        Localization::Get("Boost_Cancel"),
        menu_text::Replace(Localization::Get("Boost_CancelConfirmation_XX"), "XX", m_Name->Text()),
        true,
        [handle = Handle<BoostInfoWindow>()] {
            if (BoostInfoWindow* window = handle.Get()) {
                window->OnCancelBoostConfirmed();
            }
        },
        nullptr);
}

void BoostInfoWindow::OnCancelBoostConfirmed()
{
    // The index is looked up only now, when the player has confirmed. Only a cancellation that
    // went through is announced, but the window closes either way.
    if (game_actions::Done(game_actions::Perform(actions::CancelBoost{SlotIndex(m_OwnerSlot)}))) {
        screen_speech::Say(Localization::Get("Accessibility_BoostCanceled"));
    }
    Close();
}

ui::Widget* BoostInfoWindow::FirstFocus()
{
    return m_HeaderLabel;
}

void BoostInfoWindow::Dismiss()
{
    ScreenSystem::ShowBoostInfoWindow(false, nullptr);
}
