/*
 * Turns JSON text into a list of checked quick boosts, giving up at the first fault. LoadFromFile
 * reads the bytes and hands them to LoadFromText, which runs ReadBoost on each list entry and
 * keeps the result only if it passes and its id is new. The Read helpers share one convention:
 * true means the member was taken or was acceptably absent, false means the message has already
 * been written through Reader. Callers therefore just pass false upwards without adding a message
 * of their own.
 */
#include "boosts/QuickBoostCatalogue.h"

#include "core/Identifiers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;
using RewardType = BoostBase::RewardType;
using RequirementType = BoostBase::RequirementType;

// Fails the whole file with a message naming the file and the entry.
struct Reader {
    std::string_view file;
    // Refers to the caller's string, so a message written deep in a helper reaches the caller of
    // LoadFromText directly.
    std::string& error;

    // The result is false in every case, which lets a check report and leave in one return
    // statement. A message reads like: boosts.json: quickBoosts[2] "fast": "value" must be a whole
    // number.
    bool Fail(std::string_view entry, const std::string& what)
    {
        error = std::string(file) + ": " + std::string(entry) + ": " + what;
        return false;
    }
};

// An absent optional member succeeds and leaves `out` untouched, so the caller's default stands. A
// member that is present but not a text, null included, fails even when it is optional.
bool ReadString(const Json& object, const char* member, std::string& out, bool required,
                Reader& reader, std::string_view entry)
{
    const auto it = object.find(member);
    if (it == object.end()) {
        return required ? reader.Fail(entry, std::string("missing \"") + member + "\"") : true;
    }
    if (!it->is_string()) {
        return reader.Fail(entry, std::string("\"") + member + "\" must be a text");
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const Json& object, const char* member, std::int32_t& out, Reader& reader,
             std::string_view entry)
{
    const auto it = object.find(member);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_number_integer()) {
        return reader.Fail(entry, std::string("\"") + member + "\" must be a whole number");
    }
    const auto value = it->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) {
        return reader.Fail(entry, std::string("\"") + member + "\" is out of range");
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

// An optional identifier by name: absent or empty leaves `out` as it is.
template <class Id, class Lookup>
bool ReadIdentifier(const Json& object, const char* member, Id& out, Lookup lookup,
                    const char* kind, Reader& reader, std::string_view entry)
{
    std::string name;
    if (!ReadString(object, member, name, false, reader, entry)) {
        return false;
    }
    if (name.empty()) {
        return true;
    }
    // The lookup yields an empty result for a name it does not know, so a misspelt identifier
    // stops the load instead of quietly counting as not given.
    const auto id = lookup(name);
    if (!id) {
        return reader.Fail(entry, std::string("unknown ") + kind + " \"" + name + "\"");
    }
    out = *id;
    return true;
}

bool ReadLocation(const Json& object, const char* member, DatabaseIdentifiers::LocationTypes& out,
                  Reader& reader, std::string_view entry)
{
    return ReadIdentifier(object, member, out, DatabaseIdentifiers::LocationTypeFromName,
                          "location", reader, entry);
}

bool ReadProduct(const Json& object, const char* member, DatabaseIdentifiers::Products& out,
                 Reader& reader, std::string_view entry)
{
    return ReadIdentifier(object, member, out, DatabaseIdentifiers::ProductFromName, "product",
                          reader, entry);
}

// Tests a range of enum values, so it relies on the production locations lying together from Farm
// to Mine. An enumerator inserted between these two would count as production as well.
bool IsProductionLocation(DatabaseIdentifiers::LocationTypes location)
{
    const int value = static_cast<int>(location);
    return value >= static_cast<int>(DatabaseIdentifiers::LocationTypes::Farm) &&
           value <= static_cast<int>(DatabaseIdentifiers::LocationTypes::Mine);
}

// Fills `boost` while checking it, so after a false return it may be partly set and must be
// dropped, as LoadFromText does. The reward is read early because the later checks on value and
// product depend on it.
bool ReadBoost(const Json& object, QuickBoost& boost, Reader& reader, std::string_view entry)
{
    if (!object.is_object()) {
        return reader.Fail(entry, "must be an object");
    }
    if (!ReadString(object, "id", boost.m_ID, true, reader, entry)) {
        return false;
    }
    if (boost.m_ID.empty()) {
        return reader.Fail(entry, "\"id\" is empty");
    }
    std::string rewardName;
    if (!ReadString(object, "reward", rewardName, true, reader, entry)) {
        return false;
    }
    // None is refused along with unknown names, since a boost without a reward type would have no
    // effect to apply.
    const auto reward = BoostBase::RewardTypeFromName(rewardName);
    if (!reward || *reward == RewardType::None) {
        return reader.Fail(entry, "unknown reward \"" + rewardName + "\"");
    }
    boost.m_RewardType = *reward;
    if (!ReadInt(object, "value", boost.m_Value, reader, entry) ||
        !ReadLocation(object, "location", boost.m_AffectedDepartment, reader, entry) ||
        !ReadProduct(object, "product", boost.m_AffectedProduct, reader, entry)) {
        return false;
    }
    // Rewards that only a claimed quest can give make no sense in a timed slot.
    if (boost.m_RewardType == RewardType::QuickBoostSlots ||
        boost.m_RewardType == RewardType::RefreshAll ||
        boost.m_RewardType == RewardType::ProductionInput) {
        return reader.Fail(entry, "reward \"" + rewardName + "\" cannot be a quick boost");
    }
    // QuickBoost::GetBoostIcon asks for this product's sprite without testing for None, so the
    // product has to be settled here.
    if ((boost.m_RewardType == RewardType::ProductionOutput) &&
        boost.m_AffectedProduct == DatabaseIdentifiers::Products::None) {
        return reader.Fail(entry, "reward \"" + rewardName + "\" needs a \"product\"");
    }
    // None is let through, which makes the location optional; any other one must be in the
    // production range.
    if (boost.m_AffectedDepartment != DatabaseIdentifiers::LocationTypes::None &&
        !IsProductionLocation(boost.m_AffectedDepartment)) {
        return reader.Fail(entry, "\"location\" must be a production location");
    }
    if (boost.m_RewardType != RewardType::InstantMoney && boost.m_Value == 0) {
        return reader.Fail(entry, "\"value\" of 0 would do nothing");
    }
    // The bound is exclusive: -99 passes and still leaves 1 percent of the base, while -100 would
    // leave nothing and lower values would turn it negative. Reward types not listed here are not
    // held to this limit.
    if (boost.m_Value <= -100 && (boost.m_RewardType == RewardType::ProductionSpeed ||
                                  boost.m_RewardType == RewardType::SalesPrice ||
                                  boost.m_RewardType == RewardType::BuildingCosts ||
                                  boost.m_RewardType == RewardType::AutomationCosts ||
                                  boost.m_RewardType == RewardType::StoragePrices ||
                                  boost.m_RewardType == RewardType::TreasureChestValue)) {
        return reader.Fail(entry, "a percentage \"value\" must stay above -100");
    }

    const auto locked = object.find("locked");
    if (locked != object.end()) {
        if (!locked->is_boolean()) {
            return reader.Fail(entry, "\"locked\" must be true or false");
        }
        boost.m_Locked = locked->get<bool>();
    }
    // The requirement is read and checked whether or not the boost is locked, though
    // QuickBoost::IsUnlocked looks at it only for locked ones. A faulty requirement on an unlocked
    // boost therefore still fails the load.
    const auto requirement = object.find("requirement");
    if (requirement != object.end()) {
        if (!requirement->is_object()) {
            return reader.Fail(entry, "\"requirement\" must be an object");
        }
        std::string typeName;
        if (!ReadString(*requirement, "type", typeName, true, reader, entry)) {
            return false;
        }
        const auto type = BoostBase::RequirementTypeFromName(typeName);
        if (!type) {
            return reader.Fail(entry, "unknown requirement \"" + typeName + "\"");
        }
        boost.m_Requirement = *type;
        // All four members are read whatever the type is, so an unknown product name fails even
        // under HaveDepartment. The checks that follow then insist on the one member their type
        // depends on.
        if (!ReadLocation(*requirement, "location", boost.m_RequiredDepartment, reader, entry) ||
            !ReadProduct(*requirement, "product", boost.m_RequiredProduct, reader, entry) ||
            !ReadInt(*requirement, "value", boost.m_RequiredValue, reader, entry) ||
            !ReadString(*requirement, "quest", boost.m_RequiredQuestID, false, reader, entry)) {
            return false;
        }
        if (*type == RequirementType::HaveDepartment &&
            !IsProductionLocation(boost.m_RequiredDepartment)) {
            return reader.Fail(entry, "requirement HaveDepartment needs a production location");
        }
        if (*type == RequirementType::HaveRecipe &&
            boost.m_RequiredProduct == DatabaseIdentifiers::Products::None) {
            return reader.Fail(entry, "requirement HaveRecipe needs a \"product\"");
        }
        if (*type == RequirementType::QuestCompleted && boost.m_RequiredQuestID.empty()) {
            return reader.Fail(entry, "requirement QuestCompleted needs a \"quest\"");
        }
    }
    // Has to come after both the lock and the requirement are read. It also catches a requirement
    // object whose type resolves to None, not just a missing one.
    if (boost.m_Locked && boost.m_Requirement == RequirementType::None) {
        return reader.Fail(entry, "is locked but has no requirement to unlock it");
    }
    return true;
}

} // namespace

