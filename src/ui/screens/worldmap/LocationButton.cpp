/*
 * Builds one place on the map and keeps it current. UpdateLocationState copies ownership, name and
 * price from the game into the widgets and into m_PlayerOwnsLocation; taps and the status check
 * read that cached flag, so it has to run again after a purchase. Update then works at two speeds:
 * labels and reader bounds follow the scrolling map in each frame, while the attention icon and
 * the price colour are polled on a short timer. Reader elements exist only after
 * AttachAccessibility.
 */
#include "ui/screens/worldmap/LocationButton.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "ui/ScreenSystem.h"
#include "ui/screens/homestead/HomesteadPicture.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/WorldMapLayout.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

constexpr ui::Anchor kLocationButtonByCentre{{0, 0}, {0, 0}, {0.5f, 0.5f}};
constexpr ui::Color kNameText{1.0f, 0.97f, 0.88f, 1.0f};
constexpr ui::Color kNameOutline{0.29f, 0.18f, 0.11f, 1.0f};
constexpr ui::Color kPriceText{0.36f, 0.20f, 0.08f, 1.0f};
// The banner grows with its name, between these widths; the name's room on either side.
constexpr float kBannerMinWidth = 180.0f;
constexpr float kBannerMaxWidth = 300.0f;
constexpr float kBannerEnds = 26.0f;
// How close to the view's edge a label may come before it stops following its place out.
constexpr float kEdgeRoom = 6.0f;

// The database supplies the name while a game is running; without one the raw name is used as the
// localization key, so a button can be labelled before any game exists.
std::string LocationButtonLocationName(LocationTypes location)
{
    if (Gameplay* game = Gameplay::Instance(); game && game->GetDatabase()) {
        return game->GetDatabase()->GetLocationName(location);
    }
    return Localization::Get(Database::GetLocationNameRaw(location));
}

} // namespace

