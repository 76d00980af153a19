/*
 * Turns a JSON text into a list of quests, or into one error message if anything in it is wrong.
 * LoadFromFile hands the file's content to LoadFromText, which reads the groups, then the single
 * quests, and finally links quests that require one another. A group becomes one quest per tier,
 * each waiting for the tier before it. One Reader is passed through all steps; its first failure
 * stops the reading and becomes the message. Linking has to come last because a requirement may
 * name a quest that stands later in the text. The links are plain pointers to quests owned by the
 * list, so they hold only as long as those quests live.
 */
#include "quests/QuestCatalogue.h"

#include "core/Identifiers.h"

#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;
using RewardType = BoostBase::RewardType;
using RequirementType = BoostBase::RequirementType;
using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;

// The first problem of the file; every later read is skipped.
class Reader {
public:
    explicit Reader(std::string_view file) : m_File(file) {}

    bool Ok() const { return m_Error.empty(); }
    const std::string& Error() const { return m_Error; }

    // Returns false so that a caller can report and leave in one statement. Only the first message
    // is kept, in the form file, entry, problem, so failures met on the way out cannot hide the
    // cause.
    bool Fail(std::string_view entry, const std::string& what)
    {
        if (Ok()) {
            m_Error = m_File + ": " + std::string(entry) + ": " + what;
        }
        return false;
    }

    // A missing optional member counts as success and leaves `out` as it was, so callers rely on
    // the value already there. A member that is present but null still fails, since it is not a
    // text.
    bool String(const Json& object, const char* member, std::string& out, bool required,
                std::string_view entry)
    {
        const auto it = object.find(member);
        if (it == object.end()) {
            return required ? Fail(entry, std::string("missing \"") + member + "\"") : true;
        }
        if (!it->is_string()) {
            return Fail(entry, std::string("\"") + member + "\" must be a text");
        }
        out = it->get<std::string>();
        return true;
    }

    // Treats a missing member as String does: an optional one leaves `out` untouched.
    bool Int(const Json& object, const char* member, std::int32_t& out, bool required,
             std::string_view entry)
    {
        const auto it = object.find(member);
        if (it == object.end()) {
            return required ? Fail(entry, std::string("missing \"") + member + "\"") : true;
        }
        // The unsigned test has to come before the signed reads: 18446744073709551615 read as a
        // signed number would be -1 and pass the range. A value written as 5.0 is a floating-point
        // number and is refused too.
        const bool fits = it->is_number_integer() &&
                          !(it->is_number_unsigned() &&
                            it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) &&
                          it->get<std::int64_t>() >= INT32_MIN &&
                          it->get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
            return Fail(entry, std::string("\"") + member + "\" must be a whole number");
        }
        out = static_cast<std::int32_t>(it->get<std::int64_t>());
        return true;
    }

    // An absent or empty name leaves `out` unchanged, so a caller that wants it cleared must do
    // that beforehand, as ReadGroup does for its tiers.
    bool Location(const Json& object, const char* member, LocationTypes& out,
                  std::string_view entry)
    {
        std::string name;
        if (!String(object, member, name, false, entry) || name.empty()) {
            // Two cases meet here: String has failed, which makes Ok() false, or no name was
            // given, which is fine and returns true.
            return Ok();
        }
        const auto location = DatabaseIdentifiers::LocationTypeFromName(name);
        if (!location || !DatabaseIdentifiers::IsProductionLocation(*location)) {
            return Fail(entry, "\"" + name + "\" is no production location");
        }
        out = *location;
        return true;
    }

    // Follows the same rules as Location. A name that stands for Products::None is refused;
    // leaving the member out is the way to say no product.
    bool Product(const Json& object, const char* member, Products& out, std::string_view entry)
    {
        std::string name;
        if (!String(object, member, name, false, entry) || name.empty()) {
            return Ok();
        }
        const auto product = DatabaseIdentifiers::ProductFromName(name);
        if (!product || *product == Products::None) {
            return Fail(entry, "unknown product \"" + name + "\"");
        }
        out = *product;
        return true;
    }

private:
    std::string m_File;
    std::string m_Error;
};

