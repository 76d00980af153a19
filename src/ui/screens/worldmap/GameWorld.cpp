/*
 * Runs the scrollable world map: its location buttons, the treasure chest on it and the spring
 * that moves the view. One live instance is reached through s_Instance, and the static functions
 * go through it, so many of them quietly do nothing while no map exists. Update is the centre: it
 * attaches the map to the current progression, notices when the map has come back on show, refits
 * the zoom and advances the centring. Positions on the picture are kept multiplied by m_Zoom, so
 * whatever stores a point must be rescaled when the zoom changes. The selected and remembered
 * locations are static and outlive the widget.
 */
#include "ui/screens/worldmap/GameWorld.h"

#include "core/Database.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "guidance/TipsManagement.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/worldmap/LocationButton.h"
#include "ui/screens/worldmap/TreasureChestWidget.h"
#include "ui/screens/worldmap/WorldMapLayout.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <algorithm>
#include <cmath>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;
using ScreenId = ScreenSystem::ScreenId;

// What a new visit of the map looks at first: the city with the lumberyard, name and all, beside
// it.
constexpr ui::Vec2 kHomeView{330, 575};
// The part of the view that the menus leave open, from its top and bottom.
constexpr float kOpenTop = 190.0f;
constexpr float kOpenBottom = 110.0f;
// How quickly the centring spring closes the distance (per second) and when it has arrived.
constexpr float kCentringRate = 9.0f;
constexpr float kArrived = 0.75f;

// Keeps a scroll offset between 0 and content minus view on each axis. The inner max matters when
// the view is larger than the content: 1000 - 1200 would give an upper bound of -200, and
// std::clamp requires the upper bound not to lie below the lower one.
ui::Vec2 Clamp(ui::Vec2 offset, ui::Vec2 content, ui::Vec2 view)
{
    return {std::clamp(offset.x, 0.0f, std::max(0.0f, content.x - view.x)),
            std::clamp(offset.y, 0.0f, std::max(0.0f, content.y - view.y))};
}

} // namespace

GameWorld* GameWorld::s_Instance = nullptr;
GameWorld::LocationTypes GameWorld::m_SelectedLocation = GameWorld::LocationTypes::None;
GameWorld::LocationTypes GameWorld::m_RememberedLocation = GameWorld::LocationTypes::None;

ui::Vec2 CenterOnChild::Target(ui::Vec2 view, ui::Vec2 content) const
{
    // Puts the point in the middle of the view, as far as the edges allow. With a view 400 wide, a
    // point at 500 gives an offset of 300, while a point at 100 gives -100 and is held at 0.
    return Clamp(m_Point - view * 0.5f, content, view);
}

// Moves current part of the way to the target and returns true only on the step that arrives. The
// target is worked out afresh each time, so a view that changes size midway is followed.
bool CenterOnChild::Step(ui::Vec2& current, float dt, ui::Vec2 view, ui::Vec2 content)
{
    if (!m_Active) {
        return false;
    }
    const ui::Vec2 target = Target(view, content);
    // At 60 frames a second this is 9 / 60 = 0.15, so 100 units of distance shrink to 85 in one
    // step. The cap at 1 keeps a frame longer than about 0.11 s from overshooting the target.
    const float f = std::min(1.0f, kCentringRate * dt);
    current = current + (target - current) * f;
    const ui::Vec2 left = target - current;
    // Each step covers only a fraction of what is left, so the spring would creep on for a long
    // time. Once both axes are within 0.75 it snaps to the target and ends.
    if (std::abs(left.x) < kArrived && std::abs(left.y) < kArrived) {
        current = target;
        m_Active = false;
        return true;
    }
    return false;
}

