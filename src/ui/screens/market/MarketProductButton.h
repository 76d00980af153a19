#pragma once
// One row of the market: a product's picture, name, count and unit price, a slider that sells
// the amount chosen when the thumb is let go, four fixed sell buttons (all, 50, 10, 1) and a lock
// that keeps the slider from being used by accident. The lock is kept in the preference store.
#include "core/Identifiers.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/Slider.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <array>
#include <cstdint>
#include <string>

class MarketProductButton : public ui::Widget {
public:
    using Products = DatabaseIdentifiers::Products;

    static constexpr const char* kResourcePath = "UIElements/MarketProductButton";
    static constexpr float kRowHeight = 176.0f;
    static constexpr float kSliderHeight = 32.0f;

    MarketProductButton();

    // The amount a slider value chooses out of `count`: the nearest whole unit, a half going to
    // the even neighbour.
    static std::int32_t AmountForSliderValue(float value, std::int32_t count);
    // The preference-store key of a product's lock: "ButtonLocked_" + the product's name.
    static std::string LockKey(Products product);

    void Init(Products product);
    void UpdateProductCount();
    void SliderMoved();
    void ThumbReleased(ui::Widget& sender, bool bDown);
    void SellProduct(std::int32_t currentSaleCount);
    void OnSellOne(std::int32_t amount);
    void OnSellTen(std::int32_t amount);
    void OnSellFifty(std::int32_t amount);
    void OnSellAll();
    void OnLockButtonClicked();
    void LockButton(bool bButtonLocked);
    void AmountUpdateTweenDone() { m_AmountScaleTweenDone = true; }

    // The list routine of the market: back to 0, the thumb 1.75 times the slider's height.
    void ResetSlider();

    void Update(float dt) override;
    void OnMessage(std::string_view message) override;

    ui::Widget* m_Container = nullptr;
    ui::Label* m_ProductName = nullptr;
    ui::Label* m_CurrentProductAmount = nullptr;
    ui::Label* m_SalesPrice = nullptr;
    ui::Label* m_CurrentSalesAmount = nullptr;
    ui::Sprite* m_ProductTexture = nullptr;
    ui::Slider* m_SaleSlider = nullptr;
    ui::Button* m_SliderThumb = nullptr;
    ui::Sprite* m_SliderArrowSprite = nullptr;
    std::int32_t m_PreviousSalesCountHelper = 0;
    ui::Widget* m_SalePriceInaly = nullptr;
    ui::ScaleTween* m_SaleScaleTween = nullptr;
    bool m_AmountScaleTweenDone = true;
    ui::ParticleBurst* m_SalesFX = nullptr;
    std::uint32_t m_SalePrice = 0;
    std::int32_t m_ProductCount = 0;
    Products m_Product = Products::None;
    ui::Widget* m_ArrowTargetSlider = nullptr;
    ui::Widget* m_NormalContainer = nullptr;
    ui::Widget* m_BlindModeContainer = nullptr;
    ui::Sprite* m_LockSprite = nullptr;
    ui::Sprite* m_ProductBackground = nullptr;
    ui::Button* m_LockButton = nullptr;
    ui::ScaleTween* m_LockTween = nullptr;
    bool m_ButtonLocked = false;
    bool m_IsDragging = false;
    float m_RefreshTimer = -1.0f;
    ui::Widget* m_ProductName_Access = nullptr;
    std::array<ui::Button*, 4> m_SellButtons_Access{};
    std::array<ui::Button*, 4> m_SellButtons{};

private:
    void RefreshTexts();
    void PlaceInlay();
    static std::int32_t StorageCount(Products product);

    ui::Sprite* m_UnlockedSprite = nullptr;
    ui::Sprite* m_TrackPicture = nullptr;
    std::int32_t m_LastSoundAmount = -1;
};
