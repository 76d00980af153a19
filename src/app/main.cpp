// The game executable: command line, data folder, log file, window and the frame loop.
#include "app/ManualPage.h"
#include "engine/Log.h"
#include "options/TouchSimulator_Recording.h"
#include "persistence/PreferenceKeys.h"
#include "platform/AssetPaths.h"
#include "platform/DataDir.h"
#include "platform/DataDirLock.h"
#include "platform/DeviceLanguage.h"
#include "platform/SystemServices.h"
#include "platform/Window.h"
#include "platform/notify/ReminderHandoff.h"
#include "ui/GameApp.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct LaunchOptions {
    std::filesystem::path dataDir;
    // The game always opens in a window on the desktop; the flag is kept so that a later
    // fullscreen default can still be overridden from the command line.
    bool windowed = false;
    std::string language; // a language name ("German") or a code ("de"); empty: the device's
    std::filesystem::path screenshot;
    int frames = 0; // 0: run until the player quits
    bool screenReader = false;
    std::vector<std::string> debug;
    std::filesystem::path recordTouches;
    std::filesystem::path playTouches;
};

// Ends the game with a readable line; `logged` when the layer that failed wrote the log already.
int Fail(const std::string& message, bool logged = false)
{
    if (!logged) {
        engine::log::Error("[App] {}", message);
    }
    std::fprintf(stderr, "hollowmere: %s\n", message.c_str());
    return 1;
}

bool IsLanguageText(const std::string& text)
{
    return !text.empty() && text.size() <= 40 && std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '_' || c == '-' || c == ' ' || c == '(' || c == ')';
    });
}

std::string Joined(std::span<const std::string_view> words)
{
    std::string text;
    for (const std::string_view word : words) {
        text += (text.empty() ? "" : ", ") + std::string(word);
    }
    return text;
}

