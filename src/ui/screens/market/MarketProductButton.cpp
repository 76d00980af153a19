/*
 * Runs one product's row in the market: it shows the price and stock and sells by slider or by
 * four fixed buttons. The constructor builds the widgets without a product, and Init then binds
 * one and restores its lock. Both ways of selling end in SellProduct, which performs the action
 * and shows the earnings. While the thumb is held, m_IsDragging freezes the stock count, so that
 * the slider's fraction keeps its meaning; otherwise the count is read again every half second.
 * The lock blocks the slider only and is kept in the preferences for each product.
 */
#include "ui/screens/market/MarketProductButton.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/PreferenceStore.h"
#include "guidance/TipsManagement.h"
#include "persistence/PreferenceKeys.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/MenuText.h"
#include "ui/menus/Popups.h"
#include "ui/screens/market/MarketScreen.h"
#include "ui/toolkit/UiRoot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Products = DatabaseIdentifiers::Products;

constexpr ui::Color kMarketProductButtonLockedGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kLeftColumn = 146.0f;
constexpr float kRightPadding = 16.0f;
// Indexed like m_SellButtons. The 0 belongs to the sell-all button, which takes its amount from
// storage. The others supply captions and spoken texts only: the amounts sold and the stock each
// button needs are written out in the handlers and in UpdateProductCount, so a change has to be
// made in all three places.
constexpr std::array<std::int32_t, 4> kFixedAmounts{0, 50, 10, 1};

} // namespace

