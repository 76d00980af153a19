/*
 * Builds the merchant's stall and switches it between two panels: the rows of a stored order, or
 * the card that offers a new one. UpdateDisplay is the centre of it: it brings the merchant's data
 * up to date, picks the panel by whether an active order exists, and hands each task to a row
 * through InitTask. From then on a row refreshes its own texts from the storage on a timer.
 * Without an order the token balance decides whether the button can be pressed, and Update watches
 * that balance for as long as it is zero.
 */
#include "ui/screens/merchant/MerchantScreen.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "persistence/OnlineServices.h"
#include "simulation/Gameplay.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/MenuText.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Slider.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"

#include <algorithm>
#include <cmath>

namespace {

using ScreenId = ScreenSystem::ScreenId;

constexpr float kMerchantSide = 14.0f;
// The stall picture and both panels are placed downwards from here, 8 units below the top menu.
constexpr float kMerchantTop = menu_style::kTopMenuHeight + 8.0f;

// The balance is read afresh on each call; Update makes one per frame while it waits for a token.
std::uint32_t MerchantTokens()
{
    return OnlineServices::GetVirtualCurrencyAmount(MerchantScreen::kMerchantCurrency);
}

} // namespace

// --- one task

DealSlider::DealSlider() : ui::Widget("DealSlider")
{
    // The width is only a starting value: the screen stretches each row across its container and
    // keeps just the height.
    SetSize({500, kHeight});
    SetInteractive(true);
    menu_style::Card(*this, "ui_card");
    auto& frame = Add<ui::Sprite>("ui_frame_inner", "ProductFrame");
    frame.Place(ui::Anchor::TopLeft(), {14, 12}, {60, 60});
    frame.SetSlices({24, 24, 24, 24}, 0.5f);
    m_ProductTexture = &frame.Add<ui::Sprite>("", "ProductTexture");
    m_ProductTexture->SetAnchor(ui::Anchor::Fill());
    m_ProductTexture->SetMargins({6, 6, 6, 6});
    m_ProductTexture->SetPreserveAspect(true);
    m_ProductName = &Add<ui::Label>("", 24.0f, "ProductName");
    m_ProductName->Place(ui::Anchor::TopStretch(), {0, 12}, {0, 32});
    // The margins keep the name between the picture, which ends at 14 + 60 = 74, and the wanted
    // amount, which takes 18 + 130 = 148 from the right edge. The storage line below uses the same
    // two.
    m_ProductName->SetMargins({86, 0, 150, 0});
    m_ProductName->SetAlignment(ui::HAlign::Left);
    m_ProductName->SetFontStyle(ui::FontStyle::Bold);
    m_ProductName->SetColor(menu_style::kHeading);
    m_ProductName->SetWrap(false);
    m_InStorageLabel = &Add<ui::Label>("", 18.0f, "InStorageLabel");
    m_InStorageLabel->Place(ui::Anchor::TopStretch(), {0, 44}, {0, 26});
    m_InStorageLabel->SetMargins({86, 0, 150, 0});
    m_InStorageLabel->SetAlignment(ui::HAlign::Left);
    m_InStorageLabel->SetColor(menu_style::kDarkText);
    m_WantedLabel = &Add<ui::Label>("", 30.0f, "WantedLabel");
    m_WantedLabel->Place(ui::Anchor::TopRight(), {-18, 14}, {130, 50});
    m_WantedLabel->SetAlignment(ui::HAlign::Right);
    m_WantedLabel->SetFontStyle(ui::FontStyle::Bold);
    m_WantedLabel->SetColor(menu_style::kDarkText);
    // The mark shares its corner with the wanted amount: Refresh shows the amount while it is
    // above 0 and the mark once it is exactly 0.
    m_CheckMark = &Add<ui::Sprite>("checkmark_icon", "CheckMark");
    m_CheckMark->Place(ui::Anchor::TopRight(), {-22, 14}, {48, 48});
    m_CheckMark->SetPreserveAspect(true);
    m_CheckMark->SetVisible(false);

    m_SaleSlider = &Add<ui::Slider>("SaleSlider", "ui_slider_track", "ui_progress_fill_gold",
                                    "ui_slider_thumb");
    m_SaleSlider->Place(ui::Anchor::TopStretch(), {0, 80}, {0, 28});
    m_SaleSlider->SetMargins({24, 0, 24, 0});
    menu_style::ReplaceWithSeamless(m_SaleSlider->Track(), {16, 12, 16, 12});
    menu_style::ReplaceWithSeamless(m_SaleSlider->Fill(), {16, 12, 16, 12});
    m_SaleSlider->Thumb().SetTouchScale({1.5f, 1.5f});
    // The event reports both the press and the release; only the release is acted on, so a drag is
    // looked at once, at its end.
    Keep(m_SaleSlider->Thumb().OnPress().Subscribe([this](ui::Widget&, bool down) {
        if (!down) {
            OnSliderReleased();
        }
    }));
    // The row is read as one, and the slider is left out of the order while it delivers nothing.
    m_SaleSlider->SetFocusable(false);
    SetRole(ui::AccessibleRole::Text);
    SetFocusable(true);
}

