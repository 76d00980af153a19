#include "ui/SceneReload.h"

#include "ui/ScreenSystem.h"

void InterfaceSceneLoader::ShowLoadingScene()
{
    ScreenSystem::ShowLoadingScreen(true);
}

void InterfaceSceneLoader::UnloadMainGame()
{
    // The windows point into the game that is going; none may outlive it.
    ScreenSystem::ShowOptionsMenu(false);
    ScreenSystem::CloseOpenWindows();
    ScreenSystem::ShowBuildingInfoWindow(false, nullptr, nullptr);
    ScreenSystem::ShowWatchAdWindow(false, false);
    ScreenSystem::ShowBoostInfoWindow(false, nullptr);
    ScreenSystem::ShowRestartAnimationWindow(false);
    ScreenSystem::BlurScreen(false);
}

void InterfaceSceneLoader::LoadMainGame()
{
    if (ScreenSystem::Instance() == nullptr) {
        SceneLoader::LoadMainGame();
        return;
    }
    ScreenSystem::SwitchToScreen(ScreenSystem::ScreenId::Main, nullptr);
}

void InterfaceSceneLoader::HideLoadingScene()
{
    ScreenSystem::ShowLoadingScreen(false);
}

void InterfaceSceneLoader::ReloadFirstScene()
{
    InterfaceSceneLoader loader;
    loader.UnloadMainGame();
    loader.LoadMainGame();
}