// Lays out the row and connects its handlers. The product, its price and the lock state are still
// unset afterwards, so Init has to follow before the row is of use.
MarketProductButton::MarketProductButton() : ui::Widget("MarketProductButton")
{
    SetSize({500, kRowHeight});
    m_Container = &Add<ui::Widget>("Container");
    m_Container->SetAnchor(ui::Anchor::Fill());
    menu_style::Card(*m_Container, "ui_card");

    m_NormalContainer = &m_Container->Add<ui::Widget>("NormalContainer");
    m_NormalContainer->SetAnchor(ui::Anchor::Fill());
    // Kept for a layout of its own for the screen reader; the normal one serves both for now.
    m_BlindModeContainer = &m_Container->Add<ui::Widget>("BlindModeContainer");
    m_BlindModeContainer->SetAnchor(ui::Anchor::Fill());
    m_BlindModeContainer->SetVisible(false);
    ui::Widget& row = *m_NormalContainer;

    // The name comes first: it is what the reader says on entering the row.
    m_ProductName = &row.Add<ui::Label>("", 28.0f, "ProductName");
    m_ProductName->Place(ui::Anchor::TopStretch(), {0, 12}, {0, 40});
    m_ProductName->SetMargins({kLeftColumn, 0, 160, 0});
    m_ProductName->SetAlignment(ui::HAlign::Left);
    m_ProductName->SetFontStyle(ui::FontStyle::Bold);
    m_ProductName->SetColor(menu_style::kHeading);
    m_ProductName->SetWrap(false);
    m_ProductName->SetFocusable(true);
    // The reader's label is the visible one, so the sentence set in UpdateProductCount is spoken
    // for this name.
    m_ProductName_Access = m_ProductName;

    m_SalesPrice = &row.Add<ui::Label>("", 26.0f, "SalesPrice");
    m_SalesPrice->Place(ui::Anchor::TopRight(), {-54, 14}, {120, 36});
    m_SalesPrice->SetAlignment(ui::HAlign::Right);
    m_SalesPrice->SetFontStyle(ui::FontStyle::Bold);
    m_SalesPrice->SetColor(menu_style::kDarkText);
    m_SalesPrice->SetWrap(false);
    // Left out for the reader because the sentence on the product name already contains the price.
    m_SalesPrice->SetDecorative(true);
    auto& coin = row.Add<ui::Sprite>("icon_coin", "PriceCoin");
    coin.Place(ui::Anchor::TopRight(), {-kRightPadding, 14}, {34, 34});
    coin.SetPreserveAspect(true);

    m_ProductBackground = &row.Add<ui::Sprite>("ui_button_round", "ProductBackground");
    m_ProductBackground->Place(ui::Anchor::TopLeft(), {18, 12}, {108, 108});
    m_ProductTexture = &row.Add<ui::Sprite>("", "ProductTexture");
    m_ProductTexture->Place(ui::Anchor::TopLeft(), {30, 22}, {84, 84});
    m_ProductTexture->SetPreserveAspect(true);

    m_CurrentProductAmount = &row.Add<ui::Label>("0", 28.0f, "CurrentProductAmount");
    m_CurrentProductAmount->Place(ui::Anchor::TopLeft(), {8, 126}, {128, 40});
    m_CurrentProductAmount->SetFontStyle(ui::FontStyle::Bold);
    m_CurrentProductAmount->SetColor(menu_style::kDarkText);
    m_CurrentProductAmount->SetWrap(false);
    m_CurrentProductAmount->SetDecorative(true);
    m_SaleScaleTween = &m_CurrentProductAmount->AddTween<ui::ScaleTween>(1.0f, 1.3f, 0.3f);
    // Half a sine wave goes from 0 up to 1 and back to 0, so the number swells from 1.0 to 1.3 at
    // the middle and ends at its own size with no second tween.
    m_SaleScaleTween->SetCurve([](float t) { return std::sin(t * std::numbers::pi_v<float>); });
    m_SaleScaleTween->SetOnFinished([this] { AmountUpdateTweenDone(); });
    m_SaleScaleTween->Stop();

    m_LockButton = &menu_style::RoundIconButton(row, "LockButton", "icon_unlocked", 48);
    m_LockButton->SetAnchor(ui::Anchor::TopLeft());
    m_LockButton->SetPosition({4, 80});
    m_LockButton->SetFocusable(true);
    // The button's own icon serves as the open lock. The closed one is laid over the same button,
    // and LockButton shows exactly one of the two.
    m_UnlockedSprite = m_LockButton->Find<ui::Sprite>("Icon");
    m_LockSprite = &m_LockButton->Add<ui::Sprite>("icon_locked", "LockSprite");
    m_LockSprite->Place(ui::Anchor::Center(), {0, -2}, {28, 28});
    m_LockSprite->SetPreserveAspect(true);
    m_LockSprite->SetVisible(false);
    m_LockTween = &m_LockButton->AddTween<ui::ScaleTween>(1.0f, 1.3f, 0.25f);
    m_LockTween->SetCurve([](float t) { return std::sin(t * std::numbers::pi_v<float>); });
    m_LockTween->Stop();
    Keep(m_LockButton->OnClick().Subscribe([this](ui::Widget&) { OnLockButtonClicked(); }));

    m_SaleSlider = &row.Add<ui::Slider>("SaleSlider", "ui_slider_track", "ui_progress_fill_gold",
                                        "ui_slider_thumb");
    m_SaleSlider->Place(ui::Anchor::TopStretch(), {0, 68}, {0, kSliderHeight});
    m_SaleSlider->SetMargins({kLeftColumn + 14, 0, kRightPadding + 18, 0});
    // The replacement track picture is kept, because it carries the arrow and is tinted when the
    // row is locked.
    m_TrackPicture = &menu_style::ReplaceWithSeamless(m_SaleSlider->Track(), {16, 12, 16, 12});
    menu_style::ReplaceWithSeamless(m_SaleSlider->Fill(), {16, 12, 16, 12});
    // Selling by keys goes through the fixed buttons; the slider is for fingers and the mouse.
    m_SaleSlider->SetFocusable(false);
    m_SliderThumb = &m_SaleSlider->Thumb();
    m_SliderArrowSprite = &m_TrackPicture->Add<ui::Sprite>("market_slider_arrow", "SliderArrow");
    m_SliderArrowSprite->Place(ui::Anchor::Center(), {0, 0}, {84, 20});
    m_SliderArrowSprite->SetPreserveAspect(true);
    m_SliderArrowSprite->SetAlpha(0.6f);
    m_ArrowTargetSlider = m_SaleSlider;
    Keep(m_SaleSlider->OnValueChanged().Subscribe([this](float) { SliderMoved(); }));

    m_SalesFX = &m_SaleSlider->Add<ui::ParticleBurst>("SalesFX");
    m_SalesFX->Place(ui::Anchor::Center(), {0, 0}, {10, 10});
    auto& fx = m_SalesFX->GetSettings();
    fx.count = 14;
    fx.sprite = "icon_coin";
    fx.minAngle = 200.0f;
    fx.maxAngle = 340.0f;
    fx.startSize = 30.0f;
    fx.endSize = 12.0f;
    fx.minLifetime = 0.5f;
    fx.maxLifetime = 0.9f;

    m_SalePriceInaly = &m_SaleSlider->Add<ui::Widget>("SalePriceInlay");
    // Anchored to the slider's left edge with the pivot at the bubble's bottom centre, so its x
    // offset is simply the distance along the track.
    m_SalePriceInaly->Place({{0, 0.5f}, {0, 0.5f}, {0.5f, 1.0f}}, {0, -30}, {150, 44});
    menu_style::SlicedPicture(*m_SalePriceInaly, "ui_progress_frame", {24, 20, 24, 20}, "Bubble");
    auto& inlayCoin = m_SalePriceInaly->Add<ui::Sprite>("icon_coin", "Coin");
    inlayCoin.Place(ui::Anchor::Left(), {8, 0}, {30, 30});
    inlayCoin.SetPreserveAspect(true);
    m_CurrentSalesAmount = &m_SalePriceInaly->Add<ui::Label>("0", 24.0f, "CurrentSalesAmount");
    m_CurrentSalesAmount->SetAnchor(ui::Anchor::Fill());
    m_CurrentSalesAmount->SetMargins({40, 0, 10, 2});
    m_CurrentSalesAmount->SetFontStyle(ui::FontStyle::Bold);
    m_CurrentSalesAmount->SetColor({1.0f, 0.86f, 0.3f, 1.0f});
    m_CurrentSalesAmount->SetWrap(false);
    m_SalePriceInaly->SetVisible(false);

    auto& buttons = row.Add<ui::Widget>("SellButtons");
    buttons.Place(ui::Anchor::TopStretch(), {0, 118}, {0, 48});
    buttons.SetMargins({kLeftColumn - 4, 0, kRightPadding - 4, 0});
    for (std::size_t i = 0; i < m_SellButtons.size(); ++i) {
        const std::string text =
            i == 0 ? Localization::Get("Market_SellAll") : std::to_string(kFixedAmounts[i]);
        ui::Button& button =
            menu_style::ColourButton(buttons, "SellButton" + std::to_string(i),
                                     i == 0 ? "orange" : "green", text, {0, 48}, 24.0f);
        // Each button takes a quarter of the width: the third, with i = 2, spans 0.5 to 0.75. The
        // margins of 4 make the gaps.
        const float from = static_cast<float>(i) / 4.0f;
        button.SetAnchor({{from, 0}, {from + 0.25f, 1}, {0.5f, 0.5f}});
        button.SetMargins({4, 0, 4, 0});
        button.SetFocusable(true);
        m_SellButtons[i] = &button;
        // The reader uses the same buttons, so spoken texts set through either array apply to
        // both.
        m_SellButtons_Access[i] = &button;
    }
    Keep(m_SellButtons[0]->OnClick().Subscribe([this](ui::Widget&) { OnSellAll(); }));
    Keep(m_SellButtons[1]->OnClick().Subscribe([this](ui::Widget&) { OnSellFifty(50); }));
    Keep(m_SellButtons[2]->OnClick().Subscribe([this](ui::Widget&) { OnSellTen(10); }));
    Keep(m_SellButtons[3]->OnClick().Subscribe([this](ui::Widget&) { OnSellOne(1); }));
}

