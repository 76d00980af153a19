/*
 * Lets the player choose what a building makes, buy recipes and pay to automate the building. Init
 * fills the window from the database and the game state, then calls ProductSelected, which shows
 * one product and keeps it as the choice if its recipe is owned. Purchases run as game actions: a
 * new recipe sets the whole window up again, while automation only switches its own part. Close
 * hands the choice to the building; a building without a product gets it at once. m_IsInit keeps
 * the set-up from announcing a choice the player did not make.
 */
#include "ui/windows/BuildingInfoWindow.h"

#include "boosts/BoostBase.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "guidance/TipsManagement.h"
#include "simulation/Building.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/location/LocationUi.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Products = DatabaseIdentifiers::Products;

std::string GoldCoins(std::uint64_t price)
{
    return Gameplay::FormatMoneyString(price, false) + " " + Localization::Get("GoldCoins");
}

} // namespace

ui::Widget* BuildingInfoWindow::Heading()
{
    return m_DepartmentName;
}

ui::Widget* BuildingInfoWindow::FirstFocus()
{
    // The keyboard starts on the products.
    if (m_Product_1->m_Toggle->IsEnabled()) {
        return m_Product_1->m_Toggle;
    }
    return m_OKButton;
}

ui::Color BuildingInfoWindow::WindowRed() const
{
    return {m_RedColor[0], m_RedColor[1], m_RedColor[2], m_RedColor[3]};
}

// The order matters: Init pairs the button at each index with the product at the same index in the
// location's list.
std::array<BuildingProductButton*, 4> BuildingInfoWindow::ProductButtons() const
{
    return {m_Product_1, m_Product_2, m_Product_3, m_Product_4};
}