// Rewards whose value is a signed percentage, checked by CheckReward with LowerIsBetter.
// RecipeCost is also a percentage but is written as a positive number, so it has its own case
// there.
bool IsPercentReward(RewardType reward)
{
    switch (reward) {
    case RewardType::InstantMoney:
    case RewardType::ProductionSpeed:
    case RewardType::SalesPrice:
    case RewardType::BuildingCosts:
    case RewardType::StoragePrices:
    case RewardType::AutomationCosts:
    case RewardType::TreasureChestValue:
        return true;
    default:
        return false;
    }
}

// Percentage rewards whose consumers only ask for the global entry: a location would hide them.
bool IsGlobalOnlyReward(RewardType reward)
{
    return reward == RewardType::InstantMoney || reward == RewardType::StoragePrices ||
           reward == RewardType::TreasureChestValue;
}

// Consumers that only ask for their own location: without one the reward does nothing.
bool NeedsLocation(RewardType reward)
{
    return reward == RewardType::ProductionSpeed || reward == RewardType::AutomationCosts ||
           reward == RewardType::RefreshAll;
}

// Lower is better for time and cost rewards, higher for money.
bool LowerIsBetter(RewardType reward)
{
    return reward == RewardType::ProductionSpeed || reward == RewardType::BuildingCosts ||
           reward == RewardType::StoragePrices || reward == RewardType::AutomationCosts;
}

// Reads the optional condition that opens a quest. All its members are optional while reading,
// because which one is needed depends on the type; the switch then insists on that one.
bool ReadRequirement(const Json& object, Quest& quest, Reader& reader, std::string_view entry)
{
    const auto it = object.find("requirement");
    if (it == object.end()) {
        return true;
    }
    if (!it->is_object()) {
        return reader.Fail(entry, "\"requirement\" must be an object");
    }
    const Json& requirement = *it;
    std::string typeName;
    if (!reader.String(requirement, "type", typeName, true, entry)) {
        return false;
    }
    const auto type = BoostBase::RequirementTypeFromName(typeName);
    if (!type) {
        return reader.Fail(entry, "unknown requirement \"" + typeName + "\"");
    }
    quest.m_Requirement = *type;
    if (!reader.Location(requirement, "location", quest.m_RequiredDepartment, entry) ||
        !reader.Product(requirement, "product", quest.m_RequiredProduct, entry) ||
        !reader.Int(requirement, "value", quest.m_RequiredValue, false, entry) ||
        !reader.String(requirement, "quest", quest.m_RequiredQuestID, false, entry)) {
        return false;
    }
    switch (*type) {
    case RequirementType::None:
        return true;
    case RequirementType::HaveDepartment:
        return quest.m_RequiredDepartment != LocationTypes::None
                   ? true
                   : reader.Fail(entry, "requirement HaveDepartment needs a \"location\"");
    case RequirementType::HaveRecipe:
        return quest.m_RequiredProduct != Products::None
                   ? true
                   : reader.Fail(entry, "requirement HaveRecipe needs a \"product\"");
    case RequirementType::QuestCompleted:
        // Only the presence of a name is tested here. Whether such a quest exists is settled in
        // Link, once all identifiers are known.
        return !quest.m_RequiredQuestID.empty()
                   ? true
                   : reader.Fail(entry, "requirement QuestCompleted needs a \"quest\"");
    case RequirementType::MinAutomationCount:
    case RequirementType::MinQuickBoostsUsed:
    case RequirementType::MinTreasureChestsFound:
        return quest.m_RequiredValue >= 1
                   ? true
                   : reader.Fail(entry,
                                 "requirement " + typeName + " needs a \"value\" of 1 or more");
    default:
        // The evaluator treats the other counters as always met: such a gate would not hold.
        return reader.Fail(entry,
                           "requirement " + typeName + " is never tested and would not hold");
    }
}

// Needs task, target, task product and location to be read already, as it compares them with one
// another.
bool CheckTask(const Quest& quest, Reader& reader, std::string_view entry)
{
    const std::string task(BoostBase::RequirementTypeName(quest.m_TaskType));
    if (!QuestCatalogue::IsProgressTask(quest.m_TaskType)) {
        return reader.Fail(entry, "task \"" + task + "\" gathers no progress");
    }
    // UpdateProgress treats a target of 0 or below as met at once, so such a quest would finish on
    // its first step.
    if (quest.m_TaskValue < 1) {
        return reader.Fail(entry, "\"target\" must be 1 or more");
    }
    const bool sells = quest.m_TaskType == RequirementType::MinSold;
    // Compares two yes/no answers, so it catches both mistakes: a MinSold task without a product,
    // and a product on a task that ignores it.
    if (sells != (quest.m_TaskProduct != Products::None)) {
        return reader.Fail(entry, sells ? "task MinSold needs a \"taskProduct\""
                                        : "only a MinSold task reads \"taskProduct\"");
    }
    // The task counts the slots of this location through ReadTaskCounter, so it has nothing to
    // follow without one.
    if (quest.m_TaskType == RequirementType::MinStationCount &&
        quest.m_AffectedDepartment == LocationTypes::None) {
        return reader.Fail(entry, "task MinStationCount needs a \"location\"");
    }
    return true;
}

