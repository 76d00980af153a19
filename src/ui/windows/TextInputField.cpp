/*
 * Edits one line of UTF-8 text from SDL events. RouteKey turns an event into a key for the focused
 * field, HandleKey works out the new text, and SetValue cleans, caps and stores it, then redraws
 * and tells the listeners. Typing, pasting and deleting work at the end of the text. SDL text
 * input is switched on and off with the focus, and Update blinks the caret and keeps it behind the
 * text.
 */
#include "ui/windows/TextInputField.h"

#include "core/Localization.h"
#include "engine/Services.h"
#include "ui/toolkit/UiRoot.h"

#include <algorithm>

namespace {

// Removes the last UTF-8 character.
void PopCharacter(std::string& text)
{
    // Bytes of the form 10xxxxxx continue a character, so bytes are dropped until its lead byte
    // has gone too: for C3 A9 both go, for a plain letter just one.
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) {
            break;
        }
    }
}

// Keeps one line: line breaks and other control characters become nothing.
std::string OneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // get dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

TextInputField::TextInputField(std::string name) : ui::Sprite("ui_input_field", std::move(name))
{
    SetInteractive(true);
    SetFocusable(true);
    SetSlices({30, 30, 30, 30}, 0.5f);
    m_Text = &Add<ui::Label>("", 24.0f, "Text");
    m_Text->SetAnchor(ui::Anchor::Fill());
    m_Text->SetMargins({16, 4, 16, 4});
    m_Text->SetAlignment(ui::HAlign::Left);
    m_Text->SetWrap(false);
    m_Text->SetClipChildren(true);
    m_Text->SetColor({0.188f, 0.188f, 0.188f, 1.0f});
    m_Caret = &Add<ui::Sprite>("", "Caret");
    m_Caret->Place(ui::Anchor::Left(), {16, 0}, {3, 30});
    m_Caret->SetColor({0.188f, 0.188f, 0.188f, 1.0f});
    m_Caret->SetVisible(false);
    SetClipChildren(true);
    Keep(OnPress().Subscribe([this](ui::Widget&, bool down) {
        if (down && Root() != nullptr) {
            Root()->SetFocus(this);
        }
    }));
}

void TextInputField::SetValue(std::string value, bool notify)
{
    // Cleaning comes before the cap, so dropped characters don't use up room. Typing a letter into
    // a full field of plain letters is cut back to the old value, which ends at the comparison
    // below without a redraw or a notice.
    value = OneLine(value);
    if (value.size() > m_MaxLength) {
        value.resize(m_MaxLength);
    }
    if (value == m_Value) {
        return;
    }
    m_Value = std::move(value);
    Refresh();
    if (notify) {
        m_OnChanged.Emit(m_Value);
    }
}

void TextInputField::Refresh()
{
    // A long line shows its end, where the player types.
    constexpr std::size_t kShown = 40;
    std::string shown = m_Value;
    if (shown.size() > kShown) {
        // With 50 bytes the cut falls at byte 10 and moves forward past continuation bytes, so the
        // shown part doesn't start inside a character. m_Value stays whole.
        std::size_t start = shown.size() - kShown;
        while (start < shown.size() && (static_cast<unsigned char>(shown[start]) & 0xC0) == 0x80) {
            ++start;
        }
        shown = "\xE2\x80\xA6" + shown.substr(start);
    }
    m_Text->SetText(shown);
}

bool TextInputField::HandleKey(const ui::KeyEvent& event)
{
    if (!event.down) {
        return false;
    }
    // Typed characters arrive as text events; a plain letter's key-down carries no text and falls
    // through to false.
    if (!event.text.empty()) {
        SetValue(m_Value + event.text);
        return true;
    }
    if (event.key == SDLK_BACKSPACE) {
        std::string value = m_Value;
        PopCharacter(value);
        SetValue(std::move(value));
        return true;
    }
    if (event.Ctrl() && event.key == SDLK_v) {
        SetValue(m_Value + engine::Services::GetClipboard().GetText());
        return true;
    }
    if (event.Ctrl() && event.key == SDLK_c) {
        engine::Services::GetClipboard().SetText(m_Value);
        return true;
    }
    if (event.Ctrl() && event.key == SDLK_a) {
        SetValue("");
        return true;
    }
    return false;
}

bool TextInputField::RouteKey(ui::UiRoot& root, const SDL_Event& event)
{
    auto* field = dynamic_cast<TextInputField*>(root.Focus());
    if (field == nullptr) {
        return false;
    }
    ui::KeyEvent key;
    if (event.type == SDL_TEXTINPUT) {
        key.text = event.text.text;
    } else if (event.type == SDL_KEYDOWN) {
        key.key = event.key.keysym.sym;
        key.mods = event.key.keysym.mod;
        key.repeat = event.key.repeat != 0;
    } else {
        return false;
    }
    return field->HandleKey(key);
}

std::string TextInputField::AccessibleText() const
{
    // A save line runs to thousands of characters: its length is read, not the line.
    constexpr std::size_t kSpokenLength = 80;
    std::string value = m_Value;
    if (value.size() > kSpokenLength) {
        value = Localization::Get("Accessibility_TextLength_XX");
        if (const auto at = value.find("XX"); at != std::string::npos) {
            value.replace(at, 2, std::to_string(m_Value.size()));
        }
    }
    const std::string label = ui::Sprite::AccessibleText();
    return label.empty() ? value : label + ", " + value;
}

void TextInputField::OnFocus(bool focused)
{
    ui::Sprite::OnFocus(focused);
    m_Caret->SetVisible(focused);
    m_Blink = 0.0f;
    if (focused) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void TextInputField::Update(float dt)
{
    if (!HasFocus()) {
        return;
    }
    m_Blink += dt;
    // Half a second on, half a second off: 0.6 doubles to 1.2, cut to 1, which is odd and hides
    // the caret.
    m_Caret->SetVisible(static_cast<int>(m_Blink * 2.0f) % 2 == 0);
    // In a field 300 wide, text 120 wide puts the caret at 16 + 120 + 2 = 138; for long text it
    // stops at 286, still inside the field.
    const float width = std::min(m_Text->TextSize().x, ActualSize().x - 32.0f);
    m_Caret->SetPosition({16.0f + width + 2.0f, 0});
}