void GameWorld::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<GameWorld>(); });
    registry.Register(TreasureChestWidget::kResourcePath,
                      [] { return std::make_unique<TreasureChestWidget>(); });
    registry.Register(TreasureChestWidget::kMoneyPopupPath,
                      [] { return std::make_unique<TreasureChestRewardPopup>(false); });
    registry.Register(TreasureChestWidget::kGemPopupPath,
                      [] { return std::make_unique<TreasureChestRewardPopup>(true); });
    registry.Register(kUnlockFXPath, [] { return world_map::MakeUnlockFX(); });
}

GameWorld::GameWorld() : ui::Widget("GameWorld")
{
    SetAnchor(ui::Anchor::Fill());
    if (s_Instance != nullptr) {
        engine::log::Warning("A second world map was created; it removes itself.");
        // An inert map returns before its scroll view and tweens are created. Start and Update
        // therefore have to check m_Inert before touching them, as the widget can still be called
        // until it is destroyed.
        m_Inert = true;
        SetVisible(false);
        Destroy();
        return;
    }
    s_Instance = this;
    m_Container = this;

    m_MapScrollView = &Add<ui::ScrollView>("MapScrollView", ui::ScrollView::Direction::Both);
    m_MapScrollView->SetAnchor(ui::Anchor::Fill());
    m_MapScrollView->SetClipChildren(true);
    m_MapScrollView->SetInteractive(true);
    ui::Widget& content = m_MapScrollView->Content();
    content.Place(ui::Anchor::TopLeft(), {0, 0}, world_map::kMapSize);
    m_MapTexture = &content.Add<ui::Sprite>(world_map::kMapSprite, "MapTexture");
    m_MapTexture->Place(ui::Anchor::TopLeft(), {0, 0}, world_map::kMapSize);

    m_Container_Access = std::make_unique<Orvane_ElementLayer>("");
    // The buttons are appended in the order of kLocationPlaces, and FitToView pairs the two by
    // index. Adding or skipping a button here without the other would move places to the wrong
    // spots.
    for (const world_map::LocationPlace& place : world_map::kLocationPlaces) {
        auto& button = m_MapTexture->Add<LocationButton>(place.location);
        button.SetPosition(world_map::ToPicture(place.x, place.y));
        button.AttachAccessibility(*m_Container_Access, [this] { return IsShown(); });
        m_LocationButtons.push_back(&button);
    }
    m_TreasureChestPositions = TreasureChestMap::m_TreasureChestPositions;

    // Two alpha tweens share this one widget, so each is disabled unless it is in use. The fade-in
    // disables itself when done; the fade-out also hides the world layer, and only at its end, so
    // the fade can be seen.
    m_FadeInTween = &AddTween<ui::AlphaTween>(0.0f, 1.0f, kFadeSeconds, ui::Ease::OutQuad);
    m_FadeInTween->Stop();
    m_FadeInTween->SetEnabled(false);
    m_FadeInTween->SetOnFinished([this] { m_FadeInTween->SetEnabled(false); });
    m_FadeOutTween = &AddTween<ui::AlphaTween>(1.0f, 0.0f, kFadeSeconds, ui::Ease::InQuad);
    m_FadeOutTween->Stop();
    m_FadeOutTween->SetEnabled(false);
    m_FadeOutTween->SetOnFinished([this] {
        m_FadeOutTween->SetEnabled(false);
        ScreenSystem::ShowWorldMap(false);
    });

    // The location screen shows the location entered here and tells where the player was.
    LocationScreen::SetWorldHooks({[] { return m_SelectedLocation; },
                                   [](LocationTypes location) { RemeberMapLocation(location); }});
}

GameWorld::~GameWorld()
{
    // A second, inert map must not unhook the first one when it is destroyed.
    if (s_Instance != this) {
        return;
    }
    // The presenters are taken back only from the progression this map attached to. If another has
    // replaced it and Update has not run since, nothing of this map is attached there. A non-null
    // chest map also implies that Progression::Instance() is not null.
    if (TreasureChestMap* chests = ChestMap();
        chests && m_PresentingFor == Progression::Instance()) {
        chests->SetPresenter(nullptr);
        Progression::Instance()->GetHomestead().SetPresenter(nullptr);
    }
    LocationScreen::SetWorldHooks({});
    s_Instance = nullptr;
}

