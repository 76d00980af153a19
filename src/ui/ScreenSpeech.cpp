#include "ui/ScreenSpeech.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "ui/AccessibleWidgets.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/Widget.h"

namespace screen_speech {

bool IsEnabled()
{
    return Orvane_AccessibilityManager::IsEnabled();
}

void Say(const std::string& text)
{
    Orvane_AccessibilityManager::Say(text, true, true,
                                     Orvane_AccessibilityManager::EInterrupt::Elements);
}

void Select(ui::Widget& widget)
{
    // The widget's focus is what the keyboard and the reader's element layer follow.
    if (ui::UiRoot* root = widget.Root()) {
        root->SetFocus(&widget);
    }
    // A widget the reader knows takes the reader's focus too and is read with its role; one
    // that has not joined its screen's elements yet is read by its text, and the next key
    // goes on from it all the same. With the reader off the focus moves all the same, so that
    // a window that closes hands it back to where it was.
    ui::WidgetElement* element = ui::AccessibleInterface::ElementOf(widget);
    const bool known = element != nullptr && element->Layer() != nullptr;
    if (!IsEnabled()) {
        if (known) {
            Orvane_AccessibilityManager::SetFocusSilently(element);
        }
        return;
    }
    if (known) {
        Orvane_AccessibilityManager::SelectElement(element, true);
        return;
    }
    Say(widget.AccessibleText());
}

void EnableMagicGestures(bool enable)
{
    Orvane_AccessibilityManager::EnableMagicGestures(enable);
}

} // namespace screen_speech
