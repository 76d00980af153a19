/*
 * Base fixture for the persistence tests, which resets shared state both before and after each
 * one. Derived fixtures that override SetUp or TearDown must call these versions.
 */
#pragma once
// A fresh in-memory store, a fixed clock and every persistence static reset, for each test.
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/LoadAndSave.h"
#include "persistence/OnlineServices.h"
#include "persistence/SaveGame.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override
    {
        ResetAll();
        engine::Clock::UseSystemClock();
    }

    static void ResetAll()
    {
        engine::PreferenceStore::SetInstance(nullptr);
        SaveGame::ResetStatics();
        OnlineServices::ResetStatics();
        LoadAndSave::ResetStatics();
        engine::log::ResetDebugSwitches();
        using namespace std::chrono;
        // Tuesday, 3 January 2023, 14:05:09 UTC; time stays there until a test moves it.
        engine::Clock::SetNow(sys_days{year{2023} / 1 / 3} + hours{14} + minutes{5} + seconds{9});
    }

    static engine::PreferenceStore& Store() { return engine::PreferenceStore::Instance(); }

    // "[a,a,...]" with n copies.
    static std::string List(const std::string& item, int n)
    {
        std::string text = "[";
        for (int i = 0; i < n; ++i) {
            // The comma precedes each item but the first: three copies of 1 give [1,1,1], and n =
            // 0 gives [].
            text += (i ? "," : "") + item;
        }
        return text + "]";
    }
};