// Turns the slider's fraction into whole units: 0.25 of 40 is 10. Ties go to the even number, so
// half of 5 gives 2 and half of 7 gives 4.
std::int32_t MarketProductButton::AmountForSliderValue(float value, std::int32_t count)
{
    // nearbyint rounds with the current mode, which is to nearest with ties to even.
    return static_cast<std::int32_t>(std::nearbyint(value * static_cast<float>(count)));
}

// Built from the product's type name and not from its displayed name, so a stored lock is found
// again after a language change.
std::string MarketProductButton::LockKey(Products product)
{
    return std::string(preference_keys::kButtonLockedPrefix) +
           std::string(DatabaseIdentifiers::ProductTypeName(product));
}

// Reads the live stock, which can differ from m_ProductCount during a drag. Without a game it is
// 0, which disables the sell buttons.
std::int32_t MarketProductButton::StorageCount(Products product)
{
    const Gameplay* game = Gameplay::Instance();
    return game ? static_cast<std::int32_t>(game->GetProductCountInStorage(product)) : 0;
}

// Binds the row to a product. m_Product has to be set first, because the texts, the stock and the
// lock key all depend on it, and the drag flag has to be cleared before UpdateProductCount, which
// would otherwise return at once.
void MarketProductButton::Init(Products product)
{
    m_Product = product;
    m_IsDragging = false;
    m_SalePriceInaly->SetVisible(false);
    m_CurrentSalesAmount->SetText("0");

    const Database* database = Database::Instance();
    m_SalePrice = database ? database->GetProductSalePrice(product) : 0;
    m_SalesPrice->SetText(Gameplay::FormatMoneyString(m_SalePrice, false));
    RefreshTexts();
    m_ProductTexture->SetSprite(database ? database->GetProductSpriteName(product) : "");
    UpdateProductCount();

    m_SliderThumb->SetTouchScale({1.5f, 1.5f});
    m_SaleSlider->SetValue(0.001f, false);
    // The thumb reports both press and release through this one handler; the flag tells them
    // apart.
    Keep(m_SliderThumb->OnPress().Subscribe(
        [this](ui::Widget& sender, bool down) { ThumbReleased(sender, down); }));

    // A product without a stored value counts as unlocked. LockButton writes the value back, which
    // leaves the stored state as it was.
    LockButton(engine::PreferenceStore::Instance().GetInt(LockKey(product), 0) == 1);
}

