#pragma once
// One quick-boost slot on the quests screen, in three looks: free (a tap chooses a boost for
// it), running (its boost's picture, a bar and the time left; a tap opens its info window) and
// locked.
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/ProgressBar.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <string>

class QuickBoostSlot;

class BoostButton : public ui::Button {
public:
    static constexpr float kSize = 112.0f;

    BoostButton();

    void EnableBoostButton(bool bEnable, int slotIndex);
    void OnBoostButtonClick();
    bool HasActiveBoost() const;
    bool IsButtonEnabled() const { return m_ButtonEnabled; }
    void Update(float dt) override;

    // What the reader says of a running boost with `remaining` seconds left: whole minutes only
    // while more than a minute is left, so a minute reads as 0 minutes and 60 seconds.
    static std::string DurationSpeech(float remaining, const std::string& boostID);

    ui::Widget* m_EnabledLayer = nullptr;
    ui::Widget* m_DisabledLayer = nullptr;
    ui::Widget* m_ActiveLayer = nullptr;
    ui::ProgressBar* m_RemainingDurationBar = nullptr;
    ui::Label* m_RemainingDurationLabel = nullptr;
    ui::Widget* m_Label_Access = nullptr;
    ui::ScaleTween* m_LockedTween = nullptr;
    std::string m_BoostActivationSound = "boost";
    bool m_ButtonEnabled = false;
    int m_SlotIndex = -1;
    QuickBoostSlot* m_Slot = nullptr;
    ui::ParticleBurst* m_ActivationEffect = nullptr;

private:
    ui::Sprite* m_BoostIcon = nullptr;
};
