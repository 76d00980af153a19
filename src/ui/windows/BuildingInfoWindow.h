#pragma once
// The window in which the player decides what one building makes: the location's four
// products, the shown product's recipe with its ingredients, sale price and cycle time, and
// either the recipe's unlock price or the automation offer (money or gems). The product choice
// reaches the building when the window closes.
#include "core/Identifiers.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowInit.h"

#include <array>
#include <cstdint>
#include <functional>

namespace ui {
class Button;
class Label;
class PositionTween;
class RotationTween;
class Sprite;
class Toggle;
} // namespace ui

class Building;
class Location;

// One product of the row: its picture, a lock while its recipe is the next to buy, a question
// mark while further away.
class BuildingProductButton : public ui::Widget {
public:
    using Products = DatabaseIdentifiers::Products;
    using SelectProductDelegate = std::function<void(Products)>;

    BuildingProductButton();

    void Init(Products product, SelectProductDelegate callback, int iState, Products chosenProduct);
    void SetButtonState(int iState);
    void ProductButtonClicked();

    ui::Sprite* m_ProductTexture = nullptr;
    ui::Sprite* m_LockedIcon = nullptr;
    ui::Sprite* m_SecretIcon = nullptr;
    Products m_Product = Products::None;
    SelectProductDelegate m_ProductSelectedCallback;
    ui::Toggle* m_Toggle = nullptr;
};

class BuildingInfoWindow : public GameWindow, public WindowInitializer<Location*, Building*> {
public:
    using Products = DatabaseIdentifiers::Products;
    using LocationTypes = DatabaseIdentifiers::LocationTypes;

    static constexpr const char* kResourcePath = "UIElements/BuildingInfoWindow";
    static void Register(ScreenSystem::Registry& registry);

    BuildingInfoWindow();

    void Init(Location* location, Building* building) override;
    void ProductSelected(Products product);
    void SetIngredient(ui::Sprite& ingredientContainer, Products ingredient,
                       std::int32_t ingredientCount);
    void SetAutomationText();
    void Close();
    // The back key drops the window and the product chosen in it; the tutorial still hears that
    // it closed, so that its next step comes on the screen below.
    void OnBack() override;
    void CloseTweenDone();
    void OnBuyAutomationForGold();
    void OnBuyAutomationForGems();
    void OnAutomationButtonPressed(LocationTypes location, Building* building);
    void OnUnlockButtonPressed();

    void Update(float dt) override;

    ui::Widget* m_MainContainer = nullptr;
    BuildingProductButton* m_Product_1 = nullptr;
    BuildingProductButton* m_Product_2 = nullptr;
    BuildingProductButton* m_Product_3 = nullptr;
    BuildingProductButton* m_Product_4 = nullptr;
    std::array<ui::Widget*, 4> m_Products_Access{};

    ui::Widget* m_Container_0Ingredient = nullptr;
    ui::Sprite* m_Container_0Ingredient_Product = nullptr;
    ui::Widget* m_Container_1Ingredient = nullptr;
    ui::Sprite* m_Container_1Ingredient_I1 = nullptr;
    ui::Sprite* m_Container_1Ingredient_Product = nullptr;
    ui::Widget* m_Container_1Ingredient_Product_Access = nullptr;
    ui::Widget* m_Container_2Ingredients = nullptr;
    ui::Sprite* m_Container_2Ingredients_I1 = nullptr;
    ui::Sprite* m_Container_2Ingredients_I2 = nullptr;
    ui::Sprite* m_Container_2Ingredients_Product = nullptr;
    std::array<ui::Widget*, 2> m_Container_2Ingredient_Product_Access{};
    ui::Widget* m_Container_3Ingredients = nullptr;
    ui::Sprite* m_Container_3Ingredients_I1 = nullptr;
    ui::Sprite* m_Container_3Ingredients_I2 = nullptr;
    ui::Sprite* m_Container_3Ingredients_I3 = nullptr;
    ui::Sprite* m_Container_3Ingredients_Product = nullptr;
    std::array<ui::Widget*, 3> m_Container_3Ingredient_Product_Access{};

    ui::Label* m_DepartmentName = nullptr;
    ui::Label* m_ProductName = nullptr;
    ui::Label* m_ProductSalesPrice = nullptr;
    ui::Widget* m_ProductSalesPrice_Access = nullptr;
    ui::Widget* m_PriceAndCostInlay = nullptr;
    ui::Label* m_ProductProductionTime = nullptr;

    ui::Label* m_AutomationPriceGold = nullptr;
    ui::Label* m_AutomationPriceGems = nullptr;
    ui::Widget* m_AutomationPrice_Access = nullptr;
    ui::Widget* m_AutomationPriceGems_Access = nullptr;
    ui::Label* m_AutomationeHeader = nullptr;
    ui::Button* m_AutomateForGoldButton = nullptr;
    ui::Button* m_AutomateForGemsButton = nullptr;
    ui::Label* m_AutomationText = nullptr;
    ui::Label* m_AutomationTime = nullptr;
    ui::RotationTween* m_AutomationAnimationTween = nullptr;
    ui::Widget* m_AutomationInlay = nullptr;
    ui::PositionTween* m_NotEnoughMoneyTween = nullptr;
    ui::PositionTween* m_NotEnoughGemsTween = nullptr;

    ui::Label* m_UnlockPrice = nullptr;
    ui::Widget* m_UnlockPrice_Access = nullptr;
    ui::Widget* m_UnlockInlay = nullptr;
    ui::PositionTween* m_UnlockNotEnoughMoneyTween = nullptr;

    const char* m_UnlockProductSound = "level_up";
    const char* m_ErrorSound = "error";
    const char* m_AutomationSound = "boost";
    ui::PositionTween* m_ClosingTween = nullptr;

    Building* m_Building = nullptr;
    Location* m_Location = nullptr;
    LocationTypes m_LocationType = LocationTypes::None;
    Products m_ChosenProduct = Products::None;
    Products m_CurrentlySelectedProduct = Products::None;
    std::array<float, 4> m_RedColor{0.815f, 0.0f, 0.0f, 1.0f};
    ui::Widget* m_ArrowTarget_FirstProduct = nullptr;
    ui::Widget* m_ArrowTarget_OKButton = nullptr;
    ui::Widget* m_ArrowTarget_Automate = nullptr;
    bool m_IsInit = false;
    bool m_TipsTold = false;
    bool m_WaitingForCallback = false;

    // The OK button and the corner close control.
    ui::Button* m_OKButton = nullptr;
    ui::Button* m_CloseButton = nullptr;
    ui::Button* m_UnlockButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;
    ui::Widget* Heading() override;

private:
    void BuildProducts(ui::Widget& frame);
    void BuildRecipes(ui::Widget& frame);
    void BuildInlays(ui::Widget& frame);
    void ShowRecipe(Products product);
    ui::Color WindowRed() const;
    std::array<BuildingProductButton*, 4> ProductButtons() const;
    bool m_Closing = false;
};
