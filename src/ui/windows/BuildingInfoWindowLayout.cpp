// How the building info window is laid out: its product buttons, the recipe row and the price,
// automation and unlock inlays. What the window does with them is in BuildingInfoWindow.cpp.
#include "boosts/BoostBase.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "simulation/Building.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"
#include "ui/ScreenSpeech.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/location/LocationUi.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuildingInfoWindow.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Products = DatabaseIdentifiers::Products;

// The frame reaches 250 units either side of its centre, which bounds the x offsets used below.
// The widest row, the three-ingredient recipe, runs from -225 to 198.
constexpr float kBuildingInfoWindowFrameWidth = 500.0f;
// Edge of an ingredient's square. The finished product is drawn 18 larger, so changing this moves
// both sizes and the gaps between the hand-placed slots and signs.
constexpr float kIngredientSize = 78.0f;
// Top of the recipe row. The product name above ends at 192 + 40 = 232, and the row's 130 units
// end at 366, about where the price panel starts at 364.
constexpr float kRecipeTop = 236.0f;
// Base line for the unlock and automation inlays, which both add 10 and so start at 430, 16 below
// the price panel's end at 414.
constexpr float kInlayTop = 420.0f;

// Creates a blank one-line label under the parent and returns it, so that callers add only
// placement, alignment and font style. Wrapping is off because the rows here have fixed heights
// with no room for a second line.
ui::Label& TextLabel(ui::Widget& parent, std::string name, float size, ui::Color color)
{
    auto& label = parent.Add<ui::Label>("", size, std::move(name));
    label.SetColor(color);
    label.SetWrap(false);
    return label;
}

// One picture of a recipe: the picture, and its count below it among the same parent's children.
ui::Sprite& IngredientSlot(ui::Widget& container, const std::string& name, float x, bool product)
{
    // The slot wraps backdrop, picture and count, so a caller holding only the picture can reach
    // the rest through its parent. BuildRecipes relies on this for the access fields.
    auto& slot = container.Add<ui::Widget>(name + "_Slot");
    // An ingredient is 78 wide and a product 78 + 18 = 96. With the 30 units reserved for the
    // count, the tallest slot is 126 and still fits the 130-unit recipe row.
    const float size = product ? kIngredientSize + 18.0f : kIngredientSize;
    slot.Place(ui::Anchor::Top(), {x, 0}, {size, size + 30.0f});
    // Role and focus sit on the slot, not the picture, so focus lands once on picture and count
    // together. The spoken text isn't set here and has to be supplied when a recipe is filled in.
    slot.SetRole(ui::AccessibleRole::Text);
    slot.SetFocusable(true);
    auto& back = slot.Add<ui::Sprite>("ui_frame_inner", "Back");
    back.Place(ui::Anchor::Top(), {0, 0}, {size, size});
    auto& picture = slot.Add<ui::Sprite>("ReplaceMe", name);
    // The picture is 12 smaller than its backdrop and starts 6 down, which leaves an even border
    // of 6: 66 in 78 for an ingredient, 84 in 96 for a product.
    picture.Place(ui::Anchor::Top(), {0, 6}, {size - 12.0f, size - 12.0f});
    picture.SetPreserveAspect(true);
    // A product slot gets no count label, so a search for a label beside a product picture finds
    // none.
    if (!product) {
        // The count is the first label among the picture's siblings.
        auto& count = slot.Add<ui::Label>("", 24.0f, "Count");
        count.Place(ui::Anchor::Bottom(), {0, 0}, {size + 20.0f, 30});
        count.SetFontStyle(ui::FontStyle::Bold);
        count.SetEffect(ui::TextEffect::Outline, ui::Color{0.2f, 0.1f, 0.02f, 1});
        count.SetWrap(false);
    }
    // Returns the picture because that is what changes from recipe to recipe; the slot stays
    // reachable as its parent.
    return picture;
}

// Puts a "+" or an arrow between two slots. It is a direct child of the container, not of a slot,
// and is marked decorative because the symbol means nothing when met on its own by a screen
// reader.
void Sign(ui::Widget& container, const char* text, float x)
{
    auto& sign = container.Add<ui::Label>(text, 34.0f, "Sign");
    // The label's middle is at 20 + 22 = 42, close to the middle of an ingredient square at 39.
    sign.Place(ui::Anchor::Top(), {x, 20}, {30, 44});
    sign.SetColor(window_style::kHeadingText);
    sign.SetFontStyle(ui::FontStyle::Bold);
    sign.SetDecorative(true);
}

