/*
 * Builds the two bars over the world map and keeps them in step with the game by polling. Each bar
 * creates its widgets once in its constructor, then its Update re-reads Gameplay, Database and the
 * punch card on a short timer and rewrites both the visible and the spoken texts. A language
 * change triggers the same refresh at once. Each frame the pieces also test whether they lie over
 * a location name or the treasure chest and fade if they do; a faded button lets taps through. The
 * bar's own alpha belongs to the opening fade, which is why the give-way fade works on its
 * children.
 */
#include "ui/screens/mapview/RibbonBars.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "progression/DailyPunchCard.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"
#include "ui/AccessibleWidgets.h"
#include "ui/GameActions.h"
#include "ui/menus/MenuStyle.h"
#include "ui/screens/mapview/MapViewScreen.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/LocationButton.h"
#include "ui/screens/worldmap/TreasureChestWidget.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

// Heights kept free for the top and bottom menus; both bars are offset from the screen edge by
// these plus a small gap, for example 118 + 6 = 124 from the top.
constexpr float kTopMenuSpace = 118.0f;
constexpr float kBottomMenuSpace = 100.0f;
constexpr ui::Color kRibbonText{1.0f, 0.96f, 0.86f, 1.0f};
constexpr ui::Color kRibbonOutline{0.36f, 0.09f, 0.07f, 1.0f};

void FadeIn(ui::Widget& bar)
{
    // The first tween is the fade-in the screen system replays each time the map view opens.
    auto& fade = bar.AddTween<ui::AlphaTween>(0.0f, 1.0f, 0.45f, ui::Ease::OutQuad);
    fade.SetDelay(0.15f);
    // Left stopped here, since the replay on opening is what sets it going.
    fade.Stop();
}

void JoinReader(ui::Widget& bar)
{
    // Without an accessible interface there is no reader to group the bar for, so nothing is
    // created.
    if (ui::AccessibleInterface::Instance() != nullptr) {
        ui::AccessibleInterface::MakeLayer(bar, "");
    }
}

// A round picture button with its name on a small ribbon under it.
ui::Button& PlaceButton(ui::Widget& parent, std::string name, std::string picture, float x)
{
    // This has to be a RibbonButton: the bar's Update casts the button statically to that type to
    // set m_GivingWay.
    auto& button = parent.Add<RibbonButton>(std::move(name));
    button.Place(ui::Anchor::TopRight(), {x, 0}, {92, 92});
    button.SetFocusable(true);
    auto& art = button.Add<ui::Sprite>(std::move(picture), "Picture");
    art.SetAnchor(ui::Anchor::Fill());
    art.SetMargins({8, 4, 8, 12});
    art.SetPreserveAspect(true);
    auto& ribbon = button.Add<ui::Sprite>("ui_ribbon", "NameRibbon");
    // The ribbon is 120 wide under a 92 wide button, so it sticks out 14 on each side.
    ribbon.Place(ui::Anchor::Bottom(), {0, 16}, {120, 32});
    ribbon.SetSlices({100, 0, 100, 0}, 0.3f);
    // RefreshTexts and Update find the caption by the name "Label", so a rename must be made there
    // too.
    auto& label = ribbon.Add<ui::Label>("", 18.0f, "Label");
    label.SetAnchor(ui::Anchor::Fill());
    label.SetMargins({24, 0, 24, 5});
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetColor(kRibbonText);
    label.SetEffect(ui::TextEffect::Outline, kRibbonOutline);
    label.SetWrap(false);
    return button;
}

// A small cream tag over a button's top edge, for a count or a time.
ui::Label& Tag(ui::Button& button, std::string name)
{
    // The name is copied for the pill before it is moved into the label below. The label keeps the
    // plain name, so a search for the caption "Label" does not land on a tag.
    auto& pill = button.Add<ui::Sprite>("ui_frame_inner", name + "Tag");
    pill.Place(ui::Anchor::Top(), {0, -14}, {92, 32});
    pill.SetSlices({24, 24, 24, 24}, 0.35f);
    auto& label = pill.Add<ui::Label>("", 18.0f, std::move(name));
    label.SetAnchor(ui::Anchor::Fill());
    label.SetMargins({6, 0, 6, 2});
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetColor({0.36f, 0.2f, 0.08f, 1.0f});
    label.SetWrap(false);
    return label;
}