// Creates the widgets with empty name and price texts. Nothing here asks the game for its state,
// so UpdateLocationState must run before the button shows anything meaningful.
LocationButton::LocationButton(LocationTypes location)
    : ui::Button("LocationButton_" + Database::GetLocationNameRaw(location)), m_Location(location)
{
    SetAnchor(kLocationButtonByCentre);
    SetSize({world_map::kBuildingSize, world_map::kBuildingSize});
    Background().SetColor(ui::Color::White().WithAlpha(0.0f));
    SetPressScale(0.94f);
    // The reader's own element stands for the button.
    SetFocusable(false);
    Keep(OnClick().Subscribe([this](ui::Widget&) { OnEnterLocation(); }));

    m_FocusGlow = &Add<ui::Sprite>("ui_glow", "FocusGlow");
    m_FocusGlow->Place(ui::Anchor::Center(), {0, 6}, {190, 170});
    m_FocusGlow->SetColor({1.0f, 0.93f, 0.6f, 1.0f});
    m_FocusGlow->SetVisible(false);
    auto& glowPulse = m_FocusGlow->AddTween<ui::AlphaTween>(0.55f, 1.0f, 0.7f, ui::Ease::InOutQuad);
    glowPulse.SetStyle(ui::TweenStyle::PingPong);

    m_LocationTexture = &Add<ui::Sprite>("building_plot", "LocationTexture");
    m_LocationTexture->SetAnchor(ui::Anchor::Fill());
    m_LocationTexture->SetPreserveAspect(true);

    // Only the homestead gets this child. Elsewhere the pointer stays null, which
    // ShowHomesteadLevel and UpdateLocationState use as their test.
    if (location == LocationTypes::Homestead) {
        m_HomesteadPicture = &Add<HomesteadPicture>("HomesteadPicture");
        m_HomesteadPicture->SetAnchor(ui::Anchor::Fill());
        m_HomesteadPicture->SetMargins({-18, -26, -18, -4});
        m_HomesteadPicture->SetVisible(false);
    }

    m_NameBanner = &Add<ui::Sprite>("ui_ribbon", "NameBanner");
    m_NameBanner->Place(ui::Anchor::Bottom(), {0, 16}, {kBannerMinWidth, 38});
    static_cast<ui::Sprite*>(m_NameBanner)->SetSlices({100, 0, 100, 0}, 0.34f);
    m_LocationName = &m_NameBanner->Add<ui::Label>("", 19.0f, "LocationName");
    m_LocationName->SetAnchor(ui::Anchor::Fill());
    // KeepLabelsInView adds the same kBannerEnds twice to the text width, so margins and banner
    // width must change together.
    m_LocationName->SetMargins({kBannerEnds, 0, kBannerEnds, 6});
    m_LocationName->SetFontStyle(ui::FontStyle::Bold);
    m_LocationName->SetColor(kNameText);
    m_LocationName->SetEffect(ui::TextEffect::Outline, kNameOutline);
    // The name has to stay on one line, because its measured width decides how wide the banner
    // becomes.
    m_LocationName->SetWrap(false);

    // A plot for sale says what it would become and what it costs.
    auto& price = Add<ui::Sprite>("ui_panel", "PriceTag");
    price.Place(ui::Anchor::Bottom(), {0, 50}, {120, 32});
    price.SetSlices({40, 40, 40, 40}, 0.3f);
    auto& coin = price.Add<ui::Sprite>("icon_coin", "Coin");
    coin.Place(ui::Anchor::Left(), {8, 0}, {24, 24});
    coin.SetPreserveAspect(true);
    m_PriceLabel = &price.Add<ui::Label>("", 18.0f, "Price");
    m_PriceLabel->SetAnchor(ui::Anchor::Fill());
    m_PriceLabel->SetMargins({34, 0, 10, 2});
    m_PriceLabel->SetFontStyle(ui::FontStyle::Bold);
    m_PriceLabel->SetColor(kPriceText);
    m_PriceLabel->SetWrap(false);
    m_PriceTag = &price;

    m_MapMarker = &Add<ui::Sprite>("ui_map_marker", "MapMarker");
    m_MapMarker->Place(ui::Anchor::Top(), {0, -6}, {46, 58});
    static_cast<ui::Sprite*>(m_MapMarker)->SetPreserveAspect(true);
    // The bob starts at the offset given to Place and rises 12 units from there; move both if the
    // marker moves.
    auto& bob = m_MapMarker->AddTween<ui::PositionTween>(ui::Vec2{0, -6}, ui::Vec2{0, -18}, 0.8f,
                                                         ui::Ease::InOutQuad);
    bob.SetStyle(ui::TweenStyle::PingPong);

    auto& badge = Add<ui::Sprite>("ui_badge", "StatusIcon");
    badge.Place(ui::Anchor::TopRight(), {-14, 10}, {40, 40});
    auto& mark = badge.Add<ui::Sprite>("icon_attention", "StatusMark");
    mark.SetAnchor(ui::Anchor::Fill());
    mark.SetMargins({7, 7, 7, 7});
    mark.SetPreserveAspect(true);
    auto& pulse = badge.AddTween<ui::ScaleTween>(0.9f, 1.12f, 0.5f, ui::Ease::InOutQuad);
    pulse.SetStyle(ui::TweenStyle::PingPong);
    // Hidden until a status check says otherwise; the first one comes after kStatusInterval.
    badge.SetVisible(false);
    m_StatusIcon = &badge;
}

std::string LocationButton::OwnedPicture(LocationTypes location)
{
    switch (location) {
    case LocationTypes::City:
        return "building_market";
    case LocationTypes::Castle:
        return "building_castle";
    case LocationTypes::Lumberyard:
        return "building_lumberyard";
    case LocationTypes::Blacksmith:
        return "building_blacksmith";
    case LocationTypes::Furnace:
        return "building_furnace";
    case LocationTypes::Jeweler:
        return "building_jeweler";
    case LocationTypes::Workshop:
        return "building_workshop";
    case LocationTypes::Quarry:
        return "building_quarry";
    case LocationTypes::Mine:
        return "building_mine";
    case LocationTypes::Princess:
        return "building_princess";
    case LocationTypes::Homestead:
        return "building_estate";
    // A location without its own case gets the farm picture, so a newly added one shows a farm
    // until it is listed here.
    default:
        return "building_farm";
    }
}

// The cases mirror those of CheckStatus: each text names the condition that raises the icon there.
// A new rule in one switch needs its text in the other.
std::string LocationButton::StatusText(LocationTypes location)
{
    switch (location) {
    case LocationTypes::City:
        return Localization::Get("WorldMap_Status_StorageFull");
    case LocationTypes::Castle:
        return Localization::Get("WorldMap_Status_BoostSlotFree");
    case LocationTypes::Princess:
        return Localization::Get("WorldMap_Status_GiftWaiting");
    default:
        return Localization::Get("WorldMap_Status_ProductionStopped");
    }
}

