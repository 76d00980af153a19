/*
 * Builds the market screen and keeps it current: a storage panel with a fill bar and two extension
 * buttons, and below it a scrolling list of product rows. The constructor lays out the widgets,
 * Create makes the first rows, and the next Update fits and resets the list.
 * UpdateMoneyAndStorageDisplay is the central refresh: it runs on creation, after a purchase and
 * about twice a second from Update, and adds a row when a stocked product has none. LockUpdate
 * holds back the row part of that refresh while the storage panel keeps changing.
 */
#include "ui/screens/market/MarketScreen.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "guidance/TipsManagement.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/MenuText.h"
#include "ui/menus/Popups.h"
#include "ui/screens/market/MarketProductButton.h"
#include "ui/toolkit/UiRoot.h"

#include <cmath>
#include <numbers>

namespace {

using ScreenId = ScreenSystem::ScreenId;
using Products = DatabaseIdentifiers::Products;

constexpr float kMarketSide = 12.0f;
constexpr float kStorageTop = menu_style::kTopMenuHeight + 6.0f;
constexpr float kStorageHeight = 164.0f;
// The list begins under the storage panel: 6 + 164 + 8 puts it 178 below the top menu's height.
constexpr float kMarketListTop = kStorageTop + kStorageHeight + 8.0f;
constexpr float kRowSpacing = 10.0f;

// A short sideways shake that ends where it began.
ui::PositionTween& AddShake(ui::Widget& widget)
{
    // These end points are placeholders; PlayShake sets the real ones from the widget's position
    // before a shake starts.
    auto& shake = widget.AddTween<ui::PositionTween>(ui::Vec2{0, 0}, ui::Vec2{14, 0}, 0.45f);
    // Three full sine waves that fade out linearly. The curve is 0 at both ends; at t = 0.25 it is
    // sin(1.5 pi) * 0.75 = -0.75, which is 10.5 of the 14 units to the left.
    shake.SetCurve(
        [](float t) { return std::sin(t * std::numbers::pi_v<float> * 6.0f) * (1.0f - t); });
    shake.Stop();
    return shake;
}

void PlayShake(ui::PositionTween& shake)
{
    // The resting position is read only when no shake is running. Taken in mid-shake, the
    // displaced position would become the new resting place and the button would creep sideways
    // with repeated clicks.
    ui::Widget& target = shake.Target();
    if (!shake.IsPlaying()) {
        shake.SetFrom(target.Position());
        shake.SetTo(target.Position() + ui::Vec2{14, 0});
    }
    shake.SetEnabled(true);
    shake.ResetToBeginning();
    shake.PlayForward();
}

} // namespace

MarketScreen* MarketScreen::s_Instance = nullptr;

