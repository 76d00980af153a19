/*
 * Shows one location: its name, its counts, the price of a new slot and a scrolling grid with one
 * button per building. The constructor builds the fixed layout; Open then picks the location and
 * Create, which relies on that choice, starts the routine that fills the grid from the button
 * pool. Update keeps price, counts, grid position and the eased scrolling current, and OnClose
 * gives the buttons back. Buying a slot goes through the same CreateBuildingButton as the first
 * fill, so m_AllBuildings stays in slot order with the add card behind it. m_Location is null when
 * no location was found, and the methods check for that.
 */
#include "ui/screens/location/LocationScreen.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "guidance/TipsManagement.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/location/AddBuildingButton.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/screens/location/BuildingButtonPool.h"
#include "ui/screens/location/LocationUi.h"
#include "ui/screens/location/ProductPopup.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <algorithm>
#include <cmath>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

constexpr float kSideMargin = 12.0f;
constexpr float kStripHeight = 100.0f;
constexpr float kGridGap = 8.0f;
constexpr float kSpringStrength = 5.0f;
constexpr ui::Color kStripText{0.30f, 0.18f, 0.08f, 1.0f};

const char* BackgroundName(LocationTypes type)
{
    switch (type) {
    case LocationTypes::Farm:
        return "Farm_Background";
    case LocationTypes::Lumberyard:
        return "Lumberyard_Background";
    case LocationTypes::Blacksmith:
        return "Blacksmith_Background";
    case LocationTypes::Furnace:
        return "Furnace_Background";
    case LocationTypes::Jeweler:
        return "Jeweler_Background";
    case LocationTypes::Workshop:
        return "Workshop_Background";
    case LocationTypes::Quarry:
        return "Quarry_Background";
    case LocationTypes::Mine:
        return "Mine_Background";
    default:
        return nullptr;
    }
}

ui::Label& StripLabel(ui::Widget& parent, std::string name, float size)
{
    auto& label = parent.Add<ui::Label>("", size, std::move(name));
    label.SetColor(kStripText);
    label.SetWrap(false);
    label.SetAlignment(ui::HAlign::Left);
    return label;
}

} // namespace

namespace location_screen {

// Affordability shows only in the colour. The button is not disabled here, so a press without
// enough money still reaches AddNewBuilding and gets its refusal there.
void ShowPrice(ui::Label& label, ui::Widget& access, std::uint64_t price, bool affordable)
{
    label.SetText(Gameplay::FormatMoneyString(price, true));
    access.SetAccessibleText(
        location_ui::Replace(Localization::Get("Accessibility_AddProductionSlot_XX"), "XX",
                             Gameplay::FormatMoneyString(price, false)));
    label.SetColor(affordable ? ui::Color::White() : location_ui::RedColor());
}

ui::PositionTween& AddJiggle(ui::Widget& widget)
{
    // The tween is created once and reused for each refusal; PlayJiggle starts it.
    auto& jiggle = widget.AddTween<ui::PositionTween>(ui::Vec2{0, 0}, ui::Vec2{0, 0}, 0.4f);
    // Out and back a few times, dying away.
    jiggle.SetCurve([](float t) { return std::sin(t * 6.2831853f * 4.0f) * (1.0f - t); });
    // The curve makes four full swings and is 0 at both ends, so the widget finishes where it
    // began. At t = 1/16 it is about 0.94, or 13 of the 14 units; by t = 13/16 the peak is down to
    // about 0.19.
    jiggle.SetTo({14, 0});
    jiggle.Stop();
    jiggle.SetEnabled(false);
    return jiggle;
}

void PlayJiggle(ui::PositionTween& jiggle)
{
    jiggle.SetFrom(ui::Vec2{0, 0});
    jiggle.SetEnabled(true);
    // Rewinding first lets a second refusal during the shake start it afresh.
    jiggle.ResetToBeginning();
    jiggle.PlayForward();
}

} // namespace location_screen

LocationScreen* LocationScreen::s_Instance = nullptr;
LocationScreen::WorldHooks LocationScreen::s_WorldHooks;
LocationScreen::LocationTypes LocationScreen::s_EnteredLocation = LocationTypes::None;
bool LocationScreen::s_EnteredPending = false;

void LocationScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<LocationScreen>(); });
    registry.Register(BuildingButton::kResourcePath,
                      [] { return std::make_unique<BuildingButton>(); });
    registry.Register(ProductPopup::kResourcePath, [] { return std::make_unique<ProductPopup>(); });
}

void LocationScreen::SetWorldHooks(WorldHooks hooks)
{
    s_WorldHooks = std::move(hooks);
}

void LocationScreen::Enter(LocationTypes location)
{
    // Both values have to be set before the switch, because Open reads them through
    // SelectedLocation.
    s_EnteredLocation = location;
    s_EnteredPending = true;
    ScreenSystem::SwitchToScreen(ScreenSystem::ScreenId::Location, nullptr);
}

LocationScreen::LocationTypes LocationScreen::SelectedLocation()
{
    // A location passed to Enter wins once over the world map's selection.
    if (s_EnteredPending || !s_WorldHooks.selectedLocation) {
        // Without a world map hook this is also the fallback: the last entered location stays
        // selected after its pending flag is cleared, and it is None if Enter was never called.
        return s_EnteredLocation;
    }
    return s_WorldHooks.selectedLocation();
}

void LocationScreen::ResetStatics()
{
    s_WorldHooks = {};
    s_EnteredLocation = LocationTypes::None;
    s_EnteredPending = false;
}

LocationScreen::LocationScreen() : GameScreen("Screen_Location")
{
    SetFades(0.3f, 0.25f);
    BuildLayout();
}

