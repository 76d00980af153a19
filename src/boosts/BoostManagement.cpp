/*
 * Works out how strongly boosts change the game's numbers, from two sources: the quick boosts
 * running in the slots and the rewards of claimed quests. CalculateAllModifiers gathers the quest
 * rewards into tables, one per reward type, and must run again after a quest is claimed for its
 * reward to count. The modifier getters walk the slots and combine the result with those tables,
 * multiplying percentages and adding flat values. Production speed and output are also kept per
 * location and product, and are dropped when the change counter of the slots or of the tables has
 * moved.
 */
#include "boosts/BoostManagement.h"

#include "boosts/BoostHooks.h"
#include "boosts/QuickBoost.h"
#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using RewardType = BoostBase::RewardType;

int Index(DatabaseIdentifiers::Products product)
{
    return static_cast<int>(product);
}

int Index(DatabaseIdentifiers::LocationTypes location)
{
    return static_cast<int>(location);
}

// Turns a percentage change into a multiplier: 25 gives 1.25, -20 gives 0.8 and 0 gives 1.
float Factor(std::int32_t value)
{
    return static_cast<float>(value + 100) / 100.0f;
}

// For these types a running boost counts only at the location it names; other percentage types
// apply whatever location is asked for.
bool IsPerLocation(RewardType type)
{
    return type == RewardType::ProductionSpeed || type == RewardType::SalesPrice ||
           type == RewardType::BuildingCosts || type == RewardType::AutomationCosts;
}

bool IsPerProduct(RewardType type)
{
    return type == RewardType::ProductionOutput || type == RewardType::ProductionInput ||
           type == RewardType::RecipeCost;
}

// Flat rewards are summed as whole numbers, the rest are multiplied as percentages. This choice
// decides which kind of table entry AddModifier writes, so a type must be read back with the
// matching getter.
bool IsFlat(RewardType type)
{
    return type == RewardType::ProductionOutput || type == RewardType::ProductionInput ||
           type == RewardType::QuickBoostSlots || type == RewardType::QuickBoostDuration ||
           type == RewardType::AutomationDuration || type == RewardType::RecipeCost;
}

// The answer at `index` of a kept table: asked once and kept, its bit set in `known`; an index
// outside the table is asked every time.
template <class T, std::size_t N, class Ask>
T Kept(std::uint64_t& known, std::array<T, N>& answers, int index, const Ask& ask)
{
    static_assert(N <= 64, "one bit per kept answer");
    // The bounds are checked before the shift, since shifting by a negative count or by 64 and
    // more is undefined.
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return ask();
    }
    const std::uint64_t bit = std::uint64_t{1} << index;
    // The bit, not the stored value, tells whether an answer is there, so 0 is a valid kept answer
    // and clearing `known` is enough to forget the whole table.
    if ((known & bit) == 0) {
        answers[static_cast<std::size_t>(index)] = ask();
        known |= bit;
    }
    return answers[static_cast<std::size_t>(index)];
}

} // namespace

// --- SModifier -------------------------------------------------------------------------------

BoostManagement::SModifier::SModifier()
    : m_FlatModifier(static_cast<std::size_t>(DatabaseIdentifiers::sProductCount), 0),
      m_PercentModifier(static_cast<std::size_t>(DatabaseIdentifiers::sLocationCount), 1.0f)
{
}

void BoostManagement::SModifier::AddFlatModifier(DatabaseIdentifiers::Products product,
                                                 std::int32_t value)
{
    const int index = Index(product);
    if (index < 0) {
        return;
    }
    // Products beyond the known count make the table grow, with 0 in the gap, so that the new
    // entries change nothing.
    if (static_cast<std::size_t>(index) >= m_FlatModifier.size()) {
        m_FlatModifier.resize(static_cast<std::size_t>(index) + 1, 0);
    }
    m_FlatModifier[static_cast<std::size_t>(index)] += value;
}