MarketScreen::MarketScreen() : GameScreen("Screen_Market")
{
    SetFades(0.3f, 0.25f);
    auto& background = Add<ui::Sprite>("market_background", "Background");
    background.SetAnchor(ui::Anchor::Fill());

    // --- storage
    auto& storage = Add<ui::Widget>("StoragePanel");
    storage.Place(ui::Anchor::TopStretch(), {0, kStorageTop}, {0, kStorageHeight});
    storage.SetMargins({kMarketSide, 0, kMarketSide, 0});
    storage.SetInteractive(true);
    menu_style::Card(storage, "ui_card");

    // An area without a picture that spans the panel from 8 to 108, over title, count and bar, and
    // stops where the buttons begin. UpdateStorage gives it its sentence and Create puts the focus
    // on it.
    m_StorageSize_Access = &storage.Add<ui::Widget>("StorageSize_Access");
    m_StorageSize_Access->Place(ui::Anchor::TopStretch(), {0, 8}, {0, 100});
    m_StorageSize_Access->SetRole(ui::AccessibleRole::Text);
    m_StorageSize_Access->SetFocusable(true);

    auto& icon = storage.Add<ui::Sprite>("storage", "StorageIcon");
    icon.Place(ui::Anchor::TopLeft(), {16, 10}, {58, 58});
    icon.SetPreserveAspect(true);
    m_StorageTitle = &storage.Add<ui::Label>("", 30.0f, "StorageTitle");
    m_StorageTitle->SetDecorative(true);
    m_StorageTitle->Place(ui::Anchor::TopStretch(), {0, 14}, {0, 46});
    m_StorageTitle->SetMargins({86, 0, 190, 0});
    m_StorageTitle->SetAlignment(ui::HAlign::Left);
    m_StorageTitle->SetFontStyle(ui::FontStyle::Bold);
    m_StorageTitle->SetColor(menu_style::kHeading);
    m_StorageTitle->SetWrap(false);
    m_StorageUsageLabel = &storage.Add<ui::Label>("", 30.0f, "StorageUsageLabel");
    m_StorageUsageLabel->SetDecorative(true);
    m_StorageUsageLabel->Place(ui::Anchor::TopRight(), {-18, 14}, {190, 46});
    m_StorageUsageLabel->SetAlignment(ui::HAlign::Right);
    m_StorageUsageLabel->SetFontStyle(ui::FontStyle::Bold);
    m_StorageUsageLabel->SetColor(menu_style::kDarkText);
    m_StorageUsageLabel->SetWrap(false);

    m_StorageFillBar = &storage.Add<ui::ProgressBar>("StorageFillBar", "ui_progress_frame",
                                                     "ui_progress_fill_gold");
    m_StorageFillBar->Place(ui::Anchor::TopStretch(), {0, 70}, {0, 30});
    m_StorageFillBar->SetMargins({18, 0, 18, 0});
    menu_style::ReplaceWithSeamless(m_StorageFillBar->Background(), {24, 20, 24, 20});
    menu_style::ReplaceWithSeamless(m_StorageFillBar->FillSprite(), {16, 12, 16, 12});

    // The next extension for money, and the extend-storage window.
    auto& buttons = storage.Add<ui::Widget>("StorageButtons");
    buttons.Place(ui::Anchor::TopStretch(), {0, 108}, {0, 48});
    buttons.SetMargins({14, 0, 14, 0});
    m_Buy50Button = &menu_style::ColourButton(buttons, "Buy50Button", "green", "", {0, 48});
    // The two buttons split the row at 56 percent of its width; a margin of 5 on each side of the
    // split leaves a gap of 10.
    m_Buy50Button->SetAnchor({{0, 0}, {0.56f, 1}, {0.5f, 0.5f}});
    m_Buy50Button->SetMargins({0, 0, 5, 0});
    m_Buy50Button->SetFocusable(true);
    auto& plusIcon = m_Buy50Button->Add<ui::Sprite>("storage", "StorageIcon");
    plusIcon.Place(ui::Anchor::Left(), {10, -2}, {34, 34});
    plusIcon.SetPreserveAspect(true);
    // The button's own label shows the amount in the left half, while the coin and a second label
    // show the price in the right half. The margin of 46 clears the icon, which ends at 10 + 34 =
    // 44.
    m_Buy50AmountLabel = m_Buy50Button->GetLabel();
    m_Buy50AmountLabel->SetAnchor({{0, 0}, {0.5f, 1}, {0.5f, 0.5f}});
    m_Buy50AmountLabel->SetMargins({46, 0, 0, 4});
    m_Buy50AmountLabel->SetAlignment(ui::HAlign::Left);
    auto& coin = m_Buy50Button->Add<ui::Sprite>("icon_coin", "CostCoin");
    coin.Place({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, {2, -2}, {30, 30});
    coin.SetPreserveAspect(true);
    m_Buy50CostLabel = &m_Buy50Button->Add<ui::Label>("", 24.0f, "Buy50CostLabel");
    m_Buy50CostLabel->SetAnchor({{0.5f, 0}, {1, 1}, {0.5f, 0.5f}});
    m_Buy50CostLabel->SetMargins({36, 0, 10, 4});
    m_Buy50CostLabel->SetAlignment(ui::HAlign::Left);
    m_Buy50CostLabel->SetFontStyle(ui::FontStyle::Bold);
    m_Buy50CostLabel->SetEffect(ui::TextEffect::Outline, ui::Color{0.2f, 0.12f, 0.05f, 0.8f});
    m_Buy50CostLabel->SetWrap(false);
    m_Buy50NoMoneyTween = &AddShake(*m_Buy50Button);
    Keep(m_Buy50Button->OnClick().Subscribe([this](ui::Widget&) { BuyStorage_Small(); }));

    m_Buy100Button = &menu_style::ColourButton(buttons, "Buy100Button", "blue", "", {0, 48}, 22.0f);
    m_Buy100Button->SetAnchor({{0.56f, 0}, {1, 1}, {0.5f, 0.5f}});
    m_Buy100Button->SetMargins({5, 0, 0, 0});
    m_Buy100Button->SetFocusable(true);
    m_Buy100CostLabel = &m_Buy100Button->Add<ui::Label>("", 20.0f, "Buy100CostLabel");
    m_Buy100CostLabel->SetVisible(false);
    m_Buy100NoMoneyTween = &AddShake(*m_Buy100Button);
    Keep(m_Buy100Button->OnClick().Subscribe([this](ui::Widget&) { BuyExtraStorage(); }));

    // --- the rows
    m_ScrollView = &Add<ui::ScrollView>("ProductScrollView");
    m_ScrollView->SetAnchor(ui::Anchor::Fill());
    m_ScrollView->SetMargins(
        {kMarketSide, kMarketListTop, kMarketSide, menu_style::kBottomMenuHeight + 2});
    m_ScrollView->SetClipChildren(true);
    m_ScrollView->SetInteractive(true);
    m_ProductGrid = &m_ScrollView->Content().Add<ui::Grid>("ProductGrid");
    m_ProductGrid->SetColumns(1);
    m_ProductGrid->SetSpacing({0, kRowSpacing});
    // The width of 500 is provisional until FitListToWidth has measured the scroll view.
    m_ProductGrid->SetCellSize({500, MarketProductButton::kRowHeight});
    m_ProductGrid->SetPadding({0, 4, 0, 12});

    m_EmptyLabel = &Add<ui::Label>("", 28.0f, "EmptyLabel");
    m_EmptyLabel->Place(ui::Anchor::TopStretch(), {0, kMarketListTop + 60}, {0, 200});
    m_EmptyLabel->SetMargins({50, 0, 50, 0});
    m_EmptyLabel->SetColor(menu_style::kCream);
    m_EmptyLabel->SetEffect(ui::TextEffect::Shadow, ui::Color{0, 0, 0, 0.6f});
    m_EmptyLabel->SetFocusable(true);

    // Comes last because it writes into labels and the bar created above. s_Instance does not
    // point here yet, so the bottom menu's name is left alone until Create.
    RefreshTexts();
}

MarketScreen::~MarketScreen()
{
    // A newer screen may already have put itself in s_Instance, so the pointer is cleared only if
    // it is still this one.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void MarketScreen::Register(ScreenSystem::Registry& registry)
{
    // GetProductButton creates its rows through the second path registered here, so without it no
    // product would get a row.
    registry.Register(kResourcePath, [] { return std::make_unique<MarketScreen>(); });
    registry.Register(MarketProductButton::kResourcePath,
                      [] { return std::make_unique<MarketProductButton>(); });
}

std::string MarketScreen::AccessibleText() const
{
    return Localization::Get("City");
}

void MarketScreen::RefreshTexts()
{
    m_StorageTitle->SetText(Localization::Get("Market_Storage"));
    m_Buy100Button->SetText(Localization::Get("Upgrade_Storage"), 22.0f);
    m_EmptyLabel->SetText(Localization::Get("Market_Empty"));
    if (s_Instance == this) {
        BottomMenu::SetScreenName(Localization::Get("City"));
    }
    UpdateStorage();
}

void MarketScreen::Create()
{
    s_Instance = this;
    ScreenSystem::ShowTopAndBottomMenu(true);
    // Fills the rows before the list set-up is requested, so that SetUpList has sliders to reset.
    UpdateMoneyAndStorageDisplay();
    ScreenSystem::ShowWorldMap(false);
    ScreenSystem::ShowBackground(false);
    BottomMenu::SetScreenName(Localization::Get("City"));
    // Layout waits for the next Update, since FitListToWidth can do nothing while the scroll view
    // has no width.
    m_ListSetUpPending = true;
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_StorageSize_Access);
    }
}