// Puts the values in place of the first XX and the first YY; a text without a marker stays as it
// is. "XX of YY" with 3 and 5 becomes "3 of 5". If no second value is given, a YY in the text is
// removed.
std::string Filled(std::string text, std::string_view xx, std::string_view yy = {})
{
    if (const auto at = text.find("XX"); at != std::string::npos) {
        text.replace(at, 2, xx);
    }
    if (const auto at = text.find("YY"); at != std::string::npos) {
        text.replace(at, 2, yy);
    }
    return text;
}

// True when a location's name or the treasure chest lies under `widget` on the map.
bool CoversTheMap(const ui::Widget& widget)
{
    const ui::Rect mine = widget.WorldBounds();
    auto under = [&mine](const ui::Widget* other) {
        // Hidden widgets don't count, nor does one whose parent is hidden, because there is
        // nothing to keep readable.
        if (other == nullptr || !other->IsVisibleInTree()) {
            return false;
        }
        const ui::Rect both = mine.Intersect(other->WorldBounds());
        // Rectangles that only touch along an edge have a width or height of zero and do not count
        // as covered.
        return both.w > 0 && both.h > 0;
    };
    for (int l = 0; l < DatabaseIdentifiers::sLocationCount; ++l) {
        const auto* button = dynamic_cast<const LocationButton*>(
            GameWorld::GetLocationButton(static_cast<LocationTypes>(l)));
        if (button != nullptr && under(button->m_LocationName)) {
            return true;
        }
    }
    // Reached only when no location name was hit; a null chest gives false.
    return under(GameWorld::GetTreasureChest());
}

// Over a location's name or the chest a ribbon piece fades nearly away, so that whatever the
// map's scroll and the window's shape, the map stays readable; returns whether it gives way.
bool GiveWay(ui::Widget& piece, float dt)
{
    const bool covers = CoversTheMap(piece);
    const float target = covers ? 0.2f : 1.0f;
    // Alpha moves by at most 4 per second, so the way from 1.0 to 0.2 takes 0.2 seconds. A frame
    // of 0.05 seconds moves it by 0.2. The clamp stops exactly on the target, and dt must not be
    // negative because its bounds would then be out of order.
    const float step = dt * 4.0f;
    piece.SetAlpha(piece.Alpha() + std::clamp(target - piece.Alpha(), -step, step));
    // The result reflects the overlap itself, not the alpha, so a button lets taps through from
    // the first frame of its fade.
    return covers;
}

} // namespace

namespace ribbon_bars {

// The map view's own Register calls this, so registering that screen brings both bars with it.
void Register(ScreenSystem::Registry& registry)
{
    registry.Register("UIElements/RibbonBar", [] { return std::make_unique<RibbonBar>(); });
    registry.Register("UIElements/RibbonBar_PermanentLocations",
                      [] { return std::make_unique<RibbonBar_PermanentLocations>(); });
}

// Walks every location id and counts the production ones. Without a running game the total is
// still right and the owned count is 0, so the banner can be filled before a game exists.
std::pair<int, int> OwnedProductionLocations()
{
    const Gameplay* game = Gameplay::Instance();
    int owned = 0;
    int all = 0;
    for (int l = 0; l < DatabaseIdentifiers::sLocationCount; ++l) {
        const auto location = static_cast<LocationTypes>(l);
        if (!Database::IsProductionLocation(location)) {
            continue;
        }
        ++all;
        owned += game != nullptr && game->OwnsLocation(location) ? 1 : 0;
    }
    return {owned, all};
}

// Walks the ids in ascending order, which fixes the order of the names in the spoken warning.
// Without a game the list is empty and the warning stays hidden.
std::vector<LocationTypes> LocationsWithProductionErrors()
{
    std::vector<LocationTypes> troubled;
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return troubled;
    }
    for (int l = 0; l < DatabaseIdentifiers::sLocationCount; ++l) {
        const auto location = static_cast<LocationTypes>(l);
        if (!Database::IsProductionLocation(location) || !game->OwnsLocation(location)) {
            continue;
        }
        // Ownership alone does not guarantee a Location object here, so the pointer is tested
        // before it is asked for errors.
        if (const Location* owned = game->GetLocation(location);
            owned != nullptr && owned->HasProductionErrors()) {
            troubled.push_back(location);
        }
    }
    return troubled;
}

} // namespace ribbon_bars

RibbonButton::RibbonButton(std::string name) : ui::Button(std::move(name), "ui_button_round") {}

