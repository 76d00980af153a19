// Boosts, quests, the homestead, gifts, chests, videos, the restart, and the saves brought in
// by an import or a backup.
#include "actions/ActionsFixture.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveGame.h"
#include "quests/Quest.h"

#include <fmt/format.h>
#include <string>

namespace progression_test {
namespace {

using actions::Payment;

// Checks the actions around boosts, quests, the homestead, gifts, chests, videos, restarts and
// saves. The table holds cases that one action settles, and PlayerActionsTable runs them. The
// tests after it need several actions in a row: they export or back up a game, change it, bring
// the old one back and look for the change. Backups live in the shared PreferenceStore, from which
// the two helpers pick and damage the newest one.
std::int32_t NewestBackup()
{
    // The list has its newest entry first. Calling front() on an empty list is undefined, so a
    // backup must exist by now; the start of play makes one.
    return save_backups::List(engine::PreferenceStore::Instance()).front().id;
}

// Makes the newest backup unusable while it stays in the list, so a restore finds it and then
// refuses its contents. It has the signature of a setup, which lets a table row name it directly.
void DamageTheNewestBackup(ActionsFixture&)
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // The id is part of the key: backup 3 would be stored under Backup_3_Save_PlayerDataHF. The
    // new text is still well-formed JSON, so the refusal has to come from what it says.
    store.SetString(fmt::format("Backup_{}_Save_PlayerDataHF", NewestBackup()), "{\"m_Money\":-1}");
    // Flushing leaves no pending change behind, which ARefusedRestoreWritesNothingToTheStore needs
    // for its own check.
    store.Flush();
}

const ActionCase kCases[] = {
    {"StartBoost", Nothing,
     [](ActionsFixture&) {
         return actions::StartBoost{2, "Boost_MarketDay"};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_TRUE(f.game().m_BoostsAndUpgrades.GetBoostSlot(2)->HasQuickBoost());
         EXPECT_EQ(f.game().GetUsedQuickBoostCount(), 1);
     }},
    {"StartBoostInABusySlot",
     [](ActionsFixture& f) {
         // The slot is filled directly with a different boost, so StartBoost is the first action
         // performed and finds slot 0 taken.
         f.game().m_BoostsAndUpgrades.GetBoostSlot(0)->ActivateBoost("Boost_BagOfGold");
     },
     [](ActionsFixture&) {
         return actions::StartBoost{0, "Boost_MarketDay"};
     },
     RefusalReason::SlotBusy,
     {}},
    {"StartBoostInAMissingSlot",
     Nothing,
     [](ActionsFixture&) {
         return actions::StartBoost{4, "Boost_MarketDay"};
     },
     RefusalReason::NoSuchSlot,
     {}},
    {"StartAnUnknownBoost",
     Nothing,
     [](ActionsFixture&) {
         // Slot 0 exists and is free, so the unknown name is the cause of the refusal.
         return actions::StartBoost{0, "Boost_Nonsense"};
     },
     RefusalReason::NoSuchBoost,
     {}},
    {"StartALockedBoost",
     Nothing,
     [](ActionsFixture&) {
         // This boost is known but not yet unlocked in a new game, and that has its own reason,
         // apart from NoSuchBoost.
         return actions::StartBoost{0, "Boost_LumberjackRush"};
     },
     RefusalReason::Locked,
     {}},
    {"CancelBoost",
     [](ActionsFixture& f) {
         f.game().m_BoostsAndUpgrades.GetBoostSlot(1)->ActivateBoost("Boost_MarketDay");
     },
     [](ActionsFixture&) { return actions::CancelBoost{1}; }, std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_FALSE(f.game().m_BoostsAndUpgrades.GetBoostSlot(1)->HasQuickBoost());
     }},
    {"CancelAnEmptySlot",
     Nothing,
     [](ActionsFixture&) { return actions::CancelBoost{1}; },
     RefusalReason::SlotEmpty,
     {}},
    {"ClaimQuest", [](ActionsFixture& f) { f.FirstQuest().CompleteQuest(); },
     [](ActionsFixture& f) { return actions::ClaimQuest{f.FirstQuest().GetID()}; }, std::nullopt,
     [](ActionsFixture& f) {
         // Claiming moves a completed quest on to Grandfathered.
         EXPECT_EQ(f.FirstQuest().GetQuestState(), Quest::QuestState::Grandfathered);
     }},
    {"ClaimARunningQuest",
     Nothing,
     [](ActionsFixture& f) { return actions::ClaimQuest{f.FirstQuest().GetID()}; },
     RefusalReason::QuestNotFinished,
     {}},
    {"ClaimAnUnknownQuest",
     Nothing,
     [](ActionsFixture&) { return actions::ClaimQuest{"Quest_Nonsense"}; },
     RefusalReason::NoSuchQuest,
     {}},
    {"RerollQuest", [](ActionsFixture& f) { f.game().Wallet().SetGemCount(1); },
     [](ActionsFixture& f) { return actions::RerollQuest{f.FirstQuest().GetID()}; }, std::nullopt,
     [](ActionsFixture& f) {
         // The setup gives exactly one gem, so the price of one leaves 0.
         EXPECT_EQ(f.game().GetPlayerGemCount(), 0u);
         // Five quests are active afterwards: the rerolled one was replaced, not just dropped.
         EXPECT_EQ(f.db().GetActiveQuestCount(), 5);
     }},
    {"RerollWithoutAGem",
     PoorWithoutGems,
     [](ActionsFixture& f) { return actions::RerollQuest{f.FirstQuest().GetID()}; },
     RefusalReason::NotEnoughGems,
     {}},
    {"RerollAFinishedQuest",
     [](ActionsFixture& f) { f.FirstQuest().CompleteQuest(); },
     [](ActionsFixture& f) { return actions::RerollQuest{f.FirstQuest().GetID()}; },
     RefusalReason::QuestNotRunning,
     {}},
    {"BuildHomesteadWithGoods", [](ActionsFixture& f) { f.StockNextLevel(); },
     [](ActionsFixture&) { return actions::BuildHomestead{Payment::Gold}; }, std::nullopt,
     [](ActionsFixture& f) { EXPECT_EQ(f.homestead().GetCurrentLevel(), 0); }},
    {"BuildHomesteadWithGems", [](ActionsFixture& f) { f.game().Wallet().SetGemCount(1000); },
     [](ActionsFixture&) { return actions::BuildHomestead{Payment::Gems}; }, std::nullopt,
     [](ActionsFixture& f) { EXPECT_EQ(f.homestead().GetCurrentLevel(), 0); }},
    {"BuildHomesteadWithoutTheGoods",
     PoorWithoutGems,
     [](ActionsFixture&) { return actions::BuildHomestead{Payment::Gold}; },
     RefusalReason::GoodsMissing,
     {}},
    {"BuildHomesteadWithoutTheGems",
     PoorWithoutGems,
     [](ActionsFixture&) { return actions::BuildHomestead{Payment::Gems}; },
     RefusalReason::NotEnoughGems,
     {}},
    {"OpenGift", Nothing, [](ActionsFixture&) { return actions::OpenGift{}; }, std::nullopt,
     [](ActionsFixture& f) { EXPECT_EQ(f.card().GetPrincessLevel(), 1); }},
    {"OpenGiftTwiceADay",
     [](ActionsFixture& f) { actions::Perform(f.Parts(), actions::OpenGift{}); },
     [](ActionsFixture&) { return actions::OpenGift{}; },
     RefusalReason::GiftNotReady,
     {}},
    {"OpenChest", [](ActionsFixture& f) { f.features().GetTreasureChests().SpawnTreasureChest(); },
     [](ActionsFixture&) { return actions::OpenChest{}; }, std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.game().GetTreasureChestFoundCount(), 1);
         // Opening uses the chest up, so another OpenChest would be refused with NoChest.
         EXPECT_FALSE(f.features().GetTreasureChests().HasTreasureChest());
     }},
    {"OpenChestWhenThereIsNone",
     Nothing,
     [](ActionsFixture&) { return actions::OpenChest{}; },
     RefusalReason::NoChest,
     {}},
    {"WatchAdWithoutAnOffer",
     Nothing,
     [](ActionsFixture&) { return actions::WatchAd{}; },
     RefusalReason::NoAdOffered,
     {}},
    {"WatchTheDoubleUpWithoutItsOffer",
     Nothing,
     [](ActionsFixture&) { return actions::WatchAd{true}; },
     RefusalReason::NoAdOffered,
     {}},
    {"RestartWithRewards",
     [](ActionsFixture& f) {
         // ClaimQuest refuses a quest that is still running, so it is completed first.
         f.FirstQuest().CompleteQuest();
         actions::Perform(f.Parts(), actions::ClaimQuest{f.FirstQuest().GetID()});
         // Gems are cleared after the claim, so neither the starting gems nor a quest reward can
         // be part of the 2 expected below.
         f.game().Wallet().SetGemCount(0);
     },
     [](ActionsFixture&) { return actions::RestartWithRewards{}; }, std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.game().GetPlayerGemCount(), 2u);
         // The action only sets the restart going; the check looks for one under way, not for a
         // new game.
         EXPECT_TRUE(f.features().GetRestarter().IsRestarting());
     }},
    {"ImportAnUnreadableText",
     Nothing,
     [](ActionsFixture&) { return actions::ImportSave{"not a save"}; },
     RefusalReason::InvalidSave,
     {}},
    {"RestoreWithoutAReplacedSave",
     Nothing,
     [](ActionsFixture&) { return actions::RestoreReplacedSave{}; },
     RefusalReason::NotAvailable,
     {}},
    {"RestoreABackupThatIsNotKept",
     Nothing,
     [](ActionsFixture&) { return actions::RestoreBackup{99}; },
     RefusalReason::NotAvailable,
     {}},
    {"RestoreADamagedBackup",
     DamageTheNewestBackup,
     [](ActionsFixture&) { return actions::RestoreBackup{NewestBackup()}; },
     RefusalReason::InvalidSave,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Features, PlayerActionsTable, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ActionsFixture, AnImportReplacesTheGameWithTheExportedOne)
{
    Own(Location::Lumberyard);
    // The export is made from the saved records, so the lumberyard must be saved before the text
    // is taken.
    game().SaveGame_Full();
    const std::string exported = records().SaveToExportString();
    // The farm is bought after the export and marks the game that the import must replace. ASSERT
    // is used because the later checks mean nothing if this purchase fails.
    ASSERT_FALSE(
        actions::Perform(Parts(), actions::BuyLocation{Location::Farm, Payment::Gems}).Refused());
    ASSERT_TRUE(game().OwnsLocation(Location::Farm));

    ASSERT_FALSE(actions::Perform(Parts(), actions::ImportSave{exported}).Refused());
    host().FinishCatchup();
    EXPECT_TRUE(game().OwnsLocation(Location::Lumberyard));
    EXPECT_FALSE(game().OwnsLocation(Location::Farm));
    // The gems are back at the 10 of a new game, so the price paid for the farm was undone along
    // with the farm.
    EXPECT_EQ(game().GetPlayerGemCount(), 10u);
}

