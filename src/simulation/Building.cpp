/*
 * Runs a building's production as a countdown. OnPerformAction starts a cycle: it checks product
 * and ingredients, sets the timer and takes the ingredients from the shared stock. UpdatePasses
 * runs the timer down, delivers the product and, for an automated building, starts the next cycle
 * while worker time remains. Time beyond the end of an automated cycle is carried into the next
 * one. A failed ingredient check is remembered, so a waiting building need not repeat it until the
 * stock changes.
 */
#include "simulation/Building.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"

#include <algorithm>

namespace {

// Stock equal to the capacity counts as full; without a game there is no limit.
bool StorageHasRoom()
{
    const Gameplay* game = Gameplay::Instance();
    return game == nullptr || game->m_StorageUsed < game->GetStorage();
}

// Tells the catch-up report where production stops.
void ReportStop(DatabaseIdentifiers::LocationTypes location, CatchupReport::StopReason reason)
{
    if (Gameplay* game = Gameplay::Instance()) {
        game->ReportProductionStopped(location, reason);
    }
}

} // namespace

// Must run before Load, because it resets the product to None and sets the department, index and
// recipe need, which the saved state does not hold. m_Manual is read here, so it has to be set
// beforehand.
void Building::InitBuildingh(LocationTypes department, std::int32_t index)
{
    m_DepartmentType = department;
    m_Product = Products::None;
    const Database* db = Database::Instance();
    m_NeedsRecipe = db != nullptr && db->DepartmentRequiresRecipes(department);
    m_Index = index;
    if (m_Manual) {
        m_Interactable = false;
    }
}

void Building::SelectProduct(Products product)
{
    // Choosing the current product again must not reset a cycle in progress.
    if (product == m_Product) {
        return;
    }
    // A running cycle is dropped; what it consumed stays consumed.
    m_Product = product;
    m_ActionTimer = 0.0f;
    m_ProgressValue = 0.0f;
    if (m_Manual) {
        m_Interactable = true;
    }
}

bool Building::OnManual_ButtonPressed()
{
    if (!m_Manual) {
        return OnWorkerWakeUp_ButtonPressed(true, true);
    }
    if (!OnPerformAction()) {
        return false;
    }
    // Also reached when the press only sped up a running cycle, since OnPerformAction returns true
    // for that too.
    if (Gameplay* game = Gameplay::Instance()) {
        game->Events().ManualWorkDone.Raise(m_DepartmentType);
    }
    return true;
}

bool Building::OnPerformAction()
{
    if (m_Product == Products::None) {
        return false;
    }
    // A manual building locks its button while a cycle runs, so a press in that state means hurry
    // up. It counts as success even if the speed-up delay refuses the cut.
    if (m_Manual && !m_Interactable) {
        SpeedUpProduction();
        return true;
    }
    const Database* db = Database::Instance();
    m_ProgressValue = 0.0f;
    // Waiting buildings retry at every update, so the ingredients are checked before the
    // modifier queries; a cycle that cannot start discards its carry either way.
    if (!HasIngredientsNow()) {
        NoteShortOfIngredients();
        return false;
    }
    m_WaitReported = false;
    Gameplay* game = Gameplay::Instance();
    // The game's own cycle figures are used only if the game works from the same Database;
    // otherwise the Database is asked directly, and without one a cycle takes 1 second and yields
    // 1 piece.
    const bool stepCache = game != nullptr && db != nullptr && db == game->GetDatabase();
    const float d = stepCache       ? game->CycleTime(m_Product)
                    : db != nullptr ? db->GetProductionTime(m_Product)
                                    : 1.0f;
    m_ActionDuration = d;
    // Time already spent shortens the new cycle: a duration of 10 with a carry of 3 leaves 7. With
    // a duration of 2 and a carry of 5 the cycle is used up at once and a carry of 3 remains for
    // the next pass.
    if (!m_Manual && m_CarryOvertime > 0.0f) {
        const float c = m_CarryOvertime;
        m_CarryOvertime = 0.0f;
        m_ActionDuration = d - c;
        if (m_ActionDuration < 0.0f) {
            m_CarryOvertime = c - d;
            engine::log::Warning(
                "Carry over time was larger than action duration - this is practically "
                "impossible. carryOverTime was {:.2f} and actionduration was {:.2f} increased "
                "m_CarryOvertime to {:.2f}",
                c, d, m_CarryOvertime);
        }
    }
    m_ProductCount = stepCache       ? game->CycleCount(m_Product)
                     : db != nullptr ? db->GetProductionCount(m_Product)
                                     : 1;
    if (m_Manual) {
        m_Interactable = false;
    }
    // Ingredients are paid for at the start, so they are gone even if the cycle is dropped later.
    if (m_NeedsRecipe && db != nullptr && game != nullptr) {
        const auto ingredients = db->GetIngredientsForProduct(m_Product);
        const auto counts = db->GetIngredientsCountForProduct(m_Product);
        for (std::size_t i = 0; i < ingredients.size() && i < counts.size(); ++i) {
            game->AddProduct(ingredients[i], -counts[i]);
        }
    }
    // Progress divides by the duration, and a timer that started at 0 would not count as a running
    // cycle, so a used-up cycle keeps a tiny positive length.
    if (m_ActionDuration <= 0.0f) {
        m_ActionDuration = 0.0001f;
    }
    m_ActionTimer = m_ActionDuration;
    return true;
}

