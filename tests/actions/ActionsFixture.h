#pragma once
// A small new game for the player actions, and the table every action's cases are written in:
// each refusal changes nothing, and a passed check is followed by the whole change.
#include "actions/PlayerActions.h"
#include "game/progression/ProgressionFixture.h"

#include <functional>
#include <optional>
#include <string>

namespace progression_test {

class ActionsFixture : public ProgressionFixture {
public:
    using ProgressionFixture::card;
    using ProgressionFixture::db;
    using ProgressionFixture::features;
    using ProgressionFixture::game;
    using ProgressionFixture::homestead;
    using ProgressionFixture::host;
    using ProgressionFixture::records;
    using ProgressionFixture::StockNextLevel;

    GameParts Parts() { return host().Parts(); }

    void Own(Location location)
    {
        game().m_Money += static_cast<std::uint64_t>(db().GetLocationPrice(location));
        ASSERT_FALSE(actions::Perform(Parts(), actions::BuyLocation{location}).Refused());
    }
    Building& Slot0(Location location) { return *game().GetLocation(location)->GetBuilding(0); }
    Quest& FirstQuest() { return *db().GetActiveQuests().front(); }

    // What a refused action must leave alone.
    std::string Snapshot()
    {
        return std::to_string(game().GetMoney()) + "/" +
               std::to_string(game().GetPlayerGemCount()) + "/" +
               std::to_string(game().m_StorageUsed) + "/" +
               std::to_string(game().m_AllLocations.size()) + "/" +
               std::to_string(game().GetBuildingsAutomated()) + "/" +
               std::to_string(homestead().GetCurrentLevel());
    }
};

struct ActionCase {
    const char* name;
    std::function<void(ActionsFixture&)> setUp;
    std::function<actions::PlayerAction(ActionsFixture&)> action;
    // The refusal expected, or nothing for an action that is done.
    std::optional<RefusalReason> refused;
    // What a done action changed.
    std::function<void(ActionsFixture&)> verify;
};

inline void Nothing(ActionsFixture&) {}

inline void PoorWithoutGems(ActionsFixture& f)
{
    f.game().m_Money = 0;
    f.game().Wallet().SetGemCount(0);
}

inline void RichLumberyard(ActionsFixture& f)
{
    f.Own(Location::Lumberyard);
    f.game().m_Money = 10'000'000;
    f.game().Wallet().SetGemCount(100);
}

class PlayerActionsTable : public ActionsFixture, public ::testing::WithParamInterface<ActionCase> {
protected:
    void SetUp() override { ActionsFixture::SetUp(); }
};

} // namespace progression_test