void BoostManagement::SModifier::AddPercentageModifier(DatabaseIdentifiers::LocationTypes location,
                                                       std::int32_t value)
{
    const int index = Index(location);
    if (index < 0) {
        return;
    }
    if (static_cast<std::size_t>(index) >= m_PercentModifier.size()) {
        m_PercentModifier.resize(static_cast<std::size_t>(index) + 1, 1.0f);
    }
    // Percentages compound: two rewards of 50 give 1.5 * 1.5 = 2.25, not 2. That is why entries
    // start at 1 and new ones are filled with 1.
    m_PercentModifier[static_cast<std::size_t>(index)] *= Factor(value);
}

std::int32_t
BoostManagement::SModifier::GetFlatModifier(DatabaseIdentifiers::Products product) const
{
    const int index = Index(product);
    // An index outside the table reads as 0, the value that leaves a sum unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= m_FlatModifier.size()) {
        return 0;
    }
    return m_FlatModifier[static_cast<std::size_t>(index)];
}

float BoostManagement::SModifier::GetPercentageModifier(
    DatabaseIdentifiers::LocationTypes location) const
{
    const int index = Index(location);
    // An index outside the table reads as 1, the value that leaves a product unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= m_PercentModifier.size()) {
        return 1.0f;
    }
    return m_PercentModifier[static_cast<std::size_t>(index)];
}

// --- SPreCalculatedModifiers -------------------------------------------------------------------

BoostManagement::SPreCalculatedModifiers::SPreCalculatedModifiers()
{
    ClearAllModifiers();
}

void BoostManagement::SPreCalculatedModifiers::ClearAllModifiers()
{
    // Moving the counter makes the kept production answers stale, even when the rebuilt tables
    // turn out the same.
    ++m_Changes;
    // Clearing first destroys the old tables; resizing alone would keep them and their rewards
    // would be counted again. The new entries are null until a reward needs them.
    m_RewardType.clear();
    m_RewardType.resize(static_cast<std::size_t>(BoostBase::sRewardTypeCounts));
}

void BoostManagement::SPreCalculatedModifiers::AddModifier(const BoostBase& boost)
{
    if (IsFlat(boost.m_RewardType)) {
        AddFlatModifier(boost.m_RewardType, boost.m_AffectedProduct, boost.m_Value);
    } else {
        AddPercentageModifier(boost.m_RewardType, boost.m_AffectedDepartment, boost.m_Value);
    }
}

void BoostManagement::SPreCalculatedModifiers::AddFlatModifier(
    RewardType rewardType, DatabaseIdentifiers::Products product, std::int32_t value)
{
    // An unknown reward type has no table and its reward is dropped without a message.
    SModifier* table = TableToChange(rewardType);
    if (table == nullptr) {
        return;
    }
    // Automation time is global, whatever product a reward names.
    if (rewardType == RewardType::AutomationDuration) {
        // GetAutomationDurationInSecs asks for the entry under None, so a reward stored under its
        // product would not be found.
        product = DatabaseIdentifiers::Products::None;
    }
    table->AddFlatModifier(product, value);
}

void BoostManagement::SPreCalculatedModifiers::AddPercentageModifier(
    RewardType rewardType, DatabaseIdentifiers::LocationTypes location, std::int32_t value)
{
    if (SModifier* table = TableToChange(rewardType)) {
        table->AddPercentageModifier(location, value);
    }
}

// Gives the table of a reward type for writing and creates it on first use. Callers write right
// after, so the change is counted here once for both kinds of reward.
BoostManagement::SModifier*
BoostManagement::SPreCalculatedModifiers::TableToChange(RewardType rewardType)
{
    const auto type = static_cast<std::size_t>(rewardType);
    if (type >= m_RewardType.size()) {
        return nullptr;
    }
    ++m_Changes;
    if (!m_RewardType[type]) {
        m_RewardType[type] = std::make_unique<SModifier>();
    }
    return m_RewardType[type].get();
}