// Cuts a tenth of the cycle, but at least 0.2 and at most 5 seconds: a 30 second cycle loses 3, a
// 1 second cycle 0.2 and a 100 second cycle 5. The result says whether the building is producing,
// not whether time was cut.
bool Building::SpeedUpProduction()
{
    if (m_SpeedUpDelayTimer < 0.0f && m_IsProducingThisFrame && m_ActionTimer > 0.0f) {
        m_SpeedUpDelayTimer = m_SpeedUpDelay;
        const float cut = std::clamp(m_ActionDuration * 0.1f, 0.2f, 5.0f);
        m_ActionTimer -= cut;
        // A timer left at exactly 0 would never end its cycle, so 0 counts as run out too; the
        // cycle then ends at the next update.
        if (m_ActionTimer <= 0.0f) {
            m_ActionTimer = std::max(engine::Time::UnscaledDeltaTime() * 0.5f, 0.0001f);
        }
    }
    return m_IsProducingThisFrame;
}

bool Building::OnWorkerWakeUp_ButtonPressed(bool allowSpeedUpProduction, bool announceRestart)
{
    m_CarryOvertime = 0.0f;
    Gameplay* game = Gameplay::Instance();
    // Has to be tested before the refill below, which would hide that the worker had stopped.
    if (m_RemainingWakeTime <= 0.0f && announceRestart && game != nullptr) {
        game->Events().Spoken.Raise(Localization::Get("Accessibility_AutomationRestarted"));
    }
    const Database* db = Database::Instance();
    // The worker time is set to the full duration, not added to what was left.
    m_RemainingWakeTime = db != nullptr ? db->GetAutomationDurationInSecs() : 600.5f;
    if (allowSpeedUpProduction) {
        SpeedUpProduction();
    }
    return GetProductionError() == EProductionError::None;
}

void Building::MakeMachine()
{
    m_Manual = false;
    m_Interactable = true;
    const Database* db = Database::Instance();
    m_RemainingWakeTime = db != nullptr ? db->GetAutomationDurationInSecs() : 600.5f;
    // A manual cycle still running goes on under the machine; otherwise the first automated cycle
    // is tried at once.
    if (m_ActionTimer <= 0.0f) {
        OnPerformAction();
    }
}

std::string Building::GetRemainingWakeTimeAsString() const
{
    return Gameplay::FormatTimeString(GetRemainingWakeTime(), false);
}

std::string Building::GetRemainingActionTimeAsString() const
{
    // The timer drops below zero when a cycle ends, and the last tenth of a second is shown as
    // zero.
    float left = std::max(m_ActionTimer, 0.0f);
    if (left < 0.1f) {
        left = 0.0f;
    }
    return Gameplay::FormatTimeString(left, true);
}

// Repeats a failed answer cheaply: while the product is the same and StockRaises gives the stamp
// noted at the failure, the ingredients are still short. An m_ShortOf of 0 means nothing is noted.
// Successes are not remembered, so they are checked again at the next start.
bool Building::HasIngredientsNow()
{
    const Gameplay* game = Gameplay::Instance();
    if (game != nullptr && m_ShortOf != 0 && m_ShortFor == m_Product &&
        game->StockRaises(m_ShortOf) == m_ShortStamp) {
        return false;
    }
    m_ShortOf = 0;
    if (HasIngredients()) {
        return true;
    }
    if (game != nullptr) {
        m_ShortOf = game->IngredientMask(m_Product);
        m_ShortStamp = game->StockRaises(m_ShortOf);
        m_ShortFor = m_Product;
    }
    return false;
}