ui::PositionTween& Shake(ui::Widget& widget)
{
    // Borrows the location screen's jiggle, so refused purchases here move the way they do there.
    // The returned tween is kept in a field to be played later.
    return location_screen::AddJiggle(widget);
}

} // namespace

// --- product buttons

BuildingProductButton::BuildingProductButton() : ui::Widget("BuildingProductButton")
{
    // Builds the button with placeholder pictures and no product. It can be created and placed
    // before anything is known about the recipe, and Init then supplies product, callback and
    // state.
    SetSize({100, 100});
    m_Toggle = &Add<ui::Toggle>("Toggle", "ui_frame_inner", "ui_glow");
    // The toggle fills the whole button, so the full 100 by 100 square takes the click.
    m_Toggle->SetAnchor(ui::Anchor::Fill());
    // Negative margins let the glow reach 14 units past each edge, so the selected product is
    // ringed instead of covered.
    m_Toggle->CheckMark().SetMargins({-14, -14, -14, -14});
    // Picture, lock and question mark are all children of the toggle and share its area.
    // SetButtonState decides which of them show.
    m_ProductTexture = &m_Toggle->Add<ui::Sprite>("ReplaceMe", "ProductTexture");
    m_ProductTexture->SetAnchor(ui::Anchor::Fill());
    m_ProductTexture->SetMargins({12, 12, 12, 12});
    m_ProductTexture->SetPreserveAspect(true);
    m_LockedIcon = &m_Toggle->Add<ui::Sprite>("icon_locked", "LockedIcon");
    m_LockedIcon->Place(ui::Anchor::BottomRight(), {4, 4}, {42, 42});
    m_SecretIcon = &m_Toggle->Add<ui::Sprite>("icon_help", "SecretIcon");
    m_SecretIcon->Place(ui::Anchor::Center(), {0, 0}, {56, 56});
    // The handler goes through a method that reads product and callback at the time of the click,
    // so it can be subscribed here, before Init has set either.
    Keep(m_Toggle->OnClick().Subscribe([this](ui::Widget&) { ProductButtonClicked(); }));
    // Starts as an unknown product: question mark shown and toggle disabled, so the button can't
    // be chosen before Init.
    SetButtonState(2);
}

// Fills the button for one product. It can run again on the same button, since product, callback,
// state and toggle are all overwritten. Without a Database the picture keeps its previous sprite.
void BuildingProductButton::Init(Products product, SelectProductDelegate callback, int iState,
                                 Products chosenProduct)
{
    m_Product = product;
    m_ProductSelectedCallback = std::move(callback);
    if (const Database* db = Database::Instance()) {
        m_ProductTexture->SetSprite(db->GetProductSpriteName(product));
    }
    SetButtonState(iState);
    // The mark follows the comparison with the chosen product, so when all four buttons get the
    // same chosen product, the one holding it is switched on and the others off.
    m_Toggle->SetOn(product == chosenProduct, true);
}

// State 0 is an available product, 1 a locked one and 2 an unknown one. Each of these cases sets
// all three pictures and the toggle, so the button can go from any state to any other without
// leftovers.
void BuildingProductButton::SetButtonState(int iState)
{
    switch (iState) {
    case 0:
        m_ProductTexture->SetVisible(true);
        m_LockedIcon->SetVisible(false);
        m_SecretIcon->SetVisible(false);
        m_Toggle->SetEnabled(true);
        break;
    case 1:
        m_ProductTexture->SetVisible(true);
        m_LockedIcon->SetVisible(true);
        m_SecretIcon->SetVisible(false);
        // A locked product stays clickable: the player has to be able to select it to see its
        // recipe and unlock price.
        m_Toggle->SetEnabled(true);
        break;
    case 2:
        m_ProductTexture->SetVisible(false);
        m_LockedIcon->SetVisible(false);
        m_SecretIcon->SetVisible(true);
        // The picture is hidden and the toggle disabled, so the product is neither shown nor
        // selectable.
        m_Toggle->SetEnabled(false);
        break;
    default:
        // Any other number leaves the button exactly as it was.
        break;
    }
}

