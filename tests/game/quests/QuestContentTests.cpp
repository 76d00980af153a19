// The shipped quests and the checks every quest file goes through.
#include "boosts/QuickBoostPart.h"
#include "core/Database.h"
#include "engine/testing/LogCapture.h"
#include "quests/QuestCatalogue.h"
#include "support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

using Location = Database::LocationTypes;
using Product = Database::Products;
using Reward = BoostBase::RewardType;
using Task = BoostBase::RequirementType;

// The catalogue is loaded once for the whole suite and the tests only read it, so their order does
// not matter. The result of the load is kept in a flag, which the first test asserts; after a
// failed load the others would find fewer quests or none.
class ShippedQuests : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        catalogue = std::make_unique<Database>();
        catalogue->AttachedPart<QuickBoostPart>();
        // The quest file is read only if the catalogue files loaded, since quests refer to its
        // locations and products.
        loaded = catalogue->LoadFromFolder(Database::DefaultFolder()) &&
                 catalogue->LoadQuestsFromFolder(Database::DefaultFolder());
    }
    // Released here rather than at the end of the program, when other static objects may already
    // be gone.
    static void TearDownTestSuite() { catalogue.reset(); }
    static const std::vector<std::unique_ptr<Quest>>& Quests() { return catalogue->GetQuests(); }

    static inline std::unique_ptr<Database> catalogue;
    static inline bool loaded = false;
};

TEST_F(ShippedQuests, LoadWithoutErrorsAndAreEnoughForWeeksOfPlay)
{
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(catalogue->Errors().empty());
    EXPECT_GE(Quests().size(), 80u);
    // Generated quests come first, then the hand-made ones.
    bool handMade = false;
    for (const auto& quest : Quests()) {
        // Turns true at the first quest without a group and stays true. A generated quest after
        // that has a group, so the two sides differ and the test names it.
        handMade = handMade || quest->m_GroupID.empty();
        EXPECT_EQ(quest->m_GroupID.empty(), handMade) << quest->m_ID << " out of order";
    }
    EXPECT_TRUE(handMade);
}

TEST_F(ShippedQuests, CoverEveryTaskThatGathersProgressAndEveryRewardThatChangesSomething)
{
    std::set<Task> tasks;
    std::set<Reward> rewards;
    for (const auto& quest : Quests()) {
        tasks.insert(quest->m_TaskType);
        rewards.insert(quest->m_RewardType);
    }
    // Walks the task numbers from 0 up to MinTreasureChestsFound; a task numbered after it would
    // not be checked.
    for (int t = 0; t <= static_cast<int>(Task::MinTreasureChestsFound); ++t) {
        const auto task = static_cast<Task>(t);
        // Compared both ways: a task that gathers progress must have a quest, and one that gathers
        // none must have no quest, because it could not be completed.
        EXPECT_EQ(tasks.count(task) == 1, QuestCatalogue::IsProgressTask(task))
            << BoostBase::RequirementTypeName(task);
    }
    for (int r = 0; r < BoostBase::sRewardTypeCounts; ++r) {
        const auto reward = static_cast<Reward>(r);
        if (BoostBase::RewardTypeName(reward).empty()) {
            continue;
        }
        EXPECT_EQ(rewards.count(reward) == 1, QuestCatalogue::IsOfferableReward(reward))
            << BoostBase::RewardTypeName(reward);
    }
}