// Only pointer hits are refused while the button gives way; the flag is set by the bar's Update
// each frame.
bool RibbonButton::HitTest(ui::Vec2 point) const
{
    return !m_GivingWay && ui::Button::HitTest(point);
}

// Builds the banner and fills it at once. Refresh writes to the title, the count and the warning,
// so it has to come after all three exist.
RibbonBar::RibbonBar() : ui::Widget("RibbonBar")
{
    Place(ui::Anchor::Top(), {0, kTopMenuSpace + 6}, {400, 60});
    FadeIn(*this);
    // Update looks this sprite up by the name "Ribbon" to fade it.
    auto& ribbon = Add<ui::Sprite>("ui_ribbon", "Ribbon");
    ribbon.SetAnchor(ui::Anchor::Fill());
    ribbon.SetSlices({100, 0, 100, 0}, 0.5f);
    m_Title = &ribbon.Add<ui::Label>("", 23.0f, "Title");
    m_Title->SetAnchor(ui::Anchor::Fill());
    // The right margin of 150 is the count pill's width of 92 plus its inset of 58, so the title
    // ends where the pill begins.
    m_Title->SetMargins({58, 0, 150, 9});
    m_Title->SetFontStyle(ui::FontStyle::Bold);
    m_Title->SetColor(kRibbonText);
    m_Title->SetEffect(ui::TextEffect::Outline, kRibbonOutline);
    m_Title->SetWrap(false);

    auto& pill = ribbon.Add<ui::Sprite>("ui_frame_inner", "CountPill");
    pill.Place(ui::Anchor::Right(), {-58, -4}, {92, 38});
    pill.SetSlices({24, 24, 24, 24}, 0.4f);
    auto& icon = pill.Add<ui::Sprite>("icon_map", "Icon");
    icon.Place(ui::Anchor::Left(), {6, 0}, {28, 28});
    icon.SetPreserveAspect(true);
    m_Count = &pill.Add<ui::Label>("", 20.0f, "Count");
    m_Count->SetAnchor(ui::Anchor::Fill());
    // The left margin of 34 clears the icon, which starts at 6 and is 28 wide.
    m_Count->SetMargins({34, 0, 6, 2});
    m_Count->SetFontStyle(ui::FontStyle::Bold);
    m_Count->SetColor({0.36f, 0.2f, 0.08f, 1.0f});
    m_Count->SetDecorative(true); // the title reads the count in words
    m_Count->SetWrap(false);
    auto& warning = ribbon.Add<ui::Sprite>("icon_warning", "Warning");
    warning.Place(ui::Anchor::Left(), {12, -4}, {38, 38});
    warning.SetPreserveAspect(true);
    warning.SetVisible(false);
    m_WarningSprite = &warning;
    m_Title->SetFocusable(true);
    Refresh();
}

void RibbonBar::Start()
{
    JoinReader(*this);
}

// Rewrites the banner from the current game state. With 3 of 8 locations owned the pill shows
// "3/8", and the same two numbers go into the spoken sentence on the title, followed by the names
// of stopped locations if there are any.
void RibbonBar::Refresh()
{
    const auto [owned, all] = ribbon_bars::OwnedProductionLocations();
    m_Title->SetText(Localization::Get("WorldMap_Kingdom"));
    m_Count->SetText(fmt::format("{}/{}", owned, all));
    std::string spoken = Localization::Fill(Localization::Get("WorldMap_LocationsOwned_XX_YY"),
                                            "XX", std::to_string(owned));
    spoken = Localization::Fill(spoken, "YY", std::to_string(all));
    const auto troubled = ribbon_bars::LocationsWithProductionErrors();
    m_WarningSprite->SetVisible(!troubled.empty());
    if (!troubled.empty()) {
        const Database* database = Database::Instance();
        std::string names;
        for (const LocationTypes location : troubled) {
            // The separator goes before every name but the first, so two names read as "A, B".
            names += (names.empty() ? "" : ", ") +
                     (database ? database->GetLocationName(location) : std::string());
        }
        spoken += ". " + Filled(Localization::Get("WorldMap_ProductionStopped_XX"), names);
    }
    m_Title->SetAccessibleText(Localization::Get("WorldMap_Kingdom") + ". " + spoken);
}