// Passes the button's own product on, so one callback can serve all four buttons. The check
// matters because calling an empty std::function throws, and the callback is empty until Init.
void BuildingProductButton::ProductButtonClicked()
{
    if (m_ProductSelectedCallback) {
        m_ProductSelectedCallback(m_Product);
    }
}

// --- the window

void BuildingInfoWindow::Register(ScreenSystem::Registry& registry)
{
    // Stores a factory under the resource path; each call of it builds a fresh window, so no state
    // is carried over from an earlier one.
    registry.Register(kResourcePath, [] { return std::make_unique<BuildingInfoWindow>(); });
}

// Builds the complete widget tree with blank texts and hidden recipes. Location and building
// arrive later through Init, so nothing here may read m_Location or m_Building, which are still
// null.
BuildingInfoWindow::BuildingInfoWindow() : GameWindow("BuildingInfoWindow")
{
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    // The height is the screen's virtual height divided by 1.4, cut to a whole number. With the
    // fallback of 960 that is 685.71, so 685.
    const float height = std::trunc((root ? root->VirtualSize().y : 960.0f) / 1.4f);
    m_MainContainer = &window_style::Frame(*this, {kBuildingInfoWindowFrameWidth, height});
    // The resting position has to agree with the {0, 10} handed to the close tween below.
    m_MainContainer->SetPosition({0, 10});
    ui::Widget& frame = *m_MainContainer;

    m_DepartmentName = &window_style::Heading(frame, "");
    m_CloseButton = &frame.Add<ui::Button>("CloseButton", "icon_cross");
    m_CloseButton->Place(ui::Anchor::TopRight(), {-20, 20}, {50, 50});
    // The button shows nothing but a cross, so it needs a spoken name.
    m_CloseButton->SetAccessibleText(Localization::Get("Close"));
    // The cross and the OK button both run Close, so leaving by either has the same effect on the
    // product choice.
    Keep(m_CloseButton->OnClick().Subscribe([this](ui::Widget&) { Close(); }));

    // The builders add their parts from top to bottom and each sets its own fields. The OK button
    // follows them, which keeps the frame's children in reading order.
    BuildProducts(frame);
    BuildRecipes(frame);
    BuildInlays(frame);

    m_OKButton = &window_style::FrameButton(frame, "OKButton", Localization::Get("OK"),
                                            window_style::ButtonKind::Primary, 0, 220);
    // The arrow targets are second pointers to widgets that already exist, not widgets of their
    // own.
    m_ArrowTarget_OKButton = m_OKButton;
    Keep(m_OKButton->OnClick().Subscribe([this](ui::Widget&) { Close(); }));

    // Close doesn't end the window at once: CloseTweenDone runs as this tween's callback when the
    // slide is over.
    m_ClosingTween =
        &window_style::AddCloseTween(frame, ui::Vec2{0, 10}, [this] { CloseTweenDone(); });
    window_style::PlayOpenAnimation(frame);
}

void BuildingInfoWindow::BuildProducts(ui::Widget& frame)
{
    auto& row = frame.Add<ui::Widget>("Products");
    row.Place(ui::Anchor::Top(), {0, 84}, {460, 100});
    // Centres are 112 apart and buttons 100 wide, leaving gaps of 12. The outer edges lie at -218
    // and 218, inside the row's 460.
    const float xs[] = {-168, -56, 56, 168};
    // Addresses of the four named fields, so that the loop can fill them in order and they match
    // the x positions by index.
    std::array<BuildingProductButton**, 4> slots{&m_Product_1, &m_Product_2, &m_Product_3,
                                                 &m_Product_4};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto& button = row.Add<BuildingProductButton>();
        button.SetName("Product_" + std::to_string(i + 1));
        button.Place(ui::Anchor::Top(), {xs[i], 0}, {100, 100});
        *slots[i] = &button;
        // The access entry is the inner toggle, not the button around it, because the toggle is
        // the part that is clicked and enabled or disabled.
        m_Products_Access[i] = button.m_Toggle;
    }
    m_ArrowTarget_FirstProduct = m_Product_1;

    // Starts at 192, just under the row of buttons, which ends at 84 + 100 = 184.
    m_ProductName = &TextLabel(frame, "ProductName", 32.0f, window_style::kHeadingText);
    m_ProductName->Place(ui::Anchor::TopStretch(), {0, 192}, {0, 40});
    m_ProductName->SetFontStyle(ui::FontStyle::Bold);
}

