#pragma once
// The frame the small info windows share (quest, boost, refresh-all): a heading, a cross in the
// corner, and the slide out below the screen after which the screen system removes the window.
#include "ui/GameWindow.h"
#include "ui/windows/WindowInit.h"

#include <string>

namespace ui {
class Button;
class Label;
class PositionTween;
} // namespace ui

class InfoWindowBase : public GameWindow, public AnimatedClose {
public:
    // `heightDivisor`: the frame is the screen's height over it, whole units, but never lower
    // than `minHeight`, so that short screens still hold the whole content.
    InfoWindowBase(std::string name, float heightDivisor, float minHeight);

    // Removes the blur, plays the closing sound and slides the window away.
    void Close();
    void CloseWindow() override { Close(); }
    void OnBack() override { Close(); }
    bool IsClosing() const;
    void Update(float dt) override;

    ui::Widget* m_MainContainer = nullptr;
    ui::PositionTween* m_ClosingTween = nullptr;
    ui::Label* m_HeaderLabel = nullptr;
    ui::Button* m_CloseButton = nullptr;

protected:
    // Sizes the frame again for the screen of now.
    void FitFrame();
    // Tells the screen system that the window has gone.
    virtual void Dismiss() = 0;

private:
    float FrameHeight() const;

    float m_HeightDivisor;
    float m_MinHeight;
};
