// One quest: its progress against the game's counters, finishing, claiming and its texts.
#include "quests/Quest.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

using RequirementType = BoostBase::RequirementType;

// Brings a 64-bit counter into the range of the 32-bit baseline: 3000000000 becomes 2147483647,
// where a plain cast would wrap to a negative number.
std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// The claim flag is tested apart from the state, so a quest claimed this round counts here until
// ResetGrandfatheredThisRoundStatus clears the flag.
bool Quest::IsActiveQuest() const
{
    return m_QuestState == QuestState::Default || m_QuestState == QuestState::Done ||
           m_QuestGrandfatheredThisRound;
}

// Narrower than IsActiveQuest: a claimed quest no longer counts, even in the round of its claim.
// It goes by what the quest asks for, not by the reward it gives.
bool Quest::IsActiveBoostQuest() const
{
    return (m_QuestState == QuestState::Default || m_QuestState == QuestState::Done) &&
           m_TaskType == RequirementType::MinQuickBoostsUsed;
}

// Progress gathered earlier is not reset: a counting quest shut down at 30 of 100 goes on from 30,
// and the fresh baseline leaves out what happened in between.
void Quest::ActivateQuest()
{
    m_QuestState = QuestState::Default;
    GetInitialTaskValue();
}

// Leaves Done and Grandfathered alone, so a finished quest stays claimable and a claimed one stays
// claimed. DeactivateQuest makes no such distinction.
void Quest::DeactivateDefaultQuest()
{
    if (m_QuestState == QuestState::Default) {
        m_QuestState = QuestState::Inactive;
    }
}

bool Quest::IsCountingTask(RequirementType task)
{
    return task == RequirementType::MinSold || task == RequirementType::MinAutomationCount;
}

bool Quest::IsLevelTask(RequirementType task)
{
    switch (task) {
    case RequirementType::MinStationCount:
    case RequirementType::MinQuickBoostsUsed:
    case RequirementType::MinTreasureChestsFound:
    case RequirementType::MinMoneyInBank:
    case RequirementType::MinStorage:
        return true;
    default:
        return false;
    }
}

std::int64_t Quest::ReadTaskCounter() const
{
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return 0;
    }
    switch (m_TaskType) {
    case RequirementType::MinSold:
        return game->GetProductSold(m_TaskProduct);
    case RequirementType::MinAutomationCount:
        return game->m_BuildingsAutomated;
    case RequirementType::MinStationCount:
        return game->GetSlotCountForLocation(m_AffectedDepartment);
    case RequirementType::MinQuickBoostsUsed:
        return game->m_QuickBoostsUsed;
    case RequirementType::MinTreasureChestsFound:
        return game->m_TreasureChestOpenedCount;
    case RequirementType::MinMoneyInBank:
        // Capped before the cast: an amount above the signed range would turn negative, and
        // UpdateProgress would then show it as 0.
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(game->m_Money, std::numeric_limits<std::int64_t>::max()));
    case RequirementType::MinStorage:
        return game->GetStorage();
    default:
        return 0;
    }
}

// With 500 sold at activation the baseline is 500, so a later reading of 520 yields a progress of
// 20. Tasks that are not counted from a baseline get 0.
void Quest::GetInitialTaskValue()
{
    m_InitialGlobalTaskValue = IsCountingTask(m_TaskType) ? ClampToInt32(ReadTaskCounter()) : 0;
}

// Counting tasks add the gain since the last step. From baseline 500 and progress 20, a counter of
// 530 gives progress 50; if the counter then restarts and shows 12, progress becomes 62 and the
// baseline 12.
void Quest::UpdateProgress()
{
    if (m_QuestState != QuestState::Default) {
        return;
    }
    if (IsCountingTask(m_TaskType)) {
        const std::int32_t counter = ClampToInt32(ReadTaskCounter());
        const std::int64_t gained = static_cast<std::int64_t>(counter) -
                                    static_cast<std::int64_t>(m_InitialGlobalTaskValue);
        // A counter below its baseline has started over (a new round): everything it shows now
        // happened since. A negative step would wrap the unsigned progress and finish the quest.
        m_CurrentTaskValue +=
            static_cast<std::uint64_t>(gained >= 0 ? gained : std::max(counter, 0));
        // The baseline must follow the counter on every step, or the next call would add the same
        // gain again.
        m_InitialGlobalTaskValue = counter;
    } else if (IsLevelTask(m_TaskType)) {
        // Overwrites rather than adds, so progress can fall again, for example when money is
        // spent. Once the target has been met at a step, the state test at the top keeps later
        // drops from mattering.
        m_CurrentTaskValue =
            static_cast<std::uint64_t>(std::max<std::int64_t>(ReadTaskCounter(), 0));
        m_InitialGlobalTaskValue = 0;
    } else {
        m_InitialGlobalTaskValue = 0;
    }
    // A target of 0 or below is met at once.
    if (m_TaskValue <= 0 || m_CurrentTaskValue >= static_cast<std::uint64_t>(m_TaskValue)) {
        CompleteQuest();
    }
}

