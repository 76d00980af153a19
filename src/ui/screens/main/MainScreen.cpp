#include "ui/screens/main/MainScreen.h"

#include "core/Localization.h"
#include "services/RateAppPrompt.h"
#include "simulation/Gameplay.h"
#include "ui/ScreenSpeech.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/SaveTroubleNotice.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr ui::Vec2 kBackgroundSize{800, 960}; // the picture's own proportions
constexpr ui::Color kTitleGold{1.0f, 0.86f, 0.52f, 1.0f};
constexpr ui::Color kTitleOutline{0.23f, 0.10f, 0.20f, 1.0f};
constexpr float kTitleAt = 0.17f; // of the view's height
constexpr ui::Vec2 kTitleSize{520, 120};
constexpr const char* kBackgroundName = "title_background";
// The same landscape under a second name, made at half the size: ready in a fraction of the time
// on a first start (no picture kept from before) and a quarter of the pixels to hand to the
// renderer, it is drawn in the first frames and until the sharp one is made.
constexpr const char* kQuickBackgroundName = "title_background_quick";
constexpr float kQuickDetail = 0.5f;
// The sharp picture's texture is made after the first frames, which are drawn as soon as can be.
constexpr int kLeastQuickFrames = 3;
// Past this the sharp picture is drawn even if it has to be waited for.
constexpr float kMostQuickSeconds = 3.0f;

} // namespace

MainScreen::MainScreen() : GameScreen("Screen_MainMenu")
{
    SetFades(0.35f, 0.6f);

    m_Background = &Add<ui::Sprite>(kBackgroundName, "Background");
    m_Background->SetAnchor(ui::Anchor::Fill());
    // An opaque landscape over the whole view: the world map behind the title is not drawn.
    m_Background->SetCoversView(true);
    m_QuickBackground = &Add<ui::Sprite>(kQuickBackgroundName, "QuickBackground");
    m_QuickBackground->SetAnchor(ui::Anchor::Fill());
    m_QuickBackground->SetCoversView(true);
    m_QuickBackground->SetDetail(kQuickDetail);
    m_QuickBackground->SetVisible(false);

    // The logo picture per language when there is one; otherwise the title in letters.
    m_LogoTexture = &Add<ui::Sprite>("", "Logo");
    m_LogoTexture->Place(ui::Anchor::At(0.5f, 0.2f), {0, 0}, {480, 220});
    m_LogoTexture->SetPreserveAspect(true);
    m_LogoTexture->SetVisible(false);

    m_TitleLabel = &Add<ui::Label>("", 70.0f, "TitleLabel");
    m_TitleLabel->Place(ui::Anchor::At(0.5f, kTitleAt), {0, 0}, kTitleSize);
    m_TitleLabel->SetFontStyle(ui::FontStyle::Bold);
    m_TitleLabel->SetColor(kTitleGold);
    m_TitleLabel->SetEffect(ui::TextEffect::Outline, kTitleOutline);
    m_TitleLabel->SetWrap(false);
    m_TitleLabel->SetFocusable(true);

    m_SubtitleLabel = &Add<ui::Label>("", 28.0f, "SubtitleLabel");
    // Right under the title's box, which leaves room for its pulse: a share of the view's
    // height of its own brought it into the title's letters on wider screens.
    ui::Anchor underTitle = ui::Anchor::At(0.5f, kTitleAt);
    underTitle.pivot = {0.5f, 0.0f};
    m_SubtitleLabel->Place(underTitle, {0, kTitleSize.y * (1.0f - kTitleAt) - 10.0f}, {500, 44});
    m_SubtitleLabel->SetColor({1.0f, 0.93f, 0.85f, 0.95f});
    m_SubtitleLabel->SetEffect(ui::TextEffect::Shadow, {0.1f, 0.05f, 0.2f, 0.8f});

    auto& titlePulse =
        m_TitleLabel->AddTween<ui::ScaleTween>(1.0f, 1.03f, 1.6f, ui::Ease::InOutQuad);
    titlePulse.SetStyle(ui::TweenStyle::PingPong);

    using window_style::ButtonKind;
    m_PlayButton = &window_style::StyledButton(*this, "PlayButton", "", ButtonKind::Primary,
                                               {320, 104}, 40.0f);
    m_PlayButton->SetAnchor(ui::Anchor::At(0.5f, 0.87f));
    m_PlayButton->SetPosition({0, -150});
    Keep(m_PlayButton->OnClick().Subscribe([this](ui::Widget&) { OnPlay(); }));

    m_OptionsButton = &window_style::StyledButton(*this, "OptionsButton", "", ButtonKind::Secondary,
                                                  {260, 80}, 30.0f);
    m_OptionsButton->SetAnchor(ui::Anchor::At(0.5f, 0.87f));
    m_OptionsButton->SetPosition({0, -46});
    Keep(m_OptionsButton->OnClick().Subscribe([this](ui::Widget&) { OnOptions(); }));
    m_MoreGamesButton = &window_style::StyledButton(*this, "MoreGamesButton", "",
                                                    ButtonKind::Secondary, {220, 70}, 26.0f);
    m_MoreGamesButton->SetAnchor(ui::Anchor::At(0.5f, 0.87f));
    m_MoreGamesButton->SetPosition({-116, 42});
    Keep(m_MoreGamesButton->OnClick().Subscribe([this](ui::Widget&) { OnMoreGames(); }));
    m_QuitButton =
        &window_style::StyledButton(*this, "QuitButton", "", ButtonKind::Danger, {180, 70}, 26.0f);
    m_QuitButton->SetAnchor(ui::Anchor::At(0.5f, 0.87f));
    m_QuitButton->SetPosition({126, 42});
    Keep(m_QuitButton->OnClick().Subscribe([this](ui::Widget&) { OnQuitGame(); }));

    m_VersionLabel = &Add<ui::Label>("", 18.0f, "VersionLabel");
    m_VersionLabel->Place(ui::Anchor::BottomRight(), {-16, -10}, {240, 28});
    m_VersionLabel->SetAlignment(ui::HAlign::Right);
    m_VersionLabel->SetColor({1, 1, 1, 0.55f});

    RefreshTexts();
    LayoutBackground();
}

void MainScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<MainScreen>(); });
}

void MainScreen::RefreshTexts()
{
    m_TitleLabel->SetText(Localization::Get("GameTitle"));
    m_SubtitleLabel->SetText(Localization::Get("GameSubtitle"));
    m_PlayButton->SetText(Localization::Get("Play"), 40.0f);
    m_OptionsButton->SetText(Localization::Get("Options"), 30.0f);
    m_MoreGamesButton->SetText(Localization::Get("MoreGames"), 26.0f);
    m_QuitButton->SetText(Localization::Get("Title_Quit"), 26.0f);
    m_VersionLabel->SetText(Localization::Get("Version") + " " + HM_VERSION);
}

std::string MainScreen::AccessibleText() const
{
    return Localization::Get("GameTitle");
}

namespace {

ui::Vec2 CoveringSize(ui::Vec2 view)
{
    const float scale = std::max(view.x / kBackgroundSize.x, view.y / kBackgroundSize.y);
    return kBackgroundSize * scale;
}

// The middle of the landscape that a view of this size shows, in fractions of the picture.
ui::Rect ShownPart(ui::Vec2 view)
{
    const ui::Vec2 covering = CoveringSize(view);
    const float w = std::min(1.0f, view.x / covering.x);
    const float h = std::min(1.0f, view.y / covering.y);
    return {(1.0f - w) / 2, (1.0f - h) / 2, w, h};
}

} // namespace

ui::Vec2 MainScreen::BackgroundSize()
{
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    return CoveringSize(root ? root->VirtualSize() : ui::kBaseVirtualSize);
}

namespace {

// In pixels as the sprite asks for them when it draws: the view's size at `detail`.
std::pair<int, int> BackgroundPixels(const ui::UiRoot& root, float detail)
{
    const ui::Vec2 view = root.VirtualSize();
    const float scale = root.View().scale;
    return {static_cast<int>(std::ceil(view.x * scale * detail)),
            static_cast<int>(std::ceil(view.y * scale * detail))};
}

bool SharpBackgroundReady(ui::UiRoot& root)
{
    const auto [width, height] = BackgroundPixels(root, 1.0f);
    return root.Resources().sprites.IsReady(kBackgroundName, width, height,
                                            ShownPart(root.VirtualSize()));
}

} // namespace

void MainScreen::PrefetchPictures(ui::UiRoot& root)
{
    auto& sprites = root.Resources().sprites;
    const ui::Rect part = ShownPart(root.VirtualSize());
    const auto [width, height] = BackgroundPixels(root, 1.0f);
    sprites.Prefetch(kBackgroundName, width, height, part);
    if (!sprites.Has(kQuickBackgroundName)) {
        if (const auto file = sprites.FileOf(kBackgroundName)) {
            sprites.Register(kQuickBackgroundName, *file);
        }
    }
    const auto [quickWidth, quickHeight] = BackgroundPixels(root, kQuickDetail);
    sprites.Prefetch(kQuickBackgroundName, quickWidth, quickHeight, part);
}

void MainScreen::LayoutBackground()
{
    // Only the part the view shows is rasterised: on a phone the landscape's sides are cut.
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    const ui::Rect part = ShownPart(root ? root->VirtualSize() : ui::kBaseVirtualSize);
    m_Background->SetPart(part);
    m_QuickBackground->SetPart(part);
}

