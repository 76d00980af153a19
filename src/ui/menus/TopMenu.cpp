/*
 * Builds the strip of counters, boost potions and the video offer button, then keeps it in step
 * with the game by polling. The constructor creates the child widgets and keeps plain pointers to
 * them, which the other methods use without null checks. Update drives the rest: it pulls money,
 * storage and gem values from Gameplay on a half-second timer and looks at the offer and the boost
 * slots on every call. Messages bring a refresh or a one-shot pulse in between. Clicks only pass
 * on to ScreenSystem, which switches screens or opens the ad window.
 */
#include "ui/menus/TopMenu.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "boosts/QuickBoostSlot.h"
#include "core/Localization.h"
#include "engine/NumberFormat.h"
#include "engine/Time.h"
#include "options/OptionsMenu.h"
#include "services/AdOffer.h"
#include "simulation/Gameplay.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/MenuText.h"

#include <cmath>
#include <numbers>

namespace {

using ScreenId = ScreenSystem::ScreenId;

ui::Color ToUi(const Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

// A running boost shows the full potion in its own colours and glowing; a red tint would turn
// our green potion nearly black.
constexpr ui::Color kActiveBoost{1.0f, 1.0f, 1.0f, 1.0f};
// The far end of the pulse on a free slot, which starts from white. Both ends are opaque, so only
// the tint moves.
constexpr ui::Color kAvailablePulse{1.0f, 0.86f, 0.55f, 1.0f};

} // namespace

TopMenu* TopMenu::s_Instance = nullptr;

// The three sprite names double as the state of an indicator: UpdateBoostIndicators compares the
// sprite on show with them to see whether a slot has changed, so they must differ from one
// another.
TopMenu::TopMenu()
    : ui::Widget("TopMenu"), m_BoostLocked("icon_locked"), m_BoostActive("boost_potion"),
      m_BoostAvailable("boost_potion_empty")
{
    // The first menu built becomes the shared one. Another made while it lives does not replace
    // it, and the destructor clears the pointer only for the menu that holds it.
    if (s_Instance == nullptr) {
        s_Instance = this;
    }
    Place(ui::Anchor::TopStretch(), {0, 0}, {0, menu_style::kTopMenuHeight});

    auto& bar = menu_style::Bar(*this, "Bar");
    bar.Place(ui::Anchor::TopStretch(), {0, 4}, {0, 76});
    bar.SetMargins({4, 0, 4, 0});

    // Lays a counter between two fractions of the bar's width. The width of 0 adds nothing to the
    // stretch between the anchors, so money spans 7% to 38% of the bar however wide that is.
    auto pill = [&](std::string name, std::string icon, float from, float to, bool pressable) {
        menu_style::Counter counter =
            menu_style::MakeCounter(bar, std::move(name), std::move(icon), pressable);
        counter.pill->SetAnchor({{from, 0.5f}, {to, 0.5f}, {0.5f, 0.5f}});
        counter.pill->SetSize({0, 48});
        counter.pill->SetPosition({0, -2});
        return counter;
    };
    menu_style::Counter money = pill("MoneyCounter", "gold", 0.07f, 0.38f, false);
    m_MoneyLabel = money.label;
    m_MoneyLabel_Access = money.pill;
    m_MoneyLabel_Access->SetRole(ui::AccessibleRole::Text);
    m_MoneyLabel_Access->SetFocusable(true);

    menu_style::Counter storage = pill("StorageButton", "storage", 0.45f, 0.73f, true);
    m_StorageLabel = storage.label;
    // The cast is not checked at run time; it relies on this pill having been asked for as
    // pressable.
    m_StorageLabel_Access = static_cast<ui::Button*>(storage.pill);
    m_StorageLabel_Access->SetFocusable(true);
    Keep(m_StorageLabel_Access->OnClick().Subscribe(
        [this](ui::Widget&) { OnGoToStorageButtonClicked(); }));
    m_StoragePulse = storage.pill;
    m_TweenStorageFull = &storage.pill->AddTween<ui::ScaleTween>(1.0f, 1.22f, 0.35f);
    // Half a sine wave is 0 at both ends and 1 in the middle, so a single forward run swells the
    // pill from 1.0 to 1.22 and brings it back to 1.0 without a reverse run.
    m_TweenStorageFull->SetCurve([](float t) { return std::sin(t * std::numbers::pi_v<float>); });
    m_TweenStorageFull->Stop();
    // The lasting pulse sits on the label and the one-shot alert on the pill around it, so both
    // can run at once without writing the same scale.
    m_TweenStorageFullConstant =
        &m_StorageLabel->AddTween<ui::ScaleTween>(1.0f, 1.1f, 0.45f, ui::Ease::InOutQuad);
    m_TweenStorageFullConstant->SetStyle(ui::TweenStyle::PingPong);
    m_TweenStorageFullConstant->Stop();

    menu_style::Counter gems = pill("GemCounter", "icon_gem", 0.80f, 0.985f, false);
    m_GemCountLabel = gems.label;
    m_GemCountLabel_Access = gems.pill;
    m_GemCountLabel_Access->SetRole(ui::AccessibleRole::Text);
    m_GemCountLabel_Access->SetFocusable(true);
    m_GemSprite = gems.icon;
    m_GemPulse = &m_GemSprite->AddTween<ui::ScaleTween>(1.0f, 1.35f, 0.3f);
    m_GemPulse->SetCurve([](float t) { return std::sin(t * std::numbers::pi_v<float>); });
    m_GemPulse->Stop();

    // The boost slots: a tray of potions that leads to the castle.
    m_BoostBar =
        &Add<menu_style::SlicedButton>("BoostBar", "ui_frame_inner", ui::Insets{24, 24, 24, 24});
    m_BoostBar->Place(ui::Anchor::TopLeft(), {14, 80}, {190, 40});
    m_BoostBar->SetPressScale(0.95f);
    m_BoostBar->SetFocusable(true);
    Keep(m_BoostBar->OnClick().Subscribe([this](ui::Widget&) { OnBoostBarClicked(); }));
    for (int i = 0; i < kBoostIndicatorCount; ++i) {
        // Centres fall at x = 29, 73, 117 and 161, which leaves 29 on either side of the 190-wide
        // tray.
        const ui::Vec2 at{29.0f + 44.0f * static_cast<float>(i), 20.0f};
        auto& glow = m_BoostBar->Add<ui::Sprite>("ui_glow", "BoostGlow" + std::to_string(i));
        glow.Place({{0, 0}, {0, 0}, {0.5f, 0.5f}}, at, {60, 60});
        glow.SetColor({1.0f, 0.9f, 0.5f, 0.9f});
        glow.SetVisible(false);
        m_BoostGlowEffect[i] = &glow;
        auto& indicator =
            m_BoostBar->Add<ui::Sprite>(m_BoostAvailable, "BoostIndicator" + std::to_string(i));
        indicator.Place({{0, 0}, {0, 0}, {0.5f, 0.5f}}, at, {34, 34});
        indicator.SetPreserveAspect(true);
        m_BoostIndicators[i] = &indicator;
        auto& pulse = indicator.AddTween<ui::ColorTween>(ui::Color::White(), kAvailablePulse, 0.9f,
                                                         ui::Ease::InOutQuad);
        pulse.SetStyle(ui::TweenStyle::PingPong);
        pulse.Stop();
        m_BoostColorTweens[i] = &pulse;
        m_BoostUsedStates[i] = 0;
    }

    // The video offer: a round button in a ring that drains while the offer lasts.
    m_WatchAdButton = &menu_style::RoundIconButton(*this, "WatchAdButton", "icon_video", 56);
    m_WatchAdButton->SetAnchor({{1, 0}, {1, 0}, {0.5f, 0.5f}});
    m_WatchAdButton->SetPosition({-46, 106});
    m_WatchAdButton->SetFocusable(true);
    Keep(m_WatchAdButton->OnClick().Subscribe([this](ui::Widget&) { OnWatchAdButton(); }));
    for (int i = 0; i < kAdRingDots; ++i) {
        // Taking off a quarter turn puts dot 0 at the top, at (0, -36); y grows downwards here, so
        // dot 5 lands on the right at (36, 0) and the ring runs clockwise.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                static_cast<float>(kAdRingDots) -
                            std::numbers::pi_v<float> / 2.0f;
        auto& dot =
            m_WatchAdButton->Add<ui::Sprite>("ui_particle_dot", "AdRingDot" + std::to_string(i));
        dot.Place(ui::Anchor::Center(), {36.0f * std::cos(angle), 36.0f * std::sin(angle)}, {9, 9});
        dot.SetColor({1.0f, 0.82f, 0.25f, 1.0f});
        m_AdTimerProgress.push_back(&dot);
    }
    auto& gem = m_WatchAdButton->Add<ui::Sprite>("icon_gem", "OfferGem");
    gem.Place(ui::Anchor::Center(), {19, 17}, {26, 26});
    gem.SetPreserveAspect(true);
    // Hidden directly rather than through ShowWatchAdButton, which could announce that an offer
    // ran out when there was none.
    m_WatchAdButton->SetVisible(false);
    m_WatchAdButton->SetAccessibleText(Localization::Get("Accessibility_WatchAdOffer"));
}

TopMenu::~TopMenu()
{
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void TopMenu::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<TopMenu>(); });
}