// Without a running game the place counts as not owned and its price as 0, which leaves the plot
// picture and marker but no price tag.
void LocationButton::UpdateLocationState()
{
    Gameplay* game = Gameplay::Instance();
    m_PlayerOwnsLocation = game != nullptr && game->OwnsLocation(m_Location);

    const std::string name = LocationButtonLocationName(m_Location);
    m_LocationName->SetText(name);
    // The reader's elements may not exist yet; AttachAccessibility calls this method once more
    // after making them, so their texts are filled in then.
    if (m_BuyLocationButton_Access) {
        m_BuyLocationButton_Access->m_Text =
            m_PlayerOwnsLocation
                ? name
                : name + ": " + Localization::Get("Accessibility_YouDontOwnThisProperty");
    }
    m_NameBanner->SetVisible(true);
    const std::int32_t price = game != nullptr && game->GetDatabase() != nullptr
                                   ? game->GetDatabase()->GetLocationPrice(m_Location)
                                   : 0;
    // A negative price is raised to 0 before the cast, since -1 would turn into
    // 18446744073709551615 as an unsigned 64-bit number.
    m_PriceLabel->SetText(
        Gameplay::FormatMoneyString(static_cast<std::uint64_t>(std::max(price, 0)), true));
    // Visibility is settled before the colour, because UpdatePriceColour returns early while the
    // tag is hidden.
    m_PriceTag->SetVisible(!m_PlayerOwnsLocation && price > 0);
    UpdatePriceColour();
    m_MapMarker->SetVisible(!m_PlayerOwnsLocation);
    m_LocationTexture->SetSprite(m_PlayerOwnsLocation ? OwnedPicture(m_Location) : "building_plot");
    // For the homestead the sprite chosen above is not seen: ShowHomesteadLevel hides it behind
    // the estate picture. Level -1 is passed when there is no progression.
    if (m_HomesteadPicture != nullptr) {
        const Progression* progression = Progression::Instance();
        ShowHomesteadLevel(progression != nullptr ? progression->GetHomestead().GetCurrentLevel()
                                                  : -1);
    }
    // The icon starts again from hidden, and the next timed check may bring it back. Where
    // CheckStatus gives nullopt it stays hidden.
    m_StatusIcon->SetVisible(false);
    if (m_StatusIcon_Access) {
        m_StatusIcon_Access->m_Text = name + ": " + StatusText(m_Location);
    }
}

void LocationButton::OnEnterLocation()
{
    if (m_PlayerOwnsLocation) {
        GameWorld::EnterLocation(m_Location);
    } else {
        GameWorld::OpenBuyLocationWindow(m_Location);
    }
}

void LocationButton::PlayUnlockFX()
{
    // A second unlock during the first restarts the effect instead of stacking two. The effect
    // destroys itself, so it is reached through a handle and not a plain pointer.
    if (ui::Widget* running = newFXm_UnlockFX.Get()) {
        running->Destroy();
    }
    auto effect = ScreenSystem::Resources().Create(GameWorld::kUnlockFXPath);
    if (!effect) {
        return;
    }
    // The button's tree takes ownership of the effect; only the handle is kept here.
    ui::Widget& shown = Adopt(std::move(effect));
    newFXm_UnlockFX = shown.Handle();
}

void LocationButton::ShowHomesteadLevel(std::int32_t level)
{
    if (m_HomesteadPicture == nullptr) {
        return;
    }
    m_HomesteadPicture->ShowLevel(level);
    m_HomesteadPicture->SetVisible(true);
    // Nothing in this class shows the plain texture again, so the change to the estate picture is
    // permanent once a level has been shown.
    m_LocationTexture->SetVisible(false);
}

// Three answers: true shows the icon, false hides it, nullopt keeps whatever is there. Ownership
// comes from the cached flag, not from the game.
std::optional<bool> LocationButton::CheckStatus() const
{
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr || !m_PlayerOwnsLocation) {
        return std::nullopt;
    }
    switch (m_Location) {
    case LocationTypes::None:
    case LocationTypes::Homestead:
        return std::nullopt;
    case LocationTypes::Merchant:
        return false;
    case LocationTypes::City:
        return game->IsStorageFull();
    // One empty slot is enough. With three slots of which the second is free, the loop returns
    // true at i = 1; null slots are skipped, and no free slot gives false.
    case LocationTypes::Castle: {
        const BoostManagement& boosts = game->m_BoostsAndUpgrades;
        for (int i = 0; i < boosts.GetBoostSlotCount(); ++i) {
            const QuickBoostSlot* slot = boosts.GetBoostSlot(i);
            if (slot != nullptr && !slot->HasQuickBoost()) {
                return true;
            }
        }
        return false;
    }
    // At 419 seconds after the start the answer is still nullopt; from 420 on the punch card
    // decides. Without a progression the icon is then hidden.
    case LocationTypes::Princess: {
        if (engine::Time::UnscaledTimeSinceStart() < kPrincessQuietSeconds) {
            return std::nullopt;
        }
        const Progression* progression = Progression::Instance();
        return progression != nullptr && progression->GetDailyPunchCard().CanBePunched();
    }
    // The remaining places are treated as production sites. One that the game can't find is logged
    // and its icon hidden.
    default: {
        const Location* location = game->GetLocation(m_Location);
        if (location == nullptr) {
            engine::log::Error("Could not query production location for {}",
                               Database::GetLocationNameRaw(m_Location));
            return false;
        }
        return location->HasProductionErrors();
    }
    }
}

