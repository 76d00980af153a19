#pragma once
// Pressable widgets. A button draws an optional background sprite, shrinks while held (press
// feedback), tints itself by state and tells its press and click listeners. A toggle is a
// button that flips between on and off and shows its check mark while on.
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"

namespace ui {

class Button : public Widget {
public:
    explicit Button(std::string name = {}, std::string backgroundSprite = {});

    // The background; an empty name and a clear colour draw none.
    Sprite& Background() { return *m_Background; }
    // Creates the child label "Label" on first use, filling the button.
    Label& SetText(std::string text, float fontSize = 28.0f);
    // The first label among the children, if any.
    Label* GetLabel() const;

    // Scale while held (1 for none); it eases towards it and back.
    void SetPressScale(float scale) { m_PressScale = scale; }
    struct StateColors {
        Color normal = Color::White();
        Color pressed{0.85f, 0.85f, 0.85f, 1};
        Color disabled{0.5f, 0.5f, 0.5f, 1};
    };
    void SetStateColors(const StateColors& colors) { m_Colors = colors; }
    const StateColors& GetStateColors() const { return m_Colors; }

    std::string AccessibleText() const override;
    AccessibleRole Role() const override { return AccessibleRole::Button; }
    bool Activate() override;
    void Update(float dt) override;

private:
    Sprite* m_Background;
    float m_PressScale = 0.92f;
    float m_Squeeze = 1.0f;
    StateColors m_Colors;
};

class Toggle : public Button {
public:
    explicit Toggle(std::string name = {}, std::string backgroundSprite = {},
                    std::string checkSprite = {});

    bool IsOn() const { return m_On; }
    // Shows the state; `notify` tells the change listeners when it changed.
    void SetOn(bool on, bool notify = true);
    Signal<bool>& OnChanged() { return m_OnChanged; }
    Sprite& CheckMark() { return *m_Check; }

    AccessibleRole Role() const override { return AccessibleRole::Toggle; }

private:
    bool m_On = false;
    Sprite* m_Check;
    Signal<bool> m_OnChanged;
};

} // namespace ui
