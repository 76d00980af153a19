#pragma once
// The bar over every game screen: money, storage (a way to the market) and gems, the four
// quick-boost slots (a way to the castle's quests) and the rewarded-video offer with its draining
// ring. It refreshes its counters twice a second and speaks when storage fills up.
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <array>
#include <string>
#include <vector>

class TopMenu : public ui::Widget {
public:
    static constexpr const char* kResourcePath = "UIElements/TopMenu";
    static constexpr int kBoostIndicatorCount = 4;
    static constexpr int kAdRingDots = 20;

    TopMenu();
    ~TopMenu() override;

    static void Register(ScreenSystem::Registry& registry);
    // The menu that exists now, or null.
    static TopMenu* Instance() { return s_Instance; }
    // The gem counter's icon, where gained gems fly to; null without a top menu.
    static ui::Widget* GetGemSprite();

    void UpdateMoneyAndStorageDisplay();
    void UpdateAdOfferButton();
    void ShowWatchAdButton(bool bShow);
    // A building produced into a full storage: the storage counter pulses once.
    void StorageIsFullAlert();
    // Gained gems arrived: the gem counter's icon pops once.
    void PulseGemCounter();

    void OnBoostBarClicked();
    void OnGoToStorageButtonClicked();
    void OnWatchAdButton();

    void Update(float dt) override;
    // "StorageIsFullAlert" (sent by building buttons) pulses the storage counter; "UpdateStorage"
    // refreshes the counters; "OnLanguageChanged" the texts.
    void OnMessage(std::string_view message) override;

    ui::Label* m_MoneyLabel = nullptr;
    ui::Widget* m_MoneyLabel_Access = nullptr;
    ui::Label* m_StorageLabel = nullptr;
    ui::Button* m_StorageLabel_Access = nullptr;
    ui::Label* m_GemCountLabel = nullptr;
    ui::Widget* m_GemCountLabel_Access = nullptr;
    // The ring of dots around the offer button; as many are lit as the offer has time left.
    std::vector<ui::Sprite*> m_AdTimerProgress;
    ui::Button* m_WatchAdButton = nullptr;
    ui::ScaleTween* m_TweenStorageFull = nullptr;
    ui::ScaleTween* m_TweenStorageFullConstant = nullptr;
    std::array<ui::Sprite*, kBoostIndicatorCount> m_BoostIndicators{};
    std::array<int, kBoostIndicatorCount> m_BoostUsedStates{};
    std::array<ui::ColorTween*, kBoostIndicatorCount> m_BoostColorTweens{};
    std::array<ui::Sprite*, kBoostIndicatorCount> m_BoostGlowEffect{};
    std::string m_BoostLocked;
    std::string m_BoostActive;
    std::string m_BoostAvailable;
    bool m_StorageHadSpaceLeft = true;
    float m_PriceRecheckTimer = 1.0f;

    ui::Button* m_BoostBar = nullptr;
    ui::Sprite* m_GemSprite = nullptr;

private:
    void UpdateBoostIndicators();
    void UpdateBoostBarText();
    void SetAdProgress(float progress);

    static TopMenu* s_Instance;
    // Updates stop while the menu is hidden; a gap means it has just been shown again.
    double m_LastUpdateTime = -1.0;
    ui::Widget* m_StoragePulse = nullptr;
    ui::ScaleTween* m_GemPulse = nullptr;
};
