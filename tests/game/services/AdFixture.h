#pragma once
// A controller without a catalogue, the ad system with two scripted providers and the offer,
// stepped frame by frame the way the game's loop steps them.
#include "core/Localization.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "engine/testing/RecordingServices.h"
#include "services/AdOffer.h"
#include "services/AdSystem.h"
#include "simulation/GameRecorder.h"
#include "simulation/Gameplay.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class RecordingAdPresenter final : public AdOfferPresenter {
public:
    void PlayGemPopupAnimation(bool singleGem) override { popups.push_back(singleGem); }
    void ShowWatchAdWindow(bool doubleUp) override { windows.push_back(doubleUp); }
    std::vector<bool> popups;  // true: one gem
    std::vector<bool> windows; // true: double-up form
};

class AdFixture : public ::testing::Test {
protected:
    using Codes = AdSystem::VideoResultCodes;
    using Scripted = engine::testing::ScriptedRewardedVideo;

    void SetUp() override
    {
        recorder.Connect(gameplay.Events());
        engine::Services::Reset();
        engine::Time::Reset();
        auto first = std::make_unique<Scripted>();
        auto second = std::make_unique<Scripted>();
        first->ready = false;
        first->loadMakesReady = false;
        second->ready = false;
        second->loadMakesReady = false;
        video0 = first.get();
        video1 = second.get();
        engine::Services::SetRewardedVideo(0, std::move(first));
        engine::Services::SetRewardedVideo(1, std::move(second));
        ASSERT_TRUE(Localization::LoadTableText(
            "KEY,English\nAccessibility_YouGainedXXGems,You gained XX gems\n", "t.csv", true));
        ads = std::make_unique<AdSystem>();
        offer = std::make_unique<AdOffer>(gameplay, scheduler, &presenter);
        ads->Start();
        Frame(0.0f); // consent is not required: the providers start at once
    }

    void TearDown() override
    {
        offer.reset();
        ads.reset();
        engine::Services::Reset();
        engine::Time::Reset();
        Localization::Reset();
    }

    // One frame of the game: scheduler, ad system, then the controller's ad timer.
    void Frame(float dt)
    {
        engine::Time::BeginFrame(dt);
        scheduler.Update();
        ads->Update(dt);
        offer->UpdateAdTimer(dt);
        elapsed += dt;
    }
    void Step(double seconds, float dt = 0.05f)
    {
        const double end = elapsed + seconds;
        while (elapsed < end - 1e-6) {
            Frame(dt);
        }
    }
    // Steps until the offer's visibility changes; the time of the change, or -1 past the limit.
    double StepUntilOfferIs(bool active, double limitSeconds, float dt = 0.05f)
    {
        const double end = elapsed + limitSeconds;
        while (elapsed < end) {
            Frame(dt);
            if (offer->m_AdOfferActive == active) {
                return elapsed;
            }
        }
        return -1.0;
    }

    Gameplay gameplay;
    GameRecorder recorder;
    engine::RoutineScheduler scheduler;
    RecordingAdPresenter presenter;
    std::unique_ptr<AdSystem> ads;
    std::unique_ptr<AdOffer> offer;
    Scripted* video0 = nullptr;
    Scripted* video1 = nullptr;
    double elapsed = 0.0;
};