void MarketProductButton::RefreshTexts()
{
    const Database* database = Database::Instance();
    m_ProductName->SetText(database ? database->GetProductName(m_Product) : "");
    m_SellButtons_Access[0]->SetAccessibleText(Localization::Get("Accessibility_SellAll"));
    // Starts at 1 because the first button sells everything and has no number to speak.
    for (std::size_t i = 1; i < m_SellButtons_Access.size(); ++i) {
        m_SellButtons_Access[i]->SetAccessibleText(Localization::Get("Accessibility_SellButton") +
                                                   " " + std::to_string(kFixedAmounts[i]));
    }
    if (auto* label = m_SellButtons[0]->GetLabel()) {
        label->SetText(Localization::Get("Market_SellAll"));
    }
}

void MarketProductButton::OnMessage(std::string_view message)
{
    // Before Init there is no product to name, so the message is ignored. LockButton is called
    // with the unchanged state just to rebuild its spoken text, and UpdateProductCount rebuilds
    // the row's sentence.
    if (message == "OnLanguageChanged" && m_Product != Products::None) {
        RefreshTexts();
        LockButton(m_ButtonLocked);
        UpdateProductCount();
    }
}

void MarketProductButton::ResetSlider()
{
    m_SaleSlider->SetValue(0.0f, false);
    const float height =
        m_SaleSlider->ActualSize().y > 0 ? m_SaleSlider->ActualSize().y : kSliderHeight;
    // The thumb is 1.75 times the slider's height, cut to a whole number: a height of 30 gives
    // 52.5 and so 52. Before layout the actual height may be zero, and the constant is used in its
    // place.
    const float thumb = static_cast<float>(static_cast<int>(height * 1.75f));
    m_SaleSlider->SetThumbSize({thumb, thumb});
}

