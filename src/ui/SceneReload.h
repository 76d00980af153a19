#pragma once
// The first scene again, as the screen reader's switch asks: every window and the screen go, and
// the title screen comes back, which continues the game from the records as they stand.
namespace scene_reload {

void ReloadFirstScene();

} // namespace scene_reload
