/*
 * Runs a chest's life as a one-way course: it pops in when built, is placed by Appear, and leaves
 * through Remove or PlayOpened. A tap or a screen reader's activation just asks the game to open
 * it; the look changes when PlayOpened is called in answer. Two clocks drive the opening: tweens
 * move, scale and fade the widget, while Update counts down the queue that After fills.
 * m_WasOpened and m_Removing are set here and not cleared again, so one widget serves one chest.
 */
#include "ui/screens/worldmap/TreasureChestWidget.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSystem.h"
#include "ui/SoundPlayer.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/toolkit/UiRoot.h"

#include <string>

namespace {

// Pinned to the parent's top left, positioned by its centre.
constexpr ui::Anchor kByCentre{{0, 0}, {0, 0}, {0.5f, 0.5f}};
// Shared by the move and the growth in PlayOpened, so that both land together.
constexpr float kRiseSeconds = 0.6f;
// Turns the 96 by 84 chest into about 182 by 160 at the middle of the screen.
constexpr float kOpenedScale = 1.9f;

// Silent when there is no sound player, so callers need no check.
void Play(const std::string& effect, float volume = 1.0f)
{
    if (ui::SoundPlayer* audio = ui::SoundPlayer::Instance()) {
        audio->PlayEffect(effect, volume);
    }
}

// The burst becomes a child of `parent`, which owns it; PlayOpened plays the one that matches the
// prize. The angles make a fan of 140 degrees around 270.
ui::ParticleBurst& Burst(ui::Widget& parent, std::string name, std::string sprite, int count)
{
    ui::ParticleBurst::Settings settings;
    settings.count = count;
    settings.sprite = std::move(sprite);
    settings.minAngle = 200.0f;
    settings.maxAngle = 340.0f;
    settings.minSpeed = 220.0f;
    settings.maxSpeed = 460.0f;
    settings.gravity = 700.0f;
    settings.startSize = 34.0f;
    settings.endSize = 18.0f;
    settings.minLifetime = 0.8f;
    settings.maxLifetime = 1.3f;
    auto& burst = parent.Add<ui::ParticleBurst>(std::move(name), settings);
    burst.Place(ui::Anchor::Center(), {0, -8}, {8, 8});
    return burst;
}

} // namespace

TreasureChestWidget::TreasureChestWidget() : ui::Panel("TreasureChest", 0)
{
    SetAnchor(kByCentre);
    SetSize(kSize);
    SetInteractive(true);
    // A finger a little beside the chest still finds it.
    SetTouchScale({1.4f, 1.4f});
    Keep(OnClick().Subscribe([this](ui::Widget&) { OnClickChest(); }));

    m_Widget = this;
    m_Glow = &Add<ui::Sprite>("ui_glow", "Glow");
    m_Glow->Place(ui::Anchor::Center(), {0, 4}, {170, 150});
    m_Glow->SetColor({1.0f, 0.88f, 0.45f, 0.9f});
    auto& shimmer = m_Glow->AddTween<ui::AlphaTween>(0.45f, 1.0f, 0.8f, ui::Ease::InOutQuad);
    shimmer.SetStyle(ui::TweenStyle::PingPong);

    m_ClosedChest = &Add<ui::Sprite>("treasure_chest", "ClosedChest");
    m_ClosedChest->SetAnchor(ui::Anchor::Fill());
    m_ClosedChest->SetPreserveAspect(true);
    auto& wobble =
        m_ClosedChest->AddTween<ui::RotationTween>(-4.0f, 4.0f, 0.9f, ui::Ease::InOutQuad);
    wobble.SetStyle(ui::TweenStyle::PingPong);

    m_OpenedChest = &Add<ui::Sprite>("treasure_chest_open", "OpenedChest");
    m_OpenedChest->SetAnchor(ui::Anchor::Fill());
    m_OpenedChest->SetPreserveAspect(true);
    m_OpenedChest->SetVisible(false);

    m_CoinsFX = &Burst(*this, "CoinsFX", "icon_coin", 18);
    m_GemsFX = &Burst(*this, "GemsFX", "icon_gem", 10);

    // Built with empty ends because the path is known only at opening. It stays stopped and
    // disabled until PlayOpened sets both ends; running now it would pull the chest to {0, 0}.
    m_CenterOnScreenTween =
        &AddTween<ui::PositionTween>(ui::Vec2{}, ui::Vec2{}, kRiseSeconds, ui::Ease::OutBack);
    m_CenterOnScreenTween->Stop();
    m_CenterOnScreenTween->SetEnabled(false);

    // Shared by Remove and by the end of the opening, so it waits stopped with the chest opaque.
    m_FadeOutTween = &AddTween<ui::AlphaTween>(1.0f, 0.0f, 0.5f, ui::Ease::InQuad);
    m_FadeOutTween->Stop();
    m_FadeOutTween->SetEnabled(false);

    auto& pop = AddTween<ui::ScaleTween>(0.3f, 1.0f, 0.35f, ui::Ease::OutBack);
    // Applies the starting scale of 0.3 at once, so that no frame shows the chest at full size
    // before it pops in.
    pop.Sample(0.0f);
}