// Runs at opening and again after a recipe purchase, so it resets the buttons and recipe
// containers before filling them. With a null argument, or without database or game, it returns
// and changes nothing.
void BuildingInfoWindow::Init(Location* location, Building* building)
{
    const Database* db = Database::Instance();
    const Gameplay* game = Gameplay::Instance();
    if (location == nullptr || building == nullptr || db == nullptr || game == nullptr) {
        return;
    }
    // Setting the window up again (after a recipe purchase) restores the building's product
    // quietly; only the player's own choice is announced.
    m_IsInit = false;
    m_Building = building;
    m_Location = location;
    // Starting from the current product means that closing without a new choice hands the building
    // the same product again.
    m_ChosenProduct = building->m_Product;
    m_LocationType = location->m_LocationType;
    m_DepartmentName->SetText(db->GetLocationName(m_LocationType));

    const auto buttons = ProductButtons();
    for (BuildingProductButton* button : buttons) {
        // Each button starts in state 2. Those within reach get another state from their Init
        // below; the others keep this one.
        button->SetButtonState(2);
    }
    const std::vector<Products> products = db->GetProductListForDepartment(m_LocationType);

    // Only the first locked product is read out with its price. With the first two of four recipes
    // owned, the third names its price and the fourth says that the previous one must be unlocked
    // first.
    bool firstLocked = true;
    for (std::size_t i = 0; i < buttons.size() && i < products.size(); ++i) {
        const Products product = products[i];
        std::string text = db->GetProductName(product);
        if (!game->HasRecipe(product)) {
            if (firstLocked) {
                text += ", " + Localization::Get("Accessibility_UnlockPrice") + " " +
                        GoldCoins(db->GetProductRecipePrice(product));
                firstLocked = false;
            } else {
                text += ": " + Localization::Get("Accessibility_YouMustUnlockPrevProduct");
            }
        }
        m_Products_Access[i]->SetAccessibleText(text);
    }

    auto select = [this](Products product) { ProductSelected(product); };
    for (std::size_t i = 0; i < buttons.size() && i < products.size(); ++i) {
        const Products product = products[i];
        // 0 is an owned recipe, 1 the one that can be bought next because its predecessor is
        // owned, -1 one further away. With the first two of four owned, the states are 0, 0, 1 and
        // -1. The first product has no predecessor, so without its recipe it stays at -1.
        int state = -1;
        if (game->HasRecipe(product)) {
            state = 0;
        } else if (i > 0 && game->HasRecipe(products[i - 1])) {
            state = 1;
        }
        if (state >= 0) {
            buttons[i]->Init(product, select, state, m_ChosenProduct);
        } else {
            // Further away: the button stays a secret, but still knows its product.
            buttons[i]->m_Product = product;
            buttons[i]->m_Toggle->SetOn(false, false);
        }
    }

    // ShowRecipe brings back the container that fits. Hiding all four here matters when no product
    // is chosen, as ShowRecipe is not called then.
    for (ui::Widget* container : {m_Container_0Ingredient, m_Container_1Ingredient,
                                  m_Container_2Ingredients, m_Container_3Ingredients}) {
        container->SetVisible(false);
    }

    if (building->m_Manual) {
        m_AutomationText->SetText(Localization::Get("Automate_Building"));
        const std::uint32_t gold = db->GetAutomationPrice(m_LocationType);
        const std::uint32_t gems = db->GetAutomationPrice_Gems(m_LocationType);
        m_AutomationPriceGold->SetText(Gameplay::FormatMoneyString(gold, true));
        m_AutomationPriceGems->SetText(Gameplay::FormatMoneyString(gems, true));
        m_AutomationPrice_Access->SetAccessibleText(
            Localization::Get("Accessibility_AutomationPrice") + " " + GoldCoins(gold));
        m_AutomationPriceGems_Access->SetAccessibleText(
            Localization::Get("Accessibility_AutomationPrice") + " " +
            Gameplay::FormatMoneyString(gems, false) + " " +
            Localization::Get("Accessibility_Gems"));
        // Red is only a hint: the button stays enabled and the purchase action decides. Having
        // exactly the price is enough, so 500 coins against a price of 500 stay white.
        m_AutomationPriceGold->SetColor(game->GetMoney() < gold ? WindowRed() : ui::Color::White());
        m_AutomationPriceGems->SetColor(game->GetPlayerGemCount() < gems ? WindowRed()
                                                                         : ui::Color::White());
        m_AutomationTime->SetVisible(false);
        m_AutomationAnimationTween->Target().SetVisible(false);
        m_AutomationeHeader->SetVisible(true);
        m_AutomationText->SetVisible(false);
        m_AutomateForGoldButton->SetVisible(true);
        m_AutomateForGemsButton->SetVisible(true);
        m_AutomateForGoldButton->SetEnabled(true);
        m_AutomateForGemsButton->SetEnabled(true);
    } else {
        // The labels and buttons end up as OnAutomationButtonPressed leaves them after a purchase;
        // keep the two in step.
        m_AutomationPrice_Access->SetAccessibleText(Localization::Get("Automated_Building"));
        m_AutomationInlay->SetVisible(true);
        m_AutomateForGoldButton->SetVisible(false);
        m_AutomateForGemsButton->SetVisible(false);
        m_AutomationeHeader->SetVisible(false);
        m_AutomationAnimationTween->Target().SetVisible(true);
        m_AutomationAnimationTween->SetEnabled(true);
        // Rewound first, so that the animation plays from its start when the window is set up
        // again.
        m_AutomationAnimationTween->ResetToBeginning();
        m_AutomationAnimationTween->PlayForward();
        m_AutomationText->SetText(Localization::Get("Automated_Building"));
        m_AutomationText->SetVisible(true);
        m_AutomationTime->SetVisible(true);
        m_AutomationTime->SetText(building->GetRemainingWakeTimeAsString());
    }

    // Runs while m_IsInit is still false, which keeps ProductSelected from announcing the restored
    // product.
    if (m_ChosenProduct != Products::None) {
        ProductSelected(m_ChosenProduct);
    } else {
        m_ProductName->SetText("");
        m_UnlockInlay->SetVisible(false);
        m_PriceAndCostInlay->SetVisible(false);
        // Overrides the automated branch above, which has just shown this inlay: it stays hidden
        // until a product is chosen.
        m_AutomationInlay->SetVisible(false);
        m_ProductName->SetText(Localization::Get("ChooseProduct"));
    }
    // Has to come after the ProductSelected call above; from here on a changed choice is
    // announced.
    m_IsInit = true;
    // Set up again after a recipe purchase, the window is still the one the tips know.
    if (TipsManagement* tips = TipsManagement::Instance(); tips != nullptr && !m_TipsTold) {
        m_TipsTold = true;
        tips->OnBuildingInfoWindowOpened(m_LocationType);
    }
}

