/*
 * Runs the card of one building: it shows the product, progress, timers and problems, and turns
 * presses into tap actions. The constructor builds the widgets hidden, Init binds the building,
 * and Activate shows the card and connects its signals, so Init has to come before Activate(true).
 * UpdateProductionInfo writes what depends on the chosen product, while Update polls the building
 * for the values that move. Both end up in CheckForErrors, which decides whether the timer rows or
 * a problem text fill the lower part of the card. Finished production arrives as a signal from the
 * building and spawns popups.
 */
#include "ui/screens/location/BuildingButton.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/ScreenSystem.h"
#include "ui/screens/location/LocationUi.h"
#include "ui/screens/location/ProductPopup.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/ProgressBar.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <cmath>

namespace {

using EProductionError = identifiers::EProductionError;

constexpr float kQuietTapVolume = 0.5f;
constexpr ui::Color kCardText{0.30f, 0.18f, 0.08f, 1.0f};

// Makes a label with the card's shared look: empty text, brown colour and no wrapping. Callers
// that need something else, such as the product name and the problem text, change it afterwards.
// The parent holds the label; the reference is for further setup.
ui::Label& CardLabel(ui::Widget& parent, std::string name, float size, ui::Vec2 offset,
                     ui::Vec2 extent)
{
    auto& label = parent.Add<ui::Label>("", size, std::move(name));
    label.Place(ui::Anchor::Top(), offset, extent);
    label.SetColor(kCardText);
    label.SetWrap(false);
    return label;
}

} // namespace

