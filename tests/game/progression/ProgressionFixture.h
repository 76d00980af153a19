/*
 * Gives each test a game of its own: SetUp builds a host with a fixed clock and seed, and TearDown
 * drops it. The accessors reach through that one host into its game, catalogue, features, recorder
 * and save. NewGame replaces the host, so references taken from the accessors before it must not
 * be used after it.
 */
#pragma once
// A new headless game, progression features and all, at a fixed time and seed.
#include "engine/Clock.h"
#include "host/GameHost.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace progression_test {

using Location = Database::LocationTypes;
using Product = Database::Products;

inline engine::TimePoint StartTime()
{
    return engine::TimePoint{std::chrono::sys_days{std::chrono::year{2024} / 3 / 1}};
}

class ProgressionFixture : public ::testing::Test {
protected:
    void SetUp() override { NewGame(); }
    void TearDown() override { session.reset(); }

    void NewGame(std::uint64_t seed = 7)
    {
        // Dropped first because make_unique would otherwise build the new host while the old one
        // is still alive.
        session.reset();
        GameHostOptions options;
        options.seed = seed;
        options.now = StartTime();
        session = std::make_unique<GameHost>(options);
    }

    Gameplay& game() { return session->Game(); }
    Database& db() { return session->Catalogue(); }
    GameHost& host() { return *session; }
    Progression& features() { return session->Features(); }
    Homestead& homestead() { return features().GetHomestead(); }
    DailyPunchCard& card() { return features().GetDailyPunchCard(); }
    GameRecorder& recorder() { return session->Recorder(); }
    SaveGame& records() { return host().Records(); }

    // Fills the storage with what the next homestead level asks and the money it needs.
    void StockNextLevel()
    {
        const HomesteadLevels* next = homestead().GetNextLevelPrice();
        ASSERT_NE(next, nullptr);
        game().m_Storage = 1'000'000;
        for (std::size_t k = 0; k < 3; ++k) {
            if (next->m_Products[k] == Product::None) {
                // A None entry stands for money, counted in tens: a count of 50 adds 500.
                game().m_Money += static_cast<std::uint64_t>(next->m_ProductCount[k]) * 10u;
            } else {
                game().AddProduct(next->m_Products[k], next->m_ProductCount[k]);
            }
        }
    }

    std::unique_ptr<GameHost> session;
};

} // namespace progression_test
