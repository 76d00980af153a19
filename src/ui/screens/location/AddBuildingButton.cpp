/*
 * Builds the purchase card, keeps its price and colour current, and passes a tap on to the owner's
 * callback when the player can pay. Init supplies the callback and the location whose price is
 * looked up, so it has to run before the card is of use. Price and money are read afresh from
 * Database and Gameplay on each refresh and each tap, and Update polls them on a timer. No money
 * is deducted here; the purchase itself is left to the callback.
 */
#include "ui/screens/location/AddBuildingButton.h"

#include "core/Localization.h"
#include "simulation/Gameplay.h"
#include "ui/ScreenSpeech.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/location/LocationUi.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

AddBuildingButton::AddBuildingButton() : ui::Widget("AddBuildingButton")
{
    SetSize({240, BuildingButton::kFrameHeight});
    m_Container = &Add<ui::Widget>("Container");
    m_Container->SetAnchor(ui::Anchor::Fill());
    m_BuyButton = &m_Container->Add<ui::Button>("BuyButton", "ui_card");
    m_BuyButton->SetAnchor(ui::Anchor::Fill());
    m_BuyButton->SetPressScale(0.95f);
    m_BuyButton->Background().SetAlpha(0.72f);
    m_PriceLabel_Access = m_BuyButton;

    auto& plot = m_BuyButton->Add<ui::Sprite>("building_plot", "Plot");
    plot.Place(ui::Anchor::Top(), {0, 26}, {128, 128});
    plot.SetPreserveAspect(true);
    auto& plus = m_BuyButton->Add<ui::Sprite>("icon_plus", "Plus");
    plus.Place(ui::Anchor::Top(), {0, 62}, {64, 64});
    auto& caption =
        m_BuyButton->Add<ui::Label>(Localization::Get("NewProductionSlot"), 24.0f, "Caption");
    caption.Place(ui::Anchor::Top(), {0, 164}, {220, 36});
    caption.SetFontStyle(ui::FontStyle::Bold);
    caption.SetColor({0.30f, 0.18f, 0.08f, 1.0f});
    auto& coin = m_BuyButton->Add<ui::Sprite>("icon_coin", "Coin");
    coin.Place(ui::Anchor::Top(), {-62, 222}, {34, 34});
    m_PriceLabel = &m_BuyButton->Add<ui::Label>("", 28.0f, "PriceLabel");
    m_PriceLabel->Place(ui::Anchor::Top(), {18, 220}, {140, 40});
    m_PriceLabel->SetFontStyle(ui::FontStyle::Bold);
    m_PriceLabel->SetEffect(ui::TextEffect::Outline, ui::Color{0.25f, 0.12f, 0.02f, 1});
    m_PriceLabel->SetWrap(false);

    m_NoMoneyTweenJiggle = &location_screen::AddJiggle(*m_Container);
    Keep(m_BuyButton->OnClick().Subscribe([this](ui::Widget&) { AddBuilding(); }));
}

void AddBuildingButton::Init(UpdateBuildingList callback,
                             DatabaseIdentifiers::LocationTypes location)
{
    m_UpdateBuildingsCallback = std::move(callback);
    m_LocationType = location;
    // The price label is created empty, so it is filled now instead of at the first timed refresh
    // about a second later.
    UpdateNewBuildingButton();
}

void AddBuildingButton::UpdateNewBuildingButton()
{
    const Gameplay* game = Gameplay::Instance();
    const Database* db = Database::Instance();
    if (game == nullptr || db == nullptr) {
        return;
    }
    const std::int32_t price = db->GetBuildingPrice(m_LocationType);
    // A negative price is raised to 0 before the cast, because -1 as an unsigned 32-bit value
    // would read 4294967295.
    m_TempPrice = static_cast<std::uint32_t>(price < 0 ? 0 : price);
    m_TempMoney = game->GetMoney();
    m_NewBuildingAffordable = m_TempMoney >= m_TempPrice;
    location_screen::ShowPrice(*m_PriceLabel, *m_PriceLabel_Access, m_TempPrice,
                               m_NewBuildingAffordable);
    // The strip above says "add a production slot" already: the card names itself and its price.
    m_PriceLabel_Access->SetAccessibleText(
        Localization::Get("NewProductionSlot") + ", " +
        location_ui::Replace(Localization::Get("Accessibility_Gold_XX"), "XX",
                             Gameplay::FormatMoneyString(m_TempPrice, false)));
}

// Looks up price and money again instead of using m_TempPrice and m_TempMoney, which can be half a
// second old by the time of the tap.
void AddBuildingButton::AddBuilding()
{
    const Gameplay* game = Gameplay::Instance();
    const Database* db = Database::Instance();
    if (game == nullptr || db == nullptr) {
        return;
    }
    const std::int32_t price = db->GetBuildingPrice(m_LocationType);
    // The sign is tested first, so the cast to unsigned only sees prices of 0 or more.
    if (price < 0 || game->GetMoney() < static_cast<std::uint64_t>(price)) {
        screen_speech::Say(Localization::Get("Accessibility_NotEnoughGold"));
        location_screen::PlayJiggle(*m_NoMoneyTweenJiggle);
    } else if (m_UpdateBuildingsCallback) {
        m_UpdateBuildingsCallback();
    }
    // Runs after a refusal as well as a purchase, so the card shows the state the tap left behind
    // without waiting for the timer.
    UpdateNewBuildingButton();
}

void AddBuildingButton::UpdatePrice()
{
    const Gameplay* game = Gameplay::Instance();
    const Database* db = Database::Instance();
    if (game == nullptr || db == nullptr) {
        return;
    }
    const std::int32_t price = db->GetBuildingPrice(m_LocationType);
    const bool affordable = price >= 0 && game->GetMoney() >= static_cast<std::uint64_t>(price);
    // Compares with a flag of its own that starts false. With a price of 500, going from 400 to
    // 450 gold changes nothing, while reaching 500 triggers one refresh.
    if (affordable != m_NewBuildingAffordableLastUpdate) {
        m_NewBuildingAffordableLastUpdate = affordable;
        UpdateNewBuildingButton();
    }
}

void AddBuildingButton::Update(float dt)
{
    m_PriceRecheckTimer -= dt;
    if (m_PriceRecheckTimer < 0.0f) {
        // The timer is set, not added to, so a long frame causes one refresh and no catching up.
        m_PriceRecheckTimer = 0.5f;
        UpdateNewBuildingButton();
    }
}