// Puts a task into the row. The task is copied, so the row does not depend on the order staying
// alive, and later changes to the order reach it only through another call. The slider goes back
// to 0 because its position is a share of an amount that can differ for the new task.
void DealSlider::InitTask(const Merchant::MerchantTask& task)
{
    m_Task = task;
    const Database* db = Database::Instance();
    m_ProductTexture->SetSprite(db != nullptr ? db->GetProductSpriteName(task.Product) : "");
    m_ProductName->SetText(db != nullptr ? db->GetProductName(task.Product) : "");
    m_SaleSlider->SetValue(0.0f, false);
    Refresh();
}

// The slider's value is taken as a share of the most that could be handed over, which is the
// smaller of the stock and the units still wanted, and the result is rounded down. With 30 in
// storage, 12 wanted and the slider at 0.6 that is 0.6 * 12 = 7.2, so 7. Without stock or without
// a running game it is 0 wherever the slider stands.
std::int32_t DealSlider::ChosenAmount() const
{
    const Gameplay* game = Gameplay::Instance();
    const auto stored =
        game != nullptr ? static_cast<std::int32_t>(game->GetProductCountInStorage(m_Task.Product))
                        : 0;
    const std::int32_t most = std::min(stored, m_Task.GetRemaining());
    return static_cast<std::int32_t>(std::floor(m_SaleSlider->Value() * static_cast<float>(most)));
}

void DealSlider::OnSliderReleased()
{
    if (ChosenAmount() > 0) {
        engine::log::Info("Sell products and update Merchant Task progress");
    }
}

// Combines the copied task with the current stock. The same strings go on the labels and into the
// one spoken text of the row. The product's name is read back from its label for that, so InitTask
// has to set the name before it calls this.
void DealSlider::Refresh()
{
    const std::int32_t wanted = m_Task.GetRemaining();
    m_WantedLabel->SetText(engine::NumberFormat::N0(wanted));
    m_WantedLabel->SetVisible(wanted > 0);
    m_CheckMark->SetVisible(wanted == 0);
    const Gameplay* game = Gameplay::Instance();
    const auto stored =
        game != nullptr ? static_cast<std::int32_t>(game->GetProductCountInStorage(m_Task.Product))
                        : 0;
    const std::string inStorage = menu_text::Replace(Localization::Get("Merchant_InStorage_XX"),
                                                     "XX", engine::NumberFormat::N0(stored));
    m_InStorageLabel->SetText(inStorage);
    // Once nothing is wanted the number gives way to a fixed text, so the spoken line says the
    // same as the check mark.
    const std::string wantedText = wanted > 0
                                       ? menu_text::Replace(Localization::Get("Merchant_Wanted_XX"),
                                                            "XX", engine::NumberFormat::N0(wanted))
                                       : Localization::Get("Merchant_Delivered");
    SetAccessibleText(m_ProductName->Text() + ": " + wantedText + ", " + inStorage);
}

void DealSlider::Update(float dt)
{
    // The stock can change while the row is on show, so the texts are rebuilt twice a second. The
    // timer is set to 0.5, not increased by it, so one long frame of 2 seconds leads to one
    // refresh and not to four.
    m_RefreshTimer -= dt;
    if (m_RefreshTimer <= 0.0f) {
        m_RefreshTimer = 0.5f;
        Refresh();
    }
}

// --- the screen

MerchantScreen* MerchantScreen::s_Instance = nullptr;

void MerchantScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<MerchantScreen>(); });
}

