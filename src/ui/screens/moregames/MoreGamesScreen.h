#pragma once
// Reached from the title: another game of ours with its picture and a button to its page, and
// the way back to the title.
#include "services/ServicesSettings.h"
#include "ui/GameScreen.h"

#include <string>

namespace ui {
class Button;
class Label;
class Sprite;
} // namespace ui

class MoreGamesScreen : public GameScreen {
public:
    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_MoreGames";

    explicit MoreGamesScreen(
        ServicesSettings settings = ServicesSettings::Load(ServicesSettings::DefaultFile()));
    static void Register(ScreenSystem::Registry& registry);

    void GoToAppStore();
    void OnBack() override;
    // Always back to the title.
    void GoToNextScreen() override;
    void Update(float dt) override;
    std::string AccessibleText() const override;

    ui::Widget* m_MainContainer = nullptr;
    ui::Sprite* m_LogoTexture = nullptr;
    ui::Button* m_TryButton = nullptr;
    ui::Button* m_BackButton = nullptr;
    std::string m_CurrentLanguage;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    ServicesSettings m_Settings;
    ui::Label* m_Heading = nullptr;
    ui::Label* m_Description = nullptr;
};