BuildingButton::BuildingButton() : ui::Widget("BuildingButton")
{
    SetSize({240, kFrameHeight});
    m_Container = &Add<ui::Widget>("Container");
    m_Container->SetAnchor(ui::Anchor::Fill());

    // Everything sits on the pressable card, so the whole card gives way under a finger.
    m_ActionButton = &m_Container->Add<ui::Button>("ActionButton", "ui_card");
    m_ActionButton->SetAnchor(ui::Anchor::Fill());
    m_ActionButton->SetPressScale(0.95f);
    // The slot's spoken text is written through this alias, so it lands on the pressable card
    // itself.
    m_ExpansionSlot_Access = m_ActionButton;
    ui::Widget& card = *m_ActionButton;

    m_NoProductSelected = &card.Add<ui::Sprite>("building_plot", "NoProductSelected");
    m_NoProductSelected->Place(ui::Anchor::Top(), {0, 18}, {132, 132});
    m_NoProductSelected->SetPreserveAspect(true);
    m_ProductSprite = &card.Add<ui::Sprite>("ReplaceMe", "ProductSprite");
    m_ProductSprite->Place(ui::Anchor::Top(), {0, 24}, {116, 116});
    m_ProductSprite->SetPreserveAspect(true);
    m_ArrowTarget_ManualProduction = m_ProductSprite;

    auto& badge = card.Add<ui::Sprite>("ui_badge", "CountBadge");
    badge.Place(ui::Anchor::Top(), {54, 104}, {58, 40});
    m_ProductionCount = &badge.Add<ui::Label>("", 24.0f, "ProductionCount");
    m_ProductionCount->SetAnchor(ui::Anchor::Fill());
    m_ProductionCount->SetFontStyle(ui::FontStyle::Bold);
    m_ProductionCount->SetEffect(ui::TextEffect::Outline, ui::Color{0.25f, 0.12f, 0.02f, 1});
    m_ProductionCount->SetWrap(false);

    m_ProductName = &CardLabel(card, "ProductName", 25.0f, {0, 144}, {0, 36});
    m_ProductName->SetAnchor(ui::Anchor::TopStretch());
    m_ProductName->SetMargins({10, 0, 10, 0});
    m_ProductName->SetWrap(true);
    m_ProductName->SetFontStyle(ui::FontStyle::Bold);

    m_ProductProgress =
        &card.Add<ui::ProgressBar>("ProductProgress", "ui_progress_frame", "ui_progress_fill");
    m_ProductProgress->Place(ui::Anchor::TopStretch(), {0, 180}, {0, 22});
    m_ProductProgress->SetMargins({20, 0, 20, 0});

    m_TimerSprite = &card.Add<ui::Sprite>("icon_clock", "TimerSprite");
    m_TimerSprite->Place(ui::Anchor::Top(), {-64, 209}, {28, 28});
    // Timer boxes end inside the card's border, so a larger text shrinks before it runs onto it.
    m_ProductionTime = &CardLabel(card, "ProductionTime", 24.0f, {30, 206}, {112, 32});
    m_ProductionTime->SetAlignment(ui::HAlign::Left);
    m_ProductionTime_Access = m_ProductionTime;

    m_AutomationSprite = &card.Add<ui::Sprite>("icon_cog", "AutomationSprite");
    m_AutomationSprite->Place(ui::Anchor::Top(), {-64, 239}, {30, 30});
    m_AutomationSpriteRotation =
        &m_AutomationSprite->AddTween<ui::RotationTween>(0.0f, 360.0f, 2.5f);
    m_AutomationSpriteRotation->SetStyle(ui::TweenStyle::Loop);
    // Left stopped here, because Update starts the cog when it sees the building begin to produce.
    m_AutomationSpriteRotation->Stop();
    m_AutomationTimerLabel = &CardLabel(card, "AutomationTimerLabel", 24.0f, {30, 238}, {112, 32});
    m_AutomationTimerLabel->SetAlignment(ui::HAlign::Left);
    m_AutomationTimerLabel_Access = m_AutomationTimerLabel;

    m_ProblemSprite = &card.Add<ui::Sprite>("icon_idle", "ProblemSprite");
    m_ProblemSprite->Place(ui::Anchor::TopLeft(), {10, 10}, {54, 54});
    m_ProblemSprite->SetPreserveAspect(true);
    m_ProblemSprite->SetVisible(false);
    m_ProblemLabel_Access = &CardLabel(card, "ProblemLabel", 22.0f, {0, 208}, {220, 60});
    m_ProblemLabel_Access->SetWrap(true);
    m_ProblemLabel_Access->SetColor(location_ui::RedColor());
    m_ProblemLabel_Access->SetFontStyle(ui::FontStyle::Bold);
    m_ProblemLabel_Access->SetVisible(false);

    m_DetailsButton = &card.Add<ui::Button>("DetailsButton", "icon_info");
    m_DetailsButton->Place(ui::Anchor::TopRight(), {-8, 8}, {54, 54});
    m_DetailsButton->SetAccessibleText(Localization::Get("Accessibility_BuildingDetails"));
    m_ArrowTarget_EnterBuilding = m_DetailsButton;
    Keep(m_DetailsButton->OnClick().Subscribe([this](ui::Widget&) { OnBuildingDetails(); }));

    ui::ParticleBurst::Settings fx;
    fx.count = 24;
    fx.sprite = "ui_particle_star";
    fx.startColor = ui::Color{1.0f, 0.86f, 0.35f, 1.0f};
    fx.endColor = ui::Color{1.0f, 0.95f, 0.7f, 0.0f};
    fx.startSize = 30.0f;
    fx.endSize = 6.0f;
    m_NewBuildingFX = &m_Container->Add<ui::ParticleBurst>("NewBuildingFX", fx);
    m_NewBuildingFX->Place(ui::Anchor::Center(), {0, -40}, {10, 10});

    // Remembers whether the card has focus; OnProductionFinished uses that to decide if finished
    // goods are heard.
    Keep(m_ActionButton->OnFocusChanged().Subscribe(
        [this](bool focused) { Accessibility_Selected(focused); }));
    // A new card stays hidden until Activate(true), since it has no building to show yet.
    SetVisible(false);
}

BuildingButton::~BuildingButton() = default;