// Both values are static and survive the map widget, so destroying the map does not clear them;
// this does.
void GameWorld::ResetStatics()
{
    m_SelectedLocation = LocationTypes::None;
    m_RememberedLocation = LocationTypes::None;
}

TreasureChestMap* GameWorld::ChestMap()
{
    Progression* progression = Progression::Instance();
    return progression != nullptr ? &progression->GetTreasureChests() : nullptr;
}

// --- entering and buying

void GameWorld::EnterLocation(LocationTypes location)
{
    // Stored before the switch, because the location screen asks for the selected location through
    // the hook set in the constructor.
    m_SelectedLocation = location;
    switch (location) {
    case LocationTypes::City:
        ScreenSystem::SwitchToScreen(ScreenId::Market, nullptr);
        break;
    case LocationTypes::Castle:
        ScreenSystem::SwitchToScreen(ScreenId::Quests, nullptr);
        break;
    case LocationTypes::Princess:
        ScreenSystem::SwitchToScreen(ScreenId::Princess, nullptr);
        break;
    case LocationTypes::Homestead:
        ScreenSystem::SwitchToScreen(ScreenId::Homestead, nullptr);
        break;
    case LocationTypes::Merchant:
        ScreenSystem::SwitchToScreen(ScreenId::Merchant, nullptr);
        break;
    // Places without a screen of their own share the location screen, which tells them apart by
    // m_SelectedLocation.
    default:
        ScreenSystem::SwitchToScreen(ScreenId::Location, nullptr);
        break;
    }
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->LocationEntered(location);
    }
}

void GameWorld::OpenBuyLocationWindow(LocationTypes location)
{
    // A location paid with gems is still waiting for the wallet's answer.
    if (Gameplay::m_IsWaitingForLocationPurchase) {
        // Returning before the assignment below keeps m_SelectedLocation on the place whose
        // purchase is still pending.
        return;
    }
    m_SelectedLocation = location;
    ScreenSystem::ShowBuyLocationWindow(true);
}

MaybeRefusal GameWorld::BuyLocation(LocationTypes location, bool paidWithGold)
{
    const auto bought = game_actions::Perform(actions::BuyLocation{
        location, paidWithGold ? actions::Payment::Gold : actions::Payment::Gems});
    // The buttons are refreshed whatever the outcome. An empty result is then turned into a
    // refusal of its own, so the caller sees one kind of answer: a refusal, or none when the
    // purchase went through.
    UpdateLocationButtons();
    if (!bought) {
        return Refusal{RefusalReason::NotAvailable, "no game is running"};
    }
    return bought->Refused();
}

// --- showing

bool GameWorld::IsShown() const
{
    // A map that is fading out already counts as hidden, although it is still drawn. The buttons
    // and the chest use this test for their accessibility.
    return m_ShowWorldMap && IsVisibleInTree() && !IsDestroying() && !m_FadeOutTween->IsPlaying();
}

void GameWorld::Show(bool show)
{
    GameWorld* self = s_Instance;
    // Comparing with IsShown rather than the flag alone lets Show(true) bring the map back in the
    // middle of a fade-out, while repeated calls with the same wish do nothing.
    if (self == nullptr || show == self->IsShown()) {
        return;
    }
    self->m_ShowWorldMap = show;
    if (!show) {
        // The fade-in is stopped first; otherwise both tweens would write the alpha at once.
        self->m_FadeInTween->Stop();
        self->m_FadeInTween->SetEnabled(false);
        self->m_FadeOutTween->SetEnabled(true);
        self->m_FadeOutTween->ResetToBeginning();
        self->m_FadeOutTween->PlayForward();
        return;
    }
    ScreenSystem::ShowWorldMap(true);
    self->OnShown();
    // Records this frame so that Update does not take the time spent hidden as a fresh return and
    // run OnShown a second time.
    self->m_LastShownFrame = engine::Time::FrameCount();
}

