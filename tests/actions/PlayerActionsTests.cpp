// Every player action on a small new game: each of its refusals changes nothing, and a passed
// check is followed by the whole change.
#include "actions/PlayerActions.h"
#include "engine/PreferenceStore.h"
#include "game/progression/ProgressionFixture.h"
#include "options/GameAudio.h"
#include "options/OptionsMenu.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveGame.h"
#include "quests/Quest.h"

#include <fmt/format.h>
#include <functional>
#include <optional>
#include <string>

namespace progression_test {
namespace {

using actions::Payment;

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

void Nothing(ActionsFixture&) {}

void PoorWithoutGems(ActionsFixture& f)
{
    f.game().m_Money = 0;
    f.game().Wallet().SetGemCount(0);
}

void RichLumberyard(ActionsFixture& f)
{
    f.Own(Location::Lumberyard);
    f.game().m_Money = 10'000'000;
    f.game().Wallet().SetGemCount(100);
}

std::int32_t NewestBackup()
{
    return save_backups::List(engine::PreferenceStore::Instance()).front().id;
}

void DamageTheNewestBackup(ActionsFixture&)
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetString(fmt::format("Backup_{}_Save_PlayerDataHF", NewestBackup()), "{\"m_Money\":-1}");
    store.Flush();
}

class PlayerActionsTable : public ActionsFixture, public ::testing::WithParamInterface<ActionCase> {
protected:
    void SetUp() override { ActionsFixture::SetUp(); }
};

TEST_P(PlayerActionsTable, RefusalsChangeNothingAndADoneActionDoesAllOfIt)
{
    const ActionCase& c = GetParam();
    c.setUp(*this);
    const actions::PlayerAction action = c.action(*this);
    const std::string before = Snapshot();
    const MaybeRefusal refusal = actions::Perform(Parts(), action);
    if (c.refused) {
        ASSERT_TRUE(refusal) << "the action was done";
        EXPECT_EQ(refusal->reason, *c.refused) << refusal->message;
        EXPECT_FALSE(refusal->message.empty());
        EXPECT_EQ(Snapshot(), before);
        return;
    }
    ASSERT_FALSE(refusal) << refusal->message;
    if (c.verify) {
        c.verify(*this);
    }
}

const ActionCase kCases[] = {
    {"BuyLocationWithGold", Nothing,
     [](ActionsFixture&) {
         return actions::BuyLocation{Location::Lumberyard, Payment::Gold};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_TRUE(f.game().OwnsLocation(Location::Lumberyard));
         EXPECT_EQ(f.game().GetMoney(), 1000u - 500u);
         EXPECT_EQ(f.game().GetLocation(Location::Lumberyard)->GetSlotCount(), 1);
     }},
    {"BuyLocationWithGems", [](ActionsFixture& f) { f.game().Wallet().SetGemCount(50); },
     [](ActionsFixture&) {
         return actions::BuyLocation{Location::Farm, Payment::Gems};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_TRUE(f.game().OwnsLocation(Location::Farm));
         EXPECT_EQ(f.game().GetPlayerGemCount(),
                   50u - f.db().GetLocationPrice_Gems(Location::Farm));
         EXPECT_EQ(f.game().GetMoney(), 1000u);
     }},
    {"BuyLocationThatIsNotForSale",
     Nothing,
     [](ActionsFixture&) { return actions::BuyLocation{Location::City}; },
     RefusalReason::NotForSale,
     {}},
    {"BuyLocationAlreadyOwned",
     [](ActionsFixture& f) { f.Own(Location::Lumberyard); },
     [](ActionsFixture&) { return actions::BuyLocation{Location::Lumberyard}; },
     RefusalReason::AlreadyOwned,
     {}},
    {"BuyLocationWithoutTheGold",
     PoorWithoutGems,
     [](ActionsFixture&) { return actions::BuyLocation{Location::Lumberyard}; },
     RefusalReason::NotEnoughGold,
     {}},
    {"BuyLocationWithoutTheGems",
     PoorWithoutGems,
     [](ActionsFixture&) {
         return actions::BuyLocation{Location::Farm, Payment::Gems};
     },
     RefusalReason::NotEnoughGems,
     {}},
    {"BuyBuilding", RichLumberyard,
     [](ActionsFixture&) { return actions::BuyBuilding{Location::Lumberyard}; }, std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.game().GetLocation(Location::Lumberyard)->GetSlotCount(), 2);
     }},
    {"BuyBuildingWhereNothingIsOwned",
     Nothing,
     [](ActionsFixture&) { return actions::BuyBuilding{Location::Farm}; },
     RefusalReason::NotOwned,
     {}},
    {"BuyBuildingWithoutTheGold",
     [](ActionsFixture& f) {
         f.Own(Location::Lumberyard);
         f.game().m_Money = 0;
     },
     [](ActionsFixture&) { return actions::BuyBuilding{Location::Lumberyard}; },
     RefusalReason::NotEnoughGold,
     {}},
    {"SelectProduct", RichLumberyard,
     [](ActionsFixture&) {
         return actions::SelectProduct{Location::Lumberyard, 0, Product::Logs};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.Slot0(Location::Lumberyard).GetProduct(), Product::Logs);
     }},
    {"SelectProductOfAnotherLocation",
     RichLumberyard,
     [](ActionsFixture&) {
         return actions::SelectProduct{Location::Lumberyard, 0, Product::Grain};
     },
     RefusalReason::WrongLocation,
     {}},
    {"SelectProductWithoutItsRecipe",
     RichLumberyard,
     [](ActionsFixture&) {
         return actions::SelectProduct{Location::Lumberyard, 0, Product::Timber};
     },
     RefusalReason::RecipeMissing,
     {}},
    {"SelectProductInAMissingSlot",
     RichLumberyard,
     [](ActionsFixture&) {
         return actions::SelectProduct{Location::Lumberyard, 5, Product::Logs};
     },
     RefusalReason::NoSuchBuilding,
     {}},
    {"BuyRecipe", RichLumberyard,
     [](ActionsFixture&) { return actions::BuyRecipe{Product::Timber}; }, std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_TRUE(f.game().HasRecipe(Product::Timber));
         EXPECT_EQ(f.game().GetMoney(), 10'000'000u - 400u);
     }},
    {"BuyRecipeOutOfOrder",
     RichLumberyard,
     [](ActionsFixture&) { return actions::BuyRecipe{Product::Ladder}; },
     RefusalReason::RecipeOrder,
     {}},
    {"BuyRecipeOfABaseProduct",
     Nothing,
     [](ActionsFixture&) { return actions::BuyRecipe{Product::Logs}; },
     RefusalReason::AlreadyOwned,
     {}},
    {"BuyRecipeWithoutTheGold",
     PoorWithoutGems,
     [](ActionsFixture&) { return actions::BuyRecipe{Product::Timber}; },
     RefusalReason::NotEnoughGold,
     {}},
    {"AutomateWithGold", RichLumberyard,
     [](ActionsFixture&) {
         return actions::Automate{Location::Lumberyard, 0, Payment::Gold};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_FALSE(f.Slot0(Location::Lumberyard).IsManual());
         EXPECT_EQ(f.game().GetBuildingsAutomated(), 1);
         EXPECT_EQ(f.game().GetMoney(), 10'000'000u - 7500u);
     }},
    {"AutomateWithGems", RichLumberyard,
     [](ActionsFixture&) {
         return actions::Automate{Location::Lumberyard, 0, Payment::Gems};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_FALSE(f.Slot0(Location::Lumberyard).IsManual());
         EXPECT_EQ(f.game().GetPlayerGemCount(), 99u);
         EXPECT_EQ(f.game().GetMoney(), 10'000'000u);
     }},
    {"AutomateTwice",
     [](ActionsFixture& f) {
         RichLumberyard(f);
         f.Slot0(Location::Lumberyard).MakeMachine();
     },
     [](ActionsFixture&) {
         return actions::Automate{Location::Lumberyard, 0};
     },
     RefusalReason::AlreadyAutomated,
     {}},
    {"AutomateWithoutTheGems",
     [](ActionsFixture& f) {
         f.Own(Location::Lumberyard);
         f.game().Wallet().SetGemCount(0);
     },
     [](ActionsFixture&) {
         return actions::Automate{Location::Lumberyard, 0, Payment::Gems};
     },
     RefusalReason::NotEnoughGems,
     {}},
    {"TapStartsACycle",
     [](ActionsFixture& f) {
         RichLumberyard(f);
         f.Slot0(Location::Lumberyard).SelectProduct(Product::Logs);
     },
     [](ActionsFixture&) {
         return actions::Tap{Location::Lumberyard, 0};
     },
     std::nullopt,
     [](ActionsFixture& f) { EXPECT_FALSE(f.Slot0(Location::Lumberyard).m_Interactable); }},
    {"TapWithoutAProduct",
     RichLumberyard,
     [](ActionsFixture&) {
         return actions::Tap{Location::Lumberyard, 0};
     },
     RefusalReason::NoProductSelected,
     {}},
    {"RefreshWorker",
     [](ActionsFixture& f) {
         RichLumberyard(f);
         f.Slot0(Location::Lumberyard).SelectProduct(Product::Logs);
         f.Slot0(Location::Lumberyard).MakeMachine();
         f.Slot0(Location::Lumberyard).StopAutomation();
     },
     [](ActionsFixture&) {
         return actions::RefreshWorker{Location::Lumberyard, 0};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_GT(f.Slot0(Location::Lumberyard).GetRemainingWakeTime(), 0.0f);
     }},
    {"RefreshAManualBuilding",
     RichLumberyard,
     [](ActionsFixture&) {
         return actions::RefreshWorker{Location::Lumberyard, 0};
     },
     RefusalReason::NotAutomated,
     {}},
    {"RefreshAllBeforeItIsUnlocked",
     RichLumberyard,
     [](ActionsFixture&) { return actions::RefreshAll{Location::Lumberyard}; },
     RefusalReason::Locked,
     {}},
    {"BuyStorage", RichLumberyard, [](ActionsFixture&) { return actions::BuyStorage{}; },
     std::nullopt, [](ActionsFixture& f) { EXPECT_EQ(f.game().m_Storage, 200); }},
    {"BuyStorageWithoutTheGold",
     PoorWithoutGems,
     [](ActionsFixture&) { return actions::BuyStorage{}; },
     RefusalReason::NotEnoughGold,
     {}},
    {"SellUpToWhatIsStored",
     [](ActionsFixture& f) {
         f.game().m_Money = 0;
         f.game().AddProduct(Product::Logs, 7);
     },
     [](ActionsFixture&) {
         return actions::Sell{Product::Logs, 10u};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.game().GetProductCountInStorage(Product::Logs), 0.0f);
         EXPECT_EQ(f.game().GetMoney(), 7u * f.db().GetProductSalePrice(Product::Logs));
         EXPECT_EQ(f.game().GetProductSold(Product::Logs), 7);
     }},
    {"SellWhatIsNotStored",
     Nothing,
     [](ActionsFixture&) {
         return actions::Sell{Product::Logs, std::nullopt};
     },
     RefusalReason::NothingInStorage,
     {}},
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
         return actions::StartBoost{0, "Boost_Nonsense"};
     },
     RefusalReason::NoSuchBoost,
     {}},
    {"StartALockedBoost",
     Nothing,
     [](ActionsFixture&) {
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
         EXPECT_EQ(f.game().GetPlayerGemCount(), 0u);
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
         f.FirstQuest().CompleteQuest();
         actions::Perform(f.Parts(), actions::ClaimQuest{f.FirstQuest().GetID()});
         f.game().Wallet().SetGemCount(0);
     },
     [](ActionsFixture&) { return actions::RestartWithRewards{}; }, std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.game().GetPlayerGemCount(), 2u);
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
    {"TurnOnLargerText", Nothing,
     [](ActionsFixture&) {
         return actions::SetComfortSetting{ComfortSetting::LargerText, true};
     },
     std::nullopt,
     [](ActionsFixture&) {
         EXPECT_TRUE(OptionsMenu::m_GameSettings.Accessibility_LargerText);
         EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_ReducedMotion);
         OptionsMenu::HollowmereSettings stored;
         ASSERT_TRUE(OptionsMenu::HollowmereSettings::FromJson(
             engine::PreferenceStore::Instance().GetString("Hollowmere_Settings"), stored));
         EXPECT_TRUE(stored.Accessibility_LargerText);
     }},
    {"TurnOffReducedMotionThatIsOff",
     Nothing,
     [](ActionsFixture&) {
         return actions::SetComfortSetting{ComfortSetting::ReducedMotion, false};
     },
     RefusalReason::Unchanged,
     {}},
    {"TurnOffTheMusic", Nothing, [](ActionsFixture&) { return actions::SetMusicEnabled{false}; },
     std::nullopt,
     [](ActionsFixture&) {
         EXPECT_FALSE(GameAudio::m_MusicEnabled);
         EXPECT_TRUE(GameAudio::m_SFXEnabled);
         EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("Option_MusicEnabled", -1), 0);
     }},
    {"TurnOnTheMusicThatIsOn",
     Nothing,
     [](ActionsFixture&) { return actions::SetMusicEnabled{true}; },
     RefusalReason::Unchanged,
     {}},
    {"TurnOffTheEffects", Nothing, [](ActionsFixture&) { return actions::SetSFXEnabled{false}; },
     std::nullopt,
     [](ActionsFixture&) {
         EXPECT_FALSE(GameAudio::m_SFXEnabled);
         EXPECT_TRUE(GameAudio::m_MusicEnabled);
         EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("Option_SFXEnabled", -1), 0);
     }},
    {"TurnOnTheEffectsAfterTurningThemOff",
     [](ActionsFixture& f) { actions::Perform(f.Parts(), actions::SetSFXEnabled{false}); },
     [](ActionsFixture&) { return actions::SetSFXEnabled{true}; }, std::nullopt,
     [](ActionsFixture&) {
         EXPECT_TRUE(GameAudio::m_SFXEnabled);
         EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("Option_SFXEnabled", -1), 1);
     }},
    {"TurnOffNotifications", Nothing,
     [](ActionsFixture&) { return actions::SetNotificationsEnabled{false}; }, std::nullopt,
     [](ActionsFixture&) {
         EXPECT_FALSE(Gameplay::m_NotificationsAllowed);
         EXPECT_FALSE(OptionsMenu::AllowNotifications());
         EXPECT_FALSE(engine::PreferenceStore::Instance().HasPendingChanges())
             << "the choice is flushed at once";
     }},
    {"AllowNotificationsThatAreAllowed",
     Nothing,
     [](ActionsFixture&) { return actions::SetNotificationsEnabled{true}; },
     RefusalReason::Unchanged,
     {}},
    {"Grant", Nothing,
     [](ActionsFixture&) {
         return actions::Grant{5, 3};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.game().GetMoney(), 1005u);
         EXPECT_EQ(f.game().GetPlayerGemCount(), 13u);
     }},
};

