#pragma once
// A plain message window with a heading, a text and a close button; it destroys itself.
#include "ui/GameWindow.h"

#include <string>

namespace ui {
class Label;
class Sprite;
} // namespace ui

class PopupWindow : public GameWindow {
public:
    enum class EImage { STOPWATCH = 0 };

    PopupWindow();

    // The image is not shown.
    void Init(const std::string& sHeader, const std::string& sText, EImage image);
    void OnCloseButton();
    void OnBack() override { OnCloseButton(); }

    ui::Label* m_Heading = nullptr;
    ui::Label* m_Text = nullptr;
    ui::Sprite* m_Image = nullptr;

    ui::Widget* FirstFocus() override;
    ui::Widget* Heading() override;
};
