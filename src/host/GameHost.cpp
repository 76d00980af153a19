#include "host/GameHost.h"

#include "core/Localization.h"
#include "engine/FrameDriver.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Routines.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "options/OptionsMenu.h"
#include "persistence/LoadAndSave.h"
#include "quests/QuestEvents.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// What the game keeps beside its objects: frame time, the controller's and the options' settings,
// the formatters' remembered texts, the save records' and the wallet's registrations, the load
// and save state.
void RegisterGameStatics()
{
    engine::Statics::Register("Time", &engine::Time::Reset);
    engine::Statics::Register("Gameplay", &Gameplay::ResetStatics);
    engine::Statics::Register("OptionsMenu", &OptionsMenu::ResetStatics);
    engine::Statics::Register("GameplayFormatters", &GameplayFormatters::ResetFormatterState);
    engine::Statics::Register("SaveGame", &SaveGame::ResetStatics);
    engine::Statics::Register("OnlineServices", &OnlineServices::ResetStatics);
    engine::Statics::Register("LoadAndSave", &LoadAndSave::ResetStatics);
}

} // namespace

GameHost::GameHost(GameHostOptions options) : m_Options(std::move(options))
{
    RegisterGameStatics();
    engine::Statics::ResetAll();
    engine::Random::Seed(m_Options.seed);
    if (m_Options.now) {
        engine::Clock::SetNow(*m_Options.now);
    }

    // The store first: every later step reads it.
    if (m_Options.storeFile) {
        engine::PreferenceStore::SetInstance(
            std::make_unique<engine::PreferenceStore>(*m_Options.storeFile));
    } else {
        engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
    }

    Localization::Reset();
    if (!m_Options.localizationFolder.empty()) {
        LocalizationLoader loader;
        loader.m_LocalizationFiles =
            LocalizationLoader::TablesInFolder(m_Options.localizationFolder);
        loader.LoadLocalizationFiles();
    }

    m_Scheduler = std::make_unique<engine::RoutineScheduler>();
    m_Driver = std::make_unique<engine::FrameDriver>(*m_Scheduler, m_Options.frameSeconds);
    m_Driver->SetCallback([this] { Frame(); });

    // The records are read before the controller exists; the wallet loads its balances.
    m_SaveGame = std::make_unique<SaveGame>();
    m_OnlineServices = std::make_unique<OnlineServices>();
    m_OnlineServices->OnEnable();

    m_Gameplay = std::make_unique<Gameplay>(&m_Wallet);
    if (m_Options.record) {
        m_Recorder.Connect(m_Gameplay->Events());
    }
    std::ranges::move(quest_events::Connect(*m_Gameplay), std::back_inserter(m_Connections));
    m_Connections.push_back(
        m_Gameplay->Events().OptionsDue.Subscribe([] { OptionsMenu::LoadOptions(); }));
    m_Gameplay->SetScheduler(m_Scheduler.get());
    m_CatalogueOk = m_Gameplay->OnEnable(m_Options.catalogueFolder);

    // The features and services join before play continues: loading reads the homestead and
    // the punch card.
    m_Progression = std::make_unique<Progression>(*m_Gameplay, *m_Scheduler, m_Options.sceneLoader);
    std::ranges::move(m_Progression->Connect(*m_Gameplay), std::back_inserter(m_Connections));
    m_Tips = std::make_unique<TipsManagement>(*m_Gameplay);
    std::ranges::move(m_Tips->Connect(), std::back_inserter(m_Connections));
    // Ad offer, reminders, analytics and the rate prompt.
    m_RateRecord = std::make_unique<SaveGameRateAppRecord>();
    m_Services = std::make_unique<GameServices>(*m_Gameplay, *m_Scheduler, *m_RateRecord);
    std::ranges::move(m_Services->Connect(), std::back_inserter(m_Connections));
    // Before the first frame the controller sets up the reminders and sends the analytics
    // state: the services hear it only once they are connected.
    m_Gameplay->Start();
    m_Services->Start();

    if (m_Options.continueGame) {
        Continue(m_Options.finishStartupCatchup);
    }
}

void GameHost::Continue(bool finishCatchup)
{
    m_Gameplay->ContinueGame(false);
    if (finishCatchup) {
        FinishCatchup();
    }
}

std::int64_t GameHost::FinishCatchup(std::int64_t maxFrames)
{
    // The frame in which the routine ends plays no production of its own, so that play starts
    // with the next frame the caller steps.
    std::int64_t frames = 0;
    m_PlayFrames = false;
    while (m_Gameplay->m_IsCatchingUp && frames < maxFrames) {
        m_Driver->Step(1);
        ++frames;
    }
    m_PlayFrames = true;
    return frames;
}

GameHost::~GameHost()
{
    m_Connections.clear();
    m_Recorder.Disconnect();
    m_Services.reset();
    m_RateRecord.reset();
    m_Tips.reset();
    m_Progression.reset();
    m_Gameplay.reset();
    m_OnlineServices.reset();
    m_SaveGame.reset();
    m_Driver.reset();
    m_Scheduler.reset();
    Localization::Reset();
    engine::PreferenceStore::SetInstance(nullptr);
    engine::Clock::UseSystemClock();
    engine::Statics::ResetAll();
}

const std::vector<std::string>& GameHost::CatalogueErrors() const
{
    return m_Gameplay->GetDatabase()->Errors();
}

void GameHost::SetFrameSeconds(float seconds)
{
    m_Driver->SetFrameSeconds(seconds);
}

float GameHost::FrameSeconds() const
{
    return m_Driver->FrameSeconds();
}

void GameHost::StepFrames(std::int64_t frames)
{
    for (std::int64_t i = 0; i < frames; ++i) {
        m_Driver->Step(1);
    }
}

std::int64_t GameHost::StepSeconds(double seconds)
{
    return m_Driver->StepSeconds(seconds);
}

void GameHost::Frame()
{
    const double frame = engine::Time::DeltaTime();
    m_ElapsedSeconds += frame;
    // The injected clock moves with play, in whole seconds.
    if (engine::Clock::IsInjected()) {
        m_ClockRemainder += frame;
        const double whole = std::floor(m_ClockRemainder);
        if (whole >= 1.0) {
            engine::Clock::Advance(std::chrono::seconds(static_cast<std::int64_t>(whole)));
            m_ClockRemainder -= whole;
        }
    }
    if (m_PlayFrames) {
        m_Gameplay->Update();
    }
}