// Reads the stock again and updates the number, the row's spoken sentence and the sell buttons.
// During a drag it does nothing, since a changed count would shift the amount under the player's
// finger and overwrite the remaining stock shown by SliderMoved.
void MarketProductButton::UpdateProductCount()
{
    if (m_IsDragging) {
        return;
    }
    m_ProductCount = StorageCount(m_Product);
    m_CurrentProductAmount->SetText(engine::NumberFormat::N0(m_ProductCount));
    const Database* database = Database::Instance();
    const std::string name = database ? database->GetProductName(m_Product) : "";
    // One sentence for the row: the price and the count beside the name are not read again.
    std::string spoken =
        Localization::Fill(Localization::Get("Accessibility_MarketRow_PP_XX_YY"), "PP", name);
    // The count is held at zero or above before the cast, because a negative number would turn
    // into a huge unsigned one.
    spoken = Localization::Fill(spoken, "XX",
                                Orvane_AccessibilityManager::FormatNumberToCurrentLocale(
                                    static_cast<std::uint64_t>(std::max(0, m_ProductCount))));
    m_ProductName_Access->SetAccessibleText(Localization::Fill(
        spoken, "YY", Gameplay::FormatMoneyString(static_cast<std::uint64_t>(m_SalePrice), false)));

    ScreenSystem::EnableButton(m_SellButtons[0], m_ProductCount > 0);
    // A fixed button is usable only if the stock covers its full amount: with 49 in storage the
    // fifty button is off while ten, one and all stay on.
    ScreenSystem::EnableButton(m_SellButtons[1], m_ProductCount >= 50);
    ScreenSystem::EnableButton(m_SellButtons[2], m_ProductCount > 9);
    ScreenSystem::EnableButton(m_SellButtons[3], m_ProductCount > 0);
}

void MarketProductButton::Update(float dt)
{
    m_RefreshTimer -= dt;
    // Picks up stock that changed elsewhere, such as through production, without reading it every
    // frame.
    if (m_RefreshTimer < 0.0f) {
        m_RefreshTimer = 0.5f;
        UpdateProductCount();
    }
}

void MarketProductButton::PlaceInlay()
{
    const float width = m_SaleSlider->ActualSize().x;
    // At a value of 0.25 on a track 320 wide the bubble sits at x = 80.
    m_SalePriceInaly->SetPosition({m_SaleSlider->Value() * width, -30});
}

// Previews the sale without performing it. With 40 in stock, a price of 12 and the slider at 0.25,
// the amount is 10, the bubble shows the money for 120 and the stock label shows 30.
void MarketProductButton::SliderMoved()
{
    const float value = m_SaleSlider->Value();
    const std::int32_t amount = AmountForSliderValue(value, m_ProductCount);
    m_CurrentSalesAmount->SetText(Gameplay::FormatMoneyString(
        static_cast<std::uint64_t>(m_SalePrice) * static_cast<std::uint64_t>(std::max(0, amount)),
        false));
    m_CurrentProductAmount->SetText(engine::NumberFormat::N0(m_ProductCount - amount));
    // The value can also change without a held thumb, and the bubble then stays hidden.
    m_SalePriceInaly->SetVisible(m_IsDragging);
    PlaceInlay();
    // A click for every unit chosen, rising in loudness a little as the amount grows.
    if (value > 0.01f && m_IsDragging && amount != m_LastSoundAmount) {
        menu_style::PlaySound("tap", 0.35f + value / 5.0f);
    }
    m_LastSoundAmount = amount;
    m_PreviousSalesCountHelper = amount;
}