void GameWorld::OnShown()
{
    // Set here as well as in Show, because Update calls this directly when a screen has brought
    // the world layer back.
    m_ShowWorldMap = true;
    screen_speech::EnableMagicGestures(false);
    m_FadeOutTween->Stop();
    m_FadeOutTween->SetEnabled(false);
    m_FadeInTween->SetEnabled(true);
    m_FadeInTween->ResetToBeginning();
    m_FadeInTween->PlayForward();
    if (m_FirstTimeShown) {
        InitMap();
    } else {
        // A centring the player left behind does not resume under the next tap.
        m_CenterOnChild.Stop();
        m_CenterOnChild.onFinished = nullptr;
        UpdateMap();
    }
    // A chest that came while the map was away is what the player looks at on coming back.
    if (TreasureChestWidget* chest = GetTreasureChest();
        chest != nullptr && !IsInOpenView(*chest)) {
        // The chest takes precedence: with the remembered location cleared,
        // JumpToRemeberedMapLocation below returns at once and leaves this target alone.
        m_RememberedLocation = LocationTypes::None;
        CenterOnPoint(chest->Position());
        m_CenterOnChild.onFinished = [] { RestrictScrollView(); };
    }
    // Comes after InitMap on purpose. On a first visit a remembered place replaces the home view
    // as the target, unless it is already fully in view.
    JumpToRemeberedMapLocation();
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->GotoWorldMap();
    }
}

void GameWorld::InitMap()
{
    m_FirstTimeShown = false;
    // The zoom has to be settled before kHomeView is multiplied by it. CenterOnPoint only sets a
    // target; the movement happens over the following frames in Update.
    FitToView();
    m_MapScrollView->RestrictWithinBounds(true);
    m_MapScrollView->ResetPosition();
    CenterOnPoint(kHomeView * m_Zoom);
    m_CenterOnChild.onFinished = [] { RestrictScrollView(); };
    UpdateLocationButtons();
}

void GameWorld::UpdateMap()
{
    // The map stays where the player left it: a tap meant for a place must find it there.
    if (s_Instance != nullptr) {
        s_Instance->FitToView();
        s_Instance->m_MapScrollView->RestrictWithinBounds(true);
        UpdateLocationButtons();
    }
}

// Adapts the map to the view size while keeping the same spot of the picture in the middle. For a
// map 1000 wide and a view 1500 wide the zoom becomes 1.5; it never falls below 1.
void GameWorld::FitToView()
{
    const ui::Vec2 view = m_MapScrollView->ActualSize();
    // The view may have no size yet. The current zoom is kept then, and since Update calls this
    // every frame, the fit happens once a size is there.
    if (view.x <= 0.0f || view.y <= 0.0f) {
        return;
    }
    // A view wider or taller than the picture (a landscape or tablet window) gets a bigger map
    // rather than bare edges; the places keep their size and spread out.
    const float zoom =
        std::max({1.0f, view.x / world_map::kMapSize.x, view.y / world_map::kMapSize.y});
    if (zoom == m_Zoom) {
        return;
    }
    const ui::Vec2 offset = m_MapScrollView->ScrollOffset();
    // The middle is turned into unzoomed coordinates, so this must use the old m_Zoom, before it
    // is replaced. With offset 200, view 400 and zoom 1 the middle is 400; at zoom 1.5 it lies at
    // 600, which gives a new offset of 400.
    const ui::Vec2 middle = (offset + view * 0.5f) * (1.0f / m_Zoom);
    const float grown = zoom / m_Zoom;
    m_Zoom = zoom;
    const ui::Vec2 size = MapSize();
    m_MapScrollView->Content().SetSize(size);
    m_MapTexture->SetSize(size);
    for (std::size_t i = 0; i < m_LocationButtons.size(); ++i) {
        const world_map::LocationPlace& place = world_map::kLocationPlaces[i];
        m_LocationButtons[i]->SetPosition(world_map::ToPicture(place.x, place.y) * m_Zoom);
    }
    if (TreasureChestWidget* chest = m_TreasureChest.Get()) {
        chest->SetPosition(ChestPlace(chest->m_Position));
    }
    // The target of a running centring is stored in the old zoom's coordinates, so it is scaled by
    // the ratio of new to old rather than by the zoom itself.
    if (m_CenterOnChild.IsActive()) {
        m_CenterOnChild.CenterOn(m_CenterOnChild.Point() * grown);
    }
    // Done last, with the new size, so that the offset is limited to the enlarged content.
    m_MapScrollView->SetScrollOffset(Clamp(middle * m_Zoom - view * 0.5f, size, view));
}

