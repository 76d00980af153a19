#pragma once
// A stand-in for screens whose content comes later: the screen's name, a short note and the
// back button, which goes where that screen's back action will go.
#include "ui/GameScreen.h"

namespace ui {
class Button;
}

class PlaceholderScreen : public GameScreen {
public:
    PlaceholderScreen(ScreenSystem::ScreenId screen, std::string titleKey);

    // Registers a stand-in under every screen path that has no factory yet.
    static void RegisterMissing(ScreenSystem::Registry& registry);
    // Where the back action of a screen leads.
    static ScreenSystem::ScreenId BackTarget(ScreenSystem::ScreenId screen);

    void OnBack() override;
    std::string AccessibleText() const override;

    ui::Button* m_BackButton = nullptr;

protected:
    void Create() override;

private:
    ScreenSystem::ScreenId m_Screen;
    std::string m_TitleKey;
};