// Called by the product buttons, by Init and after a recipe purchase. A product whose recipe is
// not owned is shown with its unlock price but does not become the choice.
void BuildingInfoWindow::ProductSelected(Products product)
{
    const Database* db = Database::Instance();
    Gameplay* game = Gameplay::Instance();
    if (db == nullptr || game == nullptr || m_Building == nullptr) {
        return;
    }
    m_ProductName->SetText(
        Localization::Get("Product_" + std::string(DatabaseIdentifiers::ProductTypeName(product))));

    auto showSalePrice = [&](Products shown) {
        const std::uint32_t price = db->GetProductSalePrice(shown);
        m_ProductSalesPrice->SetText(Gameplay::FormatMoneyString(price, false));
        m_ProductSalesPrice_Access->SetAccessibleText(std::to_string(price) + " " +
                                                      Localization::Get("GoldCoins"));
    };
    showSalePrice(product);

    const float speed = game->m_BoostsAndUpgrades.GetPercentageModifier(
        BoostBase::RewardType::ProductionSpeed, db->GetProductLocation(product), false);
    std::string time = location_ui::OneDecimal(db->GetProductionTime(product)) + "s";
    // A modifier below 1 turns the time green. The colour marks are part of the text itself, so
    // they are left out while the reader is on.
    if (speed < 1.0f && !screen_speech::IsEnabled()) {
        time = "[00FF00]" + time + "[-]";
    }
    m_ProductProductionTime->SetText(time);

    const bool owned = product != Products::None && game->HasRecipe(product);
    // Has to stand before m_CurrentlySelectedProduct is overwritten, or the product would always
    // equal the one already shown and nothing would be announced.
    if (m_IsInit && product != Products::None && product != m_CurrentlySelectedProduct && owned) {
        screen_speech::Say(
            location_ui::Replace(Localization::Get("Accessibility_ThisExpansionWillNowProduce_XX"),
                                 "XX", db->GetProductName(product)));
    }
    m_CurrentlySelectedProduct = product;
    // Looking at a locked product leaves m_ChosenProduct alone: after choosing an owned product
    // and then viewing a locked one, Close still hands over the owned one.
    if (owned) {
        m_ChosenProduct = product;
        // A building without a product starts on the choice at once. One that already has a
        // product is changed only by Close, so trying several buttons does not switch its
        // production each time.
        if (m_Building->m_Product == Products::None) {
            game_actions::Perform(
                actions::SelectProduct{m_LocationType, m_Building->m_Index, product});
        }
    }

    Products shown = product;
    if (product != Products::None) {
        const bool hasList = db->GetProductData(product) != nullptr;
        if (hasList) {
            ShowRecipe(product);
            if (owned) {
                // An owned product shows the automation part and a locked one the unlock part;
                // each branch hides the other's inlay.
                m_AutomationInlay->SetVisible(true);
                SetAutomationText();
                m_UnlockInlay->SetVisible(false);
            } else {
                m_AutomationInlay->SetVisible(false);
                m_UnlockInlay->SetVisible(true);
                const std::uint32_t recipe = db->GetProductRecipePrice(product);
                m_UnlockPrice->SetText(Gameplay::FormatMoneyString(recipe, true));
                m_UnlockPrice_Access->SetAccessibleText(GoldCoins(recipe));
                m_UnlockPrice->SetColor(game->GetMoney() < recipe ? WindowRed()
                                                                  : ui::Color::White());
            }
        } else {
            // Without product data no recipe is drawn, and the price below is looked up for None
            // instead.
            shown = Products::None;
        }
    }
    m_PriceAndCostInlay->SetVisible(true);
    // Written a second time because `shown` may have become None since the first call.
    showSalePrice(shown);

    // Exactly the shown product is marked.
    for (BuildingProductButton* button : ProductButtons()) {
        // The second test matters when None is selected: a button whose product is None would
        // otherwise match and be marked.
        button->m_Toggle->SetOn(button->m_Product == m_CurrentlySelectedProduct &&
                                    button->m_Product != Products::None,
                                false);
    }
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->OnProductSelected(m_LocationType, product);
    }
}

