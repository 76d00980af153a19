#include "ui/GameApp.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Database.h"
#include "core/GameplayFormatters.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "host/GameHost.h"
#include "options/OptionsMenu.h"
#include "platform/DesktopAccessibility.h"
#include "platform/DeviceLanguage.h"
#include "platform/Events.h"
#include "platform/FrameLimiter.h"
#include "platform/Memory.h"
#include "platform/Window.h"
#include "platform/WindowPlacement.h"
#include "services/GameServices.h"
#include "simulation/Gameplay.h"
#include "ui/DesktopServices.h"
#include "ui/GameWindow.h"
#include "ui/LanguageChoice.h"
#include "ui/Preloader.h"
#include "ui/TouchSimulatorPlayer.h"
#include "ui/WindowKeeper.h"
#include "ui/guidance/HelpArrow.h"
#include "ui/guidance/HelpWindow.h"
#include "ui/guidance/TipsScreens.h"
#include "ui/menus/Menus.h"
#include "ui/screens/castle/QuestsScreen.h"
#include "ui/screens/homestead/HomesteadScreen.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/main/MainScreen.h"
#include "ui/screens/mapview/MapViewScreen.h"
#include "ui/screens/mapview/PlaceholderScreen.h"
#include "ui/screens/market/MarketScreen.h"
#include "ui/screens/merchant/MerchantScreen.h"
#include "ui/screens/moregames/MoreGamesScreen.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/screens/princess/PrincessScreen.h"
#include "ui/screens/restart/RestartRewardsScreen.h"
#include "ui/screens/restart/RestartScene.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/InterfaceEvents.h"
#include "ui/windows/AwayReportWindow.h"
#include "ui/windows/BuildingInfoWindow.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/ExtendStorageWindow.h"
#include "ui/windows/Overlays.h"
#include "ui/windows/PlaceholderWindow.h"
#include "ui/windows/RateAppWindow.h"
#include "ui/windows/ResetGameWindow.h"
#include "ui/windows/SaveTroubleNotice.h"
#include "ui/windows/ShowcaseVideoPlayer.h"
#include "ui/windows/TextInputField.h"
#include "ui/windows/WatchAdWindow.h"

#include <random>

float GameApp::PortraitAspectLimit(ScreenSystem::ScreenId screen)
{
    using ScreenId = ScreenSystem::ScreenId;
    // The title's landscape and the map grow with the window; every other screen was laid out
    // for a phone or a tablet held upright and keeps that shape, between bars of the backdrop.
    const bool fills =
        screen == ScreenId::Main || screen == ScreenId::MapView || screen == ScreenId::None;
    return fills ? 0.0f : kPortraitMaxAspect;
}

void GameApp::RegisterInterfaceResources(ScreenSystem::Registry& registry)
{
    overlays::RegisterScreenSystemResources(registry);
    MainScreen::Register(registry);
    MapViewScreen::Register(registry);
    GameWorld::Register(registry);
    BuyLocationWindow::Register(registry);
    ExtendStorageWindow::Register(registry);
    AwayReportWindow::Register(registry);
    menus::Register(registry);
    MarketScreen::Register(registry);
    LocationScreen::Register(registry);
    BuildingInfoWindow::Register(registry);
    WatchAdWindow::Register(registry);
    HomesteadScreen::Register(registry);
    PrincessScreen::Register(registry);
    ResetGameWindow::Register(registry);
    RestartRewardsScreen::Register(registry);
    RateAppWindow::Register(registry);
    MerchantScreen::Register(registry);
    MoreGamesScreen::Register(registry);
    restart_scene::Register(registry);
    QuestsScreen::Register(registry);
    OptionsMenuWindow::Register(registry);
    HelpArrow::Register(registry);
    HelpWindow::Register(registry);
    // Last: stand-ins only where no real screen or window registered itself.
    PlaceholderScreen::RegisterMissing(registry);
    PlaceholderWindow::RegisterMissing(registry);
}

