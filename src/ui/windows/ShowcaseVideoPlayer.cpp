/*
 * Draws a full-screen slideshow with captions, a progress bar and a countdown while the provider
 * keeps the time. The provider's start call builds the widget layer, its progress calls pick the
 * scene and move the fades and the bar, and its end call destroys the layer. The raw widget
 * pointers lead into that layer, so they hold good just as long as it does. The skip button and
 * the back key take nothing down themselves: both ask the provider to skip.
 */
#include "ui/windows/ShowcaseVideoPlayer.h"

#include "core/Localization.h"
#include "ui/AccessibleWidgets.h"
#include "ui/ScreenSpeech.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/ProgressBar.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

struct Scene {
    const char* picture;
    const char* captionKey;
};

// The kingdom's story in the order a player meets it.
constexpr std::array<Scene, 5> kScenes{{
    {"building_lumberyard", "Showcase_Gather"},
    {"building_blacksmith", "Showcase_Craft"},
    {"building_market", "Showcase_Sell"},
    {"building_workshop", "Showcase_Automate"},
    {"building_homestead", "Showcase_Homestead"},
}};

constexpr float kFade = 0.45f;
constexpr ui::Color kCaptionColor{1.0f, 0.93f, 0.78f, 1.0f};

std::string WithNumber(const std::string& key, int number)
{
    return purchase_window::Fill(key, std::to_string(number));
}

} // namespace

ShowcaseVideoPlayer::ShowcaseVideoPlayer(ui::UiRoot& root, ShowcaseVideoProvider& provider)
    : m_Root(root), m_Provider(provider)
{
    m_Provider.SetView(this);
}

// The provider lets go of this view first, so it can't call into a player that is being destroyed.
// The layer sits in the root's tree and would outlive the player, with a skip handler that still
// holds `this`.
ShowcaseVideoPlayer::~ShowcaseVideoPlayer()
{
    m_Provider.SetView(nullptr);
    if (ui::Widget* layer = m_Layer.Get()) {
        layer->Destroy();
    }
}

void ShowcaseVideoPlayer::OnVideoStarted(float durationSeconds)
{
    if (ui::Widget* old = m_Layer.Get()) {
        old->Destroy();
    }
    Build();
    // Neither -1 matches a real scene or the first countdown value, so the progress call below
    // fills in the new, still empty widgets.
    m_Scene = -1;
    m_ShownSeconds = -1;
    OnVideoProgress(0.0f, durationSeconds);
    const int seconds = static_cast<int>(std::ceil(durationSeconds));
    screen_speech::Say(WithNumber("Accessibility_ShowcaseStarted_XX", seconds));
}

void ShowcaseVideoPlayer::Build()
{
    auto& layer = m_Root.Tree().Add<ui::Panel>("ShowcaseVideo", kDepth);
    layer.SetAnchor(ui::Anchor::Fill());
    m_Layer = layer.Handle();

    // The film covers the game and takes every touch but its own button's.
    auto& cover = layer.Add<ui::Sprite>("", "Cover");
    cover.SetAnchor(ui::Anchor::Fill());
    cover.SetColor(ui::Color::Rgb(0x0C, 0x0B, 0x1C));
    cover.SetInteractive(true);
    auto& landscape = layer.Add<ui::Sprite>("title_background", "Landscape");
    landscape.Place(ui::Anchor::Center(), {0, -60}, {1200, 1440});
    auto& veil = layer.Add<ui::Sprite>("", "Veil");
    veil.SetAnchor(ui::Anchor::Fill());
    veil.SetColor({0.05f, 0.04f, 0.12f, 0.55f});

    auto& glow = layer.Add<ui::Sprite>("ui_glow", "Glow");
    glow.Place(ui::Anchor::At(0.5f, 0.4f), {0, 0}, {520, 460});
    glow.SetColor({1.0f, 0.85f, 0.55f, 0.55f});
    m_Picture = &layer.Add<ui::Sprite>("", "Scene");
    m_Picture->Place(ui::Anchor::At(0.5f, 0.4f), {0, 0}, {340, 340});
    m_Picture->SetPreserveAspect(true);

    auto& title = layer.Add<ui::Label>(Localization::Get("GameTitle"), 44.0f, "Title");
    title.Place(ui::Anchor::Top(), {0, 70}, {480, 60});
    title.SetFontStyle(ui::FontStyle::Bold);
    title.SetColor({1.0f, 0.86f, 0.52f, 1.0f});
    title.SetEffect(ui::TextEffect::Outline, {0.23f, 0.10f, 0.20f, 1.0f});

    m_Caption = &layer.Add<ui::Label>("", 30.0f, "Caption");
    m_Caption->Place(ui::Anchor::At(0.5f, 0.64f), {0, 0}, {470, 100});
    m_Caption->SetFontStyle(ui::FontStyle::Bold);
    m_Caption->SetColor(kCaptionColor);
    m_Caption->SetEffect(ui::TextEffect::Shadow, {0, 0, 0, 0.7f});

    m_Bar = &layer.Add<ui::ProgressBar>("Progress", "ui_progress_frame", "ui_progress_fill");
    m_Bar->Place(ui::Anchor::Bottom(), {0, -190}, {420, 26});
    m_Countdown = &layer.Add<ui::Label>("", 24.0f, "Countdown");
    m_Countdown->Place(ui::Anchor::Bottom(), {0, -222}, {420, 36});
    m_Countdown->SetColor(kCaptionColor);
    m_Countdown->SetWrap(false);

    auto& skip = window_style::StyledButton(layer, "SkipButton", Localization::Get("Showcase_Skip"),
                                            window_style::ButtonKind::Secondary, {320, 72}, 26.0f);
    skip.SetAnchor(ui::Anchor::Bottom());
    skip.SetPosition({0, -90});
    skip.SetFocusable(true);
    // The provider ends the video, which takes this layer down.
    skip.Keep(skip.OnClick().Subscribe([this](ui::Widget&) { m_Provider.Skip(); }));

    ui::AccessibleInterface::MakeLayer(layer, "ShowcaseVideo", true);
    m_Root.SetFocus(&skip);
}