std::int32_t BoostManagement::SPreCalculatedModifiers::GetFlatModifier(
    RewardType rewardType, DatabaseIdentifiers::Products product) const
{
    const auto type = static_cast<std::size_t>(rewardType);
    // A type no claimed quest has touched has no table; the neutral answer is given without
    // creating one.
    if (type >= m_RewardType.size() || !m_RewardType[type]) {
        return 0;
    }
    return m_RewardType[type]->GetFlatModifier(product);
}

float BoostManagement::SPreCalculatedModifiers::GetPercentageModifier(
    RewardType rewardType, DatabaseIdentifiers::LocationTypes department) const
{
    const auto type = static_cast<std::size_t>(rewardType);
    if (type >= m_RewardType.size() || !m_RewardType[type]) {
        return 1.0f;
    }
    return m_RewardType[type]->GetPercentageModifier(department);
}

// --- BoostManagement ---------------------------------------------------------------------------

void BoostManagement::CalculateAllModifiers(bool cancelAllBoosts)
{
    // The tables are rebuilt from nothing, because adding to the old ones would count each claimed
    // quest once more on every call.
    m_PrecalculatedRewards.ClearAllModifiers();
    m_ExtraQuickBoostSlots = 0;
    // The refresh-all map is kept: an unlocked location stays unlocked.
    for (const BoostBase* quest : BoostHooks::Get().GetQuests()) {
        // Only a claimed quest gives its reward; Done means the target is reached but the reward
        // is still waiting.
        if (quest == nullptr || quest->GetQuestState() != BoostBase::QuestState::Grandfathered) {
            continue;
        }
        // These two reward types are not modifiers: one opens a location, the other is a count, so
        // they bypass the tables.
        if (quest->m_RewardType == RewardType::RefreshAll) {
            m_RefreshAllUnlocked[quest->m_AffectedDepartment] = true;
        } else if (quest->m_RewardType == RewardType::QuickBoostSlots) {
            m_ExtraQuickBoostSlots += quest->m_Value;
        } else {
            m_PrecalculatedRewards.AddModifier(*quest);
        }
    }

    const int slotCount = kQuickBoostSlotCount;
    // Dropping the slots ends the boosts in them; the loop below then creates a full set of empty
    // ones.
    if (cancelAllBoosts) {
        m_QuickBoostSlots.clear();
        SlotsChanged();
    }
    // Starts at the current number of slots, so existing slots and their running boosts are left
    // alone and a repeated call adds nothing.
    for (int i = static_cast<int>(m_QuickBoostSlots.size()); i < slotCount; ++i) {
        CreateQuickBoostSlot(i);
    }
}

// Multiplies the factors of the matching running boosts with the claimed quests' factor. A running
// boost of 50 and a quest reward of 20 give 1.5 * 1.2 = 1.8; with nothing matching the answer is
// 1. The debug flag only adds log lines.
float BoostManagement::GetPercentageModifier(RewardType rewardType,
                                             DatabaseIdentifiers::LocationTypes department,
                                             bool debugOutput) const
{
    if (debugOutput) {
        engine::log::Info("[Boosts] Getting a percentage modifier of type {} for location {}. "
                          "There are {} active boosts.",
                          BoostBase::RewardTypeName(rewardType), Index(department),
                          m_QuickBoostSlots.size());
    }
    float x = 1.0f;
    for (const auto& slot : m_QuickBoostSlots) {
        if (!slot) {
            if (debugOutput) {
                engine::log::Info("[Boosts] Found slot that is null. Skipping.");
            }
            continue;
        }
        const QuickBoost* boost = slot->GetQuickBoost();
        if (boost == nullptr) {
            if (debugOutput) {
                engine::log::Info("[Boosts] Found boost that is null. Skipping.");
            }
            continue;
        }
        // Checked before the type comparison, so a running bag of gold does not raise the value
        // GetBagOfGoldBoostValue works out; only claimed quests do.
        if (boost->m_RewardType == RewardType::InstantMoney) {
            if (debugOutput) {
                engine::log::Info("[Boosts] Found Bag of Gold boost. Skipping.");
            }
            continue;
        }
        if (boost->m_RewardType != rewardType) {
            if (debugOutput) {
                engine::log::Info("[Boosts] Found boost with mismatching reward type: {}",
                                  BoostBase::RewardTypeName(boost->m_RewardType));
            }
            continue;
        }
        if (IsPerLocation(rewardType) && boost->m_AffectedDepartment != department) {
            if (debugOutput) {
                engine::log::Info("[Boosts] Found a boost with matching reward type, but the "
                                  "building type doesn't match. It's {}.",
                                  BoostBase::RewardTypeName(rewardType));
            }
            continue;
        }
        x *= Factor(boost->m_Value);
    }
    return x * m_PrecalculatedRewards.GetPercentageModifier(rewardType, department);
}

