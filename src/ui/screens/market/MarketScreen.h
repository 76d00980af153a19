#pragma once
// The market in the city: the storage's fill level with the ways to buy more room, and one row
// per product that has been in storage while the screen was open, each selling by slider or by
// fixed amounts. Rows stay for the life of the screen; a product sold out shows 0.
#include "core/Identifiers.h"
#include "ui/GameScreen.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ProgressBar.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/WidgetTweens.h"

#include <vector>

class MarketProductButton;

class MarketScreen : public GameScreen {
public:
    using Products = DatabaseIdentifiers::Products;
    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_Market";

    MarketScreen();
    ~MarketScreen() override;

    // The market screen, its rows and the popups they show.
    static void Register(ScreenSystem::Registry& registry);
    // The market screen created last, while it exists.
    static MarketScreen* Instance() { return s_Instance; }

    void UpdateMoneyAndStorageDisplay();
    void UpdateStorage();
    MarketProductButton* GetProductButton(Products product, bool addIfNotExists);
    void SellAllProducts();
    void BuyStorage_Small();
    void BuyExtraStorage();
    void LockUpdate(bool locked);
    void UpdateBuyStorageButtons() {}
    void UpdateMarketButtons() {}
    void Open() override {}
    void OnBack() override;
    void GoToNextScreen() override;

    std::string AccessibleText() const override;
    void Update(float dt) override;
    void OnMessage(std::string_view message) override;

    ui::Label* m_StorageUsageLabel = nullptr;
    ui::ProgressBar* m_StorageFillBar = nullptr;
    ui::Widget* m_StorageSize_Access = nullptr;
    ui::Button* m_Buy50Button = nullptr;
    ui::Label* m_Buy50CostLabel = nullptr;
    ui::Button* m_Buy100Button = nullptr;
    ui::Label* m_Buy100CostLabel = nullptr;
    ui::PositionTween* m_Buy50NoMoneyTween = nullptr;
    ui::PositionTween* m_Buy100NoMoneyTween = nullptr;
    ui::ScrollView* m_ScrollView = nullptr;
    ui::Grid* m_ProductGrid = nullptr;
    std::vector<MarketProductButton*> m_AllProductButtons;
    bool m_Locked = false;
    bool m_NeedsUpdate = false;
    float m_PriceRecheckTimer = 1.0f;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    void SetUpList();
    void FitListToWidth();
    void UpdateStoragePurchase();
    static std::int32_t ExtensionAmount();

    static MarketScreen* s_Instance;
    ui::Label* m_StorageTitle = nullptr;
    ui::Label* m_Buy50AmountLabel = nullptr;
    ui::Label* m_EmptyLabel = nullptr;
    bool m_ListSetUpPending = false;
    float m_ListWidth = 0.0f;
};
