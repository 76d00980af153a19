/*
 * Adds the progression part of the printed state: homestead, gift card, treasure chest, restart
 * count and active quests are read from the host's objects and written as keys of the JSON object
 * the caller passes in.
 */
#include "ProgressionCommands.h"

#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "progression/Progression.h"
#include "quests/Quest.h"
#include "services/AdOffer.h"

namespace {

using Refusal = std::optional<std::string>;
using Result = std::optional<Refusal>;

// Turns a quest state into the word scripts see: Done prints as "finished" and Grandfathered as
// "claimed". The switch has no default, so compilers that check enum switches can point out a
// state added later; Inactive leaves by the final return.
const char* StateName(Quest::QuestState state)
{
    switch (state) {
    case Quest::QuestState::Default:
        return "running";
    case Quest::QuestState::Done:
        return "finished";
    case Quest::QuestState::Grandfathered:
        return "claimed";
    case Quest::QuestState::Inactive:
        break;
    }
    return "inactive";
}

} // namespace

void ProgressionCommands::AddState(GameHost& host, nlohmann::ordered_json& state) const
{
    Progression& features = host.Features();
    const Homestead& homestead = features.GetHomestead();
    nlohmann::ordered_json estate;
    // The level counts from 0 inside the game and from 1 in the output, so an internal 0 prints as
    // 1.
    estate["level"] = homestead.GetCurrentLevel() + 1;
    estate["levels"] = homestead.GetLevelCount();
    estate["completed"] = homestead.IsBuildoutCompleted();
    estate["gemPrice"] = homestead.GetNextLevelGemPrice();
    estate["affordable"] = homestead.CanPlayerAffordBuildout();
    state["homestead"] = estate;
    const DailyPunchCard& card = features.GetDailyPunchCard();
    state["princess"] = {{"stamps", card.GetPrincessLevel()},
                         {"nextGiftSeconds", card.GetTimeUntilNextVisitInSeconds()}};
    state["chestOnMap"] = features.GetTreasureChests().HasTreasureChest();
    state["chestsOpened"] = host.Game().GetTreasureChestFoundCount();
    state["restarts"] = host.Game().GetTotalResetCount();
    nlohmann::ordered_json quests = nlohmann::ordered_json::array();
    // Quests outside the active list do not appear here at all.
    for (const Quest* quest : host.Catalogue().GetActiveQuests()) {
        quests.push_back({{"id", quest->GetID()}, {"state", StateName(quest->GetQuestState())}});
    }
    state["quests"] = quests;
}