TEST_F(ActionsFixture, TheSaveAnImportReplacedComesBack)
{
    game().SaveGame_Full();
    // This text is taken before the lumberyard is owned, so importing it must take the lumberyard
    // away and restoring the replaced save must return it.
    const std::string earlier = records().SaveToExportString();
    Own(Location::Lumberyard);
    game().SaveGame_Full();

    ASSERT_FALSE(actions::Perform(Parts(), actions::ImportSave{earlier}).Refused());
    // The host is run on and its catch-up finished before the game is looked at; the same two
    // steps follow every restore in these tests.
    host().StepSeconds(4.0);
    host().FinishCatchup();
    ASSERT_FALSE(game().OwnsLocation(Location::Lumberyard));

    ASSERT_FALSE(actions::Perform(Parts(), actions::RestoreReplacedSave{}).Refused());
    host().StepSeconds(4.0);
    host().FinishCatchup();
    EXPECT_TRUE(game().IsActivelyPlaying());
    EXPECT_TRUE(game().OwnsLocation(Location::Lumberyard)) << "the game from before the import";
    EXPECT_TRUE(actions::Perform(Parts(), actions::RestoreReplacedSave{}).Refused())
        << "the copy is put back once";
}

TEST_F(ActionsFixture, ABackupComesBackAndTheGameItReplacedIsKeptAsTheNewest)
{
    // The start of play kept the day's copy: the new game, before the lumberyard.
    const std::int32_t newGame = NewestBackup();
    Own(Location::Lumberyard);
    // The gold is changed in the live game and not saved. Finding 777 in the backup later shows
    // that the restore kept the current state.
    game().m_Money = 777;

    ASSERT_FALSE(actions::Perform(Parts(), actions::RestoreBackup{newGame}).Refused());
    host().StepSeconds(4.0);
    host().FinishCatchup();
    EXPECT_TRUE(game().IsActivelyPlaying());
    EXPECT_FALSE(game().OwnsLocation(Location::Lumberyard));
    // The restore added a backup of the game it replaced, and that one now heads the list in place
    // of newGame.
    const auto kept = save_backups::List(engine::PreferenceStore::Instance()).front();
    EXPECT_EQ(kept.reason, save_backups::Reason::Restore);
    EXPECT_EQ(kept.money, 777u) << "the game as it stood, not as the last autosave left it";

    // Restoring that new entry completes the round trip: the lumberyard and the 777 gold, both
    // absent after the first restore, must return.
    ASSERT_FALSE(actions::Perform(Parts(), actions::RestoreBackup{kept.id}).Refused());
    host().StepSeconds(4.0);
    host().FinishCatchup();
    EXPECT_TRUE(game().OwnsLocation(Location::Lumberyard));
    EXPECT_EQ(game().GetMoney(), 777u);
}

TEST_F(ActionsFixture, ARefusedRestoreWritesNothingToTheStore)
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    DamageTheNewestBackup(*this);
    // A live game that differs from the stored one: any save on the way would show.
    game().m_Money = 5;
    // The ids are worked out once, before the loop starts. The first belongs to the damaged
    // backup; 99 is an id that is not kept.
    for (const std::int32_t id : {NewestBackup(), 0, 99}) {
        EXPECT_TRUE(actions::Perform(Parts(), actions::RestoreBackup{id}).Refused()) << id;
        // The store was flushed after the damage, so a pending change here would have been written
        // by the refused restore.
        EXPECT_FALSE(store.HasPendingChanges()) << id;
        EXPECT_TRUE(game().IsActivelyPlaying()) << id;
    }
}

} // namespace
} // namespace progression_test