void BuildingInfoWindow::BuildRecipes(ui::Widget& frame)
{
    // All four recipe layouts take the same place and start hidden. Whoever shows one must hide
    // the other three, or they are drawn on top of each other.
    auto layout = [&](const char* name) -> ui::Widget& {
        auto& container = frame.Add<ui::Widget>(name);
        container.Place(ui::Anchor::TopStretch(), {0, kRecipeTop}, {0, 130});
        container.SetVisible(false);
        return container;
    };
    // A recipe without ingredients shows its product alone in the centre, with no arrow.
    m_Container_0Ingredient = &layout("Container_0Ingredient");
    m_Container_0Ingredient_Product = &IngredientSlot(*m_Container_0Ingredient, "Product", 0, true);

    // Reading by edges: ingredient -109 to -31, arrow -15 to 15, product 28 to 124. The larger
    // product is why its centre is 76 and not 70.
    m_Container_1Ingredient = &layout("Container_1Ingredient");
    m_Container_1Ingredient_I1 = &IngredientSlot(*m_Container_1Ingredient, "I1", -70, false);
    Sign(*m_Container_1Ingredient, "→", 0);
    m_Container_1Ingredient_Product =
        &IngredientSlot(*m_Container_1Ingredient, "Product", 76, true);
    // Despite the field's name this is the ingredient's slot, the focusable parent of the picture.
    m_Container_1Ingredient_Product_Access = m_Container_1Ingredient_I1->Parent();

    // The slots run from -189 to 152. The first sign sits between -109 and -79, in the gap between
    // ingredients that end at -111 and start at -77.
    m_Container_2Ingredients = &layout("Container_2Ingredients");
    m_Container_2Ingredients_I1 = &IngredientSlot(*m_Container_2Ingredients, "I1", -150, false);
    Sign(*m_Container_2Ingredients, "+", -94);
    m_Container_2Ingredients_I2 = &IngredientSlot(*m_Container_2Ingredients, "I2", -38, false);
    Sign(*m_Container_2Ingredients, "→", 24);
    m_Container_2Ingredients_Product =
        &IngredientSlot(*m_Container_2Ingredients, "Product", 104, true);
    m_Container_2Ingredient_Product_Access = {m_Container_2Ingredients_I1->Parent(),
                                              m_Container_2Ingredients_I2->Parent()};

    // The tightest row: ingredients are 106 apart and 78 wide, leaving 28 for a sign 30 wide. The
    // sign's box overlaps its neighbours by a unit, so larger pictures need new offsets
    // throughout.
    m_Container_3Ingredients = &layout("Container_3Ingredients");
    m_Container_3Ingredients_I1 = &IngredientSlot(*m_Container_3Ingredients, "I1", -186, false);
    Sign(*m_Container_3Ingredients, "+", -133);
    m_Container_3Ingredients_I2 = &IngredientSlot(*m_Container_3Ingredients, "I2", -80, false);
    Sign(*m_Container_3Ingredients, "+", -27);
    m_Container_3Ingredients_I3 = &IngredientSlot(*m_Container_3Ingredients, "I3", 26, false);
    Sign(*m_Container_3Ingredients, "→", 80);
    m_Container_3Ingredients_Product =
        &IngredientSlot(*m_Container_3Ingredients, "Product", 150, true);
    // Slots are stored in ingredient order, so index 0 belongs to I1 and index 2 to I3.
    m_Container_3Ingredient_Product_Access = {m_Container_3Ingredients_I1->Parent(),
                                              m_Container_3Ingredients_I2->Parent(),
                                              m_Container_3Ingredients_I3->Parent()};
}