// Location rules come first, then percentage rewards are settled completely, and the switch at the
// end handles the remaining kinds. It runs after CheckTask, which has made sure that a
// MinStationCount task has a location.
bool CheckReward(const Quest& quest, Reader& reader, std::string_view entry)
{
    const RewardType reward = quest.m_RewardType;
    const std::string name(BoostBase::RewardTypeName(reward));
    const bool hasLocation = quest.m_AffectedDepartment != LocationTypes::None;
    // A station task names its location in the same field the reward reads.
    const bool locationIsTasks = quest.m_TaskType == RequirementType::MinStationCount;

    // A MinStationCount task always carries a location, so it can never be paired with a
    // global-only reward such as InstantMoney. The message then says so, since removing the
    // location would break the task.
    if (IsGlobalOnlyReward(reward) && hasLocation) {
        return reader.Fail(entry, "reward " + name + " counts only without a location" +
                                      (locationIsTasks ? " (not on a MinStationCount task)" : ""));
    }
    // The location of a MinStationCount task satisfies this as well, because both share the field.
    if (NeedsLocation(reward) && !hasLocation) {
        return reader.Fail(entry, "reward " + name + " needs a \"location\"");
    }
    if (IsPercentReward(reward)) {
        if (quest.m_AffectedProduct != Products::None) {
            return reader.Fail(entry, "reward " + name + " reads no \"product\"");
        }
        // For ProductionSpeed, -20 passes while 20 and -100 fail; for SalesPrice, 20 passes and
        // -20 fails. A value of 0 fails on both sides.
        const bool helps =
            LowerIsBetter(reward) ? quest.m_Value < 0 && quest.m_Value > -100 : quest.m_Value > 0;
        if (!helps) {
            return reader.Fail(entry, "reward " + name + " with value " +
                                          std::to_string(quest.m_Value) + " does not help");
        }
        return true;
    }
    // Percentage rewards have returned by now. For the rest a location is a mistake, unless the
    // task put it there or the reward is RefreshAll, which needs one.
    if (hasLocation && !locationIsTasks && reward != RewardType::RefreshAll) {
        return reader.Fail(entry, "reward " + name + " reads no \"location\"");
    }
    switch (reward) {
    case RewardType::ProductionOutput:
        if (quest.m_AffectedProduct == Products::None) {
            return reader.Fail(entry, "reward ProductionOutput needs a \"product\"");
        }
        return quest.m_Value >= 1 ? true : reader.Fail(entry, "\"value\" must be 1 or more");
    // Given as a positive percentage with both ends allowed, unlike the other cost rewards, which
    // take negative values. The product is left optional.
    case RewardType::RecipeCost:
        return quest.m_Value >= 1 && quest.m_Value <= 100
                   ? true
                   : reader.Fail(entry, "reward RecipeCost takes 1 to 100 percent");
    case RewardType::QuickBoostDuration:
    case RewardType::AutomationDuration:
        if (quest.m_AffectedProduct != Products::None) {
            return reader.Fail(entry, "reward " + name + " reads no \"product\"");
        }
        return quest.m_Value >= 1 ? true : reader.Fail(entry, "\"value\" must be 1 or more");
    case RewardType::RefreshAll:
        return quest.m_AffectedProduct == Products::None
                   ? true
                   : reader.Fail(entry, "reward RefreshAll reads no \"product\"");
    default:
        return true;
    }
}