// The adding counterpart: running boosts of 2 and 3 with a quest reward of 1 give 6, and 0 means
// no change.
std::int32_t BoostManagement::GetFlatModifier(RewardType rewardType,
                                              DatabaseIdentifiers::Products product) const
{
    std::int32_t sum = 0;
    for (const auto& slot : m_QuickBoostSlots) {
        const QuickBoost* boost = slot ? slot->GetQuickBoost() : nullptr;
        if (boost == nullptr || boost->m_RewardType != rewardType) {
            continue;
        }
        // For types that are not per product, such as the durations, the product is ignored among
        // running boosts.
        if (IsPerProduct(rewardType) && boost->m_AffectedProduct != product) {
            continue;
        }
        sum += boost->m_Value;
    }
    return sum + m_PrecalculatedRewards.GetFlatModifier(rewardType, product);
}

// Hands out the kept answers after checking that they still hold. A change to slots or rewards
// that moves neither counter would leave old answers in use, so such code has to count its change.
BoostManagement::ProductionAnswers& BoostManagement::CurrentProductionAnswers() const
{
    ProductionAnswers& answers = m_ProductionAnswers;
    if (answers.slotChanges != m_SlotChanges ||
        answers.rewardChanges != m_PrecalculatedRewards.m_Changes) {
        answers.slotChanges = m_SlotChanges;
        answers.rewardChanges = m_PrecalculatedRewards.m_Changes;
        // Only the known bits are reset; the old numbers stay in the arrays but are asked for
        // again before they are read.
        answers.speedKnown = 0;
        answers.outputKnown = 0;
    }
    return answers;
}

float BoostManagement::GetProductionSpeedModifier(DatabaseIdentifiers::LocationTypes location) const
{
    ProductionAnswers& answers = CurrentProductionAnswers();
    // The full walk over slots and tables runs at most once per location between two changes.
    return Kept(answers.speedKnown, answers.speed, Index(location),
                [&] { return GetPercentageModifier(RewardType::ProductionSpeed, location); });
}

std::int32_t
BoostManagement::GetProductionOutputModifier(DatabaseIdentifiers::Products product) const
{
    ProductionAnswers& answers = CurrentProductionAnswers();
    return Kept(answers.outputKnown, answers.output, Index(product),
                [&] { return GetFlatModifier(RewardType::ProductionOutput, product); });
}

bool BoostManagement::HasRefreshAllUnlocked(DatabaseIdentifiers::LocationTypes location) const
{
    // Looked up with find, since a location that was never unlocked has no entry and reading must
    // not add one.
    const auto it = m_RefreshAllUnlocked.find(location);
    return it != m_RefreshAllUnlocked.end() && it->second;
}

void BoostManagement::AddDailyReward(int /*day*/) {}

// A base of 15 minutes plus the flat bonuses: a claimed reward of 5 gives 20.
std::int32_t BoostManagement::GetBoostDurationInMin() const
{
    return 15 +
           GetFlatModifier(RewardType::QuickBoostDuration, DatabaseIdentifiers::Products::None);
}