MerchantScreen::MerchantScreen() : GameScreen("Screen_Merchant")
{
    SetFades(0.3f, 0.25f);
    auto& background = Add<ui::Sprite>("homestead_background", "Background");
    background.SetAnchor(ui::Anchor::Fill());
    background.SetColor({1.0f, 0.93f, 0.82f, 1.0f});
    auto& stall = Add<ui::Sprite>("building_merchant", "Stall");
    stall.Place(ui::Anchor::Top(), {0, kMerchantTop}, {220, 220});
    stall.SetPreserveAspect(true);

    // --- the order
    m_SalesContainer = &Add<ui::Widget>("SalesContainer");
    m_SalesContainer->SetAnchor(ui::Anchor::Fill());
    // The stall picture is 220 high, so the order starts 6 units under it and ends 6 units above
    // the bottom menu.
    m_SalesContainer->SetMargins(
        {kMerchantSide, kMerchantTop + 226, kMerchantSide, menu_style::kBottomMenuHeight + 6});
    m_OrderTitle = &m_SalesContainer->Add<ui::Label>("", 28.0f, "OrderTitle");
    m_OrderTitle->Place(ui::Anchor::TopStretch(), {0, 0}, {0, 40});
    m_OrderTitle->SetFontStyle(ui::FontStyle::Bold);
    m_OrderTitle->SetColor(menu_style::kCream);
    m_OrderTitle->SetEffect(ui::TextEffect::Outline, menu_style::kHeading);
    m_OrderTitle->SetFocusable(true);
    // The rows are made once for the largest order; UpdateDisplay only shows, hides and refills
    // them. Each takes 118 + 8 = 126 units, so the row with index 2 starts at 46 + 252 = 298.
    for (std::size_t i = 0; i < m_TaskContainers.size(); ++i) {
        auto& row = m_SalesContainer->Add<DealSlider>();
        row.Place(ui::Anchor::TopStretch(),
                  {0, 46 + static_cast<float>(i) * (DealSlider::kHeight + 8)},
                  {0, DealSlider::kHeight});
        m_TaskContainers[i] = &row;
    }

    // --- no order: a new one for a merchant token
    m_NewOfferContainer = &Add<ui::Widget>("NewOfferContainer");
    m_NewOfferContainer->Place(ui::Anchor::TopStretch(), {0, kMerchantTop + 240}, {0, 300});
    m_NewOfferContainer->SetMargins({kMerchantSide + 20, 0, kMerchantSide + 20, 0});
    m_NewOfferContainer->SetInteractive(true);
    menu_style::Card(*m_NewOfferContainer, "ui_card");
    m_NoOrderText = &m_NewOfferContainer->Add<ui::Label>("", 24.0f, "NoOrderText");
    m_NoOrderText->Place(ui::Anchor::TopStretch(), {0, 18}, {0, 70});
    m_NoOrderText->SetMargins({24, 0, 24, 0});
    m_NoOrderText->SetColor(menu_style::kDarkText);
    m_NoOrderText->SetFocusable(true);
    m_TimerLabel = &m_NewOfferContainer->Add<ui::Label>("", 24.0f, "TimerLabel");
    m_TimerLabel->Place(ui::Anchor::TopStretch(), {0, 92}, {0, 80});
    m_TimerLabel->SetMargins({24, 0, 24, 0});
    m_TimerLabel->SetFontStyle(ui::FontStyle::Bold);
    m_TimerLabel->SetColor(menu_style::kHeading);
    m_TimerLabel->SetFocusable(true);
    m_NewOfferButton =
        &menu_style::ColourButton(*m_NewOfferContainer, "NewOfferButton", "green", "", {240, 76});
    m_NewOfferButton->Place(ui::Anchor::Bottom(), {0, -24}, {240, 76});
    m_NewOfferButton->SetFocusable(true);
    auto& token = m_NewOfferButton->Add<ui::Sprite>("icon_scroll", "Icon");
    token.Place(ui::Anchor::Left(), {16, -2}, {40, 40});
    token.SetPreserveAspect(true);
    m_GemCostLabel = m_NewOfferButton->GetLabel();
    m_GemCostLabel->SetMargins({60, 0, 12, 4});
    Keep(m_NewOfferButton->OnClick().Subscribe([this](ui::Widget&) { ActivateQuest(); }));

    // This comes last because it writes to the labels made above and, through UpdateDisplay, to
    // both panels and the rows.
    RefreshTexts();
}