// Binds the card to a building and resets its timers. If either pointer is null the earlier
// binding stays untouched. Signals are not reconnected here, so a card that is already active
// needs Activate(false) before it is bound to a different building and Activate(true) after.
void BuildingButton::Init(Location* location, Building* building, ui::ScrollView* scrollViewParent)
{
    if (location == nullptr || building == nullptr) {
        engine::log::Warning("Received NULL parameter. This should never happen.");
        return;
    }
    // -1 matches neither 0 nor 1, so the first visible Update sees a change and sets the cog and
    // the timer colour whatever the building is doing.
    m_WasProducingLastFrame = -1;
    m_StaggeredUpdateTimer_ProgressSlider = -1.0f;
    m_SpawnTimer = -1.0f;
    m_StaggeredUpdateTimer_TwicePerSec = -1.0f;
    // Positive, unlike the timers around it, so the remaining time first replaces the label's text
    // after about a quarter of a second on view.
    m_StaggeredUpdateTimer_ProductionTime = 0.25f;
    m_Location = location;
    m_Building = building;
    m_DragComponent = scrollViewParent;
}

void BuildingButton::Activate(bool enable)
{
    if (enable) {
        // The first activation and every later one are alike here: the card shows and listens.
        m_FirstTimeVisible = false;
        SetVisible(true);
        Subscribe();
        return;
    }
    SetVisible(false);
    // The flag is cleared by the first Activate(true), so from then on hiding the card also drops
    // its signals.
    if (!m_FirstTimeVisible) {
        Unsubscribe();
    }
}

// Connects presses and finished production once; the guard keeps a repeated Activate(true) from
// making one press count twice. The building must already be bound, because its signal is
// connected in this call and a later call returns early.
void BuildingButton::Subscribe()
{
    if (m_Subscribed) {
        return;
    }
    m_Subscribed = true;
    m_PressSubscription = m_ActionButton->OnPress().Subscribe(
        [this](ui::Widget& go, bool down) { OnProduceProduct(go, down); });
    if (m_Building != nullptr) {
        m_FinishedSubscription = m_Building->m_ProductionFinished.Subscribe(
            [this](Products product, std::int32_t count, std::int32_t index) {
                OnProductionFinished(product, count, index);
            });
    }
}

void BuildingButton::Unsubscribe()
{
    // Clearing the flag lets the next Activate(true) connect again, to whichever building is bound
    // by then.
    m_Subscribed = false;
    m_PressSubscription.Reset();
    m_FinishedSubscription.Reset();
}

// Refreshes the card, then, with screen speech enabled, writes the slot's spoken text again and
// picks the location's production sound. The refresh comes first because it sets the same spoken
// text, which this method then replaces.
void BuildingButton::StartButton()
{
    UpdateProductionInfo();
    if (!screen_speech::IsEnabled() || m_Building == nullptr || m_Location == nullptr) {
        return;
    }
    const Database* db = Database::Instance();
    // m_Index counts from 0 and the spoken number from 1, so index 0 is read out as slot 1.
    std::string text = location_ui::Replace(Localization::Get("Accessibility_ExpansionSlot_XX"),
                                            "XX", std::to_string(m_Building->m_Index + 1));
    text += ". ";
    if (m_Building->m_Product != Products::None && db != nullptr) {
        text += db->GetProductName(m_Building->m_Product);
    } else {
        text += Localization::Get("No_Product_Selected");
    }
    m_ExpansionSlot_Access->SetAccessibleText(text);
    if (db != nullptr) {
        const std::string_view sound = db->GetProductionSFXForLocation(m_Location->m_LocationType);
        // An empty result keeps the sound the card already had.
        if (!sound.empty()) {
            m_ProductionSFX_Access = std::string(sound);
        }
    }
}

