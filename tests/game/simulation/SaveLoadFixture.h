#pragma once
// A headless game on a real store file in a temporary folder, with a fixed clock, a recorder of
// the catch-up overlay and the full saves from its start on, and the moves of a player who
// leaves and returns.
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "host/GameHost.h"
#include "support/TempPath.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class OverlayRecorder final : public GameRecorder {
public:
    void Connect(GameEvents& events)
    {
        GameRecorder::Connect(events);
        m_Shown = events.CatchupScreen.Subscribe([this](bool show) { m_Overlay.push_back(show); });
    }
    void Disconnect()
    {
        GameRecorder::Disconnect();
        m_Shown.Reset();
    }
    std::vector<bool> m_Overlay;

private:
    EventSubscription m_Shown;
};

class SaveLoadFixture : public ::testing::Test {
public:
    static engine::TimePoint StartTimeForTests() { return StartTime(); }

protected:
    using L = Database::LocationTypes;
    using P = Database::Products;

    static engine::TimePoint StartTime()
    {
        using namespace std::chrono;
        return sys_days{year{2023} / 1 / 3} + hours{14} + minutes{5} + seconds{9};
    }

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        folder = test_support::UniqueTempPath("hm_saveload_" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    void TearDown() override
    {
        Stop();
        std::filesystem::remove_all(folder);
    }

    // A game on the store file; `now` is the clock it starts at (the fixed start time first).
    void Start(bool continueGame = true)
    {
        GameHostOptions options;
        options.storeFile = folder / "preferences.db";
        options.now = m_Now;
        options.continueGame = continueGame;
        host = std::make_unique<GameHost>(options);
        hooks.Connect(game().Events());
    }

    // Ends the game as a kill would, keeping the clock for the next Start.
    void Stop()
    {
        if (host) {
            m_Now = engine::Clock::UtcNow();
            hooks.Disconnect();
            host.reset();
        }
    }

    // The player leaves (focus lost), the clock moves on, the player comes back: the catch-up
    // starts; `finish` steps frames until it has ended.
    void Away(std::chrono::seconds seconds, bool finish = true)
    {
        game().OnApplicationFocus(false);
        engine::Clock::Advance(seconds);
        game().OnApplicationFocus(true);
        if (finish) {
            host->FinishCatchup();
        }
    }

    Gameplay& game() { return host->Game(); }
    Database& db() { return host->Catalogue(); }
    SaveGame& records() { return host->Records(); }
    static engine::PreferenceStore& Store() { return engine::PreferenceStore::Instance(); }

    std::filesystem::path folder;
    std::unique_ptr<GameHost> host;
    OverlayRecorder hooks;
    engine::TimePoint m_Now = StartTime();
};