// The validators' messages follow CLI11's "--option: " and name the value given. Their
// descriptions stay empty, so that --help shows only the option's own value name.
CLI::Validator WholeNumber(int low, int high)
{
    return CLI::Validator(
        [low, high](std::string& value) -> std::string {
            std::size_t used = 0;
            long number = 0;
            try {
                number = std::stol(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != value.size()) {
                return fmt::format("'{}' is not a whole number", value);
            }
            if (number < low || number > high) {
                return fmt::format("'{}' is not between {} and {}", value, low, high);
            }
            return {};
        },
        "");
}

// The name as the log writes it, matched without regard to case.
std::optional<std::string> KnownDebugComponent(const std::string& text)
{
    for (const std::string_view known : engine::log::DebugComponents()) {
        if (known.size() == text.size() &&
            std::equal(known.begin(), known.end(), text.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return std::string(known);
        }
    }
    return std::nullopt;
}

int Run(const LaunchOptions& options)
{
    for (const auto& component : options.debug) {
        engine::log::SetDebug(component, true);
    }

    std::string error;
    if (!platform::EnsureDataDir(options.dataDir, error)) {
        return Fail(error);
    }
    // A second game on the same folder would overwrite the first one's progress when it quits.
    platform::DataDirLock::Attempt lock = platform::DataDirLock::Acquire(options.dataDir);
    if (lock.outcome == platform::DataDirLock::Attempt::Outcome::Running) {
        const std::string holder =
            lock.holder ? fmt::format(" (process {})", *lock.holder) : std::string();
        std::printf("hollowmere: the game is already running on %s%s; its window is asked to "
                    "come forward.\n",
                    options.dataDir.string().c_str(), holder.c_str());
        return 0;
    }
    if (lock.outcome == platform::DataDirLock::Attempt::Outcome::Failed) {
        return Fail(lock.error);
    }
    if (!engine::log::OpenFile(options.dataDir / "hollowmere.log")) {
        engine::log::Warning("[App] The log file in {} could not be opened; logging to the "
                             "console only",
                             options.dataDir.string());
    }
    if (engine::log::IsDebug("App")) {
        engine::log::Info("[App] hollowmere {} starting, data in {}", HM_VERSION,
                          options.dataDir.string());
    }

    const auto assets = platform::FindAssetsDir();
    if (!assets) {
        return Fail("The game's assets were not found; set HM_ASSETS_DIR to the assets folder.");
    }
    if (engine::log::IsDebug("App")) {
        engine::log::Info("[App] Assets in {}", assets->string());
    }

    platform::WindowOptions windowOptions;
    windowOptions.fullscreen = false; // a window, with or without --windowed
    auto window = platform::Window::Open(windowOptions, error);
    if (!window) {
        return Fail(error, true);
    }

    // Declared after the window, so the SDL back ends leave before SDL does.
    const platform::InstalledSdlServices services;
    const engine::DeviceLocale device = engine::Services::GetDeviceLanguage().Get();
    if (engine::log::IsDebug("App")) {
        engine::log::Info("[App] Device language {} ({}), requested '{}'", device.language,
                          device.locale, options.language);
    }

    GameAppOptions appOptions;
    appOptions.assetsDir = *assets;
    appOptions.language = options.language;
    appOptions.deviceLocale = device.locale;
    appOptions.storeFile = options.dataDir / preference_keys::kStoreFileName;
    appOptions.screenReader = options.screenReader;
    appOptions.recordTouches = options.recordTouches;
    if (!options.playTouches.empty()) {
        std::string touchError;
        appOptions.playTouches =
            TouchSimulator_Recording::Load(options.playTouches.string(), touchError);
        if (!appOptions.playTouches) {
            return Fail("The touch recording cannot be played: " + touchError);
        }
    }
    if (const auto cache = platform::DefaultCacheDirFromEnvironment()) {
        appOptions.pictureCache = *cache / "pictures";
    }
    const bool capturing = options.frames > 0 || !options.screenshot.empty();
    const int framesToRun = capturing ? std::max(options.frames, 1) : 0;
    // A second start knocked: the window comes forward as far as the desktop lets it.
    auto knocked = [&lock] { return lock.lock->TakeKnock(); };
    const int exitCode = GameApp::RunInWindow(*window, std::move(appOptions), framesToRun,
                                              options.screenshot, knocked);
    if (engine::log::IsDebug("App")) {
        engine::log::Info("[App] Quit with code {}", exitCode);
    }
    engine::log::CloseFile();
    return exitCode;
}

int Main(int argc, char* argv[])
{
    CLI::App app{"Hollowmere, an idle crafting game.", "hollowmere"};
    app.set_version_flag("--version", std::string("hollowmere ") + HM_VERSION);

    LaunchOptions options;
    std::string dataDir;
    std::string screenshot;
    app.add_option("--data-dir", dataDir,
                   "Folder for the save store and the log (default: $XDG_DATA_HOME/hollowmere, "
                   "else ~/.local/share/hollowmere); created when missing")
        ->type_name("DIR");
    app.add_flag("--windowed", options.windowed,
                 "Play in a window (also the default on the desktop)");
    app.add_option("--lang", options.language,
                   "Language to play in, by name (\"German\") or code (\"de\")")
        ->type_name("LANG")
        ->check(CLI::Validator(
            [](std::string& value) {
                return IsLanguageText(value)
                           ? std::string()
                           : fmt::format("'{}' is not a language name or code", value);
            },
            ""));
    app.add_flag("--screen-reader", options.screenReader,
                 "Turn the screen reader on (it stays on until switched off in the options)");
    app.add_option("--screenshot", screenshot,
                   "Write a PNG of the last frame to FILE, then quit (see --frames)")
        ->type_name("FILE");
    app.add_option("--frames", options.frames,
                   "Render N frames (1 to 1000000), then quit (default with --screenshot: 1)")
        ->type_name("N")
        ->check(WholeNumber(1, 1'000'000));
    std::string recordTouches;
    std::string playTouches;
    auto* record = app.add_option("--record-touches", recordTouches,
                                  "Record every touch of this game into FILE (written on quit)")
                       ->type_name("FILE");
    app.add_option("--play-touches", playTouches,
                   "Play the touches recorded in FILE in place of the mouse, scaled to the window")
        ->type_name("FILE")
        ->excludes(record);
    const std::string components = Joined(engine::log::DebugComponents());
    app.add_option("--debug", options.debug,
                   "Turn on the informational log of COMPONENT (repeatable): " + components)
        ->type_name("COMPONENT")
        ->take_all()
        ->expected(1)
        ->check(CLI::Validator(
            [components](std::string& value) -> std::string {
                if (auto known = KnownDebugComponent(value)) {
                    value = *known;
                    return {};
                }
                return fmt::format("'{}' is not a component; known: {}", value, components);
            },
            ""));
    // For the package's build: the manual page from this same table. No group: not in --help.
    bool manualPage = false;
    app.add_flag("--manual-page", manualPage, "Print the manual page")->group("");
    // A reminder the game handed to the desktop when it quit: DUE (Unix seconds) TITLE TEXT.
    std::vector<std::string> reminder;
    app.add_option("--deliver-reminder", reminder, "Show a reminder at its time")
        ->expected(3)
        ->group("");
    CLI11_PARSE(app, argc, argv);
    if (manualPage) {
        std::fputs(ManualPage(app, HM_VERSION).c_str(), stdout);
        return 0;
    }
    if (reminder.size() == 3) {
        return platform::DeliverReminder(reminder[0], reminder[1], reminder[2]);
    }

    if (!dataDir.empty()) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(dataDir, ec);
        options.dataDir = ec ? std::filesystem::path(dataDir) : absolute;
    } else if (auto fallback = platform::DefaultDataDirFromEnvironment()) {
        options.dataDir = *fallback;
    } else {
        return Fail("No data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR.");
    }
    options.screenshot = screenshot;
    options.recordTouches = recordTouches;
    options.playTouches = playTouches;
    return Run(options);
}

} // namespace

// Nothing the game does may end in an uncaught exception: it is reported and the game quits.
int main(int argc, char* argv[])
{
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        return Fail(std::string("Unexpected error: ") + e.what());
    }
}