float BoostManagement::GetAutomationDurationInSecs() const
{
    const auto minutes =
        GetFlatModifier(RewardType::AutomationDuration, DatabaseIdentifiers::Products::None);
    // Ten minutes as the base and 60 seconds for each bonus minute: a bonus of 5 gives 600 + 300 +
    // 0.5 = 900.5 seconds.
    return 600.0f + 60.0f * static_cast<float>(minutes) + 0.5f;
}

// Scales the base of 200 by the claimed InstantMoney rewards: one reward of 50 gives 300. The
// result is rounded to a whole number and kept within the unsigned 32-bit range.
std::uint32_t BoostManagement::GetBagOfGoldBoostValue() const
{
    const float value = 200.0f * GetPercentageModifier(RewardType::InstantMoney,
                                                       DatabaseIdentifiers::LocationTypes::None);
    const float rounded = std::nearbyint(value);
    // Claimed rewards below -100 % would make the value negative; it cannot go below nothing.
    if (!(rounded > 0.0f)) {
        return 0;
    }
    // Converting a float outside the target's range is undefined, so 2 to the power of 32 and
    // above is capped before the cast.
    if (rounded >= 4294967296.0f) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(rounded);
}

void BoostManagement::CreateQuickBoostSlot(int c)
{
    m_QuickBoostSlots.push_back(
        std::make_unique<QuickBoostSlot>(this, "QuickBoost Slot " + std::to_string(c)));
    // Signals the new slot, so production answers kept from before are not reused.
    SlotsChanged();
}

// The slot stays owned by this object; the pointer is dead once CalculateAllModifiers cancels all
// boosts. An index out of range gives null.
QuickBoostSlot* BoostManagement::GetBoostSlot(int index)
{
    if (index < 0 || index >= GetBoostSlotCount()) {
        return nullptr;
    }
    return m_QuickBoostSlots[static_cast<std::size_t>(index)].get();
}

const QuickBoostSlot* BoostManagement::GetBoostSlot(int index) const
{
    if (index < 0 || index >= GetBoostSlotCount()) {
        return nullptr;
    }
    return m_QuickBoostSlots[static_cast<std::size_t>(index)].get();
}

void BoostManagement::UpdateQuickBoosts(float deltaTime)
{
    for (std::size_t i = 0; i < m_QuickBoostSlots.size(); ++i) {
        if (m_QuickBoostSlots[i]) {
            // The slot is told its position as well as the elapsed time.
            m_QuickBoostSlots[i]->UpdateQuickBoost(deltaTime, static_cast<int>(i));
        }
    }
}

// True when at least one slot is empty, that is, when a further boost has room.
bool BoostManagement::IsBoostAvailable() const
{
    return std::any_of(m_QuickBoostSlots.begin(), m_QuickBoostSlots.end(),
                       [](const auto& slot) { return slot && slot->GetQuickBoost() == nullptr; });
}

std::vector<BoostSlotRecord> BoostManagement::Save() const
{
    std::vector<BoostSlotRecord> records;
    records.reserve(m_QuickBoostSlots.size());
    for (const auto& slot : m_QuickBoostSlots) {
        // A missing slot still writes a blank record, because loading matches records to slots by
        // position.
        records.push_back(slot ? slot->SaveBoostSlot() : BoostSlotRecord{});
    }
    return records;
}

// Must run after the slots exist, since it fills existing slots and creates none.
void BoostManagement::LoadBoostSlots(std::vector<BoostSlotRecord>& records)
{
    // Pads a short save with blank records, so that every slot has one to read; this lengthens the
    // caller's own list. Records beyond the last slot are ignored.
    while (records.size() < m_QuickBoostSlots.size()) {
        records.push_back(BoostSlotRecord{});
    }
    for (std::size_t i = 0; i < m_QuickBoostSlots.size(); ++i) {
        if (m_QuickBoostSlots[i]) {
            m_QuickBoostSlots[i]->LoadBoostSlot(records[i]);
        }
    }
}
