/*
 * Shows one location for sale, with its picture, description and up to four products, and lets the
 * player buy it for money or gems. The constructor builds blank widgets, Init fills them for a
 * location, and Update regularly recolours the prices to match what the player has. That colouring
 * is for display; GameWorld::BuyLocation decides each purchase and returns a refusal if it fails.
 * A purchase or cancel leads to CloseWindow, whose slide ends in CloseTweenDone, and the enabled
 * state of that closing tween doubles as the flag that blocks further clicks. The purchase_window
 * helpers supply the price colours, shake, sound and button parts.
 */
#include "ui/windows/BuyLocationWindow.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "guidance/TipsManagement.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/SoundPlayer.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/LocationButton.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

#include <cmath>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;

constexpr float kBuyLocationFrameWidth = 480.0f;
// Dark edge for the white affordable price; the red one gets a pale edge instead, so both stand
// out from the button.
constexpr ui::Color kPriceOutline{0.12f, 0.18f, 0.08f, 0.85f};
constexpr ui::Color kTooExpensiveOutline{1.0f, 0.96f, 0.9f, 1.0f};

float BuyLocationFrameHeight(float divisor)
{
    return window_style::ScreenHeightShare(divisor);
}

// Returns null while there is no game, so callers have to check before reading prices or names.
Database* Catalogue()
{
    Gameplay* game = Gameplay::Instance();
    return game ? game->GetDatabase() : nullptr;
}

} // namespace

// --- shared pieces

namespace purchase_window {

// Both branches set colour and outline, so the label can switch back and forth as the player's
// money changes.
void ShowPrice(ui::Label& label, bool tooExpensive)
{
    if (tooExpensive) {
        label.SetColor(window_style::kRedText);
        label.SetEffect(ui::TextEffect::Outline, kTooExpensiveOutline);
    } else {
        label.SetColor(ui::Color::White());
        label.SetEffect(ui::TextEffect::Outline, kPriceOutline);
    }
}

ui::PositionTween& AddShake(ui::Widget& widget)
{
    // Start and end are empty for now. PlayShake sets them at each play, because the button's
    // resting place may not be final yet.
    auto& shake = widget.AddTween<ui::PositionTween>(ui::Vec2{}, ui::Vec2{}, 0.4f);
    // Out and back a few times, dying away.
    shake.SetCurve([](float t) { return std::sin(t * 6.2831853f * 4.0f) * (1.0f - t); });
    // Left stopped and disabled so that it doesn't hold the widget at the empty position above.
    shake.Stop();
    shake.SetEnabled(false);
    return shake;
}

// Starts or restarts the shake. The end points must be set before the tween is enabled, or it
// could move the widget with those of an earlier run.
void PlayShake(ui::PositionTween& shake, ui::Widget& widget)
{
    // About where it rests, not where a running shake has just put it.
    const ui::Vec2 rest = shake.IsPlaying() ? shake.From() : widget.Position();
    // Example: a button resting at x = -112 is clicked again while the shake has it at -105.
    // Taking the start of the running tween keeps -112; taking the position would leave the button
    // 7 units off for good.
    shake.SetFrom(rest);
    // The curve scales these 14 units: a sixteenth of the way in it is 1 × 0.9375, about 13 to the
    // right. At the end it is 0, so the widget finishes at rest although the tween has run to its
    // end.
    shake.SetTo(rest + ui::Vec2{14, 0});
    shake.SetEnabled(true);
    // Rewinds first, so a second refusal plays the full shake and not the remainder of the last
    // one.
    shake.ResetToBeginning();
    shake.PlayForward();
}

// Without a sound player the call does nothing, so callers needn't check.
void PlaySound(const std::string& effect, float volume)
{
    if (ui::SoundPlayer* audio = ui::SoundPlayer::Instance()) {
        audio->PlayEffect(effect, volume);
    }
}

// Adds a currency icon and makes room for it in the button's own label, which is returned for the
// price. The button must already have a label, since the pointer is used unchecked.
ui::Label& PriceButton(ui::Button& button, const std::string& icon)
{
    auto& sprite = button.Add<ui::Sprite>(icon, "CurrencyIcon");
    sprite.Place(ui::Anchor::Left(), {16, -2}, {40, 40});
    sprite.SetPreserveAspect(true);
    ui::Label& label = *button.GetLabel();
    // The icon ends at 16 + 40 = 56, so a left margin of 58 keeps the price clear of it.
    label.SetMargins({58, 0, 14, 4});
    label.SetFontSize(30.0f);
    return label;
}

ui::Button& CloseButton(ui::Widget& frame)
{
    auto& button = frame.Add<ui::Button>("CancelButton", "ui_button_round");
    button.Place(ui::Anchor::TopRight(), {-34, 34}, {52, 52});
    // Replaces the pivot with the button's centre, so the offset of 34 is measured to the middle:
    // the 52-unit button covers 8 to 60 from the frame's corner.
    button.SetAnchor({{1, 0}, {1, 0}, {0.5f, 0.5f}});
    auto& cross = button.Add<ui::Sprite>("icon_cross", "Cross");
    cross.SetAnchor(ui::Anchor::Fill());
    cross.SetMargins({13, 12, 13, 14});
    cross.SetPreserveAspect(true);
    button.SetAccessibleText(Localization::Get("Cancel"));
    button.SetFocusable(true);
    return button;
}

// Puts the value in place of the XX marker in the localized text, so each language can position
// the number itself.
std::string Fill(const std::string& key, const std::string& value)
{
    return Localization::Fill(Localization::Get(key), "XX", value);
}

} // namespace purchase_window