// Without `force` the claim works once: it needs Done and leaves Grandfathered, so a second call
// returns early and raises no second event. With `force` neither the round flag nor the event is
// touched.
void Quest::Grandfather(bool force)
{
    if (!force && m_QuestState != QuestState::Done) {
        return;
    }
    m_QuestState = QuestState::Grandfathered;
    if (!force) {
        // State and flag are set before the event goes out, so a handler that asks this quest
        // already finds it claimed.
        m_QuestGrandfatheredThisRound = true;
        if (Gameplay* game = Gameplay::Instance()) {
            game->Events().QuestClaimed.Raise(m_ID);
        }
    }
}

// Picks a text pattern by task type, then fills the placeholders it contains: XX the target, PP
// the product, SS the location.
std::string Quest::GetQuestDescription() const
{
    std::string text;
    switch (m_TaskType) {
    case RequirementType::MinSold:
        text = Localization::Get("Sell_XX_PP");
        break;
    case RequirementType::MinStationCount:
        text = Localization::Get("Quest_HaveProductionSlots_XX_SS");
        break;
    case RequirementType::MinQuickBoostsUsed:
        text = Localization::Get("Use_XX_QuickBoosts");
        break;
    case RequirementType::MinTreasureChestsFound:
        text = Localization::Get("Quest_FindTreasureChests_XX");
        break;
    case RequirementType::MinMoneyInBank:
        text = Localization::Get("Have_XX_InTheBank");
        break;
    case RequirementType::MinAutomationCount:
        text = Localization::Get("Automate_XX_Buildings");
        break;
    case RequirementType::MinStorage:
        text = Localization::Get("Have_XX_Storage");
        break;
    default:
        break;
    }

    // A negative target would become a huge number in the unsigned cast, so it is raised to 0
    // first.
    const auto target = static_cast<std::uint64_t>(std::max(m_TaskValue, 0));
    if (m_TaskType == RequirementType::MinMoneyInBank) {
        // Done ahead of the general XX step so that the amount gets the money format; the step
        // below only acts on an XX still in the text.
        text = Localization::Fill(text, "XX", GameplayFormatters::FormatMoneyString(target, false));
    }
    if (text.find("XX") != std::string::npos) {
        text = Localization::Fill(text, "XX",
                                  GameplayFormatters::FormatNumberString(m_TaskValue, false));
    }
    const Database* db = Database::Instance();
    // The product is looked up only when the pattern asks for it. Without a database the type name
    // stands in, so the text can still be built.
    if (text.find("PP") != std::string::npos) {
        text = Localization::Fill(text, "PP",
                                  db != nullptr
                                      ? db->GetProductName(m_TaskProduct)
                                      : std::string(Database::ProductTypeName(m_TaskProduct)));
    }
    if (text.find("SS") != std::string::npos) {
        text =
            Localization::Fill(text, "SS",
                               db != nullptr ? db->GetLocationName(m_AffectedDepartment)
                                             : Database::GetLocationNameRaw(m_AffectedDepartment));
    }
    // Reached by task types without a pattern and by patterns that come back empty; the type name
    // is shown instead of a blank line.
    if (text.empty()) {
        return std::string(RequirementTypeName(m_TaskType));
    }
    return text;
}

// Only a quest in progress shows numbers. An inactive one reads "0%" even if it has kept progress
// from an earlier activation.
std::string Quest::GetProgressString() const
{
    switch (m_QuestState) {
    case QuestState::Done:
        return Localization::Get("Quest_Status_Completed");
    case QuestState::Grandfathered:
        return "Active";
    case QuestState::Inactive:
        return "0%";
    default:
        return GameplayFormatters::FormatMoneyString(m_CurrentTaskValue, true) + " / " +
               GameplayFormatters::FormatNumberString(m_TaskValue, true);
    }
}

// Differs from GetProgressString only while the quest is in progress; the other states share its
// texts.
std::string Quest::GetProgressString_Access() const
{
    if (m_QuestState != QuestState::Default) {
        return GetProgressString();
    }
    return GameplayFormatters::FormatMoneyString(m_CurrentTaskValue, false) + " of " +
           GameplayFormatters::FormatNumberString(m_TaskValue, false);
}

// The result is not capped: 150 of 100 gives 1.5, so a caller drawing a bar must limit it.
// Inactive is tested first, so such a quest shows 0 even when its target is 0.
float Quest::GetProgressValue() const
{
    if (m_QuestState == QuestState::Inactive) {
        return 0.0f;
    }
    // A target of 0 or below counts as reached rather than dividing by it.
    if (m_TaskValue <= 0) {
        return 1.0f;
    }
    return static_cast<float>(m_CurrentTaskValue) / static_cast<float>(m_TaskValue);
}
