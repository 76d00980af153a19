/*
 * Plays a rich round and restarts it, then compares what must outlast the restart with what must
 * begin anew. PlayARound notes the ids of its quests; Restart grants the gems, resets and steps
 * the host until the reload is over. The tests look at the running game, at the preference store
 * between reset and reload, and at the backup of the ended round. The helpers assert inside their
 * own bodies, so a failed assertion there ends the helper but not the test that called it.
 */
#include "ProgressionFixture.h"
#include "engine/PreferenceStore.h"
#include "quests/Quest.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace progression_test {
namespace {

using State = Quest::QuestState;

class RestartTest : public ProgressionFixture {
protected:
    // A round worth restarting: locations, goods, recipes, automation, a running boost, a
    // homestead level, a stamp, a chest, and quests claimed, finished and in progress.
    void PlayARound()
    {
        std::vector<Quest*> active = db().GetActiveQuests();
        // The fixed places used below, 0 to 2 claimed, 3 finished and 4 left running, need a full
        // list of five.
        ASSERT_EQ(active.size(), 5u);
        // One quest of the round out of reach, whatever the round does.
        active[4]->m_TaskValue = INT32_MAX;
        inProgress = active[4]->GetID();
        game().m_Money = 5'000'000;
        game().BuyLocation(Location::Lumberyard, true);
        game().BuyLocation(Location::Farm, true);
        game().BuyBuilding(Location::Lumberyard);
        game().BuyRecipe(Product::Timber);
        game().BuyStorage();
        game().AddAutomation(Location::Lumberyard);
        game().GetLocation(Location::Lumberyard)->GetBuilding(0)->MakeMachine();
        game().AddProduct(Product::Logs, 50);
        game().SellProduct(Product::Logs, 20);
        game().m_BoostsAndUpgrades.GetBoostSlot(0)->ActivateBoost("Boost_MarketDay");
        StockNextLevel();
        homestead().UnlockNextLevel(false, nullptr);
        card().PunchCard();
        game().m_Money = 1500;
        features().GetTreasureChests().SpawnTreasureChest();
        ASSERT_TRUE(features().GetTreasureChests().OpenTreasureChest().has_value());
        engine::PreferenceStore::Instance().SetInt("ButtonLocked_Logs", 1);
        auto& tips = records().tutorialData;
        tips.m_HasSoldSomething = true;
        tips.m_CastleScreen_Shown = true;
        tips.m_TimeToClaimQuests_Shown = true;
        tips.m_QueuedTips = {{1, "Visit the farm"}};

        for (int i = 0; i < 3; ++i) {
            active[static_cast<std::size_t>(i)]->CompleteQuest();
            ASSERT_TRUE(db().ClaimSingleQuestReward(*active[static_cast<std::size_t>(i)]));
            claimed.push_back(active[static_cast<std::size_t>(i)]->GetID());
        }
        // Completed but not claimed, so it stays Done through the restart and earns no gems there.
        active[3]->CompleteQuest();
        finished = active[3]->GetID();
        host().StepSeconds(3.0);
    }

    // The restart as the screens run it: the rewards granted, then the reset and the reload.
    void Restart()
    {
        // The gems are counted from the quests claimed this round, and the restart empties that
        // list, so the grant has to come before the reset.
        gemsGranted = GameRestarter::GrantRestartRewards(game());
        features().GetRestarter().ResetProgress();
        EXPECT_TRUE(features().GetRestarter().IsRestarting());
        host().StepSeconds(4.0);
        EXPECT_FALSE(features().GetRestarter().IsRestarting());
        EXPECT_TRUE(features().GetRestarter().ShouldMainMenuBeSkipped());
    }

