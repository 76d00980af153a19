/*
 * Supplies the visuals and the steps that the restart runs through. Two factories are registered
 * by path: the animation, and a loading scene that asks for the animation by its own path when it
 * is built. InterfaceSceneLoader fades that scene in, closes the old round's interface, loads the
 * game and opens the map, then fades the scene out. The link between showing and hiding is
 * m_LoadingScene, a handle that is empty when nothing could be shown.
 */
#include "ui/screens/restart/RestartScene.h"

#include "core/Localization.h"
#include "simulation/Gameplay.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <cmath>

namespace {

using ScreenId = ScreenSystem::ScreenId;

// The sun rising over a new day: a glow that breathes, a crown that turns, and stars.
std::unique_ptr<ui::Widget> RestartAnimation()
{
    auto animation = std::make_unique<ui::Widget>("RestartAnimationWindow");
    animation->SetAnchor(ui::Anchor::Fill());
    auto& glow = animation->Add<ui::Sprite>("ui_glow", "Glow");
    glow.Place(ui::Anchor::At(0.5f, 0.42f), {0, 0}, {360, 360});
    glow.SetColor({1.0f, 0.86f, 0.5f, 0.9f});
    auto& breathe = glow.AddTween<ui::ScaleTween>(0.85f, 1.15f, 0.9f, ui::Ease::InOutQuad);
    // Ping-pong style keeps the glow and the crown moving for as long as the scene stays up, since
    // the length of the reset is not known here.
    breathe.SetStyle(ui::TweenStyle::PingPong);
    breathe.PlayForward();
    auto& crown = animation->Add<ui::Sprite>("icon_crown", "Crown");
    crown.Place(ui::Anchor::At(0.5f, 0.42f), {0, 0}, {150, 150});
    crown.SetPreserveAspect(true);
    auto& sway = crown.AddTween<ui::ScaleTween>(0.95f, 1.08f, 0.6f, ui::Ease::InOutQuad);
    sway.SetStyle(ui::TweenStyle::PingPong);
    sway.PlayForward();
    ui::ParticleBurst::Settings stars;
    stars.count = 30;
    stars.sprite = "ui_particle_star";
    stars.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    stars.endColor = {1.0f, 0.8f, 0.4f, 0.0f};
    stars.gravity = 80.0f;
    stars.minLifetime = 1.0f;
    stars.maxLifetime = 1.8f;
    auto& burst = animation->Add<ui::ParticleBurst>("Stars", stars);
    burst.Place(ui::Anchor::At(0.5f, 0.42f), {0, 0}, {8, 8});
    burst.Play();
    auto& caption =
        animation->Add<ui::Label>(Localization::Get("Restart_InProgress"), 32.0f, "Caption");
    caption.Place(ui::Anchor::At(0.5f, 0.6f), {0, 0}, {480, 100});
    caption.SetColor({1.0f, 0.95f, 0.86f, 1.0f});
    caption.SetEffect(ui::TextEffect::Shadow, {0, 0, 0, 0.6f});
    caption.SetFocusable(true);
    return animation;
}

std::unique_ptr<ui::Widget> LoadingScene()
{
    // The start's loading screen, shown at once, with the animation on top.
    auto scene = ScreenSystem::Resources().Create("UIElements/LoadingScreen");
    // If the loading screen resource cannot be created, a plain coloured sprite takes its place,
    // so the code below has a widget to work on either way.
    if (!scene) {
        scene = std::make_unique<ui::Sprite>("", "LoadingScene");
        scene->SetAnchor(ui::Anchor::Fill());
        scene->SetColor(ui::Color::Rgb(0x17, 0x16, 0x3A));
        scene->SetInteractive(true);
    }
    scene->SetName("LoadingScene");
    // The animation brings its own caption, so the loading screen's text is hidden. The fallback
    // sprite has no such child, hence the null check.
    if (ui::Widget* title = scene->Find("Text")) {
        title->SetVisible(false);
    }
    if (auto animation = ScreenSystem::Resources().Create(restart_scene::kAnimationPath)) {
        scene->Adopt(std::move(animation));
    }
    return scene;
}

} // namespace

namespace restart_scene {

void Register(ScreenSystem::Registry& registry)
{
    registry.Register(kAnimationPath, [] { return RestartAnimation(); });
    registry.Register(kLoadingScenePath, [] { return LoadingScene(); });
}

} // namespace restart_scene

void InterfaceSceneLoader::ShowLoadingScene()
{
    ui::Widget* root = ScreenSystem::GetUIRoot();
    if (root == nullptr) {
        return;
    }
    // Above the screens, the windows and the menus.
    ui::Widget* layer = root->Find("Overlays");
    auto scene = ScreenSystem::Resources().Create(restart_scene::kLoadingScenePath);
    if (!scene) {
        return;
    }
    // Adopt takes ownership and returns the widget in its new place; scene must not be used after
    // this. Without an "Overlays" layer the root itself becomes the parent.
    ui::Widget& shown = (layer != nullptr ? *layer : *root).Adopt(std::move(scene));
    shown.SetVisible(true);
    // Transparent before the tween starts, so the scene does not flash at full strength. The
    // fade-in takes 0.5 * 0.6 = 0.3 s, shorter than the fade-out.
    shown.SetAlpha(0.0f);
    shown.AddTween<ui::AlphaTween>(0.0f, 1.0f, kFadeSeconds * 0.6f).PlayForward();
    m_LoadingScene = shown.Handle();
}

void InterfaceSceneLoader::UnloadMainGame()
{
    // The old round's screens and windows go with it.
    ScreenSystem::CloseOpenWindows();
    ScreenSystem::CloseCurrentScreen();
    ScreenSystem::ShowTopAndBottomMenu(false);
}

void InterfaceSceneLoader::LoadMainGame()
{
    // The base class loads first, so the location buttons are refreshed from the new game's state
    // before the map is opened.
    SceneLoader::LoadMainGame();
    GameWorld::UpdateLocationButtons();
    // The restarter asked the map to skip the title and centre on the city.
    ScreenSystem::SwitchToScreen(ScreenId::MapView, nullptr);
}

void InterfaceSceneLoader::HideLoadingScene()
{
    ui::Widget* scene = m_LoadingScene.Get();
    if (scene == nullptr) {
        return;
    }
    auto& fade = scene->AddTween<ui::AlphaTween>(1.0f, 0.0f, kFadeSeconds, ui::Ease::InQuad);
    // The callback holds its own handle by value, because m_LoadingScene is reset just below, long
    // before the fade ends. Get returns null if the scene has gone in the meantime, and then there
    // is nothing to destroy.
    fade.SetOnFinished([handle = scene->Handle()] {
        if (ui::Widget* w = handle.Get()) {
            w->Destroy();
        }
    });
    fade.PlayForward();
    // Resetting at once makes a second call return early instead of starting another fade.
    m_LoadingScene.Reset();
}