void ShowcaseVideoPlayer::OnVideoProgress(float elapsedSeconds, float durationSeconds)
{
    // Without a layer the widget pointers can't be used, and a zero length would be divided by
    // below.
    if (!m_Layer || durationSeconds <= 0.0f) {
        return;
    }
    const float sceneLength = durationSeconds / static_cast<float>(kScenes.size());
    // A 30 second video gives five scenes of 6 seconds: at 13 seconds, 13 / 6 is cut to 2, the
    // market, 1 second in. At 30 seconds the quotient is 5, past the table, so the clamp holds the
    // last scene.
    const int scene = std::clamp(static_cast<int>(elapsedSeconds / sceneLength), 0,
                                 static_cast<int>(kScenes.size()) - 1);
    ShowScene(scene, elapsedSeconds - sceneLength * static_cast<float>(scene), sceneLength);

    m_Bar->SetValue(std::clamp(elapsedSeconds / durationSeconds, 0.0f, 1.0f));
    // Rounded up, so 29.2 of 30 seconds still shows 1 and the earned text waits for the full time.
    // The label changes with the whole number, not on each progress call.
    const int left = static_cast<int>(std::ceil(durationSeconds - elapsedSeconds));
    if (left != m_ShownSeconds) {
        m_ShownSeconds = left;
        m_Countdown->SetText(left > 0 ? WithNumber("Showcase_RewardIn_XX", left)
                                      : Localization::Get("Showcase_RewardEarned"));
    }
}

void ShowcaseVideoPlayer::ShowScene(int scene, float sceneTime, float sceneLength)
{
    if (scene != m_Scene) {
        m_Scene = scene;
        m_Picture->SetSprite(kScenes[static_cast<std::size_t>(scene)].picture);
        m_Caption->SetText(Localization::Get(kScenes[static_cast<std::size_t>(scene)].captionKey));
    }
    // Each scene fades in, drifts closer and fades out, like a slow camera.
    const float t = std::clamp(sceneTime / sceneLength, 0.0f, 1.0f);
    // In a 6 second scene, 0.225 seconds after the start fadeIn is 0.5, and 0.225 seconds before
    // the end fadeOut is 0.5. The smaller one wins, so a scene shorter than 0.9 seconds never gets
    // fully opaque. The clamp catches time past the last scene's end, where fadeOut turns
    // negative.
    const float fadeIn = std::min(sceneTime / kFade, 1.0f);
    const float fadeOut = std::min((sceneLength - sceneTime) / kFade, 1.0f);
    const float alpha = std::clamp(std::min(fadeIn, fadeOut), 0.0f, 1.0f);
    m_Picture->SetAlpha(alpha);
    // Scale grows from 0.92 to 1.08. Scenes with an even index drift from 9 to -9 and odd ones the
    // other way, passing the middle at half time.
    m_Picture->SetScale(0.92f + 0.16f * t);
    m_Picture->SetPosition({(scene % 2 == 0 ? -18.0f : 18.0f) * (t - 0.5f), 0});
    m_Caption->SetAlpha(alpha);
}

bool ShowcaseVideoPlayer::OnBack()
{
    if (m_Layer.Get() == nullptr) {
        return false;
    }
    m_Provider.Skip();
    return true;
}

// The layer goes whatever the result was. Clearing the pointers leaves none aimed at destroyed
// widgets, and a later OnBack or progress call finds no layer and does nothing.
void ShowcaseVideoPlayer::OnVideoEnded(engine::VideoResult /*result*/)
{
    if (ui::Widget* layer = m_Layer.Get()) {
        layer->Destroy();
    }
    m_Layer = {};
    m_Picture = nullptr;
    m_Caption = nullptr;
    m_Countdown = nullptr;
    m_Bar = nullptr;
}