void BuildingInfoWindow::BuildInlays(ui::Widget& frame)
{
    const ui::Color dark = window_style::kDarkText;
    m_PriceAndCostInlay = &frame.Add<ui::Sprite>("ui_panel", "PriceAndCostInlay");
    m_PriceAndCostInlay->Place(ui::Anchor::Top(), {0, 364}, {420, 50});
    // The field is a plain Widget pointer, so the slicing call needs a cast. It is valid because
    // the object was created as a Sprite just above; keep the two in step.
    static_cast<ui::Sprite*>(m_PriceAndCostInlay)->SetSlices({40, 40, 40, 40}, 0.3f);
    auto& coin = m_PriceAndCostInlay->Add<ui::Sprite>("icon_coin", "Coin");
    // The panel reads from the left: coin 24 to 58, price 64 to 194, clock 224 to 258, time 264 to
    // 404, within a width of 420.
    coin.Place(ui::Anchor::Left(), {24, 0}, {34, 34});
    m_ProductSalesPrice = &TextLabel(*m_PriceAndCostInlay, "ProductSalesPrice", 26.0f, dark);
    m_ProductSalesPrice->Place(ui::Anchor::Left(), {64, 0}, {130, 40});
    m_ProductSalesPrice->SetAlignment(ui::HAlign::Left);
    m_ProductSalesPrice_Access = m_ProductSalesPrice;
    auto& clock = m_PriceAndCostInlay->Add<ui::Sprite>("icon_clock", "Clock");
    clock.Place(ui::Anchor::Left(), {224, 0}, {34, 34});
    m_ProductProductionTime =
        &TextLabel(*m_PriceAndCostInlay, "ProductProductionTime", 26.0f, dark);
    m_ProductProductionTime->Place(ui::Anchor::Left(), {264, 0}, {140, 40});
    m_ProductProductionTime->SetAlignment(ui::HAlign::Left);

    // Unlock: the recipe's price.
    m_UnlockInlay = &frame.Add<ui::Widget>("UnlockInlay");
    // Shares its top with the automation inlay, so just one of the two can be visible at a time.
    m_UnlockInlay->Place(ui::Anchor::Top(), {0, kInlayTop + 10}, {440, 150});
    auto& unlockText = TextLabel(*m_UnlockInlay, "UnlockText", 26.0f, dark);
    unlockText.Place(ui::Anchor::Top(), {0, 0}, {440, 40});
    unlockText.SetText(Localization::Get("UnlockRecipe"));
    // The button's own text is empty because lock, coin and price are separate children: lock to
    // 58, coin 64 to 96, price 102 to 252 of 260.
    m_UnlockButton = &window_style::StyledButton(*m_UnlockInlay, "UnlockButton", "",
                                                 window_style::ButtonKind::Primary, {260, 78});
    m_UnlockButton->Place(ui::Anchor::Top(), {0, 48}, {260, 78});
    auto& lock = m_UnlockButton->Add<ui::Sprite>("icon_unlocked", "UnlockIcon");
    lock.Place(ui::Anchor::Left(), {18, -3}, {40, 40});
    auto& unlockCoin = m_UnlockButton->Add<ui::Sprite>("icon_coin", "Coin");
    unlockCoin.Place(ui::Anchor::Left(), {64, -3}, {32, 32});
    m_UnlockPrice = &TextLabel(*m_UnlockButton, "UnlockPrice", 30.0f, ui::Color::White());
    m_UnlockPrice->Place(ui::Anchor::Left(), {102, -4}, {150, 44});
    m_UnlockPrice->SetAlignment(ui::HAlign::Left);
    m_UnlockPrice->SetFontStyle(ui::FontStyle::Bold);
    m_UnlockPrice->SetEffect(ui::TextEffect::Outline, ui::Color{0.05f, 0.2f, 0.05f, 1});
    m_UnlockPrice_Access = m_UnlockButton;
    // The tween belongs to the button, so icons and price move along with it.
    m_UnlockNotEnoughMoneyTween = &Shake(*m_UnlockButton);
    Keep(m_UnlockButton->OnClick().Subscribe([this](ui::Widget&) { OnUnlockButtonPressed(); }));

    // Automation: the offer, or the worker's remaining time.
    m_AutomationInlay = &frame.Add<ui::Widget>("AutomationInlay");
    // Holds two views in the same area: header and two offer buttons, or text, turning cog and
    // remaining time. They overlap, so the code that fills the inlay must show one set and hide
    // the other.
    m_AutomationInlay->Place(ui::Anchor::Top(), {0, kInlayTop + 10}, {460, 160});
    m_AutomationeHeader = &TextLabel(*m_AutomationInlay, "AutomationHeader", 26.0f, dark);
    m_AutomationeHeader->Place(ui::Anchor::Top(), {0, 0}, {460, 40});
    m_AutomationeHeader->SetText(Localization::Get("Automate_Building"));

    // Builds one offer button. The price label goes out through a reference to the pointer, so the
    // caller's field is set while the button itself is returned.
    auto offer = [&](const char* name, const char* icon, ui::Label*& price, float x,
                     window_style::ButtonKind kind) -> ui::Button& {
        auto& button = window_style::StyledButton(*m_AutomationInlay, name, "", kind, {210, 78});
        // With x at -112 and 112 and a width of 210, the two buttons leave a gap of 14 and reach
        // 217 either side of the centre, inside the inlay's 460.
        button.Place(ui::Anchor::Top(), {x, 48}, {210, 78});
        auto& cog = button.Add<ui::Sprite>("icon_cog", "Cog");
        cog.Place(ui::Anchor::Left(), {14, -3}, {36, 36});
        auto& money = button.Add<ui::Sprite>(icon, "Currency");
        money.Place(ui::Anchor::Left(), {54, -3}, {32, 32});
        price = &TextLabel(button, "Price", 28.0f, ui::Color::White());
        price->Place(ui::Anchor::Left(), {90, -4}, {114, 44});
        price->SetAlignment(ui::HAlign::Left);
        price->SetFontStyle(ui::FontStyle::Bold);
        price->SetEffect(ui::TextEffect::Outline, ui::Color{0.1f, 0.1f, 0.2f, 1});
        return button;
    };
    m_AutomateForGoldButton = &offer("AutomateForGoldButton", "icon_coin", m_AutomationPriceGold,
                                     -112, window_style::ButtonKind::Primary);
    m_AutomateForGemsButton = &offer("AutomateForGemsButton", "icon_gem", m_AutomationPriceGems,
                                     112, window_style::ButtonKind::Secondary);
    m_AutomationPrice_Access = m_AutomateForGoldButton;
    m_AutomationPriceGems_Access = m_AutomateForGemsButton;
    // The arrow for automating points at the money offer, not the gem one.
    m_ArrowTarget_Automate = m_AutomateForGoldButton;
    // Each offer has its own shake, so a refusal moves just the button that was pressed.
    m_NotEnoughMoneyTween = &Shake(*m_AutomateForGoldButton);
    m_NotEnoughGemsTween = &Shake(*m_AutomateForGemsButton);
    Keep(m_AutomateForGoldButton->OnClick().Subscribe(
        [this](ui::Widget&) { OnBuyAutomationForGold(); }));
    Keep(m_AutomateForGemsButton->OnClick().Subscribe(
        [this](ui::Widget&) { OnBuyAutomationForGems(); }));

    m_AutomationText =
        &TextLabel(*m_AutomationInlay, "AutomationText", 28.0f, window_style::kHeadingText);
    // Nearly the same place as the header at 0, since this text belongs to the other view.
    m_AutomationText->Place(ui::Anchor::Top(), {0, 8}, {460, 40});
    m_AutomationText->SetFontStyle(ui::FontStyle::Bold);
    auto& cog = m_AutomationInlay->Add<ui::Sprite>("icon_cog", "AutomationCog");
    cog.Place(ui::Anchor::Top(), {-104, 64}, {60, 60});
    // One turn from 0 to 360 degrees in 3 seconds. Start and end are the same angle, so the loop
    // has no visible jump.
    m_AutomationAnimationTween = &cog.AddTween<ui::RotationTween>(0.0f, 360.0f, 3.0f);
    m_AutomationAnimationTween->SetStyle(ui::TweenStyle::Loop);
    // Stopped and disabled at first, so the cog stays still until something enables and plays the
    // tween.
    m_AutomationAnimationTween->Stop();
    m_AutomationAnimationTween->SetEnabled(false);
    m_AutomationTime = &TextLabel(*m_AutomationInlay, "AutomationTime", 34.0f, dark);
    // Spans -60 to 120, to the right of the cog, which ends at -74.
    m_AutomationTime->Place(ui::Anchor::Top(), {30, 72}, {180, 44});
    m_AutomationTime->SetAlignment(ui::HAlign::Left);
    m_AutomationTime->SetFontStyle(ui::FontStyle::Bold);
}