// Rewrites everything on the card that follows from the chosen product. It works from the
// building's present state, so it can be called again at any time after Init, and it does nothing
// without a building or a database.
void BuildingButton::UpdateProductionInfo()
{
    const Database* db = Database::Instance();
    if (m_Building == nullptr || db == nullptr) {
        return;
    }
    const Products product = m_Building->m_Product;
    // This is the full cycle time from the database; on a visible card Update soon replaces it
    // with the time remaining.
    m_ProductionTime->SetText(location_ui::Decimals(db->GetProductionTime(product), 2) + "s");
    std::string slot = location_ui::Replace(Localization::Get("Accessibility_ExpansionSlot_XX"),
                                            "XX", std::to_string(m_Building->m_Index + 1));
    // All four timer widgets are shown first, and the code below hides those that do not apply.
    // That way nothing stays hidden from an earlier state, such as an empty slot that has just
    // been given a product.
    m_AutomationTimerLabel->SetVisible(true);
    m_AutomationSprite->SetVisible(true);
    m_TimerSprite->SetVisible(true);
    m_ProductionTime->SetVisible(true);
    ui::Widget* badge = m_ProductionCount->Parent();

    if (product != Products::None) {
        slot += ". " + db->GetProductName(product);
        m_ProductSprite->SetSprite(db->GetProductSpriteName(product));
        m_NoProductSelected->SetVisible(false);
        m_ProductSprite->SetVisible(true);
        m_ProductName->SetText(db->GetProductName(product));
        // Built by appending: "x" + text trips a false overlap warning in optimised builds.
        std::string count = "x";
        count += std::to_string(db->GetProductionCount(product));
        m_ProductionCount->SetText(std::move(count));
        badge->SetVisible(true);
        m_ProductProgress->SetVisible(true);
        UpdateProductionInfoAccessibilityLabel(product);
        m_ProblemSprite->SetVisible(false);
    } else {
        m_ProductSprite->SetSprite(db->GetProductSpriteName(Products::None));
        badge->SetVisible(false);
        m_NoProductSelected->SetVisible(true);
        m_ProductSprite->SetVisible(false);
        m_ProductName->SetText(Localization::Get("ChooseProduct"));
        m_ProductProgress->SetVisible(false);
        m_TimerSprite->SetVisible(false);
        m_AutomationSprite->SetVisible(false);
        m_AutomationTimerLabel->SetVisible(false);
        m_ProductionTime->SetVisible(false);
        // An empty slot has to stay pressable, because pressing it is what opens the building's
        // details in OnProduceProduct.
        m_ActionButton->SetEnabled(true);
        m_ProblemSprite->SetVisible(true);
        m_ProblemSprite->SetSprite("icon_idle");
        SetAccessibleProblem(true, Localization::Get("No_Product_Selected"));
        // Kept in the slot's own text: the problem line is hidden again for a manual slot.
        slot += ". " + Localization::Get("No_Product_Selected");
    }
    m_ExpansionSlot_Access->SetAccessibleText(slot);
    // Has to come last: it overrides the problem icon, the problem text and the timer rows set
    // above according to the building's actual error.
    CheckForErrors();
}

void BuildingButton::UpdateProductionInfoAccessibilityLabel(Products product)
{
    const Database* db = Database::Instance();
    if (db == nullptr || m_Building == nullptr) {
        return;
    }
    std::string text = Localization::Get("Accessibility_OutputDesc_XX_YY_ZZ");
    text = location_ui::Replace(text, "XX", std::to_string(db->GetProductionCount(product)));
    text = location_ui::Replace(text, "YY", db->GetProductName(product));
    // The duration comes from the building's current product, while the count and name come from
    // the argument, so callers have to pass that same product, as UpdateProductionInfo does.
    text = location_ui::Replace(
        text, "ZZ", location_ui::Decimals(db->GetProductionTime(m_Building->m_Product), 1));
    m_ProductionTime_Access->SetAccessibleText(text);
}

// The text is stored even when active is false, so a hidden label still holds the message it was
// given.
void BuildingButton::SetAccessibleProblem(bool active, const std::string& text)
{
    m_ProblemLabel_Access->SetText(text);
    // Its own spoken text keeps the problem an element of its own on the card.
    m_ProblemLabel_Access->SetAccessibleText(text);
    m_ProblemLabel_Access->SetVisible(active);
}