// Handles both ends of a drag. The press freezes the stock and locks the market's updates; the
// release sells the chosen amount, clears the slider and lifts the lock. Each press has to be
// followed by a release, or the row and the market stay frozen.
void MarketProductButton::ThumbReleased(ui::Widget&, bool bDown)
{
    MarketScreen* market = MarketScreen::Instance();
    if (bDown) {
        m_IsDragging = true;
        if (market != nullptr) {
            market->LockUpdate(true);
        }
        // Read directly, because UpdateProductCount returns early once the drag flag is set. This
        // count is the base for the whole drag.
        m_ProductCount = StorageCount(m_Product);
        // No real amount is -1, so the first amount chosen in this drag can sound even if it
        // equals the last one of the drag before.
        m_LastSoundAmount = -1;
        return;
    }
    std::int32_t amount = AmountForSliderValue(m_SaleSlider->Value(), m_ProductCount);
    // The amount was worked out from the stock at the press. If that was 40 and 30 are left now, a
    // full slider sells 30.
    amount = std::min(amount, StorageCount(m_Product));
    if (amount > 0) {
        SellProduct(amount);
    }
    m_SaleSlider->SetValue(0.0f, false);
    m_CurrentSalesAmount->SetText("0");
    m_SalePriceInaly->SetVisible(false);
    // The flag stays set during the sale, so the refresh at the end of SellProduct has no effect
    // on this path. The call below has to come after this line to show the new stock.
    m_IsDragging = false;
    if (market != nullptr) {
        market->LockUpdate(false);
    }
    UpdateProductCount();
    if (ui::UiRoot* root = Root()) {
        // Sent after every release, even if nothing was sold, so other widgets can read the
        // storage again.
        root->Tree().Broadcast("UpdateStorage");
    }
}

// Performs the sale and, only if it succeeds, informs the tips, shows and speaks the earnings and
// plays the effects. A zero or negative amount is refused first, since the cast to unsigned below
// would make a negative one enormous.
void MarketProductButton::SellProduct(std::int32_t currentSaleCount)
{
    Gameplay* game = Gameplay::Instance();
    if (game == nullptr || currentSaleCount <= 0) {
        return;
    }
    const std::uint64_t before = game->GetMoney();
    const auto sold = game_actions::Perform(
        actions::Sell{m_Product, static_cast<std::uint32_t>(currentSaleCount)});
    if (!game_actions::Done(sold)) {
        return;
    }
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->SoldProduct(m_Product);
    }
    // The income is the difference in money, not price times amount, so it matches what the sale
    // really paid: 100 before and 160 after give 60. The balance therefore has to be read before
    // the action runs.
    const std::uint64_t earned = game->GetMoney() - before;
    if (ScreenSystem::Resources().Contains(popups::kSalePopupPath)) {
        if (auto popup = ScreenSystem::Resources().Create(popups::kSalePopupPath)) {
            // The slider takes ownership of the popup, so only the returned reference may be used
            // from here on.
            ui::Widget& shown = m_SaleSlider->Adopt(std::move(popup));
            if (!shown.Children().empty()) {
                // The amount goes into the popup's first child if that is a label; any other
                // layout is shown without it.
                if (auto* label = dynamic_cast<ui::Label*>(shown.Children().front().get())) {
                    label->SetText("+" + Gameplay::FormatMoneyString(earned, true));
                }
            }
            shown.DestroyAfter(2.5f);
        }
    }
    Orvane_AccessibilityManager::Say(
        menu_text::Replace(Localization::Get("Accessibility_EarnedMoney_XX"), "XX",
                           Gameplay::FormatMoneyString(earned, false)),
        true, true, Orvane_AccessibilityManager::EInterrupt::All);

    m_SalesFX->SetVisible(true);
    m_SalesFX->Play();
    menu_style::PlaySound("sale");
    m_AmountScaleTweenDone = false;
    m_SaleScaleTween->SetEnabled(true);
    // A second sale may come while the number is still swelling, so the tween is rewound and
    // starts over.
    m_SaleScaleTween->ResetToBeginning();
    m_SaleScaleTween->PlayForward();
    // Lowers the shown stock and switches the buttons right after a sale by button, without
    // waiting for the timer.
    UpdateProductCount();
}