    std::vector<std::string> claimed;
    std::string finished, inProgress;
    std::uint32_t gemsGranted = 0;
};

TEST_F(RestartTest, ARestartKeepsWhatLastsAndStartsTheEconomyOver)
{
    PlayARound();
    // Taken between the round and the restart. The values are matched to the fields by position,
    // so both lists have to change together.
    struct Before {
        std::uint32_t gems;
        std::int32_t homestead, stamps, chests, boosts, resets;
        std::string stampTime;
    } before{game().GetPlayerGemCount(),      homestead().GetCurrentLevel(),
             card().GetPrincessLevel(),       game().GetTreasureChestFoundCount(),
             game().GetUsedQuickBoostCount(), game().GetTotalResetCount(),
             card().m_LastSavedTimeStamp};
    // After the round's one unlock the homestead stands at level 0, not 1.
    ASSERT_EQ(before.homestead, 0);
    ASSERT_EQ(before.boosts, 1);
    Restart();
    EXPECT_EQ(gemsGranted, 6u) << "two gems for each of the three claimed quests";
    ASSERT_TRUE(game().IsActivelyPlaying()) << "the reload continued the game";

    struct Check {
        const char* what;
        std::function<bool()> holds;
    };
    // Storage shows both sides of the split: GetStorage gives 220 here while the bought amount in
    // the other table is back at 100, so what the homestead adds survives the loss of the
    // purchases.
    const Check kept[] = {
        {"gems, with the restart's reward",
         [&] { return game().GetPlayerGemCount() == before.gems + 6u; }},
        {"homestead level", [&] { return homestead().GetCurrentLevel() == before.homestead; }},
        {"storage factor of the homestead", [&] { return game().GetStorage() == 220; }},
        {"stamps and the 22-hour wait",
         [&] {
             return card().GetPrincessLevel() == before.stamps &&
                    card().m_LastSavedTimeStamp == before.stampTime && !card().CanBePunched();
         }},
        {"chests opened", [&] { return game().GetTreasureChestFoundCount() == before.chests; }},
        {"quick boosts started", [&] { return game().GetUsedQuickBoostCount() == before.boosts; }},
        {"restart count, one more",
         [&] { return game().GetTotalResetCount() == before.resets + 1; }},
        {"claimed quests stay claimed but leave the round",
         [&] {
             // The ids are looked up again after the reload. Grandfathered keeps the claim, while
             // the cleared round flag takes the quest out of the list that the gems are paid for.
             for (const std::string& id : claimed) {
                 const Quest* quest = db().GetQuestByID(id);
                 if (quest->GetQuestState() != State::Grandfathered ||
                     quest->WasClaimedThisRound()) {
                     return false;
                 }
             }
             return db().GetQuestsClaimedThisRound().empty();
         }},
        {"a finished quest stays claimable",
         [&] { return db().GetQuestByID(finished)->GetQuestState() == State::Done; }},
        {"a running quest runs on",
         [&] { return db().GetQuestByID(inProgress)->GetQuestState() == State::Default; }},
        {"the list is topped up to five", [&] { return db().GetActiveQuestCount() == 5; }},
        {"tips, but the claim-quests tip shows again",
         [&] {
             const auto& tips = records().tutorialData;
             return tips.m_HasSoldSomething && tips.m_CastleScreen_Shown &&
                    !tips.m_TimeToClaimQuests_Shown && tips.m_QueuedTips.size() == 1;
         }},
    };
    const Check reset[] = {
        {"money", [&] { return game().GetMoney() == 1000u; }},
        {"storage empty", [&] { return game().m_StorageUsed == 0; }},
        {"units sold", [&] { return game().GetProductSold(Product::Logs) == 0; }},
        {"recipes", [&] { return !game().HasRecipe(Product::Timber); }},
        {"locations",
         [&] {
             return !game().OwnsLocation(Location::Lumberyard) &&
                    !game().OwnsLocation(Location::Farm);
         }},
        {"bought storage", [&] { return game().m_Storage == 100; }},
        {"automations", [&] { return game().GetBuildingsAutomated() == 0; }},
        {"boost slots empty",
         [&] {
             for (int i = 0; i < game().m_BoostsAndUpgrades.GetBoostSlotCount(); ++i) {
                 if (game().m_BoostsAndUpgrades.GetBoostSlot(i)->HasQuickBoost()) {
                     return false;
                 }
             }
             return true;
         }},
        {"chest timer",
         [&] { return game().m_ChestTimer > 290.0f && game().m_ChestTimer <= 300.0f; }},
        {"market locks",
         [&] { return engine::PreferenceStore::Instance().GetInt("ButtonLocked_Logs", 9) == 0; }},
        {"play time of the round", [&] { return game().GetPlayTimeSinceLastResetInSecs() < 5; }},
    };
    for (const Check& check : kept) {
        EXPECT_TRUE(check.holds()) << "kept: " << check.what;
    }
    for (const Check& check : reset) {
        EXPECT_TRUE(check.holds()) << "starts over: " << check.what;
    }
    // The recorder is read after the reload, so the single event also shows that the reload does
    // not raise a second.
    EXPECT_EQ(recorder().CountEvents("PlayerPrestige"), 1);
}

TEST_F(RestartTest, TheResetSaveIsWhatTheStoreHoldsUntilTheReload)
{
    PlayARound();
    game().m_Money = 123456;
    Gameplay::PerformReset();
    EXPECT_FALSE(game().IsActivelyPlaying());
    // A pause or a quit of the old scene must not bring the old round back.
    game().OnApplicationPause(true);
    game().OnApplicationQuit();
    // An explicit full save is the last attempt to write over the reset: the store must still show
    // 1000, not the 123456 set above.
    game().SaveGame_Full();
    // Without the key the text is an empty object, whose fields read as null and match none of the
    // numbers below, so an unwritten save fails.
    const auto stored = [](const char* key) {
        return nlohmann::json::parse(engine::PreferenceStore::Instance().GetString(key, "{}"));
    };
    EXPECT_EQ(stored("Save_PlayerDataHF")["m_Money"], 1000u);
    EXPECT_EQ(stored("Save_PlayerDataLF")["m_CurrentEstateLevel"], 0);
    EXPECT_EQ(stored("Save_PlayerDataLF")["m_GameResetCounter"], 1);
    EXPECT_EQ(stored("Save_PrincessData")["m_StampLevel"], 1);
}

TEST_F(RestartTest, TheRoundThatEndsIsKeptAndCanBeBroughtBack)
{
    PlayARound();
    game().m_Money = 123456;
    Restart();
    ASSERT_EQ(game().GetMoney(), 1000u);
    ASSERT_TRUE(SaveGame::HasImportBackup());

    std::string error;
    ASSERT_TRUE(SaveGame::saveGame->RestoreImportBackup(error)) << error;
    // The new round must not be saved over the restored one before the reload reads it. A game
    // that is not actively playing is the state in which the test above finds saves held back.
    game().SetNotActivelyPlaying();
    features().GetRestarter().ReloadScene();
    host().StepSeconds(4.0);
    EXPECT_EQ(game().GetMoney(), 123456u);
    EXPECT_TRUE(game().OwnsLocation(Location::Lumberyard));
    // The backup was taken before the restart was counted, so bringing it back also takes the
    // count from 1 to 0.
    EXPECT_EQ(game().GetTotalResetCount(), 0);
}

// PlayARound is left out, so no quest is claimed. Three claimed quests give 3 * 2 = 6 gems and
// none give 0, yet the money and the restart count still change.
TEST_F(RestartTest, NoClaimedQuestMeansNoGemsButTheRestartStillHappens)
{
    const std::uint32_t gems = game().GetPlayerGemCount();
    game().m_Money = 50000;
    Restart();
    EXPECT_EQ(gemsGranted, 0u);
    EXPECT_EQ(game().GetPlayerGemCount(), gems);
    EXPECT_EQ(game().GetMoney(), 1000u);
    EXPECT_EQ(game().GetTotalResetCount(), 1);
}

} // namespace
} // namespace progression_test