INSTANTIATE_TEST_SUITE_P(Actions, PlayerActionsTable, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ActionsFixture, AnImportReplacesTheGameWithTheExportedOne)
{
    Own(Location::Lumberyard);
    game().SaveGame_Full();
    const std::string exported = records().SaveToExportString();
    ASSERT_FALSE(
        actions::Perform(Parts(), actions::BuyLocation{Location::Farm, Payment::Gems}).Refused());
    ASSERT_TRUE(game().OwnsLocation(Location::Farm));

    ASSERT_FALSE(actions::Perform(Parts(), actions::ImportSave{exported}).Refused());
    host().FinishCatchup();
    EXPECT_TRUE(game().OwnsLocation(Location::Lumberyard));
    EXPECT_FALSE(game().OwnsLocation(Location::Farm));
    EXPECT_EQ(game().GetPlayerGemCount(), 10u);
}

TEST_F(ActionsFixture, TheSaveAnImportReplacedComesBack)
{
    game().SaveGame_Full();
    const std::string earlier = records().SaveToExportString();
    Own(Location::Lumberyard);
    game().SaveGame_Full();

    ASSERT_FALSE(actions::Perform(Parts(), actions::ImportSave{earlier}).Refused());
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
    game().m_Money = 777;

    ASSERT_FALSE(actions::Perform(Parts(), actions::RestoreBackup{newGame}).Refused());
    host().StepSeconds(4.0);
    host().FinishCatchup();
    EXPECT_TRUE(game().IsActivelyPlaying());
    EXPECT_FALSE(game().OwnsLocation(Location::Lumberyard));
    const auto kept = save_backups::List(engine::PreferenceStore::Instance()).front();
    EXPECT_EQ(kept.reason, save_backups::Reason::Restore);
    EXPECT_EQ(kept.money, 777u) << "the game as it stood, not as the last autosave left it";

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
    for (const std::int32_t id : {NewestBackup(), 0, 99}) {
        EXPECT_TRUE(actions::Perform(Parts(), actions::RestoreBackup{id}).Refused()) << id;
        EXPECT_FALSE(store.HasPendingChanges()) << id;
        EXPECT_TRUE(game().IsActivelyPlaying()) << id;
    }
}

} // namespace
} // namespace progression_test
