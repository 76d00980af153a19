/*
 * Turns the homestead's level and build calls into work on its map button. The button is looked up
 * afresh for each call, so no widget pointer is kept between calls.
 */
#include "ui/screens/worldmap/HomesteadOnMap.h"

#include "ui/ScreenSystem.h"
#include "ui/SoundPlayer.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/LocationButton.h"
#include "ui/toolkit/UiRoot.h"

namespace {

// The cast gives null for a missing button or a widget of another type, so callers test the
// result.
LocationButton* HomesteadButton()
{
    return dynamic_cast<LocationButton*>(
        GameWorld::GetLocationButton(DatabaseIdentifiers::LocationTypes::Homestead));
}

} // namespace

void HomesteadOnMap::ActivateLevelGraphics(std::int32_t level)
{
    if (LocationButton* button = HomesteadButton()) {
        button->ShowHomesteadLevel(level);
    }
    // An open homestead screen redraws its layers.
    if (ui::Widget* root = ScreenSystem::GetUIRoot()) {
        root->Broadcast("ActivateLevelGraphicsInScreen");
    }
}

std::optional<int> HomesteadOnMap::PlayBuildEffects(std::int32_t /*level*/)
{
    LocationButton* button = HomesteadButton();
    if (button == nullptr) {
        // Without a button there is neither sparkle nor sound, and the caller gets an empty result
        // instead of 1.
        return std::nullopt;
    }
    button->PlayUnlockFX();
    if (ui::SoundPlayer* audio = ui::SoundPlayer::Instance()) {
        audio->PlayEffect("level_up");
    }
    return 1;
}

void HomesteadOnMap::ShowGameWonDialog(const std::string& heading, const std::string& text)
{
    ScreenSystem::ShowConfirmationWindow(heading, text, false, nullptr, nullptr);
}