// Chooses the container by the number of ingredients and fills its pictures and reader texts.
// Expects a database, which ProductSelected has checked before calling.
void BuildingInfoWindow::ShowRecipe(Products product)
{
    const Database* db = Database::Instance();
    const auto ingredients = db->GetIngredientsForProduct(product);
    const auto counts = db->GetIngredientsCountForProduct(product);
    // The shorter list decides, so each ingredient shown has its count.
    const std::size_t n = std::min(ingredients.size(), counts.size());
    struct Layout {
        ui::Widget* container;
        ui::Sprite* product;
        std::array<ui::Sprite*, 3> ingredients;
    };
    // The index in this table is the number of ingredients, and the row at index n holds n
    // ingredient pictures. The loop at the end relies on this when it uses them without a null
    // test.
    const std::array<Layout, 4> layouts{{
        {m_Container_0Ingredient, m_Container_0Ingredient_Product, {}},
        {m_Container_1Ingredient,
         m_Container_1Ingredient_Product,
         {m_Container_1Ingredient_I1, nullptr, nullptr}},
        {m_Container_2Ingredients,
         m_Container_2Ingredients_Product,
         {m_Container_2Ingredients_I1, m_Container_2Ingredients_I2, nullptr}},
        {m_Container_3Ingredients,
         m_Container_3Ingredients_Product,
         {m_Container_3Ingredients_I1, m_Container_3Ingredients_I2, m_Container_3Ingredients_I3}},
    }};
    // With two ingredients only the third container becomes visible. With four or more no index
    // matches, all containers are hidden, and the test below ends the method.
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        layouts[i].container->SetVisible(i == n);
    }
    if (n >= layouts.size()) {
        return;
    }
    const Layout& layout = layouts[n];
    layout.product->SetSprite(db->GetProductSpriteName(product));
    // The reader's text belongs to the slot around the picture, not to the picture itself.
    if (ui::Widget* slot = layout.product->Parent()) {
        slot->SetAccessibleText(db->GetProductName(product));
    }
    for (std::size_t i = 0; i < n; ++i) {
        ui::Sprite* picture = layout.ingredients[i];
        SetIngredient(*picture, ingredients[i], counts[i]);
        if (ui::Widget* slot = picture->Parent()) {
            slot->SetAccessibleText(std::to_string(counts[i]) + " " +
                                    db->GetProductName(ingredients[i]));
        }
    }
}

// Sets the picture and then looks among its siblings for the label that carries the count. Without
// a parent only the picture changes.
void BuildingInfoWindow::SetIngredient(ui::Sprite& ingredientContainer, Products ingredient,
                                       std::int32_t ingredientCount)
{
    const Database* db = Database::Instance();
    const Gameplay* game = Gameplay::Instance();
    if (db == nullptr || game == nullptr) {
        return;
    }
    ingredientContainer.SetSprite(db->GetProductSpriteName(ingredient));
    ui::Widget* parent = ingredientContainer.Parent();
    if (parent == nullptr) {
        return;
    }
    for (const auto& child : parent->Children()) {
        if (auto* label = dynamic_cast<ui::Label*>(child.get())) {
            label->SetText(std::to_string(ingredientCount));
            // The stored amount is compared as a float: for a need of 3, a stock of 3 is white and
            // one of 2.5 is red.
            const bool stored =
                game->GetProductCountInStorage(ingredient) >= static_cast<float>(ingredientCount);
            label->SetColor(stored ? ui::Color::White() : location_ui::RedColor());
            // Only the first label beside the picture is the count; later ones keep their text.
            break;
        }
    }
}