// The argument from the click handler is not used here or in the two methods below; each sells its
// own fixed amount.
void MarketProductButton::OnSellOne(std::int32_t)
{
    SellProduct(1);
}

void MarketProductButton::OnSellTen(std::int32_t)
{
    SellProduct(10);
}

void MarketProductButton::OnSellFifty(std::int32_t)
{
    SellProduct(50);
}

void MarketProductButton::OnSellAll()
{
    // Asks for ten more than the storage holds: with 37 stored the request is for 47. The
    // announced income still fits, because SellProduct measures it from the money.
    SellProduct(StorageCount(m_Product) + 10);
}

// Flips the lock, then lets LockButton apply and store it. The button bounces only when locking;
// on unlocking the tween is switched off.
void MarketProductButton::OnLockButtonClicked()
{
    m_ButtonLocked = !m_ButtonLocked;
    m_LockTween->SetEnabled(m_ButtonLocked);
    if (m_ButtonLocked) {
        m_LockTween->ResetToBeginning();
        m_LockTween->PlayForward();
    }
    menu_style::PlaySound("tap");
    LockButton(m_ButtonLocked);
    const Database* database = Database::Instance();
    const std::string name = database ? database->GetProductName(m_Product) : "";
    // Speaks the state just reached, while the button's own text, set in LockButton, names what
    // the next press will do.
    Orvane_AccessibilityManager::Say(
        menu_text::Replace(Localization::Get(m_ButtonLocked ? "Accessibility_SliderLocked_PP"
                                                            : "Accessibility_SliderUnlocked_PP"),
                           "PP", name));
}

// Applies a given lock state to the row and saves it. It sets and does not flip, so Init and the
// language change can call it again with the same state.
void MarketProductButton::LockButton(bool bButtonLocked)
{
    m_ButtonLocked = bButtonLocked;
    const ui::Color tint = bButtonLocked ? kMarketProductButtonLockedGrey : ui::Color::White();
    m_LockSprite->SetVisible(bButtonLocked);
    m_UnlockedSprite->SetVisible(!bButtonLocked);
    m_ProductBackground->SetColor(tint);
    m_ProductTexture->SetColor(tint);
    m_SliderArrowSprite->SetColor(tint);
    m_TrackPicture->SetColor(tint);
    for (ui::Button* button : {m_LockButton, m_SliderThumb}) {
        // The current colours are copied and just two of them changed, so the others keep their
        // values. Unlocking takes the pressed colour from a default StateColors, not from the
        // tint.
        ui::Button::StateColors colors = button->GetStateColors();
        colors.normal = tint;
        colors.pressed =
            bButtonLocked ? kMarketProductButtonLockedGrey : ui::Button::StateColors{}.pressed;
        button->SetStateColors(colors);
    }
    // The sell buttons are left out, so a locked product can still be sold by them; the lock
    // guards against dragging the slider.
    m_SliderThumb->SetInteractive(!bButtonLocked);
    m_SaleSlider->SetEnabled(!bButtonLocked);

    const Database* database = Database::Instance();
    const std::string name = database ? database->GetProductName(m_Product) : "";
    m_LockButton->SetAccessibleText(
        menu_text::Replace(Localization::Get(bButtonLocked ? "Accessibility_UnlockSlider_PP"
                                                           : "Accessibility_LockSlider_PP"),
                           "PP", name));

    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetInt(LockKey(m_Product), bButtonLocked ? 1 : 0);
    // Written out at once, so the lock does not depend on a later save.
    store.Flush();
}