bool LocationButton::IsStatusIconShown() const
{
    return m_StatusIcon->IsVisible();
}

// The callbacks capture this, and the elements belong to the button. Call it once the child
// widgets exist, as the callbacks use the status icon directly.
void LocationButton::AttachAccessibility(Orvane_ElementLayer& layer, std::function<bool()> shown)
{
    m_BuyLocationButton_Access = std::make_unique<AccessibleButton_3D>();
    // The place can be reached only while the button is visible and the map is on show. An empty
    // `shown` counts as on show.
    m_BuyLocationButton_Access->m_ReferenceObjectActive = [this, shown] {
        return IsVisibleInTree() && (!shown || shown());
    };
    m_BuyLocationButton_Access->m_OnActivate = [this] {
        OnEnterLocation();
        return true;
    };
    // Gaining focus lights the glow, moves the interface focus here and scrolls the map to the
    // place. Losing it only puts out the glow, leaving focus and scrolling to whatever is focused
    // next.
    m_BuyLocationButton_Access->m_OnFocusChanged = [this](bool focused) {
        SetHighlighted(focused);
        if (focused) {
            // The ring marks the place that Enter now enters, reader on or off.
            if (ui::UiRoot* root = Root()) {
                root->SetFocus(this);
            }
            GameWorld::CenterMapOn(m_Location);
        }
    };
    m_BuyLocationButton_Access->AttachTo(layer);

    m_StatusIcon_Access = std::make_unique<AccessibleLabel_3D>();
    m_StatusIcon_Access->m_OnFocusChanged = [this](bool focused) {
        if (ui::UiRoot* root = Root(); focused && root != nullptr) {
            root->SetFocus(m_StatusIcon);
        }
    };
    // `shown` is moved here but copied in the button's callback above. The move must remain the
    // last use, or the earlier callback would receive an emptied function.
    m_StatusIcon_Access->m_ReferenceObjectActive = [this, shown = std::move(shown)] {
        return m_StatusIcon->IsVisibleInTree() && (!shown || shown());
    };
    m_StatusIcon_Access->AttachTo(layer);
    UpdateLocationState();
}

void LocationButton::SetHighlighted(bool highlighted)
{
    m_FocusGlow->SetVisible(highlighted);
}

// The reader's elements hold their own copy of the rectangles, which would go stale as the map
// scrolls or zooms, so Update refreshes them in each frame.
void LocationButton::UpdateAccessibleBounds()
{
    const ui::Rect r = WorldBounds();
    if (m_BuyLocationButton_Access) {
        m_BuyLocationButton_Access->m_Bounds = {r.x, r.y, r.w, r.h};
    }
    if (m_StatusIcon_Access) {
        const ui::Rect icon = m_StatusIcon->WorldBounds();
        m_StatusIcon_Access->m_Bounds = {icon.x, icon.y, icon.w, icon.h};
    }
}