void BuildingInfoWindow::SetAutomationText()
{
    if (m_Building == nullptr) {
        return;
    }
    m_AutomationText->SetText(
        Localization::Get(m_Building->m_Manual ? "Automate_Building" : "Automated_Building"));
}

void BuildingInfoWindow::Update(float dt)
{
    GameWindow::Update(dt);
    // The time label is hidden for a manual building, so its visibility decides whether there is a
    // time to refresh.
    if (m_Building != nullptr && m_AutomationTime->IsVisible()) {
        m_AutomationTime->SetText(m_Building->GetRemainingWakeTimeAsString());
    }
}

void BuildingInfoWindow::OnUnlockButtonPressed()
{
    const Database* db = Database::Instance();
    Gameplay* game = Gameplay::Instance();
    if (db == nullptr || game == nullptr || m_Location == nullptr || m_Building == nullptr) {
        return;
    }
    // Copied because Init below can move m_CurrentlySelectedProduct back to the product the
    // building is making.
    const Products product = m_CurrentlySelectedProduct;
    const auto bought = game_actions::Perform(actions::BuyRecipe{product});
    if (!game_actions::Done(bought)) {
        location_screen::PlayJiggle(*m_UnlockNotEnoughMoneyTween);
        // The result can be empty, and then there is no refusal to read out; the shake and the
        // error sound come in both cases.
        if (bought) {
            game_actions::SayRefusal(*bought->Refused());
        }
        location_ui::PlaySound(m_ErrorSound);
        return;
    }
    // Puts the buttons into their new states: the bought product becomes owned, and the one after
    // it may come within reach.
    Init(m_Location, m_Building);
    // Init has gone back to the building's own product, so the bought one is selected again. It
    // becomes the choice that Close hands over, and a building without a product starts on it now.
    ProductSelected(product);
    location_ui::PlaySound(m_UnlockProductSound);
    screen_speech::Say(
        location_ui::Replace(Localization::Get("Accessibility_YouHaveUnlockedProdcut_XX"), "XX",
                             db->GetProductName(product)));
}

void BuildingInfoWindow::OnBuyAutomationForGold()
{
    const Database* db = Database::Instance();
    Gameplay* game = Gameplay::Instance();
    // A press is ignored while a gem purchase is running and once the building is automated, so
    // automation is not paid for twice.
    if (m_WaitingForCallback || db == nullptr || game == nullptr || m_Building == nullptr ||
        !m_Building->m_Manual) {
        return;
    }
    const auto hired = game_actions::Perform(
        actions::Automate{m_LocationType, m_Building->m_Index, actions::Payment::Gold});
    if (!game_actions::Done(hired)) {
        location_screen::PlayJiggle(*m_NotEnoughMoneyTween);
        if (hired) {
            game_actions::SayRefusal(*hired->Refused());
        }
        location_ui::PlaySound(m_ErrorSound);
        return;
    }
    OnAutomationButtonPressed(m_LocationType, m_Building);
}

// Follows the same path as the purchase for gold, but holds m_WaitingForCallback during the
// action. While it is set, Close and both purchase handlers return at once.
void BuildingInfoWindow::OnBuyAutomationForGems()
{
    const Database* db = Database::Instance();
    Gameplay* game = Gameplay::Instance();
    if (m_WaitingForCallback || db == nullptr || game == nullptr || m_Building == nullptr ||
        !m_Building->m_Manual) {
        return;
    }
    // The wallet answers before the action returns, so nothing is pending afterwards.
    m_WaitingForCallback = true;
    const auto hired = game_actions::Perform(
        actions::Automate{m_LocationType, m_Building->m_Index, actions::Payment::Gems});
    // Cleared before the result is looked at, because the refusal branch returns early and the
    // window could not be closed with the flag still set.
    m_WaitingForCallback = false;
    if (!game_actions::Done(hired)) {
        location_screen::PlayJiggle(*m_NotEnoughGemsTween);
        if (hired) {
            game_actions::SayRefusal(*hired->Refused());
        }
        return;
    }
    OnAutomationButtonPressed(m_LocationType, m_Building);
}

