// The offline catch-up: measures the time since the last full save and simulates it step by
// step over frames, while the frame loop stays idle; and the time stamps it measures with.
#include "simulation/Catchup.h"

#include "boosts/QuickBoost.h"
#include "engine/Log.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <chrono>

namespace {

// The stamp and the bank live in the low-frequency record; without records there is no stamp
// to measure from and nothing is caught up.
save_records::PlayerData_LowFrequency* LowFrequency()
{
    return SaveGame::saveGame != nullptr ? &SaveGame::saveGame->playerData_LowFrequency : nullptr;
}

// When to look for a quiet span: at every step while they come, less and less often while the
// game keeps busy (the look visits every building).
class QuietSpans {
public:
    std::int32_t Next(const Gameplay& game, std::int32_t limit)
    {
        if (m_Wait > 0) {
            --m_Wait;
            return 0;
        }
        const std::int32_t quiet = game.QuietSteps(limit);
        if (quiet >= kWorthIt) {
            m_Backoff = 1;
            return quiet;
        }
        m_Backoff = std::min(m_Backoff * 2, kLongestWait);
        m_Wait = m_Backoff;
        return 0;
    }

private:
    static constexpr std::int32_t kWorthIt = 2;
    static constexpr std::int32_t kLongestWait = 64;
    std::int32_t m_Wait = 0;
    std::int32_t m_Backoff = 1;
};

} // namespace

engine::TimePoint Gameplay::ParseTimeStamp(std::string_view text)
{
    if (text.empty()) {
        return GetNow();
    }
    if (const auto parsed = engine::ParseRfc1123(text)) {
        return *parsed;
    }
    engine::log::Error("Could not parse timestamp: {}", text);
    return GetNow();
}

double Gameplay::GetTimeSinceTimeStampInSec(std::string_view text, bool capToMax)
{
    const auto since = std::chrono::duration<double>(GetNow() - ParseTimeStamp(text)).count();
    if (capToMax && since >= GetMaxCatchUpTimeInSecs()) {
        return GetMaxCatchUpTimeInSecs();
    }
    return since;
}

void Gameplay::SetScheduler(engine::RoutineScheduler* scheduler)
{
    m_Scheduler = scheduler;
}

void Gameplay::StartCatchup(bool saveWhenDone)
{
    engine::RoutineScheduler& scheduler =
        m_Scheduler != nullptr ? *m_Scheduler : engine::RoutineScheduler::Instance();
    // A second start while one runs would end at once; the running one keeps its handle.
    if (m_IsCatchingUp && scheduler.IsRunning(CatchupHandle)) {
        return;
    }
    CatchupHandle = scheduler.Start(_Catchup_Production(this, saveWhenDone), this);
}

void Gameplay::StopCatchup()
{
    engine::RoutineScheduler& scheduler =
        m_Scheduler != nullptr ? *m_Scheduler : engine::RoutineScheduler::Instance();
    scheduler.Stop(CatchupHandle);
    CatchupHandle = {};
    m_IsCatchingUp = false;
    // Screens would otherwise never refresh again.
    m_NoScreenUpdate = false;
    m_ActiveReport = nullptr;
    m_Events.CatchupScreen.Raise(false);
    SaveLowFrequencyRecord();
}

void Gameplay::CatchupStep(float seconds)
{
    const std::uint64_t moneyBefore = m_Money;
    UpdateProduction(seconds);
    AfterCatchupStep(seconds, moneyBefore);
}

void Gameplay::QuietCatchupStep()
{
    const std::uint64_t moneyBefore = m_Money;
    m_BoostsAndUpgrades.UpdateQuickBoosts(catchup::kStepSeconds);
    AfterCatchupStep(catchup::kStepSeconds, moneyBefore);
}

void Gameplay::AfterCatchupStep(float seconds, std::uint64_t moneyBefore)
{
    // Nothing but the bag of gold pays money while the game catches up.
    if (m_Money > moneyBefore) {
        m_CatchupReport->AddBagOfGold(m_Money - moneyBefore);
    }
    m_CatchupReport->SetElapsed(m_CatchupReport->SecondsSimulated() + seconds);
    for (std::size_t i = 0; i < m_ReportBoosts.size(); ++i) {
        const QuickBoostSlot* slot = m_ReportBoosts[i] != nullptr
                                         ? m_BoostsAndUpgrades.GetBoostSlot(static_cast<int>(i))
                                         : nullptr;
        if (slot != nullptr && slot->GetQuickBoost() != m_ReportBoosts[i]) {
            m_CatchupReport->BoostEnded(static_cast<std::int32_t>(i), m_ReportBoosts[i]->GetID());
            m_ReportBoosts[i] = nullptr;
        }
    }
    if (m_CatchupReport->StorageFullAt() < 0.0 && IsStorageFull()) {
        m_CatchupReport->StorageFilled();
    }
}