ui::Widget* TopMenu::GetGemSprite()
{
    return s_Instance ? s_Instance->m_GemSprite : nullptr;
}

// Pulls the three counters from the game and writes each twice, as visible text and as text for
// the screen reader. It also handles the change between a full storage and one with room, then
// refreshes the boost bar's spoken text.
void TopMenu::UpdateMoneyAndStorageDisplay()
{
    Gameplay* game = Gameplay::Instance();
    // Without a game in play the labels keep their last texts.
    if (game == nullptr || !game->m_IsActivelyPlaying) {
        return;
    }
    m_MoneyLabel->SetText(Gameplay::FormatMoneyString(game->m_Money, true));
    m_MoneyLabel_Access->SetAccessibleText(
        menu_text::Replace(Localization::Get("Accessibility_YourMoney_XX"), "XX",
                           Gameplay::FormatMoneyString(game->m_Money, false)));

    m_StorageLabel->SetText(game->GetStorageUsageString());
    std::string storageText = menu_text::Replace(
        Localization::Get("Accessibility_YourStorage_XX"), "XX",
        Gameplay::FormatNumberString(static_cast<std::int32_t>(game->GetStorageUsage()), false));

    m_GemCountLabel->SetText(engine::NumberFormat::N0(game->GetPlayerGemCount()));
    m_GemCountLabel_Access->SetAccessibleText(menu_text::Replace(
        Localization::Get("Accessibility_YouHaveXXGems"), "XX", m_GemCountLabel->Text()));

    if (game->IsStorageFull()) {
        m_StorageLabel->SetColor(ToUi(game->m_RedColor));
        // This runs at least twice a second while storage stays full, so the pulse is started only
        // when it is not already going; otherwise it would keep restarting.
        if (!m_TweenStorageFullConstant->IsPlaying()) {
            m_TweenStorageFullConstant->SetEnabled(true);
            m_TweenStorageFullConstant->PlayForward();
        }
        const std::string heading = Localization::Get("Notification_StorageFull_Heading");
        storageText = heading + " " + storageText;
        // The flag makes the announcement happen once per filling. It is set again below as soon
        // as there is room, while the heading stays in the accessible text for as long as storage
        // is full.
        if (m_StorageHadSpaceLeft) {
            Orvane_AccessibilityManager::Say(heading, true, true,
                                             Orvane_AccessibilityManager::EInterrupt::Elements);
            m_StorageHadSpaceLeft = false;
        }
    } else {
        m_StorageLabel->SetColor(ToUi(game->m_DarkTextColor));
        // The tween may be stopped mid-swing, anywhere between 1.0 and 1.1, so the label's scale
        // is put back by hand.
        if (m_TweenStorageFullConstant->IsPlaying()) {
            m_TweenStorageFullConstant->Stop();
            m_StorageLabel->SetScale(1.0f);
        }
        m_StorageHadSpaceLeft = true;
    }
    m_StorageLabel_Access->SetAccessibleText(storageText);
    UpdateBoostBarText();
}