// Maps the building's production error to icon, problem text and timer rows. It runs after each
// product refresh and twice a second from Update, so a case must give the same result when it is
// applied repeatedly.
void BuildingButton::CheckForErrors()
{
    if (m_ProblemSprite == nullptr || m_Building == nullptr) {
        return;
    }
    const bool automated = !m_Building->m_Manual;
    // A manual building has no worker, so its worker row stays out of the way.
    auto showWorkerRow = [&](bool show) {
        m_AutomationTimerLabel->SetVisible(show && automated);
        m_AutomationSprite->SetVisible(show && automated);
    };
    switch (m_Building->GetProductionError()) {
    case EProductionError::MissingIngredients:
        m_ProblemSprite->SetVisible(true);
        m_ProblemSprite->SetSprite("icon_ingredients");
        // The problem text needs this space. It is placed at 208 with a height of 60, over the
        // timer labels that start at 206 and 238 and are 32 high each, so both rows are hidden
        // while it shows.
        showWorkerRow(false);
        m_TimerSprite->SetVisible(false);
        m_ProductionTime->SetVisible(false);
        SetAccessibleProblem(true, Localization::Get("No_Enough_Ingredients"));
        break;
    case EProductionError::StorageFull:
        m_ProblemSprite->SetVisible(true);
        m_ProblemSprite->SetSprite("icon_storage_full");
        showWorkerRow(false);
        m_TimerSprite->SetVisible(false);
        m_ProductionTime->SetVisible(false);
        SetAccessibleProblem(true, Localization::Get("Storage_Is_Full"));
        break;
    case EProductionError::None:
        m_ProblemSprite->SetVisible(false);
        showWorkerRow(true);
        m_TimerSprite->SetVisible(true);
        m_ProductionTime->SetVisible(true);
        SetAccessibleProblem(false, "");
        break;
    case EProductionError::AutomationTimedOut:
        // The worker row stays up in this case in place of a problem text, and Update colours its
        // timer red while the building is not producing.
        showWorkerRow(automated);
        SetAccessibleProblem(false, Localization::Get("Accessibility_AutomationRanOut"));
        break;
    case EProductionError::NoProductSet:
        // The clock and cycle time are not touched here, because UpdateProductionInfo already
        // hides them for a slot without a product.
        showWorkerRow(false);
        if (automated) {
            SetAccessibleProblem(true, Localization::Get("Accessibility_AutomationRanOut"));
        } else {
            m_ProblemLabel_Access->SetVisible(false);
        }
        break;
    }
}

// Tells whether the player can see any of the card. Update and OnProductionFinished both stop when
// it is false, so a card out of view costs little and spawns no popups.
bool BuildingButton::IsFrameVisible() const
{
    if (!m_Container->IsVisibleInTree() || IsDestroying()) {
        return false;
    }
    // Scrolled out of the grid's view counts as hidden.
    if (m_DragComponent != nullptr) {
        const ui::Rect view = m_DragComponent->WorldBounds();
        const ui::Rect frame = m_Container->WorldBounds();
        // An axis counts only when both rectangles have a size on it, so a card or grid still
        // measuring 0 is not taken for scrolled away. With a view from 0 to 600, a card starting
        // at 650 has no overlap and is hidden, while one starting at 500 still shows.
        if (frame.w > 0 && view.w > 0 && frame.Intersect(view).w <= 0) {
            return false;
        }
        if (frame.h > 0 && view.h > 0 && frame.Intersect(view).h <= 0) {
            return false;
        }
    }
    return true;
}

// Splits a duration into whole minutes and rounded seconds for speech. 125.4 loses 60 twice,
// leaving 5.4, and gives {2, 5}. A value of 0 or less never enters the loop; Update handles that
// case itself and does not call this.
std::pair<int, int> BuildingButton::SplitMinutes(float seconds)
{
    int minutes = 0;
    float rest = seconds;
    while (rest > 60.0f) {
        rest -= 60.0f;
        ++minutes;
    }
    return {minutes, static_cast<int>(std::nearbyint(rest))};
}