TEST_F(ShippedQuests, IdentifiersAreUniqueAndGroupsSpellThemAsOlderSavesDo)
{
    std::set<std::string> ids;
    std::map<std::string, std::string> groupOfShortID;
    for (const auto& quest : Quests()) {
        // insert reports false when the identifier was there already, so the second of two equal
        // quests is the one named.
        EXPECT_TRUE(ids.insert(quest->m_ID).second) << quest->m_ID;
        if (quest->m_GroupID.empty()) {
            continue;
        }
        // The spelling must follow from group and index alone, as with Sell_Logs and index 1,
        // which the test of chained tiers expects as Sell_Logs01.
        EXPECT_EQ(quest->m_ID,
                  QuestCatalogue::MakeGroupQuestID(quest->m_GroupID, quest->m_IndexInGroup));
        // emplace leaves an existing entry alone, so the iterator points at the first group that
        // used this short ID. Tiers of one group share it; a second group would differ and fail.
        const auto [it, added] = groupOfShortID.emplace(quest->m_ShortID, quest->m_GroupID);
        EXPECT_EQ(it->second, quest->m_GroupID) << "short ID " << quest->m_ShortID << " shared";
        EXPECT_EQ(catalogue->GetQuestGroupIDFromShortID(quest->m_ShortID), quest->m_GroupID);
    }
    EXPECT_EQ(catalogue->GetQuestGroupIDFromShortID("?"), "");
}

TEST_F(ShippedQuests, RequirementsNameThingsThatExistAndCanBeReached)
{
    for (const auto& quest : Quests()) {
        const std::string& id = quest->m_ID;
        switch (quest->m_Requirement) {
        case Task::QuestCompleted:
            ASSERT_NE(quest->m_RequiredQuest, nullptr) << id;
            // The address is compared, so the requirement has to point at the catalogue's own
            // quest and not at an equal copy.
            EXPECT_EQ(catalogue->GetQuestByID(quest->m_RequiredQuest->m_ID),
                      quest->m_RequiredQuest);
            break;
        case Task::HaveDepartment:
            EXPECT_NE(catalogue->GetDepartmentData(quest->m_RequiredDepartment), nullptr) << id;
            break;
        case Task::HaveRecipe: {
            const ProductData* data = catalogue->GetProductData(quest->m_RequiredProduct);
            ASSERT_NE(data, nullptr) << id;
            EXPECT_GT(data->m_RecipePrice, 0) << id << ": a free recipe gates nothing";
            break;
        }
        default:
            break;
        }
        if (quest->m_TaskType == Task::MinSold) {
            EXPECT_NE(catalogue->GetProductData(quest->m_TaskProduct), nullptr) << id;
        }
        if (quest->m_TaskType == Task::MinStationCount) {
            EXPECT_NE(catalogue->GetDepartmentData(quest->m_AffectedDepartment), nullptr) << id;
        }
    }
}

TEST_F(ShippedQuests, TheFirstRoundNeedsNothingButTheLumberyard)
{
    int firstRound = 0;
    for (const auto& quest : Quests()) {
        if (quest->m_Requirement != Task::None) {
            continue;
        }
        // Chest quests are left out of the count but still go through the location check at the
        // end of the loop.
        if (quest->m_TaskType != Task::MinTreasureChestsFound) {
            ++firstRound;
        }
        if (quest->m_TaskType == Task::MinSold) {
            EXPECT_EQ(catalogue->GetProductLocation(quest->m_TaskProduct), Location::Lumberyard)
                << quest->m_ID;
            EXPECT_EQ(catalogue->GetProductData(quest->m_TaskProduct)->m_RecipePrice, 0)
                << quest->m_ID;
        }
        if (quest->m_AffectedDepartment != Location::None) {
            EXPECT_EQ(quest->m_AffectedDepartment, Location::Lumberyard) << quest->m_ID;
        }
    }
    // More candidates than places, so the first five are a draw.
    EXPECT_GT(firstRound, Database::kMaxActiveQuests);
}

TEST_F(ShippedQuests, EveryOwnedLocationOpensQuestsOfItsOwnAndARefreshAll)
{
    // The range is given by number, so locations outside 3 to 10 are not looked at.
    for (int v = 3; v <= 10; ++v) {
        const auto location = static_cast<Location>(v);
        int opened = 0;
        int refresh = 0;
        for (const auto& quest : Quests()) {
            opened += quest->m_Requirement == Task::HaveDepartment &&
                      quest->m_RequiredDepartment == location;
            refresh += quest->m_RewardType == Reward::RefreshAll &&
                       quest->m_AffectedDepartment == location;
        }
        // The Lumberyard is excused, since its quests are open from the first round without a
        // requirement.
        if (location != Location::Lumberyard) {
            EXPECT_GE(opened, 2) << Database::LocationTypeName(location);
        }
        EXPECT_EQ(refresh, 1) << Database::LocationTypeName(location);
    }
}