TreasureChestWidget::~TreasureChestWidget() = default;

// `position` is the chest's spot in map units and is just stored; `picturePlace` is where the
// widget's centre goes on the picture.
void TreasureChestWidget::Appear(MapPoint position, ui::Vec2 picturePlace)
{
    m_Position = position;
    SetPosition(picturePlace);
    m_ClosedChest->SetVisible(true);
    m_OpenedChest->SetVisible(false);
    if (Orvane_AccessibilityManager::IsEnabled()) {
        Play(m_AccessibleSFX, 0.6f);
    }
}

void TreasureChestWidget::AttachAccessibility(Orvane_ElementLayer& layer,
                                              std::function<bool()> shown)
{
    m_Access = std::make_unique<AccessibleButton_3D>();
    m_Access->m_Text = Localization::Get("WorldMap_TreasureChest");
    m_Access->m_Hint = Localization::Get("WorldMap_TreasureChest_Hint");
    m_Access->m_OnActivate = [this] {
        OnClickChest();
        return true;
    };
    // The element counts as active while the chest can still be opened and seen. An empty `shown`
    // adds no condition of its own.
    m_Access->m_ReferenceObjectActive = [this, shown = std::move(shown)] {
        return !m_WasOpened && !m_Removing && !IsDestroying() && IsVisibleInTree() &&
               (!shown || shown());
    };
    // Screen reader focus takes the interface focus along and scrolls the map to the chest. The
    // finish callback is set before CenterOn, so it is in place however soon the centring ends.
    m_Access->m_OnFocusChanged = [this](bool focused) {
        if (focused) {
            if (ui::UiRoot* root = Root()) {
                root->SetFocus(this);
            }
            if (GameWorld* world = GameWorld::Instance()) {
                world->Centring().onFinished = [] { GameWorld::RestrictScrollView(); };
                world->Centring().CenterOn(Position());
            }
        }
    };
    m_Access->AttachTo(layer);
}

// Changes no state here, so a chest whose opening was refused can be tapped again.
void TreasureChestWidget::OnClickChest()
{
    if (m_WasOpened || m_Removing) {
        return;
    }
    // The game pays and calls PlayOpened through the map, or refuses (catching up).
    game_actions::Perform(actions::OpenChest{});
}

// A second call does nothing. A removal under way does not stop it: the fade is halted further
// down and the chest made opaque again, since the game has already opened it.
void TreasureChestWidget::PlayOpened(bool gems, std::uint32_t amount, bool screenReader)
{
    if (m_WasOpened) {
        return;
    }
    m_WasOpened = true;
    m_ChestHasGems = gems;
    m_GemValue = gems ? static_cast<std::int32_t>(amount) : 0;
    m_GoldValue = gems ? 0u : amount;
    if (m_Access) {
        m_Access->Detach();
    }

    // Above the map and the menus, in the middle of the screen.
    ui::Widget* overlay = ScreenSystem::GetOverlayLayer();
    // Without an overlay both ends stay at the present place. The tween must run even then,
    // because its finish starts the departure.
    ui::Vec2 from = Position();
    ui::Vec2 to = from;
    if (overlay != nullptr) {
        // Both bounds are read before Reparent, while the chest still stands on the map. Its
        // centre becomes a point relative to the overlay: with x 200 and width 96, and the overlay
        // starting at 0, `from.x` is 248, so the move starts where the player saw the chest.
        const ui::Rect here = WorldBounds();
        const ui::Rect area = overlay->WorldBounds();
        from = ui::Vec2{here.x + here.w * 0.5f - area.x, here.y + here.h * 0.5f - area.y};
        to = ui::Vec2{area.w * 0.5f, area.h * 0.42f};
        Reparent(*overlay);
        SetDepth(kOpenedDepth);
    }
    SetInteractive(false);
    m_FadeOutTween->Stop();
    m_FadeOutTween->SetEnabled(false);
    SetAlpha(1.0f);

    m_ClosedChest->SetVisible(false);
    m_OpenedChest->SetVisible(true);
    m_ClosedChest->StopTweens();
    m_CenterOnScreenTween->SetFrom(from);
    m_CenterOnScreenTween->SetTo(to);
    m_CenterOnScreenTween->SetEnabled(true);
    m_CenterOnScreenTween->ResetToBeginning();
    m_CenterOnScreenTween->PlayForward();
    auto& grow = AddTween<ui::ScaleTween>(1.0f, kOpenedScale, kRiseSeconds, ui::Ease::OutBack);
    grow.PlayForward();
    // The rise ends 0.6 s after opening and the fade starts 3.5 s later, at 4.1 s. It lasts 0.5 s
    // and so ends at 4.6 s, just when DestroyAfter removes the chest; change one of these times
    // and the others must follow.
    m_CenterOnScreenTween->SetOnFinished([this] {
        // Gone a while after it has shown what it held.
        After(3.5f, [this] {
            m_FadeOutTween->SetEnabled(true);
            m_FadeOutTween->ResetToBeginning();
            m_FadeOutTween->PlayForward();
        });
        DestroyAfter(4.0f);
    });

    Play(m_CoinsSFX, screenReader ? 0.25f : 1.0f);
    // These delays count from the opening, not from the end of the rise: the burst comes 0.9 s
    // after the chest has landed and the popup 0.5 s after the burst.
    After(1.5f, [this, gems] { (gems ? m_GemsFX : m_CoinsFX)->Play(); });
    After(2.0f, [this, gems, amount] { ShowPopup(gems, amount); });
}

