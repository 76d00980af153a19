#pragma once
// The small animations of gains: gems that fly to the gem counter (GemPopup), a money amount
// that floats up and fades (MoneyPopup), a reward text that slides away (RewardPopup), and the
// market's sale popup, a coin amount rising from the slider ("UIElements/RewardPopup2D").
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <string>

class GemPopup : public ui::Widget {
public:
    static constexpr const char* kResourcePath = "UIElements/GemPopup";

    GemPopup();

    void Play(bool bSingleGem);
    void Hide();
    void PlayGemSound();

    // "PlaySingleGem" and "PlayDoubleGem" from the screen system.
    void OnMessage(std::string_view message) override;
    void Update(float dt) override;

    ui::Widget* m_GemGainedWidget = nullptr;
    ui::Label* m_GemGainedLabel = nullptr;
    ui::PositionTween* m_TweenPosition = nullptr;
    ui::AlphaTween* m_TweenAlpha = nullptr;
    ui::ScaleTween* m_TweenScale = nullptr;
    ui::ScaleTween* m_TweenScaleOut = nullptr;
    ui::Widget* m_TweenHelper = nullptr;

private:
    float m_HideTimer = -1.0f;
    float m_SecondSoundTimer = -1.0f;
    ui::Widget* m_Inner = nullptr;
};

class MoneyPopup : public ui::Widget {
public:
    static constexpr const char* kResourcePath = "UIElements/MoneyPopup";

    MoneyPopup();

    // Floats up from `position`'s place, half again as tall as it, showing the amount.
    void Init(int fValue, ui::Widget* position);
    void FadedOut();

    ui::Widget* m_Widget = nullptr;
    ui::Label* m_Value = nullptr;

private:
    ui::AlphaTween* m_Fade = nullptr;
    ui::PositionTween* m_Rise = nullptr;
};

class RewardPopup : public ui::Widget {
public:
    RewardPopup();

    // The text is shown and spoken; the popup slides down out of sight and goes.
    void Init(const std::string& sContent);

    ui::Widget* m_Widget = nullptr;
    ui::Label* m_RewardText = nullptr;
    ui::PositionTween* m_PositionTween = nullptr;
};

namespace popups {

inline constexpr const char* kSalePopupPath = "UIElements/RewardPopup2D";
inline constexpr const char* kQuestRewardPopupPath = "UIElements/RewardPopup2D_QuestButton";
inline constexpr const char* kRestartRewardPopupPath = "UIElements/RewardPopup2D_Improved";

// Registers the gem popup, the money popup, the reward popups and the sale popup.
void Register(ScreenSystem::Registry& registry);

} // namespace popups