// Every claimed reward together: lasting, but the economy keeps its shape.
TEST_F(ShippedQuests, AllRewardsClaimedStayWithinTheBalanceBudget)
{
    // Percentages multiply only within the same reward and location; a price cut at the Farm does
    // not deepen one at the Mine.
    std::map<std::pair<Reward, Location>, float> factor;
    std::map<Reward, int> flat;
    for (const auto& quest : Quests()) {
        const auto key = std::make_pair(quest->m_RewardType, quest->m_AffectedDepartment);
        switch (quest->m_RewardType) {
        case Reward::ProductionSpeed:
        case Reward::SalesPrice:
        case Reward::BuildingCosts:
        case Reward::AutomationCosts:
        case Reward::StoragePrices:
            // Starts the product at 1. Without this, the subscript would create the factor at 0
            // and it would stay 0 whatever is multiplied in.
            factor.try_emplace(key, 1.0f);
            // A value of -10 gives 0.9, so three such quests give 0.9 * 0.9 * 0.9 = 0.729, not
            // 0.7.
            factor[key] *= (100.0f + static_cast<float>(quest->m_Value)) / 100.0f;
            break;
        case Reward::AutomationDuration:
        case Reward::QuickBoostDuration:
            // Durations add up instead of multiplying, and the subscript starts them at 0.
            flat[quest->m_RewardType] += quest->m_Value;
            break;
        default:
            break;
        }
    }
    for (const auto& [key, f] : factor) {
        const std::string what = std::string(BoostBase::RewardTypeName(key.first)) + " " +
                                 std::string(Database::LocationTypeName(key.second));
        // A higher sales price helps the player, so its limit lies above 1. The other factors help
        // by falling and are limited from below, or else costs and production times could come
        // near nothing.
        if (key.first == Reward::SalesPrice) {
            EXPECT_LE(f, 1.5f) << what;
        } else if (key.first == Reward::StoragePrices) {
            // The storage must keep pace with a night of workers; it still costs something.
            EXPECT_GE(f, 0.25f) << what;
        } else {
            EXPECT_GE(f, 0.5f) << what;
        }
    }
    // Worker time is the long axis: weeks of play bring it to hours (the bot's tables in the
    // catalogue's README); claimed in full, which takes months, it stays within four days.
    // Boosts stay short of an hour.
    EXPECT_GE(flat[Reward::AutomationDuration], 8 * 60);
    // In minutes: the lower bound is 8 * 60 = 480, the upper 4 * 24 * 60 = 5760.
    EXPECT_LE(flat[Reward::AutomationDuration], 4 * 24 * 60);
    EXPECT_LE(flat[Reward::QuickBoostDuration], 30);
}

