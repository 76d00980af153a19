/*
 * Decides what the bot does for its active quests: one purchase, which products to sell, and
 * whether to hold on to money. Each method walks the active quests afresh and filters them with
 * Runs(), keeping nothing between calls. The caller's Spare callback decides whether a price may
 * be paid, and purchases go through actions::Perform.
 */
#include "BotQuests.h"

#include "actions/PlayerActions.h"
#include "host/GameHost.h"
#include "quests/Quest.h"

#include <algorithm>

namespace {

using L = Database::LocationTypes;
using Task = BoostBase::RequirementType;

// Active quests in any state but Default are passed over.
bool Runs(const Quest& quest, Task task)
{
    return quest.GetQuestState() == Quest::QuestState::Default && quest.m_TaskType == task;
}

// What the slots still missing for a slot goal cost together, at today's modifiers. The slots go
// with the round, so a goal far beyond the round's means is not worth starting on.
std::uint64_t RestOfSlotGoal(GameHost& session, L where, std::uint64_t target)
{
    const Database& db = session.Catalogue();
    const DepartmentPriceTable* table = db.GetPriceTableForLocation(where);
    const auto next = static_cast<std::uint64_t>(std::max(db.GetBuildingPrice(where), 0));
    // The price table starts after the location's default slots: with 2 default slots and 5 held,
    // the next one is entry 3.
    const std::int32_t first =
        session.Game().GetSlotCountForLocation(where) - db.GetDefaultBuildingCount(where);
    // Without a usable entry the factor cannot be formed, so the next slot's price stands in for
    // the whole rest.
    if (table == nullptr || table->GetBuildingPrice(first) <= 0) {
        return next;
    }
    // The next slot's price over its table entry carries the rounding and the modifiers.
    const double factor =
        static_cast<double>(next) / static_cast<double>(table->GetBuildingPrice(first));
    // For a goal of 8 slots this sums entries 3 to 5. If they are 100, 150 and 200 and the next
    // slot costs 120 today, the factor is 1.2 and the rest 540.
    double rest = 0.0;
    const auto last = static_cast<std::int32_t>(target) - db.GetDefaultBuildingCount(where);
    for (std::int32_t i = first; i < last; ++i) {
        rest += factor * static_cast<double>(table->GetBuildingPrice(i));
    }
    return static_cast<std::uint64_t>(rest);
}

} // namespace

bool BotQuests::BuyFor(const Spare& spare)
{
    Gameplay& game = m_Session.Game();
    const Database& db = m_Session.Catalogue();
    const GameParts parts = m_Session.Parts();
    for (const Quest* quest : db.GetActiveQuests()) {
        // A negative goal becomes 0; cast directly, it would wrap to a huge target.
        const auto target = static_cast<std::uint64_t>(std::max(quest->m_TaskValue, 0));
        if (Runs(*quest, Task::MinStationCount)) {
            const L where = quest->m_AffectedDepartment;
            const auto price = static_cast<std::uint64_t>(std::max(db.GetBuildingPrice(where), 0));
            // Both the next slot and the whole remaining goal must be affordable, so no slot is
            // bought toward a goal the round cannot finish.
            if (game.OwnsLocation(where) && price > 0 && spare(price) &&
                static_cast<std::uint64_t>(game.GetSlotCountForLocation(where)) < target &&
                spare(RestOfSlotGoal(m_Session, where, target))) {
                // The first attempt ends the call even if the action fails, so later quests wait
                // for another call.
                return static_cast<bool>(actions::Perform(parts, actions::BuyBuilding{where}));
            }
        } else if (Runs(*quest, Task::MinStorage)) {
            const auto price = static_cast<std::uint64_t>(std::max(game.GetStoragePrice(), 0));
            if (spare(price) && static_cast<std::uint64_t>(game.GetStorage()) < target) {
                return static_cast<bool>(actions::Perform(parts, actions::BuyStorage{}));
            }
        } else if (Runs(*quest, Task::MinAutomationCount)) {
            for (const auto& location : game.m_AllLocations) {
                const L where = location->GetLocationType();
                for (const auto& building : location->m_AllBuildings) {
                    // Takes the first manual building with a product whose location's worker price
                    // can be spared, so a dear location is passed over for a cheaper one further
                    // on.
                    if (building->IsManual() && building->GetProduct() != P::None &&
                        spare(db.GetAutomationPrice(where))) {
                        return static_cast<bool>(
                            actions::Perform(parts, actions::Automate{where, building->m_Index,
                                                                      actions::Payment::Gold}));
                    }
                }
            }
        }
    }
    return false;
}

std::set<BotQuests::P> BotQuests::Selling() const
{
    std::set<P> selling;
    for (const Quest* quest : m_Session.Catalogue().GetActiveQuests()) {
        if (Runs(*quest, Task::MinSold)) {
            selling.insert(quest->m_TaskProduct);
        }
    }
    return selling;
}

bool BotQuests::SavingUp() const
{
    const std::uint64_t money = m_Session.Game().GetMoney();
    const auto quests = m_Session.Catalogue().GetActiveQuests();
    return std::any_of(quests.begin(), quests.end(), [money](const Quest* quest) {
        // Multiplying the money avoids the rounding of a division: for a goal of 1201, 400 held is
        // not enough (1200), while 401 is.
        return Runs(*quest, Task::MinMoneyInBank) &&
               money * 3 >= static_cast<std::uint64_t>(std::max(quest->m_TaskValue, 0));
    });
}
