#pragma once
// The bar under every game screen: the back button (a cog on the world map view, where it opens
// the options), the current screen's name on a ribbon, and the help button.
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"

#include <string>

class BottomMenu : public ui::Widget {
public:
    static constexpr const char* kResourcePath = "UIElements/BottomMenu";

    BottomMenu();
    ~BottomMenu() override;

    static void Register(ScreenSystem::Registry& registry);
    static BottomMenu* Instance() { return s_Instance; }

    void OnBack();
    void OnHelp();
    // Ignored while no bottom menu exists.
    static void SetScreenName(const std::string& sScreenName);
    void UpdateBackButton();
    // Where help arrows point at the back button; null without a bottom menu.
    static ui::Widget* GetBackButtonTransform();

    // "UpdateBackButton" after every screen change.
    void OnMessage(std::string_view message) override;

    ui::Label* m_ScreenNameLabel = nullptr;
    ui::Button* m_BackButtonTransform = nullptr;
    ui::Sprite* m_Sprite = nullptr;
    ui::Button* m_HelpButton = nullptr;

private:
    static BottomMenu* s_Instance;
};
