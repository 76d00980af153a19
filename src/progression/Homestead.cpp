/*
 * Builds the estate one level at a time, taking either goods and money or gems. The current level
 * starts at -1 for nothing built, and the price looked up is that of the level after it.
 * UnlockNextLevel checks and pays, then IncreaseHomesteadLevel raises the level, refreshes the
 * graphics, saves and schedules a delayed prompt. The goods path does this at once, while the gem
 * path does it in the callback that reports the spending. Without a catalogue there are no levels,
 * so nothing can be built.
 */
#include "progression/Homestead.h"

#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/Routines.h"
#include "persistence/SaveGame.h"
#include "services/RateAppPrompt.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The delayed calls are scheduled and cancelled under these names, so each must stay distinct for
// the same owner.
constexpr const char* kRatePrompt = "MaybeShowRateAppWindow";
constexpr const char* kGameWon = "ShowGameWonDialog";

// A requirement without a product asks for money: ten times its count.
std::uint64_t MoneyOf(std::int32_t count)
{
    // The count is widened before multiplying, as 2000000000 x 10 would overflow 32 bits. A
    // negative count asks for nothing.
    return static_cast<std::uint64_t>(std::max(count, 0)) * 10u;
}

} // namespace

Homestead::Homestead(Gameplay& game, engine::RoutineScheduler& scheduler,
                     std::optional<std::int32_t> levelCount)
    : m_Game(game), m_Scheduler(scheduler), m_LevelCount(levelCount)
{
}

Homestead::~Homestead()
{
    // The pending game-won call captures this object and must not fire after it is gone.
    m_Scheduler.CancelInvoke(this);
}

// Null brings back the presenter that shows nothing, so the calls through m_Presenter need no null
// check. A presenter passed in has to stay alive until it is replaced.
void Homestead::SetPresenter(HomesteadPresenter* presenter)
{
    m_Presenter = presenter != nullptr ? presenter : &m_NoPresenter;
}

std::int32_t Homestead::GetLevelCount() const
{
    // More level objects than records would ask for a level nobody priced.
    const Database* db = Database::Instance();
    const auto records = db != nullptr
                             ? static_cast<std::int32_t>(
                                   db->m_HasHomesteadLevelsRoot ? db->m_HomesteadLevels.size() : 0u)
                             : 0;
    // With 10 records, 8 level objects give 8 levels and 12 give 10.
    return m_LevelCount ? std::min(*m_LevelCount, records) : records;
}

// Levels count from 0, so with 10 of them the estate is complete at level 9. A count of 0 is
// complete even at level -1.
bool Homestead::IsBuildoutCompleted() const
{
    return m_CurrentLevel + 1 >= GetLevelCount();
}

// The affordability checks and the gem price all start here, so null is their common sign that
// there is nothing left to build.
const HomesteadLevels* Homestead::GetNextLevelPrice() const
{
    const Database* db = Database::Instance();
    if (IsBuildoutCompleted() || db == nullptr) {
        return nullptr;
    }
    return db->GetHomesteadLevelPrice(m_CurrentLevel + 1);
}

bool Homestead::IsRequirementMet(std::size_t k) const
{
    const HomesteadLevels* next = GetNextLevelPrice();
    if (next == nullptr || k >= next->m_Products.size()) {
        return false;
    }
    // Product and count are paired by the same index k.
    const auto product = next->m_Products[k];
    const std::int32_t count = next->m_ProductCount[k];
    if (product == Database::Products::None) {
        return m_Game.GetMoney() >= MoneyOf(count);
    }
    return m_Game.GetProductCountInStorage(product) >= static_cast<float>(count);
}

bool Homestead::CanPlayerAffordBuildout() const
{
    if (GetNextLevelPrice() == nullptr) {
        return false;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (!IsRequirementMet(k)) {
            return false;
        }
    }
    return true;
}

std::uint32_t Homestead::GetNextLevelGemPrice() const
{
    const HomesteadLevels* next = GetNextLevelPrice();
    return next != nullptr ? next->GetGemPrice() : 0u;
}

bool Homestead::CanPlayerAffordBuildoutForGems() const
{
    // The null check matters because a completed estate reports a price of 0, which any gem count
    // would meet.
    return GetNextLevelPrice() != nullptr && m_Game.GetPlayerGemCount() >= GetNextLevelGemPrice();
}

// Level -1 gives 0 and level 3 gives a factor of 1.4, so 40. Rounding is needed because the float
// difference can fall just short of 0.4 and a plain cast would then drop a percent.
std::int32_t Homestead::GetCompletionPercent() const
{
    const float factor = static_cast<float>(m_CurrentLevel + 1) * 0.1f + 1.0f;
    return static_cast<std::int32_t>(std::nearbyint((factor - 1.0f) * 100.0f));
}