GameApp::GameApp(GameAppOptions options) : m_Options(std::move(options))
{
    platform::ReturnLargeBlocksWhenFreed();
    engine::RoutineScheduler::ResetInstance();
    GameWindow::ResetPanelDepth();
    GameWorld::ResetStatics();
    AwayReportWindow::ResetStatics();
    m_Root = std::make_unique<ui::UiRoot>(
        ui::UiResources::FromAssets(m_Options.assetsDir, m_Options.pictureCache));
    if (m_Options.startPixels) {
        Resize(m_Options.startPixels->x, m_Options.startPixels->y);
    }
    if (m_Options.withGame) {
        // The whole game as the host assembles it; the title screen continues it once the
        // screens exist.
        GameHostOptions host;
        host.storeFile = m_Options.storeFile;
        host.seed = m_Options.seed ? *m_Options.seed : std::random_device{}();
        host.catalogueFolder = m_Options.assetsDir / "data";
        host.localizationFolder = m_Options.assetsDir / "localization";
        host.continueGame = false;
        host.record = false;
        // A restart or an import reloads the game behind the interface's loading scene.
        m_SceneLoader = std::make_unique<InterfaceSceneLoader>();
        host.sceneLoader = m_SceneLoader.get();
        m_Host = std::make_unique<GameHost>(std::move(host));
        if (!m_Host->CatalogueOk()) {
            engine::log::Error("[App] The catalogue could not be read; the game cannot be "
                               "played.");
        }
        m_Interface = interface_events::Connect(m_Host->Game());
    } else {
        engine::PreferenceStore::SetInstance(
            m_Options.storeFile ? std::make_unique<engine::PreferenceStore>(*m_Options.storeFile)
                                : std::make_unique<engine::PreferenceStore>());
    }
    // The screen stays drawn in a layer of its own; effects, menus and windows draw over it.
    m_Root->SetCachedLayerDepth(ScreenSystem::kScreenEffectsDepth);
    // While the reader is on, amounts are written out so that they can be spoken.
    GameplayFormatters::SetScreenReaderHooks(
        [] { return Orvane_AccessibilityManager::IsEnabled(); },
        [](std::uint64_t number) {
            return Orvane_AccessibilityManager::FormatNumberToCurrentLocale(number);
        });
}

GameApp::~GameApp()
{
    GameplayFormatters::SetScreenReaderHooks({}, {});
    if (m_Host) {
        m_Host->Services().Offer().SetPresenter(nullptr);
        m_Host->Services().RatePrompt().SetPresenter(nullptr);
    }
    if (TipsManagement* tips = Tips(); tips != nullptr && m_TipsScreens) {
        tips->SetView(nullptr);
    }
    m_Screens.reset();
    m_Root.reset();
    if (m_Host) {
        m_Host->Game().OnApplicationQuit();
    }
    m_Interface.clear();
    m_Host.reset();
    engine::RoutineScheduler::ResetInstance();
}

Gameplay* GameApp::Game()
{
    return m_Host ? &m_Host->Game() : nullptr;
}

TipsManagement* GameApp::Tips()
{
    if (!m_Options.guidance) {
        return nullptr;
    }
    return m_Host ? &m_Host->Tips() : TipsManagement::Instance();
}

void GameApp::OnApplicationFocus(bool focus)
{
    if (m_Host) {
        m_Host->Game().OnApplicationFocus(focus);
    }
    if (m_Host) {
        m_Host->Services().OnApplicationFocus(focus);
    }
}

void GameApp::OnApplicationPause(bool paused)
{
    if (m_Host) {
        m_Host->Game().OnApplicationPause(paused);
        m_Host->Services().OnApplicationPause(paused);
    }
}

void GameApp::OnWindowEvents(const platform::FrameEvents& events)
{
    const bool wasOutOfSight = m_OutOfSight;
    m_OutOfSight = events.minimised || (m_OutOfSight && !events.restored && !events.focusGained);
    if (m_OutOfSight == wasOutOfSight) {
        return;
    }
    if (m_OutOfSight) {
        OnApplicationFocus(false);
        OnApplicationPause(true);
    } else {
        OnApplicationPause(false);
        OnApplicationFocus(true);
    }
}

void GameApp::ChooseLanguage()
{
    const std::string device =
        m_Options.deviceLocale ? *m_Options.deviceLocale : platform::PreferredLocaleTag();
    m_Language = ui::LanguageChoice::ApplyAtStart(engine::PreferenceStore::Instance(), device);
    if (!m_Options.language.empty()) {
        const std::string asked = ui::LanguageChoice::FromNameOrCode(m_Options.language);
        if (asked.empty()) {
            engine::log::Warning("[Localization] '{}' is no language the game offers; playing "
                                 "in {}.",
                                 m_Options.language, m_Language);
        } else {
            // A language from the command line is for this run only; it is not stored.
            Localization::SetLanguage(asked);
            m_Language = asked;
        }
    }
}

