#pragma once
// The interface side of the game put together: the widget root, the routine scheduler, the
// screen system with every registered screen and window, the language at start, the preload of
// the first screens, and one frame of input, update and drawing.
#include "engine/Routines.h"
#include "options/TouchSimulator_Recording.h"
#include "simulation/Event.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/UiRoot.h"

#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameHost;
class Gameplay;
class TipsManagement;
class InterfaceSceneLoader;
class WatchAdScreens;
class RateAppScreens;
class TipsScreens;

namespace platform {
struct FrameEvents;
class Window;
} // namespace platform

struct GameAppOptions {
    std::filesystem::path assetsDir;
    // The player's --lang text (a name or a code); empty: the stored choice or the device's.
    std::string language;
    // The device's locale tag ("de_DE"); the system's when unset.
    std::optional<std::string> deviceLocale;
    // Builds the whole game through the host and connects the interface to its events. Off in
    // interface tests, which bring a game host of their own.
    bool withGame = true;
    // The preference store's file; an in-memory store when unset.
    std::optional<std::filesystem::path> storeFile;
    // Where rasterised pictures are kept between runs; none when empty.
    std::filesystem::path pictureCache;
    // The window's drawable size at start, when known: the title's pictures are then made on a
    // thread of their own while the game loads (again at a later size given before Start).
    std::optional<SDL_Point> startPixels;
    // Resource paths built once out of sight before the first frame. Only what the title may
    // show at once: the map view's large pictures come when it opens (from the picture cache
    // after the first start), not before the title is drawn.
    std::vector<std::string> preload = {"UIElements/ConfirmationWindow"};
    // --screen-reader: the reader on from the first screen, and stored so.
    bool screenReader = false;
    // The window opens where the last start left it and is kept so when the game ends; off for
    // screenshots and tests, which want the window as they opened it.
    bool rememberWindow = false;
    // The tutorial's hints and arrows on the screens, for the app's own game or, without one,
    // for the game running beside it. Off in interface tests that are not about them.
    bool guidance = true;
    // --record-touches FILE: the pointer's touches recorded into FILE, written at the end.
    std::filesystem::path recordTouches;
    // --play-touches FILE, read: played back in place of the pointer.
    std::optional<TouchSimulator_Recording> playTouches;
    // Chance (chests, offers) from this seed, so that a recorded play comes out the same again;
    // a new seed each start when unset.
    std::optional<std::uint64_t> seed;
};

class GameApp {
public:
    explicit GameApp(GameAppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Every screen, window and overlay factory of the interface. A screen of a later feature
    // adds its Register call here; stand-ins fill the paths still missing.
    static void RegisterInterfaceResources(ScreenSystem::Registry& registry);

    // The widest shape a screen is shown in: a tablet held upright (3:4) for the screens laid out
    // in portrait, none (0) for the title and the map, which fill any window.
    static constexpr float kPortraitMaxAspect = 0.75f;
    static float PortraitAspectLimit(ScreenSystem::ScreenId screen);

    // Texts, language, preload and the screen system's creation (the title screen opens).
    // `renderer` may be null (no drawing).
    void Start(SDL_Renderer* renderer);
    // One frame: input, screen system, routines, game, widgets. `dt` in seconds.
    void Frame(const std::vector<SDL_Event>& input, bool backKey, float dt);
    void Render(SDL_Renderer* renderer);
    // Drawable size in pixels (and the window's size for mouse coordinates).
    void Resize(int pixelWidth, int pixelHeight, int windowWidth = 0, int windowHeight = 0);

    bool QuitRequested() const { return m_Quit; }
    ui::UiRoot& Root() { return *m_Root; }
    ScreenSystem& Screens() { return *m_Screens; }
    engine::RoutineScheduler& Scheduler() { return engine::RoutineScheduler::Instance(); }
    const std::string& Language() const { return m_Language; }
    // The game built by the app (withGame), else null.
    Gameplay* Game();
    GameHost* Host() { return m_Host.get(); }

    // The player left the game (minimised) or came back: a save on leaving, and on coming back
    // the time away is caught up.
    void OnApplicationFocus(bool focus);
    // The window's life as one frame's events report it: minimised or hidden, the game loses
    // focus and pauses (reminders set, now and then the progress summary sent); shown again, it
    // resumes (reminders withdrawn) and regains focus.
    void OnWindowEvents(const platform::FrameEvents& events);
    bool IsOutOfSight() const { return m_OutOfSight; }
    // The game goes to the background (and, on the desktop, before it quits): a save, and the
    // reminders of the time away are scheduled.
    void OnApplicationPause(bool paused);

    // The comfort settings the player chose, as the interface applies them (read every frame,
    // so a change, a load or a reload shows at once).
    static ui::Comfort PlayersComfort();

    // The whole game in a window until the player quits or `frames` (> 0) have run; writes a
    // screenshot of the last frame when asked. `raiseRequested`, asked a few times a second,
    // says that the window should come forward. Returns the process exit code.
    static int RunInWindow(platform::Window& window, GameAppOptions options, int frames,
                           const std::filesystem::path& screenshot,
                           const std::function<bool()>& raiseRequested = {});

private:
    void ChooseLanguage();
    void TellOfFailingSave();
    TipsManagement* Tips();

    GameAppOptions m_Options;
    // How a restart or an import reloads the game behind the loading scene; the game's
    // restarter holds it, so it goes after the game.
    std::unique_ptr<InterfaceSceneLoader> m_SceneLoader;
    // The game first: it owns the store the interface reads, and goes last.
    std::unique_ptr<GameHost> m_Host;
    // The interface's answers to the game's events.
    EventSubscriptions m_Interface;
    // The ad offer's gem popups and watch-ad window, once the screens exist.
    std::unique_ptr<WatchAdScreens> m_AdScreens;
    // The rate prompt's window, once the screens exist.
    std::unique_ptr<RateAppScreens> m_RateScreens;
    // The tips manager's hints and arrows, once the screens exist.
    std::unique_ptr<TipsScreens> m_TipsScreens;
    std::unique_ptr<ui::UiRoot> m_Root;
    std::unique_ptr<ScreenSystem> m_Screens;
    std::string m_Language;
    bool m_Quit = false;
    bool m_OutOfSight = false;
    bool m_Started = false;
    // A failing save is told once, until saving works again.
    bool m_ToldSaveFailing = false;
    static constexpr int kFramesBetweenTrims = 600;
    int m_FramesDrawn = 0;
};