// The members one quest and one tier share: task, target and reward.
bool ReadReward(const Json& object, Quest& quest, Reader& reader, std::string_view entry)
{
    std::string rewardName;
    if (!reader.String(object, "reward", rewardName, true, entry)) {
        return false;
    }
    const auto reward = BoostBase::RewardTypeFromName(rewardName);
    if (!reward) {
        return reader.Fail(entry, "unknown reward \"" + rewardName + "\"");
    }
    // Refused while loading, so a player cannot work towards a reward that has no effect.
    if (!QuestCatalogue::IsOfferableReward(*reward)) {
        return reader.Fail(entry, "reward \"" + rewardName + "\" changes nothing once claimed");
    }
    quest.m_RewardType = *reward;
    // Value and product are optional at this point because their need depends on the reward, which
    // CheckReward judges later. The target is required in any case.
    return reader.Int(object, "value", quest.m_Value, false, entry) &&
           reader.Product(object, "product", quest.m_AffectedProduct, entry) &&
           reader.Int(object, "target", quest.m_TaskValue, true, entry);
}

// The product is optional here; CheckTask later demands it for MinSold and rejects it for other
// tasks.
bool ReadTask(const Json& object, Quest& quest, Reader& reader, std::string_view entry)
{
    std::string taskName;
    if (!reader.String(object, "task", taskName, true, entry)) {
        return false;
    }
    const auto task = BoostBase::RequirementTypeFromName(taskName);
    if (!task) {
        return reader.Fail(entry, "unknown task \"" + taskName + "\"");
    }
    quest.m_TaskType = *task;
    return reader.Product(object, "taskProduct", quest.m_TaskProduct, entry);
}

// Builds the entry name for messages, such as quests[3] "abc", counting from 0. The index is
// always there because the identifier may be missing or not a text.
std::string EntryName(std::string_view list, std::size_t index, const Json& item,
                      const char* member)
{
    std::string name = std::string(list) + "[" + std::to_string(index) + "]";
    // The entry has not been checked yet, so its kind and the member's presence are tested first;
    // operator[] on a constant object requires the key to exist.
    if (item.is_object() && item.contains(member) && item[member].is_string()) {
        name += " \"" + item[member].get<std::string>() + "\"";
    }
    return name;
}

// Reads what the tiers share into one base quest, then copies it for each tier and adds the tier's
// own target, reward and identifier. On failure, tiers already added stay in `out`; LoadFromText
// then drops the whole list.
bool ReadGroup(const Json& group, std::size_t index, QuestCatalogue::QuestList& out,
               std::set<std::string>& groupIDs, std::set<std::string>& shortIDs, Reader& reader)
{
    const std::string entry = EntryName("generatedQuests", index, group, "group");
    if (!group.is_object()) {
        return reader.Fail(entry, "must be an object");
    }
    Quest base;
    if (!reader.String(group, "group", base.m_GroupID, true, entry) ||
        !reader.String(group, "shortId", base.m_ShortID, true, entry) ||
        !ReadTask(group, base, reader, entry) ||
        !reader.Location(group, "location", base.m_AffectedDepartment, entry) ||
        !ReadRequirement(group, base, reader, entry)) {
        return false;
    }
    // The insert both records the name and reports a duplicate through `second`. The same pattern
    // guards the short identifiers below.
    if (base.m_GroupID.empty() || !groupIDs.insert(base.m_GroupID).second) {
        return reader.Fail(entry, "\"group\" must be a new, non-empty name");
    }
    // The length counts bytes, so a character such as é, which takes two bytes in UTF-8, is
    // refused.
    if (base.m_ShortID.size() != 1 || !shortIDs.insert(base.m_ShortID).second) {
        return reader.Fail(entry, "\"shortId\" must be one character no other group uses");
    }
    const auto tiers = group.find("tiers");
    if (tiers == group.end() || !tiers->is_array() || tiers->empty()) {
        return reader.Fail(entry, "\"tiers\" must be a non-empty list");
    }
    // MakeGroupQuestID gives these groups no tier number, so a second tier would receive the same
    // identifier as the first.
    const bool single = base.m_GroupID.rfind("RefreshAll_", 0) == 0;
    if (tiers->size() > (single ? 1 : QuestCatalogue::kMaxTiersPerGroup)) {
        return reader.Fail(entry, single ? "a RefreshAll_ group holds one tier"
                                         : "a group holds at most 16 tiers");
    }
    for (std::size_t k = 0; k < tiers->size(); ++k) {
        const Json& tier = (*tiers)[k];
        const std::string where = entry + " tier " + std::to_string(k);
        if (!tier.is_object()) {
            return reader.Fail(where, "must be an object");
        }
        // The copy brings along the group's task, location and requirement. The first tier keeps
        // that requirement; later ones replace it below.
        auto quest = std::make_unique<Quest>(base);
        quest->m_IndexInGroup = static_cast<std::int32_t>(k);
        quest->m_ID = QuestCatalogue::MakeGroupQuestID(base.m_GroupID, quest->m_IndexInGroup);
        if (!ReadReward(tier, *quest, reader, where)) {
            return false;
        }
        if (tier.contains("location")) {
            // For this task the field holds the location being counted, so a tier must not change
            // it for the sake of its reward.
            if (quest->m_TaskType == RequirementType::MinStationCount) {
                return reader.Fail(where, "a MinStationCount group names its location once");
            }
            // Cleared first because Location leaves the field alone on an empty name. An empty
            // "location" in a tier thus removes the group's location instead of keeping it.
            quest->m_AffectedDepartment = LocationTypes::None;
            if (!reader.Location(tier, "location", quest->m_AffectedDepartment, where)) {
                return false;
            }
        }
        // Each tier opens once the one before is finished.
        if (k > 0) {
            // All requirement fields are replaced, so nothing of the group's own condition lingers
            // on later tiers. They still depend on it indirectly, through the first tier.
            quest->m_Requirement = RequirementType::QuestCompleted;
            quest->m_RequiredDepartment = LocationTypes::None;
            quest->m_RequiredProduct = Products::None;
            quest->m_RequiredValue = 0;
            // The last quest in `out` is the previous tier of this group, since every pass adds
            // exactly one quest or leaves the function.
            quest->m_RequiredQuestID = out.back()->m_ID;
            // Targets of 100 and then 250 pass, while 100 followed by 100 fails.
            if (quest->m_TaskValue <= out.back()->m_TaskValue) {
                return reader.Fail(where, "\"target\" must rise from tier to tier");
            }
        }
        // Checked only now because the tier's location may have replaced the group's, and the
        // checks must see the final values.
        if (!CheckTask(*quest, reader, where) || !CheckReward(*quest, reader, where)) {
            return false;
        }
        out.push_back(std::move(quest));
    }
    return true;
}