ui::Vec2 GameWorld::MapSize() const
{
    return world_map::kMapSize * m_Zoom;
}

bool GameWorld::IsInOpenView(const ui::Widget& widget) const
{
    // From the place on the picture and the scroll offset, not the drawn bounds: a chest that
    // came while the map was hidden has not been laid out yet.
    const ui::Vec2 view = m_MapScrollView->ActualSize();
    const ui::Vec2 at = widget.Position() - m_MapScrollView->ScrollOffset();
    const ui::Vec2 half = widget.Size() * 0.5f;
    // The whole widget must fit, not just its centre. In a view 900 high the open band runs from
    // 190 to 790, so a widget 80 high needs its centre between 230 and 750. Horizontally the full
    // width of the view counts.
    return at.x - half.x >= 0.0f && at.x + half.x <= view.x && at.y - half.y >= kOpenTop &&
           at.y + half.y <= view.y - kOpenBottom;
}

void GameWorld::UpdateLocationButtons()
{
    if (s_Instance == nullptr) {
        return;
    }
    for (LocationButton* button : s_Instance->m_LocationButtons) {
        button->UpdateLocationState();
    }
}

// --- centring

void GameWorld::CenterOnPoint(ui::Vec2 picturePoint)
{
    m_CenterOnChild.CenterOn(picturePoint);
}

void GameWorld::CenterOnButton(const LocationButton& button)
{
    CenterOnPoint(button.Position());
}

void GameWorld::CenterMapOn(LocationTypes location)
{
    GameWorld* self = s_Instance;
    if (self == nullptr || self->m_LocationButtons.empty()) {
        // With no map to move, the wish is kept in m_RememberedLocation until OnShown picks it up.
        m_RememberedLocation = location;
        return;
    }
    const auto it =
        std::find_if(self->m_LocationButtons.begin(), self->m_LocationButtons.end(),
                     [location](const LocationButton* b) { return b->m_Location == location; });
    if (it == self->m_LocationButtons.end()) {
        return;
    }
    // Replaces whatever callback an earlier centring left, so an old one cannot run when this
    // movement arrives.
    self->m_CenterOnChild.onFinished = [] { RestrictScrollView(); };
    self->CenterOnButton(**it);
}

void GameWorld::RestrictScrollView()
{
    if (s_Instance == nullptr) {
        return;
    }
    // Drops the callback along with the centring it belonged to, then has the scroll view settle
    // within its bounds.
    s_Instance->m_CenterOnChild.onFinished = nullptr;
    s_Instance->m_MapScrollView->RestrictWithinBounds(true);
}

void GameWorld::JumpToRemeberedMapLocation()
{
    if (m_RememberedLocation == LocationTypes::None) {
        return;
    }
    const LocationTypes location = m_RememberedLocation;
    // Cleared before CenterMapOn is called, because that function stores the location again when
    // there is no map. Clearing afterwards would lose it.
    m_RememberedLocation = LocationTypes::None;
    // A place already in full view stays where it is, so the map does not slide under a tap.
    if (const ui::Widget* button = GetLocationButton(location);
        button != nullptr && s_Instance != nullptr && s_Instance->IsInOpenView(*button)) {
        return;
    }
    CenterMapOn(location);
}