// --- the window

void BuyLocationWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<BuyLocationWindow>(); });
}

std::string BuyLocationWindow::LocationPicture(LocationTypes location)
{
    // Only the production locations are ever for sale; they look as they will on the map.
    const auto value = static_cast<int>(location);
    // The test relies on enum order: the locations for sale must lie between Farm and Mine. One
    // added outside that range gets an empty name, and Init then hides the picture.
    if (value < static_cast<int>(LocationTypes::Farm) ||
        value > static_cast<int>(LocationTypes::Mine)) {
        return "";
    }
    return LocationButton::OwnedPicture(location);
}

// Builds the widgets once, without prices, names or pictures. Init has to run before the window
// has anything to show or buy.
BuyLocationWindow::BuyLocationWindow() : GameWindow("BuyLocationWindow")
{
    using window_style::ButtonKind;
    const float height = BuyLocationFrameHeight(1.75f);
    m_MainContainer = &window_style::Frame(*this, {kBuyLocationFrameWidth, height});
    m_LocationName = &window_style::Heading(*m_MainContainer, "");
    // The side margins of 70 keep a long name clear of the close button, which reaches 60 units in
    // from the edge.
    m_LocationName->SetMargins({70, 0, 70, 0});
    m_CancelButton = &purchase_window::CloseButton(*m_MainContainer);
    Keep(m_CancelButton->OnClick().Subscribe([this](ui::Widget&) { OnCancel(); }));

    auto& glow = m_MainContainer->Add<ui::Sprite>("ui_glow", "PictureGlow");
    glow.Place(ui::Anchor::Top(), {0, 70}, {230, 190});
    glow.SetColor({1.0f, 0.92f, 0.62f, 0.85f});
    m_LocationTexture = &m_MainContainer->Add<ui::Sprite>("", "LocationTexture");
    m_LocationTexture->Place(ui::Anchor::Top(), {0, 76}, {172, 172});
    m_LocationTexture->SetPreserveAspect(true);

    m_LocationDescription = &m_MainContainer->Add<ui::Label>("", 22.0f, "LocationDescription");
    m_LocationDescription->Place(ui::Anchor::TopStretch(), {0, 250}, {0, 76});
    m_LocationDescription->SetMargins({36, 0, 36, 0});
    m_LocationDescription->SetColor(window_style::kDarkText);
    m_LocationDescription->SetFocusable(true);

    auto& caption = m_MainContainer->Add<ui::Label>(Localization::Get("BuyLocation_Products"),
                                                    20.0f, "ProductsCaption");
    caption.Place(ui::Anchor::TopStretch(), {0, 328}, {0, 26});
    caption.SetFontStyle(ui::FontStyle::Bold);
    caption.SetColor(window_style::kHeadingText);

    // Addresses of the four named fields, so that one loop can build all the cards and fill them.
    std::array<ui::Sprite**, 4> textures{&m_Product1Texture, &m_Product2Texture, &m_Product3Texture,
                                         &m_Product4Texture};
    for (std::size_t i = 0; i < textures.size(); ++i) {
        auto& card = m_MainContainer->Add<ui::Sprite>("ui_frame_inner", "ProductCard");
        // Centres the four cards: -1.5 × 88 = -132, then -44, 44 and 132. With 74-unit cards the
        // gaps are 14.
        const float x = (static_cast<float>(i) - 1.5f) * 88.0f;
        card.Place(ui::Anchor::Top(), {x, 358}, {74, 74});
        card.SetSlices({24, 24, 24, 24}, 0.5f);
        auto& product = card.Add<ui::Sprite>("", "ProductTexture");
        product.SetAnchor(ui::Anchor::Fill());
        product.SetMargins({9, 9, 9, 9});
        product.SetPreserveAspect(true);
        *textures[i] = &product;
        // The same sprite as the named field; Init uses this array to set the spoken product
        // names.
        m_Products[i] = &product;
    }

    m_BuyButton = &window_style::FrameButton(*m_MainContainer, "BuyButton", "", ButtonKind::Primary,
                                             -112, 206);
    m_BuyButton->SetSize({206, 78});
    m_BuyButton->SetFocusable(true);
    // The button was created without text, and its label now becomes the price.
    m_LocationGoldCost = &purchase_window::PriceButton(*m_BuyButton, "icon_coin");
    m_ArrowTarget_BuyButtonGold = m_BuyButton;
    m_NotEnoughMoneyTween = &purchase_window::AddShake(*m_BuyButton);
    Keep(m_BuyButton->OnClick().Subscribe([this](ui::Widget&) { OnBuy(); }));

    m_BuyForGemsButton = &window_style::FrameButton(*m_MainContainer, "BuyForGemsButton", "",
                                                    ButtonKind::Secondary, 112, 206);
    m_BuyForGemsButton->SetSize({206, 78});
    m_BuyForGemsButton->SetFocusable(true);
    m_LocationGemCost = &purchase_window::PriceButton(*m_BuyForGemsButton, "icon_gem");
    m_NotEnoughGemsTween = &purchase_window::AddShake(*m_BuyForGemsButton);
    Keep(m_BuyForGemsButton->OnClick().Subscribe([this](ui::Widget&) { OnBuyForGems(); }));

    // Must stay disabled until the window is closed, since IsClosing reads its enabled state and
    // would otherwise block every purchase.
    m_ClosingTween =
        &window_style::AddCloseTween(*m_MainContainer, ui::Vec2{}, [this] { CloseTweenDone(); });
    window_style::PlayOpenAnimation(*m_MainContainer);
}