// Reads one standalone quest. The chain stops at the first failure, and the two checks stand last
// because they compare members filled in by the reads before them.
bool ReadQuest(const Json& item, std::size_t index, QuestCatalogue::QuestList& out, Reader& reader)
{
    const std::string entry = EntryName("quests", index, item, "id");
    if (!item.is_object()) {
        return reader.Fail(entry, "must be an object");
    }
    auto quest = std::make_unique<Quest>();
    if (!reader.String(item, "id", quest->m_ID, true, entry) ||
        !ReadTask(item, *quest, reader, entry) ||
        !reader.Location(item, "location", quest->m_AffectedDepartment, entry) ||
        !ReadReward(item, *quest, reader, entry) || !ReadRequirement(item, *quest, reader, entry) ||
        !CheckTask(*quest, reader, entry) || !CheckReward(*quest, reader, entry)) {
        return false;
    }
    // A required text may still be empty, as String only tests that it is present, so this needs a
    // test of its own.
    if (quest->m_ID.empty()) {
        return reader.Fail(entry, "\"id\" is empty");
    }
    out.push_back(std::move(quest));
    return true;
}

// Unique identifiers, requirements on quests that exist, and no quest waiting on itself.
bool Link(QuestCatalogue::QuestList& quests, Reader& reader)
{
    std::map<std::string, Quest*, std::less<>> byID;
    // Fills the map completely before any lookup, so a quest may require one further down. It also
    // catches a single quest whose identifier equals a generated one, such as "Sell_X00" beside
    // the first tier of group "Sell_X".
    for (const auto& quest : quests) {
        if (!byID.emplace(quest->m_ID, quest.get()).second) {
            return reader.Fail("quest \"" + quest->m_ID + "\"", "the identifier is used twice");
        }
    }
    for (const auto& quest : quests) {
        if (quest->m_Requirement != RequirementType::QuestCompleted) {
            continue;
        }
        const auto it = byID.find(quest->m_RequiredQuestID);
        if (it == byID.end()) {
            return reader.Fail("quest \"" + quest->m_ID + "\"",
                               "requires the unknown quest \"" + quest->m_RequiredQuestID + "\"");
        }
        quest->m_RequiredQuest = it->second;
    }
    // A quest has at most one required quest, so following that single chain from each quest in
    // turn is enough to find every loop.
    for (const auto& quest : quests) {
        const BoostBase* step = quest.get();
        // The step limit ends walks that enter a loop without returning to their start. If A waits
        // on B, B on C and C on B, the walk from A would circle forever; the loop is reported when
        // the walk starts at B.
        for (std::size_t n = 0; step != nullptr && n <= quests.size(); ++n) {
            step = step->m_Requirement == RequirementType::QuestCompleted ? step->m_RequiredQuest
                                                                          : nullptr;
            if (step == quest.get()) {
                return reader.Fail("quest \"" + quest->m_ID + "\"",
                                   "waits on itself through its requirements");
            }
        }
    }
    return true;
}

} // namespace

