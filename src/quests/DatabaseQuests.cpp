// The catalogue's quest list: loading it, offering five quests per round, rerolling, claiming,
// the regular progress step and the counts the screens and the restart ask for.
#include "boosts/QuickBoost.h"
#include "core/Database.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "persistence/SaveGame.h"
#include "quests/QuestCatalogue.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <filesystem>

namespace {

using RewardType = BoostBase::RewardType;
using RequirementType = BoostBase::RequirementType;
using QuestState = Quest::QuestState;

// Cross-checks against the rest of the catalogue: the products and locations quests name exist.
std::string CheckAgainstCatalogue(const Database& db, const Quest& quest)
{
    // None means the quest names no product, which is fine; only a named product has to exist.
    const auto missingProduct = [&](Database::Products product) {
        return product != Database::Products::None && db.GetProductData(product) == nullptr;
    };
    const auto missingLocation = [&](Database::LocationTypes location) {
        return location != Database::LocationTypes::None &&
               db.GetDepartmentData(location) == nullptr;
    };
    if (missingProduct(quest.m_TaskProduct) || missingProduct(quest.m_AffectedProduct) ||
        missingProduct(quest.m_RequiredProduct)) {
        return "names a product the catalogue does not list";
    }
    if (missingLocation(quest.m_AffectedDepartment) ||
        missingLocation(quest.m_RequiredDepartment)) {
        return "names a location the catalogue does not list";
    }
    // A free recipe is owned from the start: as a gate it holds at once, as a discount it saves
    // nothing.
    const auto freeRecipe = [&](Database::Products product) {
        // Named products have already passed the existence check, so null here comes from None,
        // which counts as not free.
        const ProductData* data = db.GetProductData(product);
        return data != nullptr && data->m_RecipePrice == 0;
    };
    if (quest.m_Requirement == RequirementType::HaveRecipe && freeRecipe(quest.m_RequiredProduct)) {
        return "requires a recipe that is free from the start";
    }
    if (quest.m_RewardType == RewardType::RecipeCost && freeRecipe(quest.m_AffectedProduct)) {
        return "takes money off a recipe that is free";
    }
    return {};
}

// The one way FillQuestList and RerollQuest bring a quest into play. The result of
// GetInitialTaskValue is dropped: it is called for its effect on the quest, and belongs with the
// change of state.
void Offer(Quest& quest)
{
    quest.m_QuestState = QuestState::Default;
    quest.GetInitialTaskValue();
}

} // namespace

bool Database::LoadQuestsFromFolder(const std::filesystem::path& folder)
{
    return LoadQuestsFromFiles(FolderReader(folder));
}

// The old list is emptied first, so a failed read leaves no quests rather than outdated ones. A
// missing file is not a failure: it gives true and an empty list, with warnings only.
bool Database::LoadQuestsFromFiles(const FileReader& read)
{
    std::vector<std::unique_ptr<Quest>>& list = EditQuests();
    list.clear();
    const auto report = [this](const std::string& error) {
        engine::log::Error("[Database] {}", error);
        m_Errors.push_back(error);
    };
    const std::optional<std::string> text = read(QuestCatalogue::kFileName);
    if (!text) {
        engine::log::Warning("Found no generated quests in the database");
        engine::log::Warning("Found no imported quests in the database");
        return true;
    }
    std::string error;
    auto quests = QuestCatalogue::LoadFromText(*text, QuestCatalogue::kFileName, error);
    if (!quests) {
        report(error);
        return false;
    }
    // The cross-check needs products and departments, so they must be loaded before the quests to
    // have it run. Without them the quests are accepted on the parser's word.
    if (!m_Products.empty() && !m_Departments.empty()) {
        for (const auto& quest : *quests) {
            const std::string problem = CheckAgainstCatalogue(*this, *quest);
            if (!problem.empty()) {
                // The first bad quest refuses the whole file; `list` has not been filled yet and
                // stays empty.
                report(std::string(QuestCatalogue::kFileName) + ": quest \"" + quest->m_ID +
                       "\": " + problem);
                return false;
            }
        }
    }
    // Must come before the linking below, because GetQuestByID searches this list.
    list = std::move(*quests);

    // Quick boosts may wait on a quest too.
    bool linked = true;
    // Carries on after an unknown quest so that one load reports all of them. The quests stay
    // loaded even when the result is false.
    for (QuickBoost& boost : EditQuickBoosts()) {
        if (boost.m_Requirement != RequirementType::QuestCompleted) {
            continue;
        }
        boost.m_RequiredQuest = GetQuestByID(boost.m_RequiredQuestID);
        if (boost.m_RequiredQuest == nullptr) {
            report("boosts.json: quick boost \"" + boost.m_ID + "\" requires the unknown quest \"" +
                   boost.m_RequiredQuestID + "\"");
            linked = false;
        }
    }
    return linked;
}