LocationScreen::~LocationScreen()
{
    if (ScreenSystem* system = ScreenSystem::Instance()) {
        // The routines started by Create and AddNewBuilding run on this object across frames, so
        // they have to be stopped before it goes.
        system->Scheduler().StopAll(this);
    }
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

// Runs before any location is known, so the name, count and price labels start empty and are
// filled by Open and the update methods. The members set here are plain pointers to widgets in the
// screen's own tree.
void LocationScreen::BuildLayout()
{
    m_BackgroundImage = &Add<ui::Sprite>("", "BackgroundImage");
    m_BackgroundImage->Place(ui::Anchor::Center(), {0, 0}, ui::kBaseVirtualSize);
    m_BackgroundImage->SetVisible(false);

    // The strip under the top menu: name and counts, refresh-all, add slot.
    auto& strip = Add<ui::Sprite>("ui_panel", "StatsStrip");
    strip.Place(ui::Anchor::TopStretch(), {0, kTopMenuSpace}, {0, kStripHeight});
    strip.SetMargins({kSideMargin, 0, kSideMargin, 0});
    strip.SetSlices({40, 40, 40, 40}, 0.5f);

    m_LocationNameLabel = &StripLabel(strip, "LocationName", 32.0f);
    // Up to the refresh-all bell on a phone; longer names shrink.
    m_LocationNameLabel->Place(ui::Anchor::TopLeft(), {20, 10}, {206, 42});
    m_LocationNameLabel->SetFontStyle(ui::FontStyle::Bold);
    m_LocationNameLabel->SetColor({0.36f, 0.20f, 0.08f, 1.0f});
    // The bottom menu reads the screen's name; said twice it would sound like two places.
    m_LocationNameLabel->SetDecorative(true);

    auto& slots = strip.Add<ui::Sprite>("icon_house", "SlotIcon");
    slots.Place(ui::Anchor::TopLeft(), {20, 56}, {32, 32});
    m_BuildingCountLabel = &StripLabel(strip, "BuildingCountLabel", 28.0f);
    m_BuildingCountLabel->Place(ui::Anchor::TopLeft(), {58, 52}, {64, 40});
    auto& cogs = strip.Add<ui::Sprite>("icon_cog", "AutomationIcon");
    cogs.Place(ui::Anchor::TopLeft(), {124, 56}, {32, 32});
    m_AutomationCountLabel = &StripLabel(strip, "AutomationCountLabel", 28.0f);
    m_AutomationCountLabel->Place(ui::Anchor::TopLeft(), {162, 52}, {64, 40});

    m_RefreshAllButton = &strip.Add<ui::Button>("RefreshAllButton", "ui_button_round");
    // The price button takes 14 + 186 = 200 units from the right edge, so 206 leaves a gap of 6
    // between the two.
    m_RefreshAllButton->Place(ui::Anchor::Right(), {-206, 0}, {76, 76});
    m_RefreshAllIcon = &m_RefreshAllButton->Add<ui::Sprite>("icon_bell", "RefreshAllIcon");
    m_RefreshAllIcon->Place(ui::Anchor::Center(), {0, -2}, {46, 46});
    m_RefreshAllButton->SetAccessibleText(Localization::Get("RefreshAll"));
    Keep(m_RefreshAllButton->OnClick().Subscribe([this](ui::Widget&) { RefreshAllButton(); }));

    m_PriceLabel_Access = &strip.Add<ui::Button>("AddSlotButton", "ui_button_green");
    // Room for the longest abbreviated price ("310.0 тыс.") at a readable size.
    m_PriceLabel_Access->Place(ui::Anchor::Right(), {-14, 0}, {186, 76});
    auto& plus = m_PriceLabel_Access->Add<ui::Sprite>("icon_plus", "Plus");
    plus.Place(ui::Anchor::Left(), {8, -2}, {32, 32});
    auto& coin = m_PriceLabel_Access->Add<ui::Sprite>("icon_coin", "Coin");
    coin.Place(ui::Anchor::Left(), {40, -2}, {26, 26});
    m_PriceLabel = &m_PriceLabel_Access->Add<ui::Label>("", 26.0f, "PriceLabel");
    m_PriceLabel->Place(ui::Anchor::Left(), {68, -3}, {112, 40});
    m_PriceLabel->SetFontStyle(ui::FontStyle::Bold);
    m_PriceLabel->SetEffect(ui::TextEffect::Outline, ui::Color{0.05f, 0.25f, 0.05f, 1});
    m_PriceLabel->SetWrap(false);
    m_PriceLabel->SetAlignment(ui::HAlign::Left);
    m_NoMoneyTweenJiggle = &location_screen::AddJiggle(*m_PriceLabel_Access);
    Keep(m_PriceLabel_Access->OnClick().Subscribe([this](ui::Widget&) { AddNewBuilding(); }));

    m_BuildingsScrollView = &Add<ui::ScrollView>("BuildingsScrollView");
    m_BuildingsScrollView->SetAnchor(ui::Anchor::Fill());
    // The list begins one grid gap below the strip and ends above the bottom menu, so the bars
    // cover no slot at rest.
    m_BuildingsScrollView->SetMargins(
        {kSideMargin, kTopMenuSpace + kStripHeight + kGridGap, kSideMargin, kBottomMenuSpace});
    // An empty marker: just its y position is used, as the grid's top in PlaceGridAtWidget and in
    // the content height.
    m_BuildingGridWidget = &m_BuildingsScrollView->Content().Add<ui::Widget>("BuildingGridWidget");
    m_BuildingGridWidget->Place(ui::Anchor::TopLeft(), {0, 4}, {0, 0});
    m_BuildingGrid = &m_BuildingsScrollView->Content().Add<ui::Grid>("BuildingGrid");
    m_BuildingGrid->SetColumns(2);
    // A starting size. CreateBuildingButton and ResolutionChanged replace it once there are
    // buttons; with no slots it stays.
    m_BuildingGrid->SetCellSize({250, BuildingButton::kFrameHeight + 7});

    // The card is a cell of the grid like the slot buttons. It stays hidden until _UpdateBuildings
    // has sized it.
    m_AddBuildingCard = &m_BuildingGrid->Add<AddBuildingButton>();
    m_AddBuildingCard->SetVisible(false);
}

void LocationScreen::Open()
{
    s_Instance = this;
    Gameplay* game = Gameplay::Instance();
    const LocationTypes selected = SelectedLocation();
    // Cleared after the choice is read, so the next opening follows the world map again unless
    // Enter is called anew.
    s_EnteredPending = false;
    m_Location = game != nullptr ? game->GetLocation(selected) : nullptr;
    // Opening goes on without a location: the name is empty, the counts are 0 and no slot is
    // created.
    if (m_Location == nullptr) {
        engine::log::Error("m_Location == null");
    }
    const Database* db = Database::Instance();
    const LocationTypes type = GetLocationType();
    const std::string name = db != nullptr && m_Location ? db->GetLocationName(type) : "";
    m_LocationNameLabel->SetText(name);
    BottomMenu::SetScreenName(name);
    if (const char* background = BackgroundName(type)) {
        m_BackgroundImage->SetSprite(background);
        m_BackgroundImage->SetVisible(true);
    }
    const bool refresh = game != nullptr && game->HasRefreshAllUnlockedForLocation(type);
    // Red marks a bell that is still locked, yet it can be pressed and then opens the info window.
    m_RefreshAllIcon->SetColor(refresh ? ui::Color::White() : location_ui::RedColor());
    UpdateLocationStats();
    ResolutionChanged();
    ScreenSystem::ShowWorldMap(false);
    ScreenSystem::ShowBackground(false);
    ScreenSystem::ShowTopAndBottomMenu(true);
}

void LocationScreen::Create()
{
    ScreenSystem* system = ScreenSystem::Instance();
    if (system == nullptr) {
        return;
    }
    if (ui::Widget* layer = ScreenSystem::GetUIRoot()) {
        // The pool hangs under the UI root and not under this screen, so its buttons outlive the
        // screen. It has to exist before _UpdateBuildings asks for buttons, since without a pool
        // each request gives null and the grid stays empty.
        BuildingButtonPool::EnsureInstance(*layer);
    }
    system->Scheduler().Start(_UpdateBuildings(), this);
    if (m_Location != nullptr && s_WorldHooks.rememberLocation) {
        s_WorldHooks.rememberLocation(m_Location->m_LocationType);
    }
    UpdateMoneyAndStorageDisplay();
    if (m_AddBuildingCard != nullptr && m_Location != nullptr) {
        m_AddBuildingCard->Init([this] { AddNewBuilding(); }, m_Location->m_LocationType);
    }
}

float LocationScreen::ScrollPanelWidth() const
{
    // Before the first layout the scroll view has no width, so it is derived from the view and the
    // two side margins: a view 720 wide gives 720 - 24 = 696.
    const float laidOut = m_BuildingsScrollView->ActualSize().x;
    if (laidOut > 0.0f) {
        return laidOut;
    }
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    const float width = root ? root->VirtualSize().x : ui::kBaseVirtualSize.x;
    return width - 2.0f * kSideMargin;
}

void LocationScreen::PlaceGridAtWidget()
{
    // Centred across the view, at the marker's height.
    const float width = ScrollPanelWidth();
    const float gridWidth =
        static_cast<float>(m_BuildingGrid->Columns()) * m_BuildingGrid->CellSize().x;
    // With a width of 696 and two cells of 341 the grid is 682 wide and starts at x = 7. A grid
    // wider than the view starts at 0 instead of being pushed off the left edge.
    m_BuildingGrid->SetPosition(
        {std::max(0.0f, (width - gridWidth) / 2.0f), m_BuildingGridWidget->Position().y});
}

void LocationScreen::UpdateGridColumns()
{
    const float width = ScrollPanelWidth();
    // Three columns are used when a third of the width is more than one button. At width 696 the
    // tablet divisor gives buttons of 210, below 232, so three fit; the phone divisor gives 331,
    // so two.
    m_BuildingGrid->SetColumns(width / 3.0f > static_cast<float>(m_Buttonwidth) ? 3 : 2);
}

// Fills the grid over several frames. The slots come first because creating them sets the button
// width and the cell size that the column count, the card and the centring depend on.
engine::Routine LocationScreen::_UpdateBuildings()
{
    co_await engine::NextFrame();
    PlaceGridAtWidget();
    if (m_Location != nullptr) {
        for (int i = 0; i < m_Location->GetSlotCount(); ++i) {
            CreateBuildingButton(i);
        }
    }
    // CreateBuildingButton normally sets the width; this covers a location without slots, where
    // the card would otherwise get no width.
    if (m_Buttonwidth == 0) {
        m_Buttonwidth = static_cast<std::int32_t>(
            ScrollPanelWidth() / (ScreenSystem::IsInTabletAspectRatio() ? 3.3f : 2.1f));
    }
    UpdateGridColumns();
    if (m_AddBuildingCard != nullptr) {
        m_AddBuildingCard->SetSize(
            {static_cast<float>(m_Buttonwidth), BuildingButton::kFrameHeight});
        m_AddBuildingCard->SetVisible(m_Location != nullptr);
        // Buttons join the grid after the card was added, so the card is moved behind them to stay
        // the last cell.
        m_AddBuildingCard->BringToFront();
    }
    m_BuildingsScrollView->RestrictWithinBounds(true);
    m_BuildingsScrollView->ResetPosition();
    m_BuildingGrid->Reposition();
    co_await engine::NextFrame();
    // The column count and cell size have changed since the first placing, so the grid is centred
    // again.
    PlaceGridAtWidget();
    co_await engine::NextFrame();
    if (TipsManagement* tips = TipsManagement::Instance(); tips != nullptr && m_Location) {
        // Told last, when the slot buttons exist and the grid has been placed.
        tips->LocationScreenOpened(GetLocationType());
    }
}

// Borrows a button, binds it to slot i and appends it to the grid. The caller has to make sure
// that m_Location is set and that i is an existing slot, and must add slots in order, because
// ScrollToFocusBuilding takes a button's place in m_AllBuildings as its cell. Returns null when
// the pool has no button to give.
BuildingButton* LocationScreen::CreateBuildingButton(int i)
{
    // The divisors leave room for the gaps: a width of 696 gives 331 on a phone (two columns) and
    // 210 on a tablet (three).
    m_Buttonwidth = static_cast<std::int32_t>(
        ScrollPanelWidth() / (ScreenSystem::IsInTabletAspectRatio() ? 3.3f : 2.1f));
    BuildingButton* button = BuildingButtonPool::GetBuildingButtonFromPool();
    if (button == nullptr || m_Location == nullptr) {
        return nullptr;
    }
    button->Reparent(*m_BuildingGrid);
    button->Init(m_Location, m_Location->GetBuilding(i), m_BuildingsScrollView);
    button->Activate(true);
    // Named before it is appended, so the first button gets number 0.
    button->SetName("BuildingButton_" + std::to_string(m_AllBuildings.size()));
    button->SetSize({static_cast<float>(m_Buttonwidth), BuildingButton::kFrameHeight});
    // The cell exceeds the button by 10 across and 7 down, which makes the gaps. ResolutionChanged
    // uses the same figures and has to change along with these.
    m_BuildingGrid->SetCellSize(
        {static_cast<float>(m_Buttonwidth) + 10.0f, BuildingButton::kFrameHeight + 7.0f});
    m_AllBuildings.push_back(button);
    button->StartButton();
    if (m_AddBuildingCard != nullptr) {
        m_AddBuildingCard->BringToFront();
    }
    m_BuildingGrid->Reposition();
    return button;
}

void LocationScreen::UpdateMoneyAndStorageDisplay()
{
    const Gameplay* game = Gameplay::Instance();
    const Database* db = Database::Instance();
    if (game == nullptr || db == nullptr || m_Location == nullptr) {
        return;
    }
    const std::int32_t price = db->GetBuildingPrice(GetLocationType());
    // A negative price counts as 0; converted directly, -1 would become 4294967295 and could never
    // be paid.
    m_TempPrice = static_cast<std::uint32_t>(std::max(0, price));
    m_TempMoney = game->GetMoney();
    // Having exactly the price is enough.
    location_screen::ShowPrice(*m_PriceLabel, *m_PriceLabel_Access, m_TempPrice,
                               m_TempMoney >= m_TempPrice);
}

void LocationScreen::Update(float dt)
{
    m_PriceRecheckTimer -= dt;
    if (m_PriceRecheckTimer < 0.0f) {
        // Set to a full half second instead of adding to the rest, so one long frame causes a
        // single refresh and not several in a row.
        m_PriceRecheckTimer = 0.5f;
        UpdateMoneyAndStorageDisplay();
        // Automations bought anywhere show up here too, even without the controller's call.
        UpdateLocationStats();
    }
    // Repeated each frame, so the grid stays centred when the view's width or the columns change.
    PlaceGridAtWidget();
    // The scrolled area follows the grid.
    ui::Widget& content = m_BuildingsScrollView->Content();
    const ui::Vec2 grid = m_BuildingGrid->ActualSize();
    // The height is the grid plus the marker's offset of 4 and 8 below: a grid 598 high gives 610.
    content.SetSize({ScrollPanelWidth(), grid.y + m_BuildingGridWidget->Position().y + 8.0f});
    m_ScrollViewDragging = m_BuildingsScrollView->IsDragging();

    if (m_Springing) {
        // The player's drag wins over the automatic scroll, which is dropped and not resumed.
        if (m_ScrollViewDragging) {
            m_Springing = false;
        } else {
            const ui::Vec2 now = m_BuildingsScrollView->ScrollOffset();
            // The share of the remaining way covered this frame. Being exponential, it does not
            // depend on the frame rate: at 60 frames a second each step covers about 8%, and two
            // such steps equal one at 30, about 15%.
            const float f = 1.0f - std::exp(-kSpringStrength * dt);
            const ui::Vec2 next = now + (m_SpringTarget - now) * f;
            m_BuildingsScrollView->SetScrollOffset(next);
            // Easing only creeps closer to the target, so within half a unit on both axes it jumps
            // there and ends.
            if (std::fabs(next.y - m_SpringTarget.y) < 0.5f &&
                std::fabs(next.x - m_SpringTarget.x) < 0.5f) {
                m_BuildingsScrollView->SetScrollOffset(m_SpringTarget);
                m_Springing = false;
            }
        }
    }
}

void LocationScreen::AddNewBuilding()
{
    Gameplay* game = Gameplay::Instance();
    const Database* db = Database::Instance();
    if (game == nullptr || db == nullptr || m_Location == nullptr) {
        return;
    }
    // The purchase is decided and carried out by the action; this method only shows the outcome.
    const auto bought = game_actions::Perform(actions::BuyBuilding{GetLocationType()});
    if (game_actions::Done(bought)) {
        // The location already counts the bought slot here, so the new one is the last index:
        // three slots become four and its index is 3.
        BuildingButton* button = CreateBuildingButton(m_Location->GetSlotCount() - 1);
        if (button != nullptr) {
            button->PlayUnlockFX();
        }
        location_ui::PlaySound(m_NewBuildingSFX);
        m_BuildingGrid->Reposition();
        // With the reader on the new slot is focused even when no scrolling is needed: that is
        // how its purchase is heard.
        if (m_AllBuildings.size() > 4 || screen_speech::IsEnabled()) {
            if (ScreenSystem* system = ScreenSystem::Instance()) {
                system->Scheduler().Start(_FocusOnNewestBuilding(), this);
            }
        }
        UpdateLocationStats();
        UpdateMoneyAndStorageDisplay();
        if (m_AddBuildingCard != nullptr) {
            // The card has its own display of the offer, which has to follow the purchase as well.
            m_AddBuildingCard->UpdateNewBuildingButton();
        }
        return;
    }
    // Without a result there is no reason to speak, so just the shake and the sound remain.
    if (bought) {
        game_actions::SayRefusal(*bought->Refused());
    }
    // Reached for any refusal and not just for lack of money, despite the tween's name.
    location_screen::PlayJiggle(*m_NoMoneyTweenJiggle);
    location_ui::PlaySound(m_ErrorSound);
}

engine::Routine LocationScreen::_FocusOnNewestBuilding()
{
    co_await engine::NextFrame();
    // The screen may have closed during the wait, and OnClose empties the list.
    if (m_AllBuildings.empty()) {
        co_return;
    }
    m_FocusBuilding = m_AllBuildings.back();
    // Tested again because with the reader on this routine also runs for the first four slots,
    // which need no scrolling.
    if (m_AllBuildings.size() > 4) {
        ScrollToFocusBuilding();
    }
    if (screen_speech::IsEnabled()) {
        screen_speech::Select(*m_FocusBuilding->m_ActionButton);
    }
}

// Only sets the target; Update does the moving. The newest button is taken to be the last slot
// cell.
void LocationScreen::ScrollToFocusBuilding()
{
    // Its cell in the grid, worked out from the grid itself: the move into the grid may not
    // have been laid out yet.
    const int index = static_cast<int>(m_AllBuildings.size()) - 1;
    // The fifth button has index 4, so with two columns it is in row 2. At a grid y of 4 and cells
    // 299 high its top is 4 + 598 = 602, and the scroll target becomes 594, one gap above it.
    const int row = index / std::max(1, m_BuildingGrid->Columns());
    const float top =
        m_BuildingGrid->Position().y + static_cast<float>(row) * m_BuildingGrid->CellSize().y;
    const ui::Vec2 current = m_BuildingsScrollView->ScrollOffset();
    m_SpringTarget = {current.x, std::max(0.0f, top - kGridGap)};
    m_Springing = true;
}

void LocationScreen::RefreshAllButton()
{
    // Until its quest reward unlocks it, the bell explains itself instead.
    if (!game_actions::Done(game_actions::Perform(actions::RefreshAll{GetLocationType()}))) {
        ScreenSystem::ShowRefreshAllInfoWindow(true);
        return;
    }
    location_ui::PlaySound(m_AutomationSound);
    screen_speech::Say(Localization::Get("Accessibility_AllStationsRefreshed"));
}

void LocationScreen::UpdateLocationStats()
{
    const Gameplay* game = Gameplay::Instance();
    const std::int32_t slots = m_Location != nullptr ? m_Location->GetSlotCount() : 0;
    const std::int32_t automated =
        game != nullptr ? game->GetAutomationCount(GetLocationType()) : 0;
    m_BuildingCountLabel->SetText(std::to_string(slots));
    m_AutomationCountLabel->SetText(std::to_string(automated));
    // A bare number next to an icon says nothing when read aloud, so the reader gets a full phrase
    // with the count in it.
    m_BuildingCountLabel->SetAccessibleText(location_ui::Replace(
        Localization::Get("Accessibility_SlotCount_XX"), "XX", std::to_string(slots)));
    m_AutomationCountLabel->SetAccessibleText(location_ui::Replace(
        Localization::Get("Accessibility_AutomationCount_XX"), "XX", std::to_string(automated)));
}

// None stands for no location, which lets callers pass the result on without checking m_Location
// themselves.
LocationScreen::LocationTypes LocationScreen::GetLocationType() const
{
    return m_Location != nullptr ? m_Location->m_LocationType : LocationTypes::None;
}

std::string LocationScreen::AccessibleText() const
{
    const Database* db = Database::Instance();
    if (db == nullptr || m_Location == nullptr) {
        return Localization::Get("Location");
    }
    return db->GetLocationName(GetLocationType());
}

void LocationScreen::ResolutionChanged()
{
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    const ui::Vec2 view = root ? root->VirtualSize() : ui::kBaseVirtualSize;
    // The picture covers the whole view, cropped rather than stretched.
    const float scale = std::max(view.x / ui::kBaseVirtualSize.x, view.y / ui::kBaseVirtualSize.y);
    m_BackgroundImage->SetSize(ui::kBaseVirtualSize * scale);
    // Before the slots are created there are no buttons to resize, and _UpdateBuildings works out
    // the sizes itself.
    if (!m_AllBuildings.empty()) {
        // Taken from the view's new size and not from ScrollPanelWidth, which returns the scroll
        // view's laid-out width and may still hold the old one.
        m_Buttonwidth = static_cast<std::int32_t>(
            (view.x - 2.0f * kSideMargin) / (ScreenSystem::IsInTabletAspectRatio() ? 3.3f : 2.1f));
        for (BuildingButton* button : m_AllBuildings) {
            button->SetSize({static_cast<float>(m_Buttonwidth), BuildingButton::kFrameHeight});
        }
        m_AddBuildingCard->SetSize(
            {static_cast<float>(m_Buttonwidth), BuildingButton::kFrameHeight});
        m_BuildingGrid->SetCellSize(
            {static_cast<float>(m_Buttonwidth) + 10.0f, BuildingButton::kFrameHeight + 7.0f});
        m_BuildingGrid->SetColumns(
            (view.x - 2.0f * kSideMargin) / 3.0f > static_cast<float>(m_Buttonwidth) ? 3 : 2);
    }
}

void LocationScreen::OnBack()
{
    ScreenSystem::CloseOpenWindows();
    m_NextScreen = ScreenSystem::ScreenId::MapView;
    // Open hid the world map, so it has to be shown again for the screen being returned to.
    ScreenSystem::ShowWorldMap(true);
    // Straight away, without the window's own close: a pending product choice is dropped.
    ScreenSystem::ShowBuildingInfoWindow(false, nullptr, nullptr);
    FadeOutTo(ScreenSystem::ScreenId::MapView);
}

// The buttons are children of this screen's grid, so they have to go back to the pool before the
// screen is destroyed or they would be lost with it.
void LocationScreen::OnClose()
{
    for (BuildingButton*& button : m_AllBuildings) {
        BuildingButtonPool::ReturnBuildingButton(button);
        button = nullptr;
    }
    m_AllBuildings.clear();
    // The button it pointed to may be lent to another slot next, so the pointer must not be kept.
    m_FocusBuilding = nullptr;
}

void LocationScreen::GoToNextScreen()
{
    GameScreen::GoToNextScreen();
}