ui::Widget* GameWorld::GetLocationButton(LocationTypes location)
{
    if (s_Instance == nullptr) {
        return nullptr;
    }
    for (LocationButton* button : s_Instance->m_LocationButtons) {
        if (button->m_Location == location) {
            return button;
        }
    }
    return nullptr;
}

void GameWorld::PlayUnlockFXForLocation(LocationTypes location)
{
    // The buttons take on their new state first, so the effect plays over a place that already
    // shows as it should.
    UpdateLocationButtons();
    if (s_Instance == nullptr) {
        return;
    }
    for (LocationButton* button : s_Instance->m_LocationButtons) {
        if (button->m_Location == location) {
            button->PlayUnlockFX();
        }
    }
}

// --- the chest

void GameWorld::SpawnTreasureChest()
{
    // While a progression exists, its chest map decides and this map acts as its presenter. Only
    // without one is a chest put on the map directly.
    if (TreasureChestMap* chests = ChestMap()) {
        chests->SpawnTreasureChest();
    } else if (s_Instance != nullptr) {
        s_Instance->ShowChest(GetRandomTreasureChestPosition());
    }
}

void GameWorld::RemoveTreasureChest()
{
    if (TreasureChestMap* chests = ChestMap()) {
        chests->RemoveTreasureChest();
    } else if (s_Instance != nullptr) {
        s_Instance->FadeOut();
    }
}

void GameWorld::TreasureChestHasBeenOpened()
{
    if (s_Instance != nullptr) {
        // Only lets go of the handle. The widget itself is not removed here, so an opening in
        // progress can play on.
        s_Instance->m_TreasureChest.Reset();
    }
}

bool GameWorld::HasTreasureChest()
{
    return GetTreasureChest() != nullptr;
}

TreasureChestWidget* GameWorld::GetTreasureChest()
{
    if (s_Instance == nullptr) {
        return nullptr;
    }
    TreasureChestWidget* chest = s_Instance->m_TreasureChest.Get();
    // A chest that is being destroyed or was opened may still be on screen, but it no longer
    // counts as present.
    return chest != nullptr && !chest->IsDestroying() && !chest->m_WasOpened ? chest : nullptr;
}

MapPoint GameWorld::GetRandomTreasureChestPosition()
{
    return TreasureChestMap::GetRandomTreasureChestPosition();
}

ui::Vec2 GameWorld::ChestPlace(MapPoint position)
{
    // The result is in zoomed picture coordinates, or unzoomed ones when no map exists. FitToView
    // calls this again for the current chest after each change of zoom.
    const float zoom = s_Instance != nullptr ? s_Instance->m_Zoom : 1.0f;
    return world_map::ToPicture(position.x, position.y) * zoom;
}

void GameWorld::ShowChest(MapPoint position)
{
    // There is one chest at a time: an earlier one is told to remove itself before the handle is
    // reused.
    if (TreasureChestWidget* old = m_TreasureChest.Get()) {
        old->Remove();
    }
    m_TreasureChest.Reset();
    auto object = ScreenSystem::Resources().Create(TreasureChestWidget::kResourcePath);
    // The typed pointer is taken before object is moved into the map picture, and it stays valid
    // because the picture then owns the same widget. A null result covers both a failed creation
    // and a wrong type.
    auto* chest = dynamic_cast<TreasureChestWidget*>(object.get());
    if (chest == nullptr) {
        engine::log::Error("Loading '{}' failed.", TreasureChestWidget::kResourcePath);
        return;
    }
    m_MapTexture->Adopt(std::move(object));
    chest->Appear(position, ChestPlace(position));
    chest->AttachAccessibility(*m_Container_Access, [this] { return IsShown(); });
    m_TreasureChest = chest->Handle<TreasureChestWidget>();
    // It waits a minute only: the map brings it into view unless the player is moving it.
    if (IsShown() && !m_MapScrollView->IsDragging()) {
        CenterOnPoint(chest->Position());
        m_CenterOnChild.onFinished = [] { RestrictScrollView(); };
    }
}

