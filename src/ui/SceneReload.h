#pragma once
// The main game's reload as the window shows it: every window and the screen go, and the title
// screen comes back, which continues the game from the records as they stand. Used when an
// import or a restore replaced the records, when the restart has reset them, and when the
// screen reader is switched on.
#include "progression/GameRestarter.h"

class InterfaceSceneLoader final : public SceneLoader {
public:
    void ShowLoadingScene() override;
    void UnloadMainGame() override;
    void LoadMainGame() override;
    void HideLoadingScene() override;

    // The first scene again. The title screen saves a game still being played before it goes.
    static void ReloadFirstScene();
};
