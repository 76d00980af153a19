/*
 * Fills the castle's boost slots by reading them from the running game and acting through the same
 * player actions for every start and cancel. No record of running boosts is kept here: Runs scans
 * the slots afresh on each call, and both start methods use it to avoid starting a boost twice.
 * StartBoosts touches empty slots only, while StartNightShift may give up a running boost.
 */
#include "BotBoosts.h"

#include "actions/PlayerActions.h"
#include "boosts/QuickBoost.h"
#include "host/GameHost.h"

// Holds references only, so the host must outlive this object.
BotBoosts::BotBoosts(GameHost& session)
    : m_Session(session), m_Game(session.Game()), m_Db(session.Catalogue())
{
}

bool BotBoosts::Runs(std::string_view id) const
{
    const BoostManagement& boosts = m_Game.m_BoostsAndUpgrades;
    for (int i = 0; i < boosts.GetBoostSlotCount(); ++i) {
        const QuickBoostSlot* slot = boosts.GetBoostSlot(i);
        if (slot != nullptr && slot->HasQuickBoost() && slot->m_BoostID == id) {
            return true;
        }
    }
    return false;
}

void BotBoosts::StartBoosts(bool storageForNight)
{
    // Boosts start free: dearer sales first, then faster locations, then the small helpers.
    static constexpr const char* kPreferred[] = {
        "Boost_MarketDay",       "Boost_RoyalJewels",    "Boost_ArmsFair",       "Boost_DeepShafts",
        "Boost_StonecutterRush", "Boost_HarvestTime",    "Boost_LumberjackRush", "Boost_DoubleLogs",
        "Boost_BagOfGold",       "Boost_BuilderDiscount"};
    BoostManagement& boosts = m_Game.m_BoostsAndUpgrades;
    for (int i = 0; i < boosts.GetBoostSlotCount(); ++i) {
        const QuickBoostSlot* slot = boosts.GetBoostSlot(i);
        // An occupied slot is left alone, even if a boost earlier in the list has since been
        // unlocked.
        if (slot == nullptr || slot->HasQuickBoost()) {
            continue;
        }
        // Storage for the night is bought at the storage sale.
        if (storageForNight && !Runs("Boost_StorageSale")) {
            actions::Perform(m_Session.Parts(), actions::StartBoost{i, "Boost_StorageSale"});
            continue;
        }
        // If the first entry already runs, an empty slot takes the second, or the next one that is
        // unlocked.
        for (const char* id : kPreferred) {
            const QuickBoost* boost = m_Db.GetQuickBoostByID(id);
            if (boost != nullptr && boost->IsUnlocked() && !Runs(id)) {
                actions::Perform(m_Session.Parts(), actions::StartBoost{i, id});
                break;
            }
        }
    }
}

void BotBoosts::StartNightShift()
{
    constexpr const char* kNightShift = "Boost_TirelessWorkers";
    const QuickBoost* boost = m_Db.GetQuickBoostByID(kNightShift);
    // Leaving here, before any cancel, means no running boost is lost for a night shift that
    // cannot start.
    if (boost == nullptr || !boost->IsUnlocked() || Runs(kNightShift)) {
        return;
    }
    BoostManagement& boosts = m_Game.m_BoostsAndUpgrades;
    // Slot 0 is the fallback: with every slot occupied the search changes nothing, and slot 0's
    // boost is cancelled to make room.
    int slot = 0;
    for (int i = 0; i < boosts.GetBoostSlotCount(); ++i) {
        const QuickBoostSlot* s = boosts.GetBoostSlot(i);
        if (s != nullptr && !s->HasQuickBoost()) {
            slot = i;
            break;
        }
    }
    if (const QuickBoostSlot* s = boosts.GetBoostSlot(slot); s != nullptr && s->HasQuickBoost()) {
        actions::Perform(m_Session.Parts(), actions::CancelBoost{slot});
    }
    actions::Perform(m_Session.Parts(), actions::StartBoost{slot, kNightShift});
}