ui::Widget* BuyLocationWindow::Heading()
{
    return m_LocationName;
}

ui::Widget* BuyLocationWindow::FirstFocus()
{
    return m_BuyButton;
}

// Fills the window for one location. Without a game the catalogue is null: prices become 0, texts
// are blank and the products stay hidden.
void BuyLocationWindow::Init(LocationTypes location)
{
    m_Location = location;
    // Worked out again with the constructor's divisor, so both places must change together.
    m_MainContainer->SetSize({kBuyLocationFrameWidth, BuyLocationFrameHeight(1.75f)});
    m_LocationTexture->SetSprite(LocationPicture(location));
    m_LocationTexture->SetVisible(!LocationPicture(location).empty());

    const Database* db = Catalogue();
    // A negative price is raised to 0 before the cast. Otherwise -1 would turn into 4294967295 as
    // an unsigned number.
    m_LocationPrice =
        db ? static_cast<std::uint32_t>(std::max(db->GetLocationPrice(location), 0)) : 0u;
    m_LocationGemPrice = db ? db->GetLocationPrice_Gems(location) : 0u;
    m_LocationGoldCost->SetText(Gameplay::FormatMoneyString(m_LocationPrice, true));
    m_LocationGemCost->SetText(Gameplay::FormatMoneyString(m_LocationGemPrice, true));
    // The spoken text names the whole action with its price, because the button shows just an icon
    // and a number.
    m_BuyButton->SetAccessibleText(purchase_window::Fill(
        "Accessibility_BuyLocationForGold_XX", Gameplay::FormatMoneyString(m_LocationPrice)));
    m_BuyForGemsButton->SetAccessibleText(purchase_window::Fill(
        "Accessibility_BuyLocationForGems_XX", Gameplay::FormatMoneyString(m_LocationGemPrice)));
    m_LocationName->SetText(db ? db->GetLocationName(location) : "");
    m_LocationDescription->SetText(db ? db->GetLocationDescription(location) : "");

    // Has to follow the price assignments, as it compares the player's funds with them. The timer
    // then starts a full interval.
    UpdateAffordability();
    m_AffordabilityTimer = kAffordabilityInterval;

    std::vector<Products> products =
        db ? db->GetProductListForDepartment(location) : std::vector<Products>{};
    // Forces exactly four entries, so the loop can index without checks: three products gain a
    // None at the end, and a fifth would be cut off.
    products.resize(4, Products::None);
    std::array<ui::Sprite*, 4> textures{m_Product1Texture, m_Product2Texture, m_Product3Texture,
                                        m_Product4Texture};
    for (std::size_t i = 0; i < textures.size(); ++i) {
        // Also guards the database pointer, which is used below only when this is true.
        const bool shown = products[i] != Products::None && db != nullptr;
        textures[i]->SetSprite(shown ? db->GetProductSpriteName(products[i]) : "");
        textures[i]->SetVisible(shown);
        m_Products[i]->SetAccessibleText(shown ? db->GetProductName(products[i]) : "");
    }
    // Told last, when the window is already filled for the new location.
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->OnBuyLocationWindowOpened(location);
    }
}

