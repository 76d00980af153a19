#pragma once
// The merchant's stall: the stored order, one row per wanted product with what is still wanted
// and what the storage holds, or, without an order, the panel that offers a new one for a
// merchant token and the wait until the next. Orders are only shown: nothing is delivered yet.
#include "progression/Merchant.h"
#include "ui/GameScreen.h"

#include <array>
#include <string>

namespace ui {
class Button;
class Label;
class Slider;
class Sprite;
} // namespace ui

// One task of the order, as a market row shows a product: its picture, the units still wanted
// (a check mark once none are), the units in storage, and a slider for an amount to deliver.
class DealSlider : public ui::Widget {
public:
    static constexpr float kHeight = 118.0f;
    DealSlider();
    void InitTask(const Merchant::MerchantTask& task);
    // The units the slider stands on now.
    std::int32_t ChosenAmount() const;
    void OnSliderReleased();
    void Update(float dt) override;

    Merchant::MerchantTask m_Task;
    ui::Sprite* m_ProductTexture = nullptr;
    ui::Label* m_ProductName = nullptr;
    ui::Label* m_WantedLabel = nullptr;
    ui::Sprite* m_CheckMark = nullptr;
    ui::Label* m_InStorageLabel = nullptr;
    ui::Slider* m_SaleSlider = nullptr;

private:
    void Refresh();
    float m_RefreshTimer = 0.5f;
};

class MerchantScreen : public GameScreen {
public:
    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_Merchant";
    static constexpr const char* kMerchantCurrency = "MQ";

    MerchantScreen();
    ~MerchantScreen() override;
    static void Register(ScreenSystem::Registry& registry);
    static MerchantScreen* Instance() { return s_Instance; }

    void UpdateDisplay();
    void ActivateQuest();
    void OnBack() override;
    void Open() override;
    void Update(float dt) override;
    std::string AccessibleText() const override;

    ui::Widget* m_NewOfferContainer = nullptr;
    ui::Button* m_NewOfferButton = nullptr;
    ui::Label* m_GemCostLabel = nullptr;
    ui::Label* m_TimerLabel = nullptr;
    ui::Widget* m_SalesContainer = nullptr;
    std::array<DealSlider*, Merchant::kTaskCount> m_TaskContainers{};
    float m_TimeToNextQuestInSec = -1.0f;
    bool m_QuestAvailable = true;
    bool m_WaitingForActivation = false;
    float m_RefreshServerTimer = -1.0f;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    static MerchantScreen* s_Instance;
    ui::Label* m_OrderTitle = nullptr;
    ui::Label* m_NoOrderText = nullptr;
};