// Switches the automation part in place after a successful purchase. Init is not run again, as it
// would put the choice back to the building's current product.
void BuildingInfoWindow::OnAutomationButtonPressed(LocationTypes /*location*/, Building* building)
{
    if (building == nullptr) {
        return;
    }
    screen_speech::Say(Localization::Get("Accessibility_SlotIsAutomated"));
    if (LocationScreen* screen = LocationScreen::Instance()) {
        screen->UpdateLocationStats();
    }
    m_AutomateForGoldButton->SetEnabled(false);
    m_AutomateForGemsButton->SetEnabled(false);
    m_AutomateForGoldButton->SetVisible(false);
    m_AutomateForGemsButton->SetVisible(false);
    m_AutomationeHeader->SetVisible(false);
    m_AutomationTime->SetVisible(true);
    m_AutomationTime->SetText(building->GetRemainingWakeTimeAsString());
    m_AutomationText->SetVisible(true);
    m_AutomationText->SetText(Localization::Get("Automated_Building"));
    m_AutomationAnimationTween->Target().SetVisible(true);
    m_AutomationAnimationTween->SetEnabled(true);
    m_AutomationAnimationTween->ResetToBeginning();
    m_AutomationAnimationTween->PlayForward();
    location_ui::PlaySound(m_AutomationSound);
    if (ui::UiRoot* root = Root()) {
        // The button just pressed is now hidden and disabled, so the focus moves to one that can
        // still be used.
        root->SetFocus(m_OKButton);
    }
}

// Does nothing while a purchase is pending or once closing has begun. Otherwise it starts the
// closing tween and hands the choice to the building without waiting for the tween to end.
void BuildingInfoWindow::Close()
{
    if (m_WaitingForCallback || m_Closing) {
        return;
    }
    m_Closing = true;
    ScreenSystem::BlurScreen(false);
    if (m_ClosingTween != nullptr) {
        window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
    }
    if (m_Building != nullptr) {
        // Uses m_ChosenProduct and not m_CurrentlySelectedProduct, which may be a locked product
        // the player only looked at.
        game_actions::Perform(
            actions::SelectProduct{m_LocationType, m_Building->m_Index, m_ChosenProduct});
    }
    if (ui::UiRoot* root = ScreenSystem::GetUICamera()) {
        // Sent after the action, so that whoever listens finds the building's new product in
        // place.
        root->Tree().Broadcast("UpdateProductionInfo");
    }
    // Without a tween there is no end of an animation to wait for, so the closing is finished
    // right here.
    if (m_ClosingTween == nullptr) {
        CloseTweenDone();
    }
}

// Leaves without the tween and without handing over the choice: a building that already had a
// product keeps it. Once Close has begun, this call is ignored, so the tips are not told a second
// time from here.
void BuildingInfoWindow::OnBack()
{
    if (m_Closing) {
        return;
    }
    // Copied first, so that nothing after the hide call needs a member of this window.
    const LocationTypes location = m_LocationType;
    ScreenSystem::ShowBuildingInfoWindow(false, nullptr, nullptr);
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->OnBuildingInfoWindowClosed(location);
    }
}

// The last step of Close: hides the window through the screen system and then tells the tips. As
// in OnBack, the location is saved before the window is hidden.
void BuildingInfoWindow::CloseTweenDone()
{
    const LocationTypes location = m_LocationType;
    ScreenSystem::ShowBuildingInfoWindow(false, nullptr, nullptr);
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->OnBuildingInfoWindowClosed(location);
    }
}