// Compares funds with both prices and recolours them. Having exactly the price is enough: 500
// against 500 is affordable. Without a game the funds count as 0. The buttons stay clickable when
// too expensive, so that a click can explain the refusal.
void BuyLocationWindow::UpdateAffordability()
{
    const Gameplay* game = Gameplay::Instance();
    const std::uint64_t money = game ? game->GetMoney() : 0;
    const std::uint32_t gems = game ? game->GetPlayerGemCount() : 0;
    m_GoldTooExpensive = money < m_LocationPrice;
    m_GemsTooExpensive = gems < m_LocationGemPrice;
    purchase_window::ShowPrice(*m_LocationGoldCost, m_GoldTooExpensive);
    purchase_window::ShowPrice(*m_LocationGemCost, m_GemsTooExpensive);
}

// There is no separate flag: the window counts as closing from the moment PlayCloseTween enables
// the tween.
bool BuyLocationWindow::IsClosing() const
{
    return m_ClosingTween->IsEnabled();
}

void BuyLocationWindow::OnBuy()
{
    // The window can still be clicked while it slides out; without this a second click would try
    // to buy again.
    if (IsClosing()) {
        return;
    }
    // The game checks the price again now: money spent in the last second must not buy the
    // location cheaper.
    if (const MaybeRefusal refused = GameWorld::BuyLocation(m_Location, true)) {
        // The colours may be up to one interval old, so they are refreshed to agree with the
        // refusal just given. The window stays open for another try.
        UpdateAffordability();
        purchase_window::PlayShake(*m_NotEnoughMoneyTween, *m_BuyButton);
        purchase_window::PlaySound(m_ErrorSound);
        game_actions::SayRefusal(*refused);
        return;
    }
    purchase_window::PlaySound(m_BuyLocationSFX);
    CloseWindow();
}

void BuyLocationWindow::OnBuyForGems()
{
    // While the game's waiting flag is set, a click on the gem button is dropped without sound or
    // message. The money button doesn't look at this flag.
    if (IsClosing() || Gameplay::m_IsWaitingForLocationPurchase) {
        return;
    }
    // The second argument chooses the currency: false for gems, true for money.
    if (const MaybeRefusal refused = GameWorld::BuyLocation(m_Location, false)) {
        UpdateAffordability();
        purchase_window::PlayShake(*m_NotEnoughGemsTween, *m_BuyForGemsButton);
        purchase_window::PlaySound(m_ErrorSound);
        game_actions::SayRefusal(*refused);
        return;
    }
    purchase_window::PlaySound(m_BuyLocationSFX);
    CloseWindow();
}

void BuyLocationWindow::OnCancel()
{
    // The blur is lifted here and not in CloseWindow, which the purchase handlers share.
    ScreenSystem::BlurScreen(false);
    CloseWindow();
}

void BuyLocationWindow::CloseWindow()
{
    // OnCancel comes here without a check of its own, so this keeps a second click from restarting
    // the slide and telling the tips twice.
    if (IsClosing()) {
        return;
    }
    purchase_window::PlaySound(m_ClosingSound);
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
    // After the slide has begun, so the tips point past the leaving window.
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->OnBuyLocationWindowClosed(m_Location);
    }
}

void BuyLocationWindow::CloseTweenDone()
{
    // The window is dismissed only now, from the tween's callback; doing it in CloseWindow would
    // cut off the slide.
    ScreenSystem::ShowBuyLocationWindow(false);
}

void BuyLocationWindow::Update(float dt)
{
    GameWindow::Update(dt);
    m_AffordabilityTimer -= dt;
    if (m_AffordabilityTimer <= 0.0f) {
        // Set back to a full interval without carrying over the excess, so one very long frame
        // causes a single refresh and not a burst.
        m_AffordabilityTimer = kAffordabilityInterval;
        UpdateAffordability();
    }
}
