#pragma once
// The tips manager's way onto the screens: hints open as message windows, the help arrow goes
// onto the widget the tutorial names (found again every frame on whichever screen or window
// shows it), and the reader's focus, or the keyboard's ring with the reader off, moves to what
// the arrow points at once nothing covers it, with the arrow's text spoken first.
#include "guidance/TipsManagement.h"
#include "ui/toolkit/Handle.h"

#include <functional>
#include <string>

namespace ui {
class Label;
class Widget;
} // namespace ui

class HelpArrow;

class TipsScreens final : public TipsView {
public:
    TipsScreen CurrentScreen() const override;
    bool IsConfirmationWindowOpen() const override;
    void ShowHint(const std::string& heading, const std::string& hint) override;
    void ShowHelpArrow(const HelpArrowRequest& request) override;
    void HideHelpArrow() override;
    void SetArrowProgress(const std::string& text) override;

    // Once a frame, after the tips manager's own: hands the focus over when it can.
    void Frame(float dt);

    // The arrow on screen, if any.
    static HelpArrow* Arrow();
    // The widget a request points at on the screens as they stand, or null.
    static ui::Widget* TargetOf(const HelpArrowRequest& request);

private:
    ui::WidgetHandle<ui::Label> m_Progress;
    std::string m_LastProgress;
    // Where the focus goes next, and what is said before it.
    std::function<ui::Widget*()> m_FocusTarget;
    std::string m_FocusText;
    float m_FocusWait = 0.0f;
    TipsScreen m_LastScreen = TipsScreen::None;
    int m_ScreenFrames = 0;
    // The window on top, compared only, and how long it has been on top.
    const void* m_LastWindow = nullptr;
    int m_WindowFrames = 0;
};
