#pragma once
// The title screen: the dusk landscape, the game's logo, play and options. It starts the game
// as soon as it is created and fades over to the map view after a short look at the title.
#include "ui/GameScreen.h"

#include <string>

namespace ui {
class UiRoot;
class Button;
class Label;
class Sprite;
} // namespace ui

class MainScreen : public GameScreen {
public:
    MainScreen();

    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_MainMenu";
    static void Register(ScreenSystem::Registry& registry);
    // The title's landscape covering the whole view (phone or tablet), cropping its sides
    // rather than leaving bars. The loading screen shows it at this size too, so that one
    // rasterised picture serves both.
    static ui::Vec2 BackgroundSize();
    // Starts making the landscape at the size the title will draw it in `root`'s view, so that
    // it is ready when the first frame is drawn while the game loads meanwhile; and beside it a
    // quick one at half the size, which the first frames draw, and a first start (nothing kept
    // from before) until the sharp one is made.
    static void PrefetchPictures(ui::UiRoot& root);

    // How long the title stays before its fade-out starts (a setting of the screen).
    float m_TitleHoldSeconds = 4.0f;

    void OnPlay();
    void OnMoreGames();
    void OnOptions();
    void OnQuitGame();
    void OnDebugMenu() {}
    void OnLogoTapped() {}
    void ReallyQuit();

    void Open() override;
    void OnBack() override;
    void OnClose() override;
    void GoToNextScreen() override;
    void ResolutionChanged() override;
    void Update(float dt) override;
    std::string AccessibleText() const override;

    ui::Label* m_BetaVersionLabel = nullptr;
    ui::Label* m_VersionLabel = nullptr;
    float m_LogoTapTimer = -1.0f;
    ui::Sprite* m_LogoTexture = nullptr;
    std::string m_CurrentLanguage;

    ui::Button* m_PlayButton = nullptr;
    ui::Button* m_OptionsButton = nullptr;
    ui::Button* m_MoreGamesButton = nullptr;
    ui::Button* m_QuitButton = nullptr;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    void StartGame(float hold);
    void LayoutBackground();
    void ChooseFirstBackground();
    void ShowSharpBackground();

    ui::Sprite* m_Background = nullptr;
    ui::Sprite* m_QuickBackground = nullptr;
    float m_QuickSeconds = 0.0f;
    int m_QuickFrames = 0;
    ui::Label* m_TitleLabel = nullptr;
    ui::Label* m_SubtitleLabel = nullptr;
};
