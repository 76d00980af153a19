#pragma once
// The base of every full screen: created by the screen system from its resource, faded in when
// shown, and left by setting m_NextScreen and playing the fade-out, whose end calls
// GoToNextScreen.
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Panel.h"

#include <string>

namespace ui {
class AlphaTween;
class Tween;
} // namespace ui

class GameScreen : public ui::Panel {
public:
    explicit GameScreen(std::string name);
    ~GameScreen() override;

    // Written by the screen system when the screen opens; true from the close call on.
    ScreenSystem::ScreenId m_ScreenId = ScreenSystem::ScreenId::None;
    bool m_IsClosing = false;
    ScreenSystem::ScreenId m_NextScreen = ScreenSystem::ScreenId::None;

    // The virtual slots, in order. The creation step is Start: it checks for the UI root and
    // then runs the screen's own Create.
    virtual void ResolutionChanged() {}
    virtual void OnBack() {}
    virtual void OnClose() {}
    virtual void Open() {}
    virtual void Resume() {}
    virtual void CheckTween(const ui::Tween& tween);
    virtual void HandleSystemKey(const std::string& key);
    virtual void BackgroundClicked() {}
    // Switches to m_NextScreen; screens add their own steps before.
    virtual void GoToNextScreen();

    // OnClose, then the screen's destruction at the end of the frame.
    void Close();

    // A navigation request: remembers the target and (re)starts the fade-out; the last one wins.
    void FadeOutTo(ScreenSystem::ScreenId next);

    // Off for copies made only to warm the caches: they show but never act.
    bool m_BehavioursEnabled = true;

    ui::AlphaTween* m_FadeInTween = nullptr;
    ui::AlphaTween* m_FadeOutTween = nullptr;

    void Start() final;
    void OnMessage(std::string_view message) override;

protected:
    // The screen's own creation step; runs only when a UI root exists.
    virtual void Create() {}
    // "OnLanguageChanged": screens refresh their texts.
    virtual void RefreshTexts() {}
    // Fade timings of the screen's resource.
    void SetFades(float fadeIn, float fadeOut, float fadeOutDelay = 0.0f);
};