void RibbonBar::Update(float dt)
{
    // The overlap is tested every frame for a smooth fade, while the texts wait for the timer.
    if (auto* ribbon = Find("Ribbon")) {
        GiveWay(*ribbon, dt);
    }
    m_RefreshTimer -= dt;
    // The timer starts at zero, so the first Update refreshes at once and later ones about every
    // half second.
    if (m_RefreshTimer <= 0.0f) {
        m_RefreshTimer = 0.5f;
        Refresh();
    }
}

void RibbonBar::OnMessage(std::string_view message)
{
    if (message == "OnLanguageChanged") {
        Refresh();
    }
}

// Creates the three place buttons, their tags and their click handlers, then fills in the texts.
// RefreshTexts uses the labels, the warning mark and the blink tween, so it has to stay the last
// step.
RibbonBar_PermanentLocations::RibbonBar_PermanentLocations()
    : ui::Widget("RibbonBar_PermanentLocations")
{
    Place(ui::Anchor::BottomRight(), {-10, -(kBottomMenuSpace + 12)}, {338, 126});
    // Both anchor points and the pivot sit in the bottom right corner, so the offset is measured
    // from there.
    SetAnchor({{1, 1}, {1, 1}, {1, 1}});
    FadeIn(*this);
    // In reading order: the market, the castle, the princess.
    m_MarketButton = &PlaceButton(*this, "MarketButton", "building_market", -224);
    // The anchor and position given by PlaceButton are replaced. The buttons stand 112 apart and
    // are 92 wide, which leaves 20 between them; the leftmost one reaches 224 + 92 = 316 of the
    // bar's 338.
    m_MarketButton->SetAnchor({{1, 0}, {1, 0}, {1, 0}});
    m_MarketButton->SetPosition({-224, 14});
    m_QuestsButton = &PlaceButton(*this, "QuestsButton", "building_castle", -112);
    m_QuestsButton->SetAnchor({{1, 0}, {1, 0}, {1, 0}});
    m_QuestsButton->SetPosition({-112, 14});
    m_QuestAmountLabel = &Tag(*m_QuestsButton, "QuestAmount");
    auto& warning = m_QuestsButton->Add<ui::Sprite>("icon_attention", "Warning");
    warning.Place(ui::Anchor::TopRight(), {10, 10}, {36, 36});
    warning.SetPreserveAspect(true);
    warning.SetVisible(false);
    m_QuestWarningSprite = &warning;
    m_PrincessButton = &PlaceButton(*this, "PrincessButton", "building_princess", 0);
    m_PrincessButton->SetAnchor({{1, 0}, {1, 0}, {1, 0}});
    m_PrincessButton->SetPosition({0, 14});
    m_PrincessTimerLabel = &Tag(*m_PrincessButton, "PrincessTimer");
    m_PrincessTimerLabel->SetEffect(ui::TextEffect::Outline, kRibbonOutline);
    // Fades from full to 0.35 in half a second and back again, so one blink lasts a second.
    // RefreshStatus starts and stops it.
    m_PrincesTimeTween = &m_PrincessTimerLabel->AddTween<ui::AlphaTween>(1.0f, 0.35f, 0.5f);
    m_PrincesTimeTween->SetStyle(ui::TweenStyle::PingPong);
    m_PrincesTimeTween->Stop();
    Keep(m_PrincessButton->OnClick().Subscribe([](ui::Widget&) {
        const Gameplay* game = Gameplay::Instance();
        // The princess is entered only if her location is owned. In every other case, also without
        // a running game, the purchase window opens.
        if (game != nullptr && game->OwnsLocation(LocationTypes::Princess)) {
            GameWorld::EnterLocation(LocationTypes::Princess);
        } else {
            GameWorld::OpenBuyLocationWindow(LocationTypes::Princess);
        }
    }));
    Keep(m_MarketButton->OnClick().Subscribe([](ui::Widget&) {
        // The screen is looked up at the time of the click, because the bar is created on its own
        // and holds no pointer to it.
        if (MapViewScreen* screen = MapViewScreen::Instance()) {
            screen->GoToMarket();
        }
    }));
    Keep(m_QuestsButton->OnClick().Subscribe([](ui::Widget&) {
        if (MapViewScreen* screen = MapViewScreen::Instance()) {
            screen->GoToQuests();
        }
    }));
    RefreshTexts();
}

void RibbonBar_PermanentLocations::Start()
{
    JoinReader(*this);
}