void GameWorld::ShowOpened(bool gems, std::uint32_t amount, bool screenReader)
{
    if (TreasureChestWidget* chest = m_TreasureChest.Get()) {
        chest->PlayOpened(gems, amount, screenReader);
    }
    // Must follow PlayOpened, since it empties the handle through which the chest is reached.
    TreasureChestHasBeenOpened();
}

void GameWorld::FadeOut()
{
    if (TreasureChestWidget* chest = m_TreasureChest.Get()) {
        chest->Remove();
    }
    // The handle is emptied right away, so HasTreasureChest turns false even if the widget takes
    // time to disappear.
    m_TreasureChest.Reset();
}

// --- the frame

void GameWorld::Start()
{
    if (m_Inert) {
        return;
    }
    UpdateLocationButtons();
}

void GameWorld::Update(float dt)
{
    if (m_Inert) {
        return;
    }
    // The progression may come after the map (a new game, a restart): show its chests here.
    if (Progression* progression = Progression::Instance(); progression != m_PresentingFor) {
        // Stored even when null, so that a progression which goes away and comes back is seen as a
        // change and attached again. The homestead's current level is shown at once instead of
        // waiting for its next change.
        m_PresentingFor = progression;
        if (progression != nullptr) {
            progression->GetTreasureChests().SetPresenter(this);
            progression->GetHomestead().SetPresenter(&m_HomesteadOnMap);
            m_HomesteadOnMap.ActivateLevelGraphics(progression->GetHomestead().GetCurrentLevel());
        }
    }
    // The screens show the world layer themselves; a frame without an update was a hiding.
    // Under the title (and before the first screen) the map is not yet on show.
    const ScreenId screen = ScreenSystem::GetCurrentScreenID();
    if (screen != ScreenId::Main && screen != ScreenId::None) {
        const std::int64_t frame = engine::Time::FrameCount();
        // A gap of more than one frame means that Update did not run in between. If the last shown
        // frame was 100 and this one is 101, the map was on show all along; at 250 it has just
        // come back. A running fade-out is left to finish.
        if (frame - m_LastShownFrame > 1 && !m_FadeOutTween->IsPlaying()) {
            OnShown();
        }
        m_LastShownFrame = frame;
    }

    // Runs each frame so that a resized window is noticed. It may change the scroll offset, so it
    // has to come before the offset is read below.
    FitToView();
    // A finger on the map takes over from the centring.
    if (m_MapScrollView->IsDragging()) {
        // The callback is dropped too, as an interrupted centring has not arrived and must not
        // report that it has.
        m_CenterOnChild.Stop();
        m_CenterOnChild.onFinished = nullptr;
    }
    ui::Vec2 offset = m_MapScrollView->ScrollOffset();
    // Without a view size the target cannot be worked out properly, so the centring stays active
    // and waits.
    if (m_CenterOnChild.IsActive() && m_MapScrollView->ActualSize().x > 0.0f) {
        const bool arrived =
            m_CenterOnChild.Step(offset, dt, m_MapScrollView->ActualSize(), MapSize());
        m_MapScrollView->SetScrollOffset(offset);
        if (arrived && m_CenterOnChild.onFinished) {
            // The callback is taken out and the member emptied before the call. That way it runs
            // once, and a callback that starts another centring can set a new onFinished without
            // having it wiped afterwards.
            auto finished = std::move(m_CenterOnChild.onFinished);
            m_CenterOnChild.onFinished = nullptr;
            finished();
        }
    }
}
