/*
 * Gathers the registrations of both menu bars and the popups into one call.
 */
#include "ui/menus/Menus.h"

#include "ui/menus/BottomMenu.h"
#include "ui/menus/Popups.h"
#include "ui/menus/TopMenu.h"

namespace menus {

void Register(ScreenSystem::Registry& registry)
{
    TopMenu::Register(registry);
    BottomMenu::Register(registry);
    popups::Register(registry);
}

} // namespace menus