// Runs once for each Create. The rows are fitted first because the cell height is then taken from
// the first row; afterwards the sliders and the scroll position go back to their start.
void MarketScreen::SetUpList()
{
    FitListToWidth();
    if (!m_AllProductButtons.empty()) {
        m_ProductGrid->SetCellSize({m_ListWidth, m_AllProductButtons.front()->Size().y});
        m_ProductGrid->Reposition();
    }
    for (MarketProductButton* row : m_AllProductButtons) {
        row->ResetSlider();
    }
    m_ScrollView->RestrictWithinBounds(true);
    m_ScrollView->ResetPosition();
    m_ProductGrid->Reposition();
}

void MarketScreen::FitListToWidth()
{
    const float width = m_ScrollView->ActualSize().x;
    if (width <= 0.0f) {
        return;
    }
    // Fractions are cut off, so 695.6 becomes 695. Update compares against a width cut the same
    // way; otherwise a fractional width would trigger a new fit in every frame.
    m_ListWidth = static_cast<float>(static_cast<int>(width));
    m_ProductGrid->SetCellSize({m_ListWidth, MarketProductButton::kRowHeight});
    for (MarketProductButton* row : m_AllProductButtons) {
        row->SetSize({m_ListWidth, MarketProductButton::kRowHeight});
    }
    m_ProductGrid->Reposition();
    m_ScrollView->Content().SetSize(m_ProductGrid->ActualSize());
}

