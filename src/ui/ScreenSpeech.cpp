#include "ui/ScreenSpeech.h"

#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/Widget.h"

namespace screen_speech {

bool IsEnabled()
{
    return false;
}

void Say(const std::string& text)
{
    (void)text;
}

void Select(ui::Widget& widget)
{
    if (ui::UiRoot* root = widget.Root()) {
        root->SetFocus(&widget);
    }
}

void EnableMagicGestures(bool enable)
{
    (void)enable;
}

} // namespace screen_speech