engine::Routine Gameplay::_Catchup_Production(Gameplay* game, bool saveWhenDone)
{
    if (game->m_IsCatchingUp || LowFrequency() == nullptr) {
        co_return;
    }
    game->m_IsCatchingUp = true;

    co_await engine::WaitFrames{catchup::kSettleFrames};
    if (LowFrequency() == nullptr) {
        game->m_IsCatchingUp = false;
        co_return;
    }
    if (GetTimeSinceTimeStampInSec(LowFrequency()->m_TimeOfLastSave, true) >
        catchup::kOverlayAtStartSeconds) {
        engine::log::Info("Showing loading screen, because we think more than 10 seconds have "
                          "passed");
        game->m_Events.CatchupScreen.Raise(true);
    }
    co_await engine::WaitSeconds{catchup::kSettleSeconds};
    if (LowFrequency() == nullptr) {
        game->m_IsCatchingUp = false;
        game->m_Events.CatchupScreen.Raise(false);
        co_return;
    }

    // The records live as long as the game; a host that replaces them stops the routine first.
    auto& low = *LowFrequency();
    if (low.m_TimeOfLastSave.empty()) {
        // A new game: nothing to catch up, the clock starts now.
        low.m_TimeOfLastSave = GetTimeStamp();
        low.m_TimeToCatchup = 0.0;
        game->SaveLowFrequencyRecord();
        game->m_IsCatchingUp = false;
        game->m_Events.CatchupScreen.Raise(false);
        co_return;
    }

    const double away = GetTimeSinceTimeStampInSec(low.m_TimeOfLastSave, true);
    if (away < 0.0) {
        // The stamp stays; the next full save replaces it.
        engine::log::Warning("DATE TIME ERROR: Data mismatch - new date earlier than date of last "
                             "play. Supposed now: {} Last Save: {}",
                             GetTimeStamp(),
                             engine::FormatRfc1123(ParseTimeStamp(low.m_TimeOfLastSave)));
    } else {
        low.m_TimeOfLastSave = GetTimeStamp();
        // Bounded, so that the steps below always end and full saves come back.
        low.m_TimeToCatchup =
            save_records::PlayerData_LowFrequency::BoundedTimeToCatchup(low.m_TimeToCatchup + away);
        game->SaveLowFrequencyRecord();

        if (low.m_TimeToCatchup >= catchup::kMinimumSeconds) {
            game->m_Events.AdOfferPacingReset.Raise();
            if (low.m_TimeToCatchup > catchup::kOverlaySeconds) {
                game->m_Events.CatchupScreen.Raise(true);
            }
            game->m_NoScreenUpdate = true;
            game->m_CatchupReport->Begin(low.m_TimeToCatchup);
            for (std::size_t i = 0; i < game->m_ReportBoosts.size(); ++i) {
                const QuickBoostSlot* slot =
                    game->m_BoostsAndUpgrades.GetBoostSlot(static_cast<int>(i));
                game->m_ReportBoosts[i] = slot != nullptr ? slot->GetQuickBoost() : nullptr;
            }
            for (const auto& location : game->m_AllLocations) {
                for (const auto& building : location->m_AllBuildings) {
                    building->m_WaitReported = false;
                }
            }
            game->m_ActiveReport = game->m_CatchupReport.get();

            std::int32_t counter = 0;
            QuietSpans spans;
            while (low.m_TimeToCatchup > catchup::kStepSeconds) {
                // Within the frame's steps and the bank's.
                std::int32_t quiet = spans.Next(*game, catchup::kStepsPerFrame - counter);
                double bank = low.m_TimeToCatchup;
                std::int32_t steps = 0;
                for (; steps < quiet && bank > catchup::kStepSeconds; ++steps) {
                    bank -= catchup::kStepSeconds;
                }
                quiet = steps;
                game->SkipQuietSteps(quiet);
                for (std::int32_t i = 0; i < std::max(quiet, 1); ++i) {
                    if (quiet > 0) {
                        game->QuietCatchupStep();
                    } else {
                        game->CatchupStep(catchup::kStepSeconds);
                    }
                    // The step is taken off the bank before the frame ends, so a stop while
                    // waiting never simulates it twice.
                    low.m_TimeToCatchup -= catchup::kStepSeconds;
                    ++counter;
                }
                if (counter == catchup::kStepsPerFrame) {
                    counter = 0;
                    co_await engine::NextFrame();
                }
            }
            if (low.m_TimeToCatchup > 0.0) {
                game->CatchupStep(static_cast<float>(low.m_TimeToCatchup));
            }
            game->m_ActiveReport = nullptr;
            game->m_NoScreenUpdate = false;
            low.m_TimeToCatchup = 0.0;
            game->SaveLowFrequencyRecord();
            if (saveWhenDone) {
                game->WriteFullSave();
            }
            co_await engine::NextFrame();
        }
    }
    game->m_IsCatchingUp = false;
    game->m_Events.CatchupScreen.Raise(false);
}