// Works by exclusion: a reward type added later can be offered until it is named here.
bool QuestCatalogue::IsOfferableReward(BoostBase::RewardType reward)
{
    // QuickBoostSlots: the slot count is fixed; ProductionInput: nothing reads it.
    return reward != RewardType::None && reward != RewardType::ProductionInput &&
           reward != RewardType::QuickBoostSlots;
}

// Has to match the branches of Quest::UpdateProgress: a task in neither group gathers nothing
// there.
bool QuestCatalogue::IsProgressTask(BoostBase::RequirementType task)
{
    return Quest::IsCountingTask(task) || Quest::IsLevelTask(task);
}

// Index 3 of "Sell_Milk" gives "Sell_Milk03" and index 12 gives "Sell_Milk12", while "Boost" with
// 3 gives "Boost3". A "RefreshAll_" name is returned as it is. Requirements in the JSON name
// generated quests by these identifiers, so changing the format breaks them.
std::string QuestCatalogue::MakeGroupQuestID(std::string_view groupID, std::int32_t index)
{
    std::string id(groupID);
    if (id.rfind("RefreshAll_", 0) == 0) {
        return id;
    }
    if (id.rfind("Sell_", 0) == 0 && index < 10) {
        id += '0';
    }
    return id + std::to_string(index);
}

// All or nothing: one bad entry means no list at all. `error` is written only on failure, so
// callers should go by the returned optional and not by the text.
std::optional<QuestCatalogue::QuestList>
QuestCatalogue::LoadFromText(std::string_view text, std::string_view fileName, std::string& error)
{
    Reader reader(fileName);
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which the next test catches.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = std::string(fileName) + ": not readable as a JSON object";
        return std::nullopt;
    }
    QuestList quests;
    std::set<std::string> groupIDs;
    std::set<std::string> shortIDs;
    // Walks one top-level list. A missing list is accepted, so an object with neither list loads
    // as an empty catalogue.
    const auto read = [&](const char* list, auto&& readOne) {
        const auto it = root.find(list);
        if (it == root.end()) {
            return;
        }
        if (!it->is_array()) {
            reader.Fail(list, "must be a list");
            return;
        }
        // The results of `readOne` are not looked at; the Ok() test before each entry is what ends
        // the loop after a failure.
        for (std::size_t i = 0; i < it->size() && reader.Ok(); ++i) {
            readOne((*it)[i], i);
        }
    };
    read("generatedQuests", [&](const Json& group, std::size_t i) {
        ReadGroup(group, i, quests, groupIDs, shortIDs, reader);
    });
    read("quests", [&](const Json& item, std::size_t i) { ReadQuest(item, i, quests, reader); });
    // Waits until both lists are in, because a single quest may require a tier and a group may
    // require a single quest.
    if (reader.Ok()) {
        Link(quests, reader);
    }
    if (!reader.Ok()) {
        error = reader.Error();
        return std::nullopt;
    }
    return quests;
}

std::optional<QuestCatalogue::QuestList>
QuestCatalogue::LoadFromFile(const std::filesystem::path& file, std::string& error)
{
    // Binary mode passes the bytes on unchanged, without line-end translation on Windows.
    std::ifstream in(file, std::ios::binary);
    // Messages carry only the file's name, not the folder it lies in.
    const std::string name = file.filename().string();
    if (!in) {
        error = name + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which LoadFromText then reports as not being a JSON
    // object.
    text << in.rdbuf();
    return LoadFromText(text.str(), name, error);
}
