#pragma once
// The restart as the window shows it: the loading scene (the title's landscape with the restart
// animation over everything) while the game is reset, the screens of the old round gone, the
// reset game continued and the map view opened afresh behind it.
#include "progression/GameRestarter.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Handle.h"

namespace restart_scene {

inline constexpr const char* kLoadingScenePath = "UIElements/LoadingScene";
inline constexpr const char* kAnimationPath = "UIElements/RestartAnimationWindow";

// The loading scene and the restart animation.
void Register(ScreenSystem::Registry& registry);

} // namespace restart_scene

class InterfaceSceneLoader final : public SceneLoader {
public:
    static constexpr float kFadeSeconds = 0.5f;

    void ShowLoadingScene() override;
    void UnloadMainGame() override;
    void LoadMainGame() override;
    void HideLoadingScene() override;

    // The loading scene while it shows, else null.
    ui::Widget* LoadingScene() { return m_LoadingScene.Get(); }

private:
    ui::WidgetHandle<> m_LoadingScene;
};