void GameApp::Start(SDL_Renderer* renderer)
{
    if (m_Started) {
        return;
    }
    m_Started = true;

    // The game's host has read the same tables already.
    if (!m_Host) {
        Localization::Reset();
        LocalizationLoader loader;
        loader.m_LocalizationFiles =
            LocalizationLoader::TablesInFolder(m_Options.assetsDir / "localization");
        loader.LoadLocalizationFiles();
    }

    ChooseLanguage();

    ScreenSystem::Registry& registry = ScreenSystem::Resources();
    RegisterInterfaceResources(registry);

    ScreenSystem::AppHooks hooks;
    hooks.quit = [this] { m_Quit = true; };
    hooks.isCatchingUp = [this] { return m_Host && m_Host->Game().IsCatchingUp(); };
    m_Screens = std::make_unique<ScreenSystem>(*m_Root, Scheduler(), std::move(hooks));

    // The first screens draw once out of sight, so their pictures and texts are ready.
    if (!m_Options.preload.empty()) {
        auto& preloader = m_Root->Tree().Add<AssetGPULoader>();
        preloader.m_PreloadObjects = m_Options.preload;
        m_Screens->m_PreloadRoot = preloader.Handle();
        // Only the copies draw: the layers built so far (the world map among them) wait for
        // a frame that shows them.
        std::vector<ui::Widget*> layers;
        for (const auto& child : m_Root->Tree().Children()) {
            if (child.get() != &preloader && child->IsVisible()) {
                child->SetVisible(false);
                layers.push_back(child.get());
            }
        }
        m_Root->Update(0.0f);
        if (renderer != nullptr) {
            m_Root->Render(renderer);
        }
        for (ui::Widget* layer : layers) {
            layer->SetVisible(true);
        }
    }
    m_Screens->Awake();
    if (m_Host) {
        m_AdScreens = std::make_unique<WatchAdScreens>();
        m_Host->Services().Offer().SetPresenter(m_AdScreens.get());
        m_RateScreens = std::make_unique<RateAppScreens>();
        m_Host->Services().RatePrompt().SetPresenter(m_RateScreens.get());
        m_Host->Services().RatePrompt().SetScreenReaderQuery(
            [] { return Orvane_AccessibilityManager::IsEnabled(); });
    }
    if (TipsManagement* tips = Tips()) {
        m_TipsScreens = std::make_unique<TipsScreens>();
        tips->SetView(m_TipsScreens.get());
    }
}

void GameApp::Resize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight)
{
    m_Root->Resize(pixelWidth, pixelHeight, windowWidth, windowHeight);
    // Until the title is drawn, its pictures are made beside whatever else comes before.
    if (!m_Started && m_Options.startPixels) {
        MainScreen::PrefetchPictures(*m_Root);
    }
}

void GameApp::Frame(const std::vector<SDL_Event>& input, bool backKey, float dt)
{
    engine::Time::BeginFrame(dt);
    for (const SDL_Event& event : input) {
        if (TextInputField::RouteKey(*m_Root, event)) {
            continue;
        }
        // Escape is the back key, which the screen system hands to the screen.
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            continue;
        }
        m_Root->HandleEvent(event);
    }
    if (backKey) {
        m_Screens->OnBackKeyDown();
    }
    m_Screens->Update();
    m_Root->SetMaxAspect(PortraitAspectLimit(ScreenSystem::GetCurrentScreenID()));
    Scheduler().Update();
    if (m_Host) {
        // The game's routines (the catch-up) run on the game's own scheduler.
        m_Host->Scheduler().Update();
        m_Host->Game().Update();
        TellOfFailingSave();
    }
    m_Root->SetComfort(PlayersComfort());
    // The tutorial waits while the title screen is up.
    const ScreenSystem::ScreenId screen = ScreenSystem::GetCurrentScreenID();
    if (TipsManagement* tips = Tips(); tips != nullptr && m_TipsScreens &&
                                       screen != ScreenSystem::ScreenId::Main &&
                                       screen != ScreenSystem::ScreenId::None) {
        tips->Update(engine::Time::DeltaTime());
        m_TipsScreens->Frame(engine::Time::DeltaTime());
    }
    m_Root->Update(engine::Time::DeltaTime());
}

ui::Comfort GameApp::PlayersComfort()
{
    const OptionsMenu::HollowmereSettings& settings = OptionsMenu::m_GameSettings;
    return {settings.Accessibility_ReducedMotion, settings.Accessibility_LargerText,
            settings.Accessibility_HighContrast};
}

void GameApp::TellOfFailingSave()
{
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    const bool failing = store.LastFlushFailed() && !store.CannotSave();
    if (failing && !m_ToldSaveFailing) {
        if (const auto notice =
                save_trouble_notice::DuringPlay(GatherSaveTrouble(store, &m_Host->Records()))) {
            ScreenSystem::ShowConfirmationWindow(notice->heading, notice->text, false, {}, {});
        }
    }
    m_ToldSaveFailing = failing;
}

void GameApp::Render(SDL_Renderer* renderer)
{
    // Chinese, Japanese and Korean texts each draw their Han characters from their own face.
    m_Root->Resources().fonts.SetLanguage(Localization::GetLanguage());
    m_Root->SetComfort(PlayersComfort());
    m_Root->Render(renderer, ui::Color::Rgb(0x10, 0x10, 0x24));
    // Now and then the heap's free pages go back to the system (a few milliseconds, once in
    // ten seconds of play).
    if (++m_FramesDrawn % kFramesBetweenTrims == 0) {
        platform::ReturnFreedMemory();
    }
}

