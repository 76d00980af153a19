/*
 * Answers the queries of the boost code from plain fields that a test sets directly, and writes
 * down the calls coming back. Constructing the object registers it as the one global BoostHooks
 * instance, so two must not be alive at once. Boosts act as soon as Start puts them in a slot,
 * while added quests count after the next CalculateAllModifiers.
 */
#pragma once
// A stand-in for the running game as the boosts see it: counters, owned locations and recipes,
// a small boost catalogue, and a record of payments, notices and events.
#include "boosts/BoostHooks.h"
#include "boosts/BoostManagement.h"
#include "boosts/QuickBoost.h"
#include "core/GameplayFormatters.h"
#include "core/Localization.h"
#include "quests/Quest.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace boosts_test {

using Location = DatabaseIdentifiers::LocationTypes;
using Product = DatabaseIdentifiers::Products;
using Reward = BoostBase::RewardType;
using Requirement = BoostBase::RequirementType;

// The value is a percentage or a flat amount depending on the reward: -50 on production speed
// means a factor of 0.5, 2 on production output means two more. Location and product default to
// None.
inline QuickBoost MakeBoost(std::string id, Reward reward, std::int32_t value,
                            Location location = Location::None, Product product = Product::None)
{
    QuickBoost boost;
    boost.m_ID = std::move(id);
    boost.m_RewardType = reward;
    boost.m_Value = value;
    boost.m_AffectedDepartment = location;
    boost.m_AffectedProduct = product;
    return boost;
}

inline Quest MakeClaimedQuest(Reward reward, std::int32_t value, Location location = Location::None,
                              Product product = Product::None)
{
    Quest quest;
    quest.m_RewardType = reward;
    quest.m_Value = value;
    quest.m_AffectedDepartment = location;
    quest.m_AffectedProduct = product;
    // Grandfathered counts as claimed. A test that needs an unclaimed quest overwrites the state.
    quest.m_QuestState = Quest::QuestState::Grandfathered;
    return quest;
}

class FakeBoostGame : public BoostHooks {
public:
    FakeBoostGame()
    {
        // Registered before the calculation, which gets its quests through the hooks. True also
        // creates the boost slots.
        BoostHooks::SetInstance(this);
        m_Boosts.CalculateAllModifiers(true);
    }
    // Unregisters before the members are destroyed, then undoes language and formatter changes,
    // which would otherwise leak into the next test.
    ~FakeBoostGame() override
    {
        BoostHooks::SetInstance(nullptr);
        Localization::Reset();
        GameplayFormatters::ResetFormatterState();
    }
    // The registered pointer refers to this very object, so a copy would not be the one the boosts
    // talk to.
    FakeBoostGame(const FakeBoostGame&) = delete;
    FakeBoostGame& operator=(const FakeBoostGame&) = delete;

    // Boosts are kept in a deque so pointers handed out stay valid as more are added.
    const QuickBoost& AddBoost(QuickBoost boost)
    {
        m_Catalogue.push_back(std::move(boost));
        return m_Catalogue.back();
    }
    // The returned reference stays valid as more quests are added, since a deque doesn't move its
    // elements on push_back.
    Quest& AddQuest(Quest quest)
    {
        m_Quests.push_back(std::move(quest));
        return m_Quests.back();
    }
    // Starts the boost in the first free slot.
    void Start(const std::string& id)
    {
        // With all slots taken this does nothing and reports nothing.
        for (auto& slot : m_Boosts.m_QuickBoostSlots) {
            if (!slot->m_HasQuickBoost) {
                slot->ActivateBoost(id);
                return;
            }
        }
    }

    bool OwnsLocation(Location location) const override { return m_Owned.count(location) != 0; }
    bool HasRecipe(Product product) const override { return m_Recipes.count(product) != 0; }
    std::int32_t GetBuildingsAutomated() const override { return m_BuildingsAutomated; }
    std::int32_t GetUsedQuickBoostCount() const override { return m_QuickBoostsUsed; }
    std::int32_t GetTreasureChestFoundCount() const override { return m_ChestsOpened; }

    // Null for an unknown id; with duplicate ids the one added first wins.
    const QuickBoost* GetQuickBoostByID(std::string_view id) const override
    {
        for (const QuickBoost& boost : m_Catalogue) {
            if (boost.m_ID == id) {
                return &boost;
            }
        }
        return nullptr;
    }
    // Passes on claimed and unclaimed quests alike; picking out the claimed ones is up to the
    // caller. The pointers end with m_Quests.clear().
    std::vector<const BoostBase*> GetQuests() const override
    {
        std::vector<const BoostBase*> quests;
        for (const Quest& quest : m_Quests) {
            quests.push_back(&quest);
        }
        return quests;
    }
    std::string GetProductName(Product product) const override
    {
        return "Product_" + std::string(DatabaseIdentifiers::ProductTypeName(product));
    }
    std::string GetLocationName(Location location) const override
    {
        return std::string(DatabaseIdentifiers::LocationTypeName(location));
    }
    Location GetProductLocation(Product product) const override
    {
        // Logs is the one product with a location here; the rest answer None.
        return product == Product::Logs ? Location::Lumberyard : Location::None;
    }
    const BoostManagement* GetBoostManagement() const override { return &m_Boosts; }

    void ReceiveInvestment(std::uint32_t amount) override
    {
        m_Money += amount;
        // Counted apart from the sum, so one payment of 200 can be told from two of 100.
        ++m_Payments;
    }
    bool IsCatchingUp() const override { return m_CatchingUp; }
    void QuickBoostActivated(const QuickBoost& boost) override
    {
        // Adds the use count at the moment of the call, which reveals the order of the hooks:
        // "Farm@0" if this came before ActivatedBoost, "Farm@1" if after.
        m_Activated.push_back(boost.m_ID + "@" + std::to_string(m_QuickBoostsUsed));
    }
    void ActivatedBoost() override { ++m_QuickBoostsUsed; }
    void BoostAdFailed(const std::string& reason) override { m_Failures.push_back(reason); }
    // Flattens an event into one line that is easy to compare. The map sorts its keys, so
    // parameters b=2 and a=1 of "start" give "start a=1 b=2".
    void SendAnalyticsEvent(const std::string& name,
                            const std::map<std::string, std::string>& parameters) override
    {
        std::string text = name;
        for (const auto& [key, value] : parameters) {
            text += " " + key + "=" + value;
        }
        m_Events.push_back(text);
    }
    void Say(const std::string& text) override { m_Spoken.push_back(text); }

    BoostManagement m_Boosts;
    std::deque<QuickBoost> m_Catalogue;
    std::deque<Quest> m_Quests;
    std::set<Location> m_Owned;
    std::set<Product> m_Recipes;
    std::int32_t m_BuildingsAutomated = 0;
    std::int32_t m_QuickBoostsUsed = 0;
    std::int32_t m_ChestsOpened = 0;
    bool m_CatchingUp = false;
    std::uint64_t m_Money = 0;
    int m_Payments = 0;
    std::vector<std::string> m_Activated;
    std::vector<std::string> m_Failures;
    std::vector<std::string> m_Events;
    std::vector<std::string> m_Spoken;
};

} // namespace boosts_test