Quest* Database::GetQuestByID(std::string_view id) const
{
    for (const auto& quest : GetQuests()) {
        if (quest->m_ID == id) {
            return quest.get();
        }
    }
    return nullptr;
}

// The pointers are borrowed from the catalogue's list, in its order, and end with the next load of
// the quests.
std::vector<Quest*> Database::GetActiveQuests() const
{
    std::vector<Quest*> active;
    for (const auto& quest : GetQuests()) {
        if (quest->IsActiveQuest()) {
            active.push_back(quest.get());
        }
    }
    return active;
}

// Counted afresh on each call, so there is no stored number to keep in step when a quest changes
// state.
std::int32_t Database::GetActiveQuestCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(GetQuests().begin(), GetQuests().end(),
                      [](const auto& quest) { return quest->IsActiveQuest(); }));
}

bool Database::IsAnyQuestReadyToClaim() const
{
    return std::any_of(GetQuests().begin(), GetQuests().end(), [](const auto& quest) {
        return quest->IsActiveQuest() && quest->GetQuestState() == QuestState::Done;
    });
}

std::vector<Quest*> Database::GetQuestsClaimedThisRound() const
{
    std::vector<Quest*> claimed;
    for (const auto& quest : GetQuests()) {
        if (quest->WasClaimedThisRound()) {
            claimed.push_back(quest.get());
        }
    }
    return claimed;
}

std::int32_t Database::GetGrandfatheredQuestCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(GetQuests().begin(), GetQuests().end(), [](const auto& quest) {
            return quest->GetQuestState() == QuestState::Grandfathered;
        }));
}

bool Database::HasActiveBoostQuest() const
{
    return std::any_of(GetQuests().begin(), GetQuests().end(),
                       [](const auto& quest) { return quest->IsActiveBoostQuest(); });
}

// The call goes to every quest whatever its state; which of them advance is left to
// Quest::UpdateProgress.
void Database::UpdateQuestProgess()
{
    for (const auto& quest : GetQuests()) {
        quest->UpdateProgress();
    }
}

// More than a query: quests that reward boost slots are grandfathered on the way and never become
// candidates. The rest must be Inactive and meet their requirements, so running and claimed quests
// drop out.
std::vector<Quest*> Database::CreateListOfPotentialQuests(bool countDoneAsComplete)
{
    bool boostQuest = HasActiveBoostQuest();
    std::vector<Quest*> candidates;
    for (const auto& quest : GetQuests()) {
        if (quest->m_RewardType == RewardType::QuickBoostSlots) {
            quest->Grandfather(true);
            continue;
        }
        if (quest->GetQuestState() != QuestState::Inactive ||
            !quest->AreRequirementsMet(countDoneAsComplete)) {
            continue;
        }
        const bool usesBoosts = quest->m_TaskType == RequirementType::MinQuickBoostsUsed;
        // At most one quest about using boosts may be on offer. The flag starts from the active
        // quests and is also set by the first such candidate, so with none active and two
        // eligible, only the one earlier in the catalogue gets in.
        if (usesBoosts && boostQuest) {
            continue;
        }
        candidates.push_back(quest.get());
        boostQuest = boostQuest || usesBoosts;
    }
    return candidates;
}