void MarketScreen::UpdateStorage()
{
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return;
    }
    const std::int32_t capacity = game->GetStorage();
    m_StorageUsageLabel->SetText(game->GetStorageUsageString());
    // The storage is one sentence; the title and the count beside it are not read again.
    std::string spoken =
        Localization::Fill(Localization::Get("Accessibility_StorageUsage_XX_YY"), "XX",
                           engine::NumberFormat::N0(game->GetStorageUsage()));
    // A negative capacity is raised to 0 before the cast, as -1 would turn into a huge unsigned
    // number.
    m_StorageSize_Access->SetAccessibleText(Localization::Fill(
        spoken, "YY",
        Gameplay::FormatMoneyString(static_cast<std::uint64_t>(std::max(0, capacity)), false)));
    // The cast keeps the division in floating point, so 150 used of 200 gives 0.75. A capacity of
    // 0 shows an empty bar instead of dividing by zero.
    m_StorageFillBar->SetValue(capacity > 0 ? game->GetStorageUsage() / static_cast<float>(capacity)
                                            : 0.0f);
    UpdateStoragePurchase();
}

std::int32_t MarketScreen::ExtensionAmount()
{
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return 0;
    }
    // In the default rounding mode a half goes to the even neighbour: 0.5 * 25 = 12.5 gives 12,
    // and 1.5 * 25 = 37.5 gives 38.
    return static_cast<std::int32_t>(std::nearbyint(
        game->GetStorageModifier() * static_cast<float>(game->m_StoragePerExtension)));
}

// The visible labels and the spoken sentence are built from the same price and amount, so they
// agree. The button stays enabled whatever the price; a refusal is handled in BuyStorage_Small.
void MarketScreen::UpdateStoragePurchase()
{
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return;
    }
    const std::int32_t price = game->GetStoragePrice();
    const std::int32_t extension = ExtensionAmount();
    m_Buy50AmountLabel->SetText("+" + engine::NumberFormat::N0(extension));
    m_Buy50CostLabel->SetText(
        Gameplay::FormatMoneyString(static_cast<std::uint64_t>(std::max(0, price)), true));
    std::string text = Localization::Get("Accessibility_BuyStorage_XX_YY");
    text = menu_text::Replace(text, "XX", engine::NumberFormat::N0(extension));
    text = menu_text::Replace(
        text, "YY",
        Gameplay::FormatMoneyString(static_cast<std::uint64_t>(std::max(0, price)), false));
    m_Buy50Button->SetAccessibleText(text);
}

void MarketScreen::UpdateMoneyAndStorageDisplay()
{
    UpdateStorage();
    // A lock protects only the rows; the storage panel above has already been refreshed.
    if (m_Locked) {
        return;
    }
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return;
    }
    const Database* database = Database::Instance();
    // Walks the product numbers and not the row list, because GetProductButton may append to that
    // list during the loop.
    for (std::int32_t i = 0; i < DatabaseIdentifiers::sProductCount; ++i) {
        const auto product = static_cast<Products>(i);
        const auto n = static_cast<std::int32_t>(game->GetProductCountInStorage(product));
        if (n == 0) {
            continue;
        }
        // Null here means the row could not be created, either because its path is not registered
        // or because the resource is of another type.
        if (MarketProductButton* row = GetProductButton(product, true)) {
            row->UpdateProductCount();
        } else {
            engine::log::Warning("There are {} {} in storage, but the code didn't create a button "
                                 "for the market place",
                                 n, database ? database->GetProductName(product) : "");
        }
    }
    m_EmptyLabel->SetVisible(m_AllProductButtons.empty());
}