void Building::NoteShortOfIngredients()
{
    // Time spent waiting must not shorten the cycle that follows.
    m_CarryOvertime = 0.0f;
    // Once per stop: a waiting building retries at every update.
    if (!m_WaitReported) {
        m_WaitReported = true;
        ReportStop(m_DepartmentType, CatchupReport::StopReason::MissingIngredients);
    }
}

// A short form of UpdatePasses for a worker held up by ingredients. True means this update is
// done; false means a full pass is needed, because the worker time is over, there is no game or
// the stock stamp has changed. It relies on the shortage noted by HasIngredientsNow and does not
// test that one exists for the current product.
bool Building::WaitForIngredients(float deltaTime, bool countWorkerTime)
{
    const Gameplay* game = Gameplay::Instance();
    if (m_RemainingWakeTime <= 0.0f || game == nullptr ||
        game->StockRaises(m_ShortOf) != m_ShortStamp) {
        return false;
    }
    // What a pass does for a worker whose next cycle cannot start.
    m_IsProducingThisFrame = false;
    if (m_SpeedUpDelayTimer > 0.0f) {
        m_SpeedUpDelayTimer -= deltaTime;
    }
    if (countWorkerTime) {
        m_RemainingWakeTime -= deltaTime;
        // As in a full pass, a worker whose time ends now makes no new attempt, so only the
        // timeout is reported.
        if (m_RemainingWakeTime <= 0.0f) {
            ReportWorkerTimeOut();
            return true;
        }
    }
    m_ProgressValue = 0.0f;
    NoteShortOfIngredients();
    return true;
}

bool Building::HasIngredients() const
{
    const Gameplay* game = Gameplay::Instance();
    return game == nullptr || game->HasIngredientsFroProductInStorage(m_Product);
}

// The first match wins, so the order sets what the player is told. Worker time that has run out is
// named even while the last cycle finishes, and a running cycle hides a lack of ingredients that
// only the next one needs.
Building::EProductionError Building::GetProductionError() const
{
    if (m_Product == Products::None) {
        return EProductionError::NoProductSet;
    }
    if (m_Manual) {
        return HasIngredients() ? EProductionError::None : EProductionError::MissingIngredients;
    }
    if (m_RemainingWakeTime <= 0.0f) {
        return EProductionError::AutomationTimedOut;
    }
    if (m_IsProducingThisFrame) {
        return EProductionError::None;
    }
    if (!HasIngredients()) {
        return EProductionError::MissingIngredients;
    }
    return StorageHasRoom() ? EProductionError::None : EProductionError::StorageFull;
}

// Net pieces per unit of production time, from the Database figures alone: 4 made from 1 and 2
// ingredients in 2 seconds gives 0.5. It is negative when more is consumed than made.
float Building::GetNetProductionRatio() const
{
    const Database* db = Database::Instance();
    if (m_Product == Products::None || db == nullptr || db->GetProductData(m_Product) == nullptr) {
        return 0.0f;
    }
    std::int32_t consumed = 0;
    for (const std::int32_t count : db->GetIngredientsCountForProduct(m_Product)) {
        consumed += count;
    }
    return static_cast<float>(db->GetProductionCount(m_Product) - consumed) /
           db->GetProductionTime(m_Product);
}

void Building::ReportWorkerTimeOut() const
{
    ReportStop(m_DepartmentType, CatchupReport::StopReason::WorkerTimeOut);
}

// Not a plain query: without a product it also clears the carry, the timer and the progress.
bool Building::EndsBeforeCycle()
{
    // A cycle still running when the worker time runs out is finished first.
    if (!m_Manual && m_RemainingWakeTime <= 0.0f && m_ActionTimer <= 0.0f) {
        return true;
    }
    if (m_Product == Products::None) {
        m_CarryOvertime = 0.0f;
        m_ActionTimer = -1.0f;
        m_ProgressValue = 0.0f;
        return true;
    }
    return false;
}