// Without the popup resource neither text nor sound follows, and the opening goes on.
void TreasureChestWidget::ShowPopup(bool gems, std::uint32_t amount)
{
    auto popup = ScreenSystem::Resources().Create(gems ? kGemPopupPath : kMoneyPopupPath);
    if (!popup) {
        return;
    }
    ui::Widget& shown = Adopt(std::move(popup));
    if (auto* reward = dynamic_cast<TreasureChestRewardPopup*>(&shown)) {
        reward->Init(gems ? "+" + std::to_string(amount)
                          : Gameplay::FormatMoneyString(amount, true));
    }
    Play(m_ClickedSFX);
    shown.DestroyAfter(7.0f);
}

// An opened chest is left alone, as its opening brings its own ending.
void TreasureChestWidget::Remove()
{
    if (m_WasOpened || m_Removing) {
        return;
    }
    m_Removing = true;
    SetInteractive(false);
    if (m_Access) {
        m_Access->Detach();
    }
    m_FadeOutTween->SetEnabled(true);
    m_FadeOutTween->ResetToBeginning();
    m_FadeOutTween->SetOnFinished([this] { Destroy(); });
    m_FadeOutTween->PlayForward();
}

// Runs `action` from Update, at the first frame where `seconds` have passed. The queue belongs to
// the widget, so waiting actions go with it and may capture `this`.
void TreasureChestWidget::After(float seconds, std::function<void()> action)
{
    m_Delayed.push_back({seconds, std::move(action)});
}

void TreasureChestWidget::Update(float dt)
{
    // Refreshed per frame because the chest moves with the scrolled map; opening ends it, as the
    // element is detached then.
    if (m_Access && !m_WasOpened) {
        const ui::Rect r = WorldBounds();
        m_Access->m_Bounds = {r.x, r.y, r.w, r.h};
    }
    // Actions may add more; run the due ones from a copy.
    std::vector<std::function<void()>> due;
    // With 0.3 s left and a frame of 0.5 s the rest is -0.2, so the action is due now. Actions due
    // in the same frame run in the order they were queued, and one added by them starts counting
    // in the next Update.
    for (auto it = m_Delayed.begin(); it != m_Delayed.end();) {
        it->seconds -= dt;
        if (it->seconds <= 0.0f) {
            due.push_back(std::move(it->action));
            it = m_Delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due) {
        action();
    }
}

TreasureChestRewardPopup::TreasureChestRewardPopup(bool gems)
    : ui::Widget(gems ? "TreasureChestRewardPopup2DGems" : "TreasureChestRewardPopup2D")
{
    Place(ui::Anchor::Top(), {0, -30}, {220, 44});
    m_Icon = &Add<ui::Sprite>(gems ? "icon_gem" : "icon_coin", "Icon");
    m_Icon->Place(ui::Anchor::Left(), {0, 0}, {40, 40});
    m_Label = &Add<ui::Label>("", 34.0f, "Value");
    m_Label->SetAnchor(ui::Anchor::Fill());
    // The icon takes the left 40 units, so the text starts 4 units after it.
    m_Label->SetMargins({44, 0, 0, 0});
    m_Label->SetAlignment(ui::HAlign::Left);
    m_Label->SetFontStyle(ui::FontStyle::Bold);
    m_Label->SetColor(gems ? ui::Color{0.78f, 0.95f, 1.0f, 1.0f} : ui::Color{1.0f, 0.9f, 0.4f, 1});
    m_Label->SetEffect(ui::TextEffect::Outline, {0.25f, 0.12f, 0.05f, 1.0f});
    m_Label->SetWrap(false);
    // Rises above the chest and fades at the end.
    auto& rise =
        AddTween<ui::PositionTween>(ui::Vec2{0, -10}, ui::Vec2{0, -44}, 1.2f, ui::Ease::OutCubic);
    rise.PlayForward();
    // The text fades in over the first 0.25 s of the 1.2 s rise; sampling the start hides it from
    // the first frame on.
    auto& fade = AddTween<ui::AlphaTween>(0.0f, 1.0f, 0.25f, ui::Ease::OutQuad);
    fade.Sample(0.0f);
}

void TreasureChestRewardPopup::Init(const std::string& text)
{
    m_Label->SetText(text);
}