// A broken file: nothing loads and the error names the file and the entry.
TEST(QuestFile, BrokenEntriesAreNamed)
{
    // The text is a whole quest file, while the error is only a part of the expected message, so
    // the wording around it may change.
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // Some rows look valid at a glance: 10 on BuildingCosts raises them where -10 would help, a
    // second tier with target 5 does not rise above the first tier's 5, and with A waiting for B
    // and B waiting for A neither could ever open.
    const Case cases[] = {
        {"NotJson", "{", "q.json: not readable"},
        {"UnknownTask",
         R"({"quests":[{"id":"A","task":"Fly","target":1,"reward":"SalesPrice","value":5}]})",
         R"(q.json: quests[0] "A": unknown task "Fly")"},
        {"TaskWithoutProgress",
         R"({"quests":[{"id":"A","task":"MinProduced","target":1,"reward":"SalesPrice","value":5}]})",
         "gathers no progress"},
        {"SellWithoutProduct",
         R"({"quests":[{"id":"A","task":"MinSold","target":1,"reward":"SalesPrice","value":5}]})",
         "needs a \"taskProduct\""},
        {"ZeroTarget",
         R"({"quests":[{"id":"A","task":"MinStorage","target":0,"reward":"SalesPrice","value":5}]})",
         "\"target\" must be 1 or more"},
        {"InertReward",
         R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"ProductionInput"}]})",
         "changes nothing once claimed"},
        {"SlotReward",
         R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"QuickBoostSlots","value":1}]})",
         "changes nothing once claimed"},
        {"HarmfulValue",
         R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"BuildingCosts","value":10}]})",
         "does not help"},
        {"GlobalRewardOnALocation",
         R"({"quests":[{"id":"A","task":"MinStationCount","location":"Farm","target":5,"reward":"InstantMoney","value":10}]})",
         "counts only without a location"},
        {"SpeedWithoutLocation",
         R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"ProductionSpeed","value":-10}]})",
         "needs a \"location\""},
        {"GateThatNeverHolds",
         R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"SalesPrice","value":5,"requirement":{"type":"MinSold","value":5}}]})",
         "is never tested"},
        {"UnknownRequiredQuest",
         R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"SalesPrice","value":5,"requirement":{"type":"QuestCompleted","quest":"Nope"}}]})",
         R"(quest "A": requires the unknown quest "Nope")"},
        {"QuestsWaitingOnEachOther",
         R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"SalesPrice","value":5,"requirement":{"type":"QuestCompleted","quest":"B"}},
                       {"id":"B","task":"MinStorage","target":5,"reward":"SalesPrice","value":5,"requirement":{"type":"QuestCompleted","quest":"A"}}]})",
         "waits on itself"},
        {"DuplicateID",
         R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"SalesPrice","value":5},
                       {"id":"A","task":"MinStorage","target":6,"reward":"SalesPrice","value":5}]})",
         "used twice"},
        {"GroupShortIDTaken",
         R"({"generatedQuests":[{"group":"G","shortId":"x","task":"MinStorage","tiers":[{"target":5,"reward":"SalesPrice","value":5}]},
                                {"group":"H","shortId":"x","task":"MinStorage","tiers":[{"target":5,"reward":"SalesPrice","value":5}]}]})",
         R"(generatedQuests[1] "H": "shortId" must be one character)"},
        {"TiersThatDoNotRise",
         R"({"generatedQuests":[{"group":"G","shortId":"x","task":"MinStorage","tiers":[{"target":5,"reward":"SalesPrice","value":5},{"target":5,"reward":"SalesPrice","value":5}]}]})",
         R"(generatedQuests[0] "G" tier 1: "target" must rise)"},
        {"RefreshAllGroupOfTwo",
         R"({"generatedQuests":[{"group":"RefreshAll_Farm","shortId":"x","task":"MinStorage","location":"Farm","tiers":[{"target":5,"reward":"RefreshAll"},{"target":6,"reward":"RefreshAll"}]}]})",
         "holds one tier"},
    };
    for (const Case& c : cases) {
        engine::testing::LogCapture log;
        std::string error;
        // A refused file yields no value at all, so one bad entry also keeps the good ones before
        // it from loading.
        const auto quests = QuestCatalogue::LoadFromText(c.text, "q.json", error);
        EXPECT_FALSE(quests.has_value()) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the file name.
        EXPECT_EQ(error.rfind("q.json: ", 0), 0u) << c.name << ": " << error;
    }
}

