#pragma once
// A one-line text input: typed text, Backspace, Ctrl+V pastes, Ctrl+C copies the whole text
// and Ctrl+A clears. The game's
// frame loop routes keys to it while it has the focus (TextInputField::RouteKey).
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"

#include <SDL.h>
#include <string>

namespace ui {
class UiRoot;
}

class TextInputField : public ui::Sprite {
public:
    explicit TextInputField(std::string name = "InputField");

    const std::string& Value() const { return m_Value; }
    // Sets the text; `notify` tells the change listeners.
    void SetValue(std::string value, bool notify = true);
    ui::Signal<const std::string&>& OnChanged() { return m_OnChanged; }
    // At most this many bytes are kept (a pasted save line fits).
    void SetMaxLength(std::size_t bytes) { m_MaxLength = bytes; }

    // True when the key was for the field.
    bool HandleKey(const ui::KeyEvent& event);
    // Gives an SDL event to the focused text field, if any; true when it took it.
    static bool RouteKey(ui::UiRoot& root, const SDL_Event& event);

    std::string AccessibleText() const override;
    ui::AccessibleRole Role() const override { return ui::AccessibleRole::Text; }
    bool Activate() override { return false; }
    void OnFocus(bool focused) override;
    void Update(float dt) override;

private:
    void Refresh();

    std::string m_Value;
    std::size_t m_MaxLength = 64 * 1024;
    ui::Label* m_Text;
    ui::Sprite* m_Caret;
    float m_Blink = 0.0f;
    ui::Signal<const std::string&> m_OnChanged;
};