// Counts the slots that hold a boost and puts that number and the slot total into the spoken text.
// With three slots and one boost running, XX becomes 1 and YY becomes 3. A null slot counts as not
// running.
void TopMenu::UpdateBoostBarText()
{
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return;
    }
    int running = 0;
    const int slots = Gameplay::GetQuickBoostSlotCount();
    for (int i = 0; i < slots; ++i) {
        const QuickBoostSlot* slot = game->m_BoostsAndUpgrades.GetBoostSlot(i);
        running += slot != nullptr && slot->GetQuickBoost() != nullptr ? 1 : 0;
    }
    std::string text = Localization::Get("Accessibility_BoostBar_XX_YY");
    text = menu_text::Replace(text, "XX", std::to_string(running));
    text = menu_text::Replace(text, "YY", std::to_string(slots));
    m_BoostBar->SetAccessibleText(text);
}

void TopMenu::UpdateAdOfferButton()
{
    const bool show = AdOffer::ShowAdOfferButton();
    // ShowWatchAdButton speaks and plays a sound, so it is called only when the visibility
    // changes, though this method runs on every Update.
    if (show != m_WatchAdButton->IsVisible()) {
        ShowWatchAdButton(show);
    }
    if (show) {
        SetAdProgress(AdOffer::GetAdTimerProgress());
    }
}