void BuildingButton::Update(float dt)
{
    // While the card is out of view its timers stand still too, so after it returns each value
    // refreshes when its own timer next runs out.
    if (m_Building == nullptr || !IsFrameVisible()) {
        return;
    }
    const bool producing = m_Building->m_IsProducingThisFrame;
    const bool reader = screen_speech::IsEnabled();

    m_StaggeredUpdateTimer_ProgressSlider -= dt;
    if (m_StaggeredUpdateTimer_ProgressSlider < 0.0f) {
        m_ProductProgress->SetValue(m_Building->m_ProgressValue);
        // The bar moves about thirty times a second, or ten with screen speech enabled.
        m_StaggeredUpdateTimer_ProgressSlider = reader ? 0.1f : 0.03f;
    }

    if (m_SpawnTimer > 0.0f) {
        m_SpawnTimer -= dt;
    }

    // Acts on a change of state and not on every frame; otherwise the cog would be told to play
    // again each frame for as long as production runs.
    if (static_cast<std::int32_t>(producing) != m_WasProducingLastFrame) {
        if (producing) {
            m_AutomationSpriteRotation->SetEnabled(true);
            m_AutomationSpriteRotation->PlayForward();
        } else {
            m_AutomationSpriteRotation->Stop();
        }
        m_AutomationTimerLabel->SetColor(producing ? location_ui::DarkTextColor()
                                                   : location_ui::RedColor());
        m_WasProducingLastFrame = producing ? 1 : 0;
    }

    // The two text timers below count unscaled time, while the progress bar and popup timers above
    // use dt. The texts therefore refresh at a steady pace even when the two clocks differ.
    const float unscaled = engine::Time::UnscaledDeltaTime();
    m_StaggeredUpdateTimer_ProductionTime -= unscaled;
    if (m_StaggeredUpdateTimer_ProductionTime < 0.0f) {
        m_StaggeredUpdateTimer_ProductionTime = 0.1f;
        m_ProductionTime->SetText(m_Building->GetRemainingActionTimeAsString());
    }

    m_StaggeredUpdateTimer_TwicePerSec -= unscaled;
    if (m_StaggeredUpdateTimer_TwicePerSec < 0.0f) {
        m_StaggeredUpdateTimer_TwicePerSec = 0.5f;
        if (!m_Building->m_Manual) {
            m_AutomationTimerLabel->SetText(m_Building->GetRemainingWakeTimeAsString());
        }
        if (reader) {
            const float wake = m_Building->GetRemainingWakeTime();
            // A wake time of 0 or less gets its own sentence, so speech does not read out a
            // duration of zero minutes and zero seconds.
            if (wake <= 0.0f) {
                m_AutomationTimerLabel_Access->SetAccessibleText(
                    Localization::Get("Accessibility_AutomationRunOut"));
            } else {
                const auto [minutes, seconds] = SplitMinutes(wake);
                std::string text = Localization::Get("Accessibility_AutomationDuration_XX_YY");
                text = location_ui::Replace(text, "XX", std::to_string(minutes));
                text = location_ui::Replace(text, "YY", std::to_string(seconds));
                m_AutomationTimerLabel_Access->SetAccessibleText(text);
            }
        }
        // The card has no signal for a change of error, so it asks again every half second; a new
        // problem can take that long to appear.
        CheckForErrors();
    }
}