// Keeps at most one row per product: an existing row is returned, and a new one is made only on
// request. Returns null when there is no row and none is wanted or can be made.
MarketProductButton* MarketScreen::GetProductButton(Products product, bool addIfNotExists)
{
    for (MarketProductButton* row : m_AllProductButtons) {
        if (row->m_Product == product) {
            return row;
        }
    }
    if (!addIfNotExists) {
        return nullptr;
    }
    std::unique_ptr<ui::Widget> created;
    if (ScreenSystem::Resources().Contains(MarketProductButton::kResourcePath)) {
        created = ScreenSystem::Resources().Create(MarketProductButton::kResourcePath);
    }
    // Casting a null pointer gives null, so this one test covers both a missing resource and a
    // wrong type; an object of the wrong type is destroyed on return.
    auto* row = dynamic_cast<MarketProductButton*>(created.get());
    if (row == nullptr) {
        return nullptr;
    }
    // Ownership passes to the grid. The row pointer stays valid after the move, and
    // m_AllProductButtons holds it without owning it.
    m_ProductGrid->Adopt(std::move(created));
    const float width = m_ListWidth > 0 ? m_ListWidth : 500.0f;
    row->SetSize({width, MarketProductButton::kRowHeight});
    row->Init(product);
    m_AllProductButtons.push_back(row);
    m_ProductGrid->Reposition();
    return row;
}

void MarketScreen::SellAllProducts()
{
    // OnSellAll must not add or remove entries of m_AllProductButtons, as that would invalidate
    // this loop.
    for (MarketProductButton* row : m_AllProductButtons) {
        row->OnSellAll();
    }
}

void MarketScreen::BuyStorage_Small()
{
    Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return;
    }
    const auto bought = game_actions::Perform(actions::BuyStorage{});
    if (game_actions::Done(bought)) {
        menu_style::PlaySound("coin");
        UpdateMoneyAndStorageDisplay();
        // The storage is read after the purchase, so the announcement gives the new total and not
        // the amount added.
        Orvane_AccessibilityManager::Say(menu_text::Replace(
            Localization::Get("Accessibility_StorageExtended_XX"), "XX",
            Gameplay::FormatMoneyString(static_cast<std::uint64_t>(game->GetStorage()), false)));
        return;
    }
    PlayShake(*m_Buy50NoMoneyTween);
    menu_style::PlaySound("error");
    // An empty result carries no reason, so the player then gets just the shake and the sound.
    if (bought) {
        game_actions::SayRefusal(*bought->Refused());
    }
}

void MarketScreen::BuyExtraStorage()
{
    ScreenSystem::ShowBuyExtraStorageWindow(true);
}

// Unlocking asks for a refresh in the next Update, which brings in stock changes that the rows
// missed while locked.
void MarketScreen::LockUpdate(bool locked)
{
    m_Locked = locked;
    m_NeedsUpdate = !locked;
}

void MarketScreen::OnBack()
{
    ScreenSystem::CloseOpenWindows();
    FadeOutTo(ScreenId::MapView);
    // Brings back the world map that Create hid.
    ScreenSystem::ShowWorldMap(true);
}

void MarketScreen::GoToNextScreen()
{
    GameScreen::GoToNextScreen();
}

void MarketScreen::OnMessage(std::string_view message)
{
    GameScreen::OnMessage(message);
    // Refreshes the panel alone; the rows follow with the next timed refresh.
    if (message == "UpdateStorage") {
        UpdateStorage();
    }
}

void MarketScreen::Update(float dt)
{
    if (m_ListWidth != static_cast<float>(static_cast<int>(m_ScrollView->ActualSize().x))) {
        FitListToWidth();
    }
    // Repeated in every frame because rows can be added at any refresh, and the scrollable area
    // has to grow with the grid.
    m_ScrollView->Content().SetSize(m_ProductGrid->ActualSize());
    if (m_ListSetUpPending) {
        // Cleared first so the set-up happens once. The tips are told afterwards, when the list
        // has its final layout.
        m_ListSetUpPending = false;
        SetUpList();
        if (TipsManagement* tips = TipsManagement::Instance()) {
            tips->OnMarketEntered();
        }
    }

    m_PriceRecheckTimer -= dt;
    if (m_PriceRecheckTimer < 0.0f) {
        m_NeedsUpdate = false;
        // The timer is set anew and not increased by 0.5, so a frame of 2 seconds causes one
        // refresh and not four. This refresh also covers a pending request, which is why
        // m_NeedsUpdate is cleared.
        m_PriceRecheckTimer = 0.5f;
        UpdateMoneyAndStorageDisplay();
        return;
    }
    if (m_NeedsUpdate && !m_Locked) {
        m_NeedsUpdate = false;
        UpdateMoneyAndStorageDisplay();
    }
    // A release that never came cannot freeze the list.
    const ui::UiRoot* root = Root();
    // With no pointer down, no drag can still be going on. The refresh requested here is carried
    // out by a later Update.
    if (m_Locked && root != nullptr && root->ActivePointers() == 0) {
        m_Locked = false;
        m_NeedsUpdate = true;
    }
}