void RibbonBar_PermanentLocations::RefreshTexts()
{
    m_MarketButton->Find<ui::Label>("Label")->SetText(Localization::Get("City"));
    m_QuestsButton->Find<ui::Label>("Label")->SetText(Localization::Get("Quests"));
    m_PrincessButton->Find<ui::Label>("Label")->SetText(Localization::Get("Princess"));
    m_MarketButton->SetAccessibleText(Localization::Get("WorldMap_GoToMarket"));
    // The quest and princess buttons get their spoken texts there, because these contain changing
    // numbers.
    RefreshStatus();
}

// Updates the quest tag, the reward mark and the princess timer from the database and the punch
// card. Missing sources are allowed: without a database the tag reads "0/0" and the mark is
// hidden, and without a card no gift is ready and the wait is zero.
void RibbonBar_PermanentLocations::RefreshStatus()
{
    const Database* database = Database::Instance();
    const auto claimed = database ? database->GetQuestsClaimedThisRound().size() : 0u;
    const auto active = database ? database->GetActiveQuestCount() : 0;
    const bool ready = database != nullptr && database->IsAnyQuestReadyToClaim();
    m_QuestAmountLabel->SetText(fmt::format("{}/{}", claimed, active));
    m_QuestWarningSprite->SetVisible(ready);
    std::string quests = Localization::Get("WorldMap_GoToQuests") + ". " +
                         Filled(Localization::Get("WorldMap_QuestsClaimed_XX_YY"),
                                std::to_string(claimed), std::to_string(active));
    if (ready) {
        quests += ". " + Localization::Get("WorldMap_QuestReady");
    }
    m_QuestsButton->SetAccessibleText(quests);

    const std::optional<GameParts> parts = game_actions::Current();
    // The card is reached through the current game parts, and either they or their progression may
    // be absent.
    const DailyPunchCard* card =
        parts && parts->progression ? &parts->progression->GetDailyPunchCard() : nullptr;
    const bool giftReady = card != nullptr && card->CanBePunched();
    if (giftReady) {
        m_PrincessTimerLabel->SetText("00:00");
        m_PrincessTimerLabel->SetColor({0, 1, 0, 1});
        // This runs about every 0.15 seconds, so a blink already under way is left alone;
        // restarting it each time would keep it from finishing its half-second fade.
        if (!m_PrincesTimeTween->IsPlaying()) {
            m_PrincesTimeTween->SetEnabled(true);
            m_PrincesTimeTween->PlayForward();
        }
        m_PrincessButton->SetAccessibleText(Localization::Get("WorldMap_PrincessReady"));
        return;
    }
    // A visit already due could give a negative time, which is held at zero before it is
    // formatted.
    const float wait = card != nullptr ? std::max(0.0f, card->GetTimeUntilNextVisitInSeconds()) : 0;
    m_PrincessTimerLabel->SetText(Gameplay::FormatTimeAsClockString(wait));
    m_PrincessTimerLabel->SetColor(ui::Color::White());
    m_PrincesTimeTween->Stop();
    // The blink may have stopped halfway, so it is rewound and the alpha set to 1; otherwise the
    // timer could stay half faded.
    m_PrincesTimeTween->ResetToBeginning();
    m_PrincessTimerLabel->SetAlpha(1.0f);
    m_PrincessButton->SetAccessibleText(
        Filled(Localization::Get("WorldMap_PrincessWait_XX"), m_PrincessTimerLabel->Text()));
}

// Each frame every button gets its give-way fade and its caption is fitted between sizes 18 and
// 12, which also covers a caption changed by a new language. The status follows on its own timer.
void RibbonBar_PermanentLocations::Update(float dt)
{
    for (ui::Button* button : {m_MarketButton, m_QuestsButton, m_PrincessButton}) {
        // The cast holds because all three buttons come from PlaceButton. The flag set here is
        // what HitTest reads.
        static_cast<RibbonButton*>(button)->m_GivingWay = GiveWay(*button, dt);
        menu_style::ShrinkToFit(*button->Find<ui::Label>("Label"), 18.0f, 12.0f);
    }
    m_StatusTimer -= dt;
    if (m_StatusTimer < 0.0f) {
        // A shorter interval than the banner's half second, because this bar shows a running
        // clock.
        m_StatusTimer = 0.15f;
        RefreshStatus();
    }
}

void RibbonBar_PermanentLocations::OnMessage(std::string_view message)
{
    if (message == "OnLanguageChanged") {
        RefreshTexts();
    }
}