// Tops the active quests up to kMaxActiveQuests and does nothing when they are already there.
// Chance comes in only when there are more candidates than free places.
void Database::FillQuestList(bool firstTime)
{
    const std::int32_t active = GetActiveQuestCount();
    if (active >= kMaxActiveQuests) {
        return;
    }
    std::vector<Quest*> candidates = CreateListOfPotentialQuests(true);
    // Filtered before the sizes are compared, so a first round left with few candidates offers
    // them all without drawing.
    if (firstTime) {
        std::erase_if(candidates, [](const Quest* quest) {
            return quest->m_TaskType == RequirementType::MinTreasureChestsFound;
        });
    }
    std::int32_t free = kMaxActiveQuests - active;
    // With 2 of 5 places taken, 3 are free: up to 3 candidates are all offered, and a fourth makes
    // it a draw.
    if (static_cast<std::int32_t>(candidates.size()) <= free) {
        for (Quest* quest : candidates) {
            Offer(*quest);
        }
        return;
    }
    // In 30 of 100 cases the first RefreshAll candidate gets a place ahead of the draw. It then
    // leaves the list and uses up one place: with 2 active, 5 - 1 - 2 = 2 remain. List and places
    // shrink by one each, so the loop below still has enough to draw from.
    if (engine::Random::Range(0, 100) < 30) {
        const auto refresh = std::find_if(candidates.begin(), candidates.end(), [](const Quest* q) {
            return q->m_RewardType == RewardType::RefreshAll;
        });
        if (refresh != candidates.end()) {
            Offer(**refresh);
            candidates.erase(refresh);
            free = kMaxActiveQuests - 1 - active;
        }
    }
    // There are more candidates than free places, so every round of draws can still find one.
    while (free > 0) {
        // Draws do not remove the quest from the list. One already offered is no longer Inactive,
        // so hitting it again costs a turn but no place.
        Quest* pick = candidates[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(candidates.size())))];
        if (pick->GetQuestState() == QuestState::Inactive) {
            Offer(*pick);
            --free;
        }
    }
}

Quest* Database::RerollQuest(Quest& quest)
{
    // Only a quest in progress is exchanged: a finished or claimed one would lose its reward.
    if (quest.GetQuestState() != QuestState::Default) {
        engine::log::Warning("[Quests] Quest {} is not in progress and cannot be rerolled",
                             quest.m_ID);
        return nullptr;
    }
    // Gathered while the old quest is still in progress, so it cannot come back as its own
    // replacement. With no candidate the method returns before touching anything, and the player
    // keeps the quest.
    const std::vector<Quest*> candidates = CreateListOfPotentialQuests(false);
    if (candidates.empty()) {
        return nullptr;
    }
    Quest* pick = candidates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
    quest.DeactivateQuest();
    Offer(*pick);
    // Saved at once, so that a restart does not bring the old quest back. Without a save game the
    // exchange lives in memory only.
    if (SaveGame* records = SaveGame::saveGame) {
        SaveQuestData(*records, true);
    }
    return pick;
}

bool Database::ClaimSingleQuestReward(Quest& quest)
{
    // Refuses quests still in progress as well as those already claimed, so a reward is not given
    // twice.
    if (quest.GetQuestState() != QuestState::Done) {
        return false;
    }
    // The order matters: the quest changes state first, so that the modifiers are recalculated
    // with the claim in place, and the save then records it. Game and save game are both optional;
    // without them their step is left out.
    quest.Grandfather(false);
    if (Gameplay* game = Gameplay::Instance()) {
        game->m_BoostsAndUpgrades.CalculateAllModifiers(false);
    }
    if (SaveGame* records = SaveGame::saveGame) {
        SaveQuestData(*records, true);
    }
    return true;
}

void Database::ResetQuestsGrandfathereThisRoundStatus()
{
    for (const auto& quest : GetQuests()) {
        if (quest->GetQuestState() == QuestState::Grandfathered) {
            quest->ResetGrandfatheredThisRoundStatus();
        }
    }
}

// Does on request what CreateListOfPotentialQuests does in passing, but passes over quests already
// Grandfathered, so repeating it leaves them as they are.
void Database::DeactivateBoostSlotQuests()
{
    for (const auto& quest : GetQuests()) {
        if (quest->m_RewardType == RewardType::QuickBoostSlots &&
            quest->GetQuestState() != QuestState::Grandfathered) {
            quest->Grandfather(true);
        }
    }
}

// The first match wins. An unknown short ID gives an empty string, the same as a quest whose group
// is empty, so callers cannot tell the two apart.
std::string Database::GetQuestGroupIDFromShortID(std::string_view shortID) const
{
    for (const auto& quest : GetQuests()) {
        if (quest->m_ShortID == shortID) {
            return quest->m_GroupID;
        }
    }
    return {};
}