// Lets one long step finish several cycles. With 2 second cycles, 1 second left and a step of 4,
// the first pass delivers and carries 3; the next cycle uses 2 of them, the second pass delivers
// it with the remaining 1, and the third cycle starts with about 1 second to go. A higher
// recursionCounter leaves fewer passes.
void Building::UpdatePasses(float deltaTime, Location& department, bool updateAutomationTime,
                            int recursionCounter)
{
    float elapsed = deltaTime;
    bool countWorkerTime = updateAutomationTime;
    for (int pass = recursionCounter;; ++pass) {
        m_IsProducingThisFrame = false;
        if (m_SpeedUpDelayTimer > 0.0f) {
            m_SpeedUpDelayTimer -= elapsed;
        }
        if (EndsBeforeCycle()) {
            return;
        }
        if (m_ActionTimer > 0.0f) {
            m_IsProducingThisFrame = true;
            // A finished cycle waits, complete but undelivered, while the storage is full.
            if (m_ActionTimer > elapsed || StorageHasRoom()) {
                m_ActionTimer -= elapsed;
            } else {
                // The timer keeps its value, so the ending is tried again at the next update,
                // while the worker time below still runs down.
                m_IsProducingThisFrame = false;
            }
            if (m_ActionTimer <= 0.0f) {
                if (!m_Manual) {
                    m_CarryOvertime += -m_ActionTimer;
                }
                department.AddProduct(m_Product, m_ProductCount);
                // Products of later passes are delivered without this event, as is everything when
                // updateAutomationTime is false.
                if (countWorkerTime) {
                    m_ProductionFinished.Raise(m_Product, m_ProductCount, m_Index);
                }
                m_ProgressValue = 0.0f;
                if (m_Manual) {
                    m_Interactable = true;
                    m_IsProducingThisFrame = false;
                }
            } else {
                m_ProgressValue = 1.0f - m_ActionTimer / m_ActionDuration;
            }
        }
        // Only the first pass counts worker time.
        if (countWorkerTime && m_RemainingWakeTime > 0.0f) {
            m_RemainingWakeTime -= elapsed;
            if (m_RemainingWakeTime <= 0.0f && !m_Manual) {
                ReportWorkerTimeOut();
            }
        }
        if (m_Manual) {
            return;
        }
        if (m_ActionTimer <= 0.0f && m_RemainingWakeTime > 0.0f && m_Product != Products::None) {
            OnPerformAction();
        }
        // A start that failed for lack of ingredients has already cleared the carry, so the loop
        // ends here as well.
        if (m_CarryOvertime <= 0.0f) {
            return;
        }
        // Bounds the work of one update; time that is still left over is given up.
        if (pass + 1 >= kMaxPasses) {
            m_CarryOvertime = 0.0f;
            return;
        }
        // The carry left over is spent by the next pass, and only there: keeping it stored as
        // well would count the same seconds again in every later pass.
        elapsed = m_CarryOvertime;
        m_CarryOvertime = 0.0f;
        countWorkerTime = false;
    }
}

void Building::UpdateProductionState()
{
    if (m_Manual) {
        m_Interactable = m_ActionTimer < 0.0f && m_Product != Products::None;
    }
}

BuildingState Building::Save() const
{
    // The values are matched by position, so their order must follow the fields of BuildingState.
    return BuildingState{m_Manual,        m_ActionTimer,       m_ActionDuration, m_ProductCount,
                         m_CarryOvertime, m_RemainingWakeTime, m_Product};
}

void Building::Load(const BuildingState& state)
{
    m_Manual = state.m_Manual;
    m_ActionTimer = state.m_ActionTimer;
    m_ActionDuration = state.m_ActionDuration;
    m_ProductCount = state.m_ProductCount;
    m_CarryOvertime = state.m_CarryOvertime;
    m_RemainingWakeTime = state.m_RemainingWakeTime;
    m_Product = state.m_Product;
    // A shortage noted before loading says nothing about the loaded stock, so the ingredients are
    // checked afresh.
    m_ShortOf = 0;
    if (m_CarryOvertime > kMaxLoadedCarry) {
        engine::log::Warning("Limiting carry over time to a sensible value. {:.2f}",
                             m_CarryOvertime);
        m_CarryOvertime = kMaxLoadedCarry;
    }
    m_Interactable = true;
    if (m_Manual && m_ActionTimer > 0.0f) {
        m_Interactable = false;
        m_ProgressValue = 0.0f;
    } else if (!m_Manual) {
        m_ProgressValue = m_ActionTimer > 0.0f || m_ActionDuration == 0.0f
                              ? 0.0f
                              : 1.0f - m_ActionTimer / m_ActionDuration;
    }
    // Comes last because it overrides the choice above: with no product there is nothing to start.
    if (m_Product == Products::None) {
        m_Interactable = false;
    }
}