void LocationButton::KeepLabelsInView()
{
    // The banner is as wide as its name needs, within reason.
    if (const float text = m_LocationName->TextSize().x; text > 0.0f) {
        // A text 200 wide gives 200 + 52 = 252. One of 100 gives 152 and is raised to 180; one of
        // 280 gives 332 and is cut to 300. A text with no width leaves the banner as it was.
        const float width = std::clamp(text + 2.0f * kBannerEnds, kBannerMinWidth, kBannerMaxWidth);
        m_NameBanner->SetSize({width, m_NameBanner->Size().y});
    }
    // Near the view's edge the name and price slide inwards while any of their place is in
    // sight, so that neither is ever cut off; once the place is out of sight they go with it.
    const ui::ScrollView* view = FindAncestor<ui::ScrollView>();
    if (view == nullptr) {
        return;
    }
    const ui::Rect area = view->WorldBounds();
    const ui::Rect place = WorldBounds();
    // Only the horizontal overlap counts; a place scrolled out above or below still has its labels
    // at full alpha.
    const bool inSight = place.Right() > area.x && place.x < area.Right();
    for (ui::Widget* label : {m_NameBanner, static_cast<ui::Widget*>(m_PriceTag)}) {
        const float half = label->Size().x * 0.5f;
        const float centre = place.x + place.w * 0.5f;
        const float lowest = area.x + kEdgeRoom + half;
        // In a view narrower than the label the upper limit would fall below the lower one, which
        // std::clamp does not allow. A view from 0 to 100 with a label 180 wide gives 96 and 4, so
        // the upper limit is raised to 96.
        const float highest = std::max(lowest, area.Right() - kEdgeRoom - half);
        const float wanted = std::clamp(centre, lowest, highest);
        // Positions are offsets from the place's middle. With the view starting at 0, a label 180
        // wide and a place centred at 40, the nearest allowed centre is 96, so the label shifts
        // right by 56.
        label->SetPosition({wanted - centre, label->Position().y});
        // Alpha is used because visibility already says whether the price tag applies; hiding the
        // tag here would lose that and stop UpdatePriceColour.
        label->SetAlpha(inSight ? 1.0f : 0.0f);
    }
}

// Labels and bounds come before the timer's early return, so they keep up with scrolling in each
// frame.
void LocationButton::Update(float dt)
{
    ui::Button::Update(dt);
    KeepLabelsInView();
    UpdateAccessibleBounds();
    m_StatusTimer -= dt;
    if (m_StatusTimer > 0.0f) {
        return;
    }
    // The timer restarts at the full interval and drops any overshoot, so one long frame causes a
    // single check, not several.
    m_StatusTimer = kStatusInterval;
    if (const std::optional<bool> show = CheckStatus()) {
        m_StatusIcon->SetVisible(*show);
    }
    // The player's money changes without any change of ownership, so the colour is polled along
    // with the status.
    UpdatePriceColour();
}

void LocationButton::UpdatePriceColour()
{
    // A price out of reach is red, as in the buy window, so the plot to buy first stands out.
    Gameplay* game = Gameplay::Instance();
    if (game == nullptr || game->GetDatabase() == nullptr || !m_PriceTag->IsVisible()) {
        return;
    }
    const auto price = static_cast<std::uint64_t>(
        std::max(game->GetDatabase()->GetLocationPrice(m_Location), std::int32_t{0}));
    // Having exactly the price is enough: for a price of 500, 499 is red and 500 keeps the normal
    // colour.
    m_PriceLabel->SetColor(game->GetMoney() < price ? window_style::kRedText : kPriceText);
}

// The sparkle of a location just bought: a flash of light and a spray of stars.
namespace world_map {

// Returns a detached effect with its animations already started; PlayUnlockFX receives one through
// the resource path and puts it on the button.
std::unique_ptr<ui::Widget> MakeUnlockFX()
{
    auto fx = std::make_unique<ui::Widget>("BuildingUnlockFX");
    fx->SetAnchor(ui::Anchor::Fill());
    auto& flash = fx->Add<ui::Sprite>("ui_glow", "Flash");
    flash.Place(ui::Anchor::Center(), {0, 0}, {240, 220});
    flash.SetColor({1.0f, 0.95f, 0.7f, 1.0f});
    auto& grow = flash.AddTween<ui::ScaleTween>(0.3f, 1.4f, 0.9f, ui::Ease::OutCubic);
    grow.PlayForward();
    auto& fade = flash.AddTween<ui::AlphaTween>(1.0f, 0.0f, 1.2f, ui::Ease::InQuad);
    fade.PlayForward();

    ui::ParticleBurst::Settings settings;
    settings.count = 26;
    settings.sprite = "ui_particle_star";
    settings.startColor = {1.0f, 0.9f, 0.45f, 1.0f};
    // The end colour has alpha 0, so the stars fade out while they shrink from 26 to 6.
    settings.endColor = {1.0f, 0.75f, 0.3f, 0.0f};
    settings.minSpeed = 140.0f;
    settings.maxSpeed = 330.0f;
    settings.gravity = 260.0f;
    settings.startSize = 26.0f;
    settings.endSize = 6.0f;
    auto& stars = fx->Add<ui::ParticleBurst>("Stars", settings);
    stars.Place(ui::Anchor::Center(), {0, 0}, {8, 8});
    stars.Play();
    // The flash has faded after 1.2 seconds, so 2 seconds outlast it. A longer fade needs a later
    // removal, or it would be cut off.
    fx->DestroyAfter(2.0f);
    return fx;
}

} // namespace world_map