int GameApp::RunInWindow(platform::Window& window, GameAppOptions options, int frames,
                         const std::filesystem::path& screenshot,
                         const std::function<bool()>& raiseRequested)
{
    const std::filesystem::path dataDir =
        options.storeFile ? options.storeFile->parent_path() : std::filesystem::path();
    const std::filesystem::path sounds = options.assetsDir / "sounds";
    std::optional<TouchSimulatorPlayer> touches;
    if (!options.recordTouches.empty()) {
        touches = TouchSimulatorPlayer::Recorder(options.recordTouches);
    } else if (options.playTouches) {
        touches = TouchSimulatorPlayer::Player(std::move(*options.playTouches));
    }
    if (touches) {
        // The seed the test games play with, so a recording replays there as it was played.
        options.seed = GameHostOptions{}.seed;
    }
    // A window put back where the last start left it may take another size before the title
    // opens; its pictures are then made again at that size.
    options.startPixels = window.OutputSize();
    GameApp app(std::move(options));
    // Voice, screen reader, sound, reminders: before the first screen, so it can be read.
    ui::DesktopServices desktop(app.Root(), dataDir, sounds, frames <= 0);
    OptionsMenu::ApplyScreenReaderAtStart(app.m_Options.screenReader,
                                          platform::DesktopScreenReaderEnabled());
    platform::SetWindowIcon(window.Handle(),
                            {platform::kWindowIconPng, platform::kWindowIconPngSize});
    WindowKeeper keeper(window.Handle());
    const bool remember = app.m_Options.rememberWindow;
    if (remember) {
        keeper.Restore();
    }
    SDL_ShowWindow(window.Handle());
    SDL_Point pixels = window.OutputSize();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window.Handle(), &windowWidth, &windowHeight);
    app.Resize(pixels.x, pixels.y, windowWidth, windowHeight);
    app.Start(window.Renderer());

    platform::FrameLimiter limiter(engine::Time::kTargetFrameRate);
    std::string voiceLanguage;
    bool minimised = false;
    float dt = 1.0f / engine::Time::kTargetFrameRate;
    for (int frame = 1;; ++frame) {
        const platform::FrameEvents events = platform::PumpEvents(window.Handle());
        if (events.quit) {
            // As a phone pauses an app before it is closed: the reminders of the time away are
            // scheduled, and the desktop services hand them over when they go.
            if (frames <= 0 && !app.IsOutOfSight()) {
                app.OnApplicationPause(true);
            }
            break;
        }
        if (raiseRequested && frame % 20 == 0 && raiseRequested()) {
            SDL_RestoreWindow(window.Handle());
            SDL_RaiseWindow(window.Handle());
        }
        keeper.Frame(events.input);
        // Out of sight the game saves, sets its reminders and stops; back in view it withdraws
        // them and catches up the time away.
        app.OnWindowEvents(events);
        minimised = app.IsOutOfSight();
        limiter.SetSleeping(!window.HasVsync() || minimised);
        pixels = window.OutputSize();
        SDL_GetWindowSize(window.Handle(), &windowWidth, &windowHeight);
        app.Resize(pixels.x, pixels.y, windowWidth, windowHeight);

        // The video over everything takes the back key before any window or screen.
        ShowcaseVideoPlayer* video = desktop.ShowcasePlayer();
        const bool back = events.back && !(video != nullptr && video->OnBack());
        std::vector<SDL_Event> input = events.input;
        if (touches) {
            touches->Frame(dt, {windowWidth, windowHeight}, input);
        }
        app.Frame(input, back, dt);
        // The voice speaks the language the texts are in, also after a change in the options.
        if (Localization::GetLanguage() != voiceLanguage) {
            voiceLanguage = Localization::GetLanguage();
            desktop.SetLanguage(voiceLanguage);
        }
        desktop.Frame(dt);
        if (app.QuitRequested()) {
            if (frames <= 0 && !app.IsOutOfSight()) {
                app.OnApplicationPause(true);
            }
            break;
        }
        if (!minimised) {
            app.Render(window.Renderer());
            if (touches) {
                touches->DrawFingerMarker(window.Renderer(), {windowWidth, windowHeight});
            }
        }
        if (frames > 0 && frame >= frames) {
            std::string error;
            if (!screenshot.empty() && !window.SaveScreenshot(screenshot, error)) {
                engine::log::Error("[App] {}", error);
                return 1;
            }
            window.Present();
            break;
        }
        window.Present();
        const float measured = limiter.EndFrame();
        // Recording and playing touches step the game by whole frames: a touch lands on the same
        // frame of the same game however fast the machine draws.
        dt = touches ? 1.0f / engine::Time::kTargetFrameRate : measured;
    }
    if (remember) {
        keeper.Remember();
    }
    if (touches) {
        touches->Finish();
    }
    return 0;
}