void MainScreen::ChooseFirstBackground()
{
    ui::UiRoot* root = Root();
    // Only where the quick picture was started beside the sharp one.
    const bool quick = root != nullptr && root->Resources().sprites.Has(kQuickBackgroundName);
    m_QuickBackground->SetVisible(quick);
    m_Background->SetVisible(!quick);
    m_QuickSeconds = 0.0f;
    m_QuickFrames = 0;
}

void MainScreen::ShowSharpBackground()
{
    m_QuickBackground->SetVisible(false);
    m_Background->SetVisible(true);
}

void MainScreen::ResolutionChanged()
{
    LayoutBackground();
    // The quick picture was made for the size before.
    ShowSharpBackground();
}

void MainScreen::Open()
{
    if (Gameplay* game = Gameplay::Instance(); game && game->IsActivelyPlaying()) {
        game->SaveGame_Full();
        game->SetNotActivelyPlaying();
    }
    ScreenSystem::ShowMainMenuFX(true);
}

void MainScreen::Create()
{
    screen_speech::EnableMagicGestures(true);
    LayoutBackground();
    ChooseFirstBackground();
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_PlayButton);
    }
    ScreenSystem* system = ScreenSystem::Instance();
    if (system == nullptr || system->m_SaveNoticeShown) {
        StartGame(m_TitleHoldSeconds);
        return;
    }
    system->m_SaveNoticeShown = true;
    // Play waits for the player to have read what happened to the save, and to agree where the
    // game cannot save.
    if (!save_trouble_notice::ShowAtStart([this] { StartGame(0.0f); },
                                          [] { ScreenSystem::QuitApplication(); })) {
        StartGame(m_TitleHoldSeconds);
    }
}

void MainScreen::StartGame(float hold)
{
    ScreenSystem::ShowTopAndBottomMenu(false);
    ScreenSystem::ShowWorldMap(false);
    ScreenSystem::ShowBackground(true);
    if (Gameplay* game = Gameplay::Instance()) {
        game->ContinueGame(false);
    }
    m_FadeOutTween->SetDelay(hold);
    FadeOutTo(ScreenSystem::ScreenId::MapView);
}

void MainScreen::OnPlay()
{
    StartGame(0.0f);
}

void MainScreen::OnMoreGames()
{
    MoreGames::MoreGamesScreenOpened();
    m_FadeOutTween->SetDelay(0.0f);
    FadeOutTo(ScreenSystem::ScreenId::MoreGames);
}

void MainScreen::OnOptions()
{
    ScreenSystem::ToggleOptionsMenu();
}

void MainScreen::OnQuitGame()
{
    screen_speech::Say(Localization::Get("Accessibility_Goodbye"));
    screen_speech::Say(Localization::Get("Accessibility_PleaseResumeTalkback"));
    if (ScreenSystem* system = ScreenSystem::Instance()) {
        system->Scheduler().Invoke(this, "ReallyQuit", 2.5f,
                                   [] { ScreenSystem::QuitApplication(); });
    }
}

void MainScreen::OnClose()
{
    if (ScreenSystem* system = ScreenSystem::Instance()) {
        system->Scheduler().CancelInvoke(this);
    }
}

void MainScreen::ReallyQuit()
{
    ScreenSystem::QuitApplication();
}

void MainScreen::OnBack()
{
    if (ScreenSystem::IsCatchingUp()) {
        return;
    }
    if (Gameplay* game = Gameplay::Instance(); game && game->IsCatchingUp()) {
        return;
    }
    ScreenSystem::QuitApplication();
}

void MainScreen::GoToNextScreen()
{
    ScreenSystem::ShowMainMenuFX(false);
    GameScreen::GoToNextScreen();
}

void MainScreen::Update(float dt)
{
    if (m_LogoTapTimer > 0.0f) {
        m_LogoTapTimer -= dt;
    }
    if (m_QuickBackground->IsVisible() && ++m_QuickFrames > kLeastQuickFrames) {
        m_QuickSeconds += dt;
        ui::UiRoot* root = Root();
        if (root == nullptr || m_QuickSeconds > kMostQuickSeconds || SharpBackgroundReady(*root)) {
            ShowSharpBackground();
        }
    }
    const std::string& language = Localization::GetLanguage();
    if (language == m_CurrentLanguage) {
        return;
    }
    m_CurrentLanguage = language;
    ui::UiRoot* root = Root();
    if (root == nullptr) {
        return;
    }
    auto& sprites = root->Resources().sprites;
    std::string logo = "Logo_" + language;
    if (!sprites.Has(logo)) {
        logo = "Logo_English";
    }
    const bool picture = sprites.Has(logo);
    m_LogoTexture->SetSprite(picture ? logo : "");
    m_LogoTexture->SetVisible(picture);
    m_TitleLabel->SetVisible(!picture);
    m_SubtitleLabel->SetVisible(!picture);
}