void TopMenu::SetAdProgress(float progress)
{
    // Rounding up keeps a dot lit until the time is really gone: 0.31 of 20 dots is 6.2, so 7 are
    // lit, and 0.01 still lights one. At 0 none are. The highest dots dim first, so the ring
    // empties back towards the top.
    const int lit = static_cast<int>(std::ceil(progress * static_cast<float>(kAdRingDots)));
    for (int i = 0; i < kAdRingDots; ++i) {
        m_AdTimerProgress[static_cast<std::size_t>(i)]->SetAlpha(i < lit ? 1.0f : 0.18f);
    }
}

void TopMenu::ShowWatchAdButton(bool bShow)
{
    // Visibility is set before the checks below, which silence only the speech and the sound.
    m_WatchAdButton->SetVisible(bShow);
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr || game->m_IsInMainMenu || !Orvane_AccessibilityManager::IsEnabled()) {
        return;
    }
    const bool voice = OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd;
    if (bShow) {
        if (voice) {
            Orvane_AccessibilityManager::Say(Localization::Get("Accessibility_VideoAvailable"));
        }
        // The sound depends on accessibility being enabled but not on the voice option, so a
        // player who turned the voice off still hears that an offer came.
        menu_style::PlaySound("chest");
    } else if (voice) {
        Orvane_AccessibilityManager::Say(Localization::Get("Accessibility_VideoRanOut"));
    }
}

void TopMenu::StorageIsFullAlert()
{
    m_TweenStorageFull->SetEnabled(true);
    // Rewinding first lets a second alert during a running pulse start it over from the normal
    // size.
    m_TweenStorageFull->ResetToBeginning();
    m_TweenStorageFull->PlayForward();
}

void TopMenu::PulseGemCounter()
{
    m_GemPulse->SetEnabled(true);
    m_GemPulse->ResetToBeginning();
    m_GemPulse->PlayForward();
}

void TopMenu::OnMessage(std::string_view message)
{
    if (message == "StorageIsFullAlert") {
        StorageIsFullAlert();
    } else if (message == "UpdateStorage") {
        // A sale or a purchase: the counters follow at once rather than at the next refresh.
        UpdateMoneyAndStorageDisplay();
    } else if (message == "OnLanguageChanged") {
        // The constructor sets this text only once, so a language change has to renew it; the
        // counters' texts are rebuilt by the refresh that follows.
        m_WatchAdButton->SetAccessibleText(Localization::Get("Accessibility_WatchAdOffer"));
        UpdateMoneyAndStorageDisplay();
    }
}