// Handles the press going down and ignores the release. An empty slot opens the details, an
// interactable building takes the tap and answers with a sound for success or failure, and a busy
// one accepts it only if it is manual.
void BuildingButton::OnProduceProduct(ui::Widget& /*go*/, bool bDown)
{
    if (!bDown || m_Building == nullptr) {
        return;
    }
    ++m_Presses;
    if (m_Building->m_Product == Products::None) {
        OnBuildingDetails();
        return;
    }
    // Forces the progress bar to refresh at the next visible Update, so the effect of the press
    // shows without waiting out the interval.
    m_StaggeredUpdateTimer_ProgressSlider = -1.0f;
    Gameplay* game = Gameplay::Instance();
    if (m_Building->m_Interactable) {
        // Full storage raises the alert in the top menu but does not end the method; the tap is
        // still tried, and its result chooses the sound.
        if (game != nullptr && game->IsStorageFull()) {
            if (ScreenSystem* screens = ScreenSystem::Instance()) {
                if (ui::Widget* top = screens->m_TopMenu.Get()) {
                    top->Broadcast("StorageIsFullAlert");
                }
            }
        }
        // Has to be read before Tapped, which may change it; the comparison below depends on the
        // old value.
        const float before = m_Building->GetRemainingWakeTime();
        if (Tapped()) {
            const float after = m_Building->GetRemainingWakeTime();
            // Compares whole seconds, so a small shift stays silent. From 12.7 to 12.6 both cut to
            // 12 and nothing extra plays, while from 3.2 to 60.0 the automation sound joins the
            // tap sound.
            if (!m_Building->m_Manual &&
                static_cast<int>(std::trunc(after)) != static_cast<int>(std::trunc(before))) {
                location_ui::PlaySound(m_AutomationSound);
            }
            location_ui::PlaySound(m_TapSound);
        } else {
            location_ui::PlaySound(m_ErrorSound);
        }
        return;
    }
    if (!m_Building->m_Manual) {
        return;
    }
    // A busy manual building: the tap shortens the cycle and answers quietly. Only this tap is
    // quiet; later taps on an idle building sound as loud as ever.
    Tapped();
    location_ui::PlaySound(m_TapSound, kQuietTapVolume);
}

// True only if the action was carried out and also reported true. The order matters: the value is
// read only once Done has confirmed the result.
bool BuildingButton::Tapped()
{
    const auto tapped =
        game_actions::Perform(actions::Tap{m_Building->m_DepartmentType, m_Building->m_Index});
    return game_actions::Done(tapped) && tapped->Value();
}

void BuildingButton::OnBuildingDetails()
{
    if (m_Location != nullptr && m_Building != nullptr) {
        ScreenSystem::ShowBuildingInfoWindow(true, m_Location, m_Building);
    }
}

// Spawns one popup per finished unit, and one sound each if the card has focus and speech is
// enabled. A batch that finishes while the card is out of view, or within half a second of the
// last one shown, is skipped here altogether.
void BuildingButton::OnProductionFinished(Products /*product*/, std::int32_t productCount,
                                          std::int32_t /*buildingIndex*/)
{
    if (!IsFrameVisible() || m_SpawnTimer > 0.0f) {
        return;
    }
    m_SpawnTimer = 0.5f;
    ui::Widget* overlay = ScreenSystem::GetOverlayLayer();
    // Settled once for the whole batch, so a change of focus during the delays does not cut the
    // remaining sounds short.
    const bool sound = m_IsFocussed_Access && screen_speech::IsEnabled();
    for (std::int32_t i = 0; i < productCount; ++i) {
        if (overlay != nullptr) {
            if (auto object = ScreenSystem::Resources().Create(ProductPopup::kResourcePath)) {
                // Ownership moves to the overlay here, so the popup is no longer this card's to
                // delete. The cast is checked because Create is not specific to ProductPopup, and
                // Init runs only on a match.
                ui::Widget& created = overlay->Adopt(std::move(object));
                if (auto* popup = dynamic_cast<ProductPopup*>(&created)) {
                    popup->Init(*m_ProductSprite);
                }
            }
        }
        if (sound) {
            engine::RoutineScheduler::Instance().Invoke(
                this, "PlayProductionFinishedSFX", static_cast<float>(i) * 0.15f,
                [handle = Handle<BuildingButton>()] {
                    if (BuildingButton* button = handle.Get()) {
                        button->PlayProductionFinishedSFX();
                    }
                });
        }
    }
}

void BuildingButton::PlayProductionFinishedSFX()
{
    location_ui::PlaySound(m_ProductionFinished_Access);
}

void BuildingButton::Accessibility_Selected(bool receiveFocus)
{
    m_IsFocussed_Access = receiveFocus;
}

void BuildingButton::PlayUnlockFX()
{
    if (m_NewBuildingFX != nullptr) {
        m_NewBuildingFX->Play();
    }
}

// Lets a sender refresh the card by message name without knowing its type. The text has to match
// exactly, and other messages are ignored.
void BuildingButton::OnMessage(std::string_view message)
{
    if (message == "UpdateProductionInfo") {
        UpdateProductionInfo();
    }
}
