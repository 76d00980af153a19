#include "ui/SceneReload.h"

#include "ui/ScreenSystem.h"

namespace scene_reload {

void ReloadFirstScene()
{
    // The windows point into the game the title reloads; none may outlive it.
    ScreenSystem::ShowOptionsMenu(false);
    ScreenSystem::CloseOpenWindows();
    ScreenSystem::ShowBuildingInfoWindow(false, nullptr, nullptr);
    ScreenSystem::ShowWatchAdWindow(false, false);
    ScreenSystem::ShowBoostInfoWindow(false, nullptr);
    ScreenSystem::ShowRestartAnimationWindow(false);
    ScreenSystem::BlurScreen(false);
    if (ScreenSystem::Instance() != nullptr) {
        ScreenSystem::SwitchToScreen(ScreenSystem::ScreenId::Main, nullptr);
    }
}

} // namespace scene_reload