void Homestead::UnlockNextLevel(bool withGems, HomesteadScreenListener* screen)
{
    if (withGems) {
        if (!CanPlayerAffordBuildoutForGems()) {
            return;
        }
        const std::uint32_t price = GetNextLevelGemPrice();
        if (!m_Game.PerformGemSpendingCheck()) {
            return;
        }
        // The level rises only when the spending reports NoError; otherwise the screen hears of
        // the failure. The callback holds this object and the screen as raw pointers, so both must
        // be alive when it runs.
        m_Game.RemoveGems(price, identifiers::GemSpendPurpose::Estate,
                          [this, screen](GemSpendResult result) {
                              if (result == GemSpendResult::NoError) {
                                  IncreaseHomesteadLevel();
                                  if (screen != nullptr) {
                                      screen->OnLevelUpdated();
                                  }
                              } else if (screen != nullptr) {
                                  screen->OnBuildoutFailed();
                              }
                          });
    } else {
        if (!CanPlayerAffordBuildout()) {
            return;
        }
        // The dereference relies on CanPlayerAffordBuildout above, which is false when there is no
        // next level.
        const HomesteadLevels next = *GetNextLevelPrice();
        for (std::size_t k = 0; k < 3; ++k) {
            const std::int32_t count = next.m_ProductCount[k];
            if (next.m_Products[k] == Database::Products::None) {
                // Counts above the int range cannot be affordable in one payment step.
                const std::uint64_t money = MoneyOf(count);
                // ModifyMoney is given an int, so a large sum goes in parts: a count of 300000000
                // asks for 3000000000, paid as 2147483647 and then 852516353.
                std::uint64_t left = money;
                while (left > 0) {
                    const auto part =
                        static_cast<std::int32_t>(std::min<std::uint64_t>(left, INT32_MAX));
                    m_Game.ModifyMoney(-part);
                    left -= static_cast<std::uint64_t>(part);
                }
            } else {
                m_Game.AddProduct(next.m_Products[k], -count);
            }
        }
        IncreaseHomesteadLevel();
        if (screen != nullptr) {
            screen->OnLevelUpdated();
        }
    }
    m_Game.Events().Analytics.Raise("HomesteadUpgrade",
                                    {{"Level", std::to_string(m_CurrentLevel)}});
}

// Takes no payment and checks none, so callers must have settled the price. The level is raised
// first because the graphics, the effects and the save all read it. With 10 levels, reaching level
// 8 schedules the rating prompt and reaching level 9 completes the homestead.
void Homestead::IncreaseHomesteadLevel()
{
    ++m_CurrentLevel;
    ActivateLevelGraphics();
    const std::optional<int> effects = m_Presenter->PlayBuildEffects(m_CurrentLevel);
    // No value means there is no scene to play in, which is normal; only a scene with zero effects
    // is worth a warning.
    if (effects && *effects == 0) {
        engine::log::Warning("No upgrade particle FX found");
    }
    QuickSave();
    m_Game.SaveGameSoon();
    if (m_CurrentLevel + 1 < GetLevelCount()) {
        ScheduleRatePrompt();
    } else {
        m_Game.HomesteadComplete();
        ScheduleGameWonDialog();
    }
}

void Homestead::ScheduleRatePrompt()
{
    // Cancelling first means two builds within the delay leave one pending prompt, counted from
    // the later build.
    m_Scheduler.CancelInvoke(this, kRatePrompt);
    m_Scheduler.Invoke(this, kRatePrompt, kPromptDelaySeconds, [] {
        if (RateAppPrompt* prompt = RateAppPrompt::Instance()) {
            prompt->MaybeShowRateAppWindow();
        }
    });
}

// The shown flag is set when the dialog opens, not when it is scheduled, so it stays false during
// the delay.
void Homestead::ScheduleGameWonDialog()
{
    m_Scheduler.CancelInvoke(this, kGameWon);
    m_Scheduler.Invoke(this, kGameWon, kPromptDelaySeconds, [this] {
        m_GameWonShown = true;
        m_Presenter->ShowGameWonDialog(Localization::Get("Congratulations"),
                                       Localization::Get("GameWon"));
    });
}

void Homestead::ActivateLevelGraphics()
{
    m_Presenter->ActivateLevelGraphics(m_CurrentLevel);
}

// Shows the stored level without effects, prompts or the game-won dialog, which belong to a fresh
// build.
void Homestead::Load(SaveGame& saveGame)
{
    m_CurrentLevel = saveGame.playerData_LowFrequency.m_CurrentEstateLevel;
    ActivateLevelGraphics();
}

void Homestead::Save(SaveGame& saveGame) const
{
    saveGame.playerData_LowFrequency.m_CurrentEstateLevel = m_CurrentLevel;
}

// Without save records this does nothing, and the new level lives only in memory until a later
// save.
void Homestead::QuickSave()
{
    if (SaveGame* records = SaveGame::saveGame) {
        Save(*records);
        m_Game.SaveLowFrequencyRecord();
    }
}
