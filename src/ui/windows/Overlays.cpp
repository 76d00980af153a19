#include "ui/windows/Overlays.h"

#include "core/Localization.h"
#include "ui/screens/main/MainScreen.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/PopupWindow.h"

namespace overlays {
namespace {

// A full-screen cover that also swallows every touch while it shows.
std::unique_ptr<ui::Widget> Cover(std::string name, ui::Color color)
{
    auto cover = std::make_unique<ui::Sprite>("", std::move(name));
    cover->SetAnchor(ui::Anchor::Fill());
    cover->SetColor(color);
    cover->SetInteractive(true);
    return cover;
}

ui::Label& Caption(ui::Widget& parent, std::string text, float size, float y)
{
    auto& label = parent.Add<ui::Label>(std::move(text), size, "Text");
    label.Place(ui::Anchor::At(0.5f, y), {0, 0}, {480, 120});
    label.SetColor({1.0f, 0.95f, 0.86f, 1.0f});
    label.SetEffect(ui::TextEffect::Shadow, {0, 0, 0, 0.6f});
    label.SetFocusable(true);
    return label;
}

// Three dots that pulse one after another.
void Dots(ui::Widget& parent, float y)
{
    for (int i = 0; i < 3; ++i) {
        auto& dot = parent.Add<ui::Sprite>("", "Dot");
        dot.Place(ui::Anchor::At(0.5f, y), {static_cast<float>(i - 1) * 34.0f, 0}, {16, 16});
        dot.SetColor({1.0f, 0.84f, 0.5f, 1.0f});
        auto& pulse = dot.AddTween<ui::AlphaTween>(0.25f, 1.0f, 0.5f, ui::Ease::InOutQuad);
        pulse.SetStyle(ui::TweenStyle::PingPong);
        pulse.SetDelay(0.17f * static_cast<float>(i));
        pulse.ResetToBeginning();
        pulse.PlayForward();
    }
}

std::unique_ptr<ui::Widget> LoadingScreen()
{
    auto cover = Cover("LoadingScreen", ui::Color::Rgb(0x17, 0x16, 0x3A));
    // The title under it is ready from the first frame: a touch meant for it goes through
    // instead of waiting for the fade. While it is opaque nothing under it is drawn.
    cover->SetInteractive(false);
    cover->SetCoversView(true);
    // The fade-out the screen system plays; it waits until then.
    auto& fade = cover->AddTween<ui::AlphaTween>(1.0f, 0.0f, 0.6f, ui::Ease::InQuad);
    fade.Stop();
    fade.SetEnabled(false);
    // The title's landscape under a veil, at the title's own size: the picture is rasterised
    // once for both.
    auto& landscape = cover->Add<ui::Sprite>("title_background", "Landscape");
    landscape.Place(ui::Anchor::Center(), {0, 0}, MainScreen::BackgroundSize());
    auto& veil = cover->Add<ui::Sprite>("", "Veil");
    veil.SetAnchor(ui::Anchor::Fill());
    veil.SetColor({0.06f, 0.05f, 0.16f, 0.72f});
    auto& title = Caption(*cover, Localization::Get("GameTitle"), 64.0f, 0.42f);
    title.SetFontStyle(ui::FontStyle::Bold);
    title.SetFocusable(false);
    title.SetColor({1.0f, 0.86f, 0.52f, 1.0f});
    title.SetEffect(ui::TextEffect::Outline, {0.23f, 0.10f, 0.20f, 1.0f});
    Dots(*cover, 0.55f);
    return cover;
}

std::unique_ptr<ui::Widget> WaitScreen()
{
    auto cover = Cover("WaitLoadingScreen", {0.03f, 0.04f, 0.09f, 0.75f});
    Caption(*cover, Localization::Get("PleaseWait"), 34.0f, 0.45f);
    Dots(*cover, 0.54f);
    return cover;
}

std::unique_ptr<ui::Widget> CatchupScreen()
{
    auto cover = Cover("TimeCatchupScreen", {0.03f, 0.04f, 0.09f, 0.8f});
    Caption(*cover, Localization::Get("CatchingUp"), 32.0f, 0.45f);
    Dots(*cover, 0.55f);
    return cover;
}

} // namespace

void RegisterScreenSystemResources(ScreenSystem::Registry& registry)
{
    registry.Register("UIElements/LoadingScreen", [] { return LoadingScreen(); });
    registry.Register("UIElements/WaitLoadingScreen", [] { return WaitScreen(); });
    registry.Register("UIElements/TimeCatchupScreen", [] { return CatchupScreen(); });
    registry.Register("UIElements/ConfirmationWindow",
                      [] { return std::make_unique<ConfirmationWindow>(); });
    registry.Register("UIElements/ConfirmationWindow_SaveGameLoad",
                      [] { return std::make_unique<ConfirmationWindow_SaveGame>(); });
    registry.Register("UIElements/PopupWindow", [] { return std::make_unique<PopupWindow>(); });
}

} // namespace overlays