TEST(QuestFile, GroupsExpandIntoChainedTiers)
{
    std::string error;
    const auto quests = QuestCatalogue::LoadFromText(
        R"({"generatedQuests":[
              {"group":"Sell_Logs","shortId":"a","task":"MinSold","taskProduct":"Logs",
               "requirement":{"type":"HaveDepartment","location":"Lumberyard"},
               "tiers":[{"target":5,"reward":"SalesPrice","value":5,"location":"Lumberyard"},
                        {"target":50,"reward":"ProductionOutput","value":1,"product":"Logs"}]},
              {"group":"RefreshAll_Farm","shortId":"b","task":"MinAutomationCount","location":"Farm",
               "tiers":[{"target":2,"reward":"RefreshAll"}]},
              {"group":"Slots_Farm","shortId":"c","task":"MinStationCount","location":"Farm",
               "tiers":[{"target":3,"reward":"BuildingCosts","value":-10}]}],
            "quests":[{"id":"Hand","task":"MinStorage","target":300,"reward":"StoragePrices","value":-10,
                       "requirement":{"type":"QuestCompleted","quest":"Sell_Logs01"}}]})",
        "q.json", error);
    ASSERT_TRUE(quests) << error;
    // Two tiers of Sell_Logs, two groups of one tier and one hand-made quest: 2 + 1 + 1 + 1.
    ASSERT_EQ(quests->size(), 5u);
    const Quest& first = *(*quests)[0];
    const Quest& second = *(*quests)[1];
    EXPECT_EQ(first.m_ID, "Sell_Logs00");
    // The requirement written on the group goes to its first tier; the second gets QuestCompleted
    // on the tier before it, so the tiers open one after another.
    EXPECT_EQ(first.m_Requirement, Task::HaveDepartment);
    EXPECT_EQ(second.m_ID, "Sell_Logs01");
    EXPECT_EQ(second.m_IndexInGroup, 1);
    EXPECT_EQ(second.m_ShortID, "a");
    EXPECT_EQ(second.m_Requirement, Task::QuestCompleted);
    EXPECT_EQ(second.m_RequiredQuest, &first);
    EXPECT_EQ(second.m_AffectedProduct, Product::Logs);
    // The second tier names a product and no location. It takes nothing over from the first tier,
    // whose reward is for the Lumberyard.
    EXPECT_EQ(second.m_AffectedDepartment, Location::None);
    EXPECT_EQ((*quests)[2]->m_ID, "RefreshAll_Farm");
    // Suffixes differ by group: Slots_Farm gets one digit, Sell_Logs two and RefreshAll_Farm none,
    // so a second tier in a RefreshAll group would have no identifier of its own.
    EXPECT_EQ((*quests)[3]->m_ID, "Slots_Farm0");
    EXPECT_EQ((*quests)[3]->m_AffectedDepartment, Location::Farm);
    // A hand-made quest can wait for a generated one by its expanded identifier, so the groups
    // have to be expanded before this requirement can be linked.
    EXPECT_EQ((*quests)[4]->m_RequiredQuest, &second);
    EXPECT_EQ((*quests)[4]->m_GroupID, "");
}

// Whether a recipe is free can be told only where product prices are known, so this goes through a
// loaded Database and not through LoadFromText alone.
TEST(QuestFile, ACatalogueRefusesQuestsNamingFreeRecipes)
{
    const auto folder = test_support::UniqueTempPath("hm_quest_content_test");
    std::filesystem::create_directories(folder);
    // Copies of the shipped files, so quests.json is the one thing wrong in this folder.
    for (const char* file : {"locations.json", "products.json", "price_tables.json"}) {
        std::filesystem::copy_file(Database::DefaultFolder() / file, folder / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    {
        // The inner block closes the stream, so the text is written out before the catalogue reads
        // it.
        std::ofstream out(folder / "quests.json");
        out << R"({"quests":[{"id":"A","task":"MinStorage","target":5,"reward":"SalesPrice","value":5,)"
               R"("requirement":{"type":"HaveRecipe","product":"Logs"}}]})";
    }
    engine::testing::LogCapture log;
    Database db;
    db.LoadFromFolder(folder);
    EXPECT_FALSE(db.LoadQuestsFromFolder(folder));
    EXPECT_TRUE(db.GetQuests().empty());
    // Fatal, as back() on an empty list is undefined.
    ASSERT_FALSE(db.Errors().empty());
    EXPECT_NE(db.Errors().back().find(R"(quests.json: quest "A": requires a recipe that is free)"),
              std::string::npos)
        << db.Errors().back();
    std::filesystem::remove_all(folder);
}

} // namespace