std::optional<QuickBoostCatalogue> QuickBoostCatalogue::LoadFromText(std::string_view text,
                                                                     std::string_view fileName,
                                                                     std::string& error)
{
    Reader reader{fileName, error};
    // The false argument turns off parse exceptions; bad text comes back as a discarded value,
    // which is tested next.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        reader.Fail("file", "not valid JSON");
        return std::nullopt;
    }
    const auto list = json.is_object() ? json.find("quickBoosts") : json.end();
    // The object test comes first so that `list` is dereferenced only when it points at a found
    // member.
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        reader.Fail("file", "expected an object with a \"quickBoosts\" list");
        return std::nullopt;
    }
    QuickBoostCatalogue catalogue;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& object = (*list)[i];
        // The label is built before ReadBoost runs so that its messages can carry the id as well
        // as the zero-based index. The contains test must precede the subscript, because
        // subscripting a const object with a missing key is undefined.
        std::string entry = "quickBoosts[" + std::to_string(i) + "]";
        if (object.is_object() && object.contains("id") && object["id"].is_string()) {
            entry += " \"" + object["id"].get<std::string>() + "\"";
        }
        QuickBoost boost;
        if (!ReadBoost(object, boost, reader, entry)) {
            return std::nullopt;
        }
        // Lookups return the first match, so a second boost with the same id could not be reached
        // by id. The set stores its own copy, which leaves the boost free to be moved into the
        // list below.
        if (!ids.insert(boost.m_ID).second) {
            reader.Fail(entry, "the id is used twice");
            return std::nullopt;
        }
        catalogue.m_QuickBoosts.push_back(std::move(boost));
    }
    return catalogue;
}

std::optional<QuickBoostCatalogue>
QuickBoostCatalogue::LoadFromFile(const std::filesystem::path& file, std::string& error)
{
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file leaves the content empty, and LoadFromText then reports it as invalid JSON.
    content << in.rdbuf();
    return LoadFromText(content.str(), file.string(), error);
}

std::filesystem::path QuickBoostCatalogue::DefaultFile()
{
    // The folder comes from a macro fixed at build time, so the path does not depend on the
    // working directory if the macro holds an absolute one.
    return std::filesystem::path(HM_ASSETS_DIR) / "data" / "boosts.json";
}

// Scans the list for an exact, case-sensitive match and gives null when there is none. The pointer
// refers into m_QuickBoosts, so adding or removing boosts can leave it dangling.
const QuickBoost* QuickBoostCatalogue::GetQuickBoostByID(std::string_view id) const
{
    for (const QuickBoost& boost : m_QuickBoosts) {
        if (boost.m_ID == id) {
            return &boost;
        }
    }
    return nullptr;
}