void TopMenu::Update(float dt)
{
    // Shown again after being hidden: the counters are fresh at once.
    const double now = engine::Time::UnscaledTimeSinceStart();
    // The initial -1 makes the first Update count as such a gap too. A single frame longer than
    // 0.2 seconds also does, which costs no more than an extra refresh.
    if (now - m_LastUpdateTime > 0.2) {
        UpdateMoneyAndStorageDisplay();
        UpdateAdOfferButton();
    }
    m_LastUpdateTime = now;

    m_PriceRecheckTimer -= dt;
    if (m_PriceRecheckTimer < 0.0f) {
        m_PriceRecheckTimer = 0.5f;
        UpdateMoneyAndStorageDisplay();
    }
    // Polled on every call, unlike the counters, so the button comes and goes with the offer and
    // the ring follows its timer closely.
    UpdateAdOfferButton();
    UpdateBoostIndicators();
    menu_style::ShrinkToFit(*m_MoneyLabel, 26.0f, 16.0f);
    menu_style::ShrinkToFit(*m_StorageLabel, 26.0f, 16.0f);
    menu_style::ShrinkToFit(*m_GemCountLabel, 26.0f, 16.0f);
}

// Brings the potions in line with the slots: locked beyond the slot count, pulsing when free,
// glowing when a boost runs. Sprite and glow are touched mostly on a change of state, which the
// current sprite's name reveals.
void TopMenu::UpdateBoostIndicators()
{
    Gameplay* game = Gameplay::Instance();
    const int n = Gameplay::GetQuickBoostSlotCount();
    const ui::Color dark = game ? ToUi(game->m_DarkTextColor) : menu_style::kDarkText;
    for (int i = 0; i < kBoostIndicatorCount; ++i) {
        ui::Sprite& indicator = *m_BoostIndicators[static_cast<std::size_t>(i)];
        ui::ColorTween& tween = *m_BoostColorTweens[static_cast<std::size_t>(i)];
        ui::Sprite& glow = *m_BoostGlowEffect[static_cast<std::size_t>(i)];
        // With two slots open, indicators 2 and 3 take this branch. The sprite comparison saves
        // setting the same picture again on each call.
        if (i >= n) {
            if (indicator.SpriteName() != m_BoostLocked) {
                indicator.SetSprite(m_BoostLocked);
            }
            indicator.SetColor(dark);
            tween.Stop();
            glow.SetVisible(false);
            continue;
        }
        const QuickBoostSlot* slot = game ? game->m_BoostsAndUpgrades.GetBoostSlot(i) : nullptr;
        // With no game or no such slot the state is unknown, so the picture and glow stay as they
        // were and only the pulse stops.
        if (slot == nullptr) {
            tween.Stop();
            continue;
        }
        if (!slot->HasQuickBoost()) {
            // Reached when a boost has just ended or a slot has just been unlocked. White clears
            // the dark tint of the lock before the pulse starts.
            if (indicator.SpriteName() != m_BoostAvailable) {
                indicator.SetSprite(m_BoostAvailable);
                glow.SetVisible(false);
                indicator.SetColor(ui::Color::White());
            }
            if (!tween.IsPlaying()) {
                tween.SetEnabled(true);
                tween.PlayForward();
            }
        } else {
            // The pulse has to stop before the colour is set, or it would go on tinting the
            // running potion.
            tween.Stop();
            indicator.SetColor(kActiveBoost);
            if (indicator.SpriteName() != m_BoostActive) {
                indicator.SetSprite(m_BoostActive);
                glow.SetVisible(true);
            }
        }
    }
}

void TopMenu::OnBoostBarClicked()
{
    // A tap while the quests are already open does nothing, so the screen is not entered afresh.
    if (ScreenSystem::GetCurrentScreenID() != ScreenId::Quests) {
        ScreenSystem::SwitchToScreen(ScreenId::Quests, nullptr);
    }
}

void TopMenu::OnGoToStorageButtonClicked()
{
    if (ScreenSystem::GetCurrentScreenID() != ScreenId::Market) {
        ScreenSystem::SwitchToScreen(ScreenId::Market, nullptr);
    }
}

void TopMenu::OnWatchAdButton()
{
    ScreenSystem::ShowWatchAdWindow(true, false);
}