MerchantScreen::~MerchantScreen()
{
    // Another merchant screen may have taken over the pointer by now, and clearing it without this
    // check would lose that one.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

std::string MerchantScreen::AccessibleText() const
{
    return Localization::Get("Merchant_Trader");
}

// The bottom menu is renamed only by the screen that holds the instance pointer. During
// construction that is not yet this one, so Create sets the name itself. UpdateDisplay has to
// follow because it translates the button, timer and row texts; it also puts the sliders of an
// order on show back to 0.
void MerchantScreen::RefreshTexts()
{
    m_OrderTitle->SetText(Localization::Get("Merchant_OrderTitle"));
    m_NoOrderText->SetText(Localization::Get("Merchant_NoOrder"));
    if (s_Instance == this) {
        BottomMenu::SetScreenName(Localization::Get("Merchant_Trader"));
    }
    UpdateDisplay();
}

void MerchantScreen::Create()
{
    s_Instance = this;
    ScreenSystem::ShowTopAndBottomMenu(true);
    ScreenSystem::ShowWorldMap(false);
    ScreenSystem::ShowBackground(false);
    BottomMenu::SetScreenName(Localization::Get("Merchant_Trader"));
    GameWorld::RemeberMapLocation(DatabaseIdentifiers::LocationTypes::Merchant);
    // The constructor has already run UpdateDisplay, so the panel is chosen by now and the focus
    // goes to the first text of the visible one.
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_SalesContainer->IsVisible() ? static_cast<ui::Widget*>(m_OrderTitle)
                                                     : m_NoOrderText);
    }
}

void MerchantScreen::Open()
{
    UpdateDisplay();
}

// Can be called at any time to bring the whole screen in line with the stored order and the
// tokens. The data is updated before the order is fetched, so the pointer is read from the new
// state, and it is not kept beyond this call.
void MerchantScreen::UpdateDisplay()
{
    Merchant::UpdateFromServer();
    m_TimeToNextQuestInSec = -1.0f;
    const Merchant::MerchantQuest* order = Merchant::GetActiveQuest();
    if (order != nullptr) {
        m_NewOfferContainer->SetVisible(false);
        m_SalesContainer->SetVisible(true);
        for (std::size_t i = 0; i < m_TaskContainers.size(); ++i) {
            // An order may have fewer tasks than there are rows. The surplus rows are hidden and
            // keep the task they had.
            const bool shown = i < order->Tasks.size();
            m_TaskContainers[i]->SetVisible(shown);
            if (shown) {
                m_TaskContainers[i]->InitTask(order->Tasks[i]);
            }
        }
        // With an order on show there is no token to wait for, and this keeps Update from asking
        // for the balance.
        m_QuestAvailable = true;
        return;
    }
    m_NewOfferContainer->SetVisible(true);
    m_SalesContainer->SetVisible(false);
    // While a request is waiting the button keeps its dots; a language change would otherwise
    // bring the cost back.
    if (!m_WaitingForActivation) {
        m_GemCostLabel->SetText(engine::NumberFormat::N0(1));
    }
    const std::uint32_t tokens = MerchantTokens();
    m_NewOfferButton->SetEnabled(tokens >= 1 && !m_WaitingForActivation);
    m_NewOfferButton->SetAccessibleText(Localization::Get("Merchant_ActivateDeal"));
    // The flag becomes false only here. Update then checks the tokens until there is one and calls
    // this method again, which sets the flag and so ends the checking.
    if (tokens == 0) {
        const int wait = static_cast<int>(std::nearbyint(std::max(m_TimeToNextQuestInSec, 0.0f)));
        m_TimerLabel->SetText(Localization::Get("Merchant_NewDealIn") + "\n" +
                              ScreenSystem::FormatTimerAsString(wait));
        m_QuestAvailable = false;
    } else {
        m_TimerLabel->SetText(Localization::Get("Merchant_DealAvailable"));
        m_QuestAvailable = true;
    }
}

// A second press does nothing while a request is waiting. The waiting flag also reaches
// UpdateDisplay, which would otherwise enable the button again at its next run.
void MerchantScreen::ActivateQuest()
{
    const Gameplay* game = Gameplay::Instance();
    if (m_WaitingForActivation || game == nullptr || !game->PerformGemSpendingCheck()) {
        return;
    }
    // Orders come from outside the game; the request waits for an answer that has no sender yet.
    m_NewOfferButton->SetEnabled(false);
    m_GemCostLabel->SetText("...");
    m_WaitingForActivation = true;
}

void MerchantScreen::OnBack()
{
    // Open windows are closed first so that none of them is left lying over the map.
    ScreenSystem::CloseOpenWindows();
    FadeOutTo(ScreenId::MapView);
    ScreenSystem::ShowWorldMap(true);
}

void MerchantScreen::Update(float /*dt*/)
{
    if (!m_QuestAvailable && MerchantTokens() != 0) {
        UpdateDisplay();
    }
}
