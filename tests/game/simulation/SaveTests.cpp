/*
 * Plays short games, saves them and checks what reaches the store, what a reload brings back and
 * when saving must be held off. The tests act through the live game, then read the stored text
 * directly, so a value that changed only in memory does not count as saved. Two snapshots carry
 * the comparisons: the stored records by id, and a copy of the live state that outlasts the host
 * it came from. The store is reached through a shared instance, so each test starts its host
 * before it reads anything.
 */
#include "game/simulation/SaveLoadFixture.h"
#include "persistence/SaveGame.h"

#include <map>
#include <string>

namespace {

using std::chrono::hours;

class SaveTest : public SaveLoadFixture {
protected:
    // Every record as the store holds it.
    static std::map<std::string, std::string> StoredRecords()
    {
        std::map<std::string, std::string> texts;
        for (const std::string& id : SaveGame::ExportOrder()) {
            // An id without a record still gets an entry, with empty text, so two snapshots have
            // the same keys and can be looked up in each other with at().
            texts[id] = Store().GetString(id, "");
        }
        return texts;
    }

    // Two production chains, a bought slot, automation, sales and a boost.
    void PlayABit()
    {
        game().m_Money = 10'000'000;
        game().BuyLocation(L::Farm, true);
        game().BuyLocation(L::Lumberyard, true);
        // Buying the location already gives it one building; this adds the second, which is slot 1
        // below.
        game().BuyBuilding(L::Farm);
        Location& farm = *game().GetLocation(L::Farm);
        farm.GetBuilding(0)->SelectProduct(P::Grain);
        farm.GetBuilding(1)->SelectProduct(P::Grain);
        game().AddAutomation(L::Farm);
        // Slot 1 becomes the automated one and slot 0 is left as it is, so the save holds
        // different kinds of building side by side.
        farm.GetBuilding(1)->MakeMachine();
        game().GetLocation(L::Lumberyard)->GetBuilding(0)->SelectProduct(P::Logs);
        game().GetLocation(L::Lumberyard)->GetBuilding(0)->OnManual_ButtonPressed();
        game().m_BoostsAndUpgrades.GetBoostSlot(1)->ActivateBoost("Boost_MarketDay");
    }
};

// The live state a save keeps, as text in the records' hundredths of a second.
struct LiveState {
    std::uint64_t money;
    std::uint32_t gems;
    std::vector<std::int32_t> storage, sold;
    std::vector<Database::Products> recipes;
    std::vector<std::string> buildings;
    std::vector<std::string> boosts;
    std::int32_t automated;

    // Copies values out of the game and keeps no reference to it, so the result can still be
    // compared after Stop has destroyed the host.
    static LiveState Of(Gameplay& g)
    {
        // The braces fill the fields in the order they are declared. The two empty lists are
        // filled by the loops below; a field added to the struct needs its place here too.
        LiveState s{g.GetMoney(),
                    g.GetPlayerGemCount(),
                    g.m_ProductsInStorage,
                    g.m_ProductsSold,
                    g.m_OwnedRecipes,
                    {},
                    {},
                    g.GetBuildingsAutomated()};
        // Live timers can be finer than what a record keeps. Passing them through the save's own
        // conversion keeps a difference too small to be stored from failing the comparison.
        const auto h = [](float v) { return std::to_string(SaveGame::ConvertFloatSave(v)); };
        // Lines are added in location and slot order and compared as lists, so buildings that come
        // back in another order also count as a difference.
        for (const auto& location : g.m_AllLocations) {
            for (const BuildingState& b : location->Save()) {
                s.buildings.push_back(
                    std::string(Database::LocationTypeName(location->GetLocationType())) + " " +
                    std::to_string(b.m_Manual) + " " + h(b.m_ActionTimer) + " " +
                    h(b.m_ActionDuration) + " " + std::to_string(b.m_ProductCount) + " " +
                    h(b.m_CarryOvertime) + " " + h(b.m_RemainingWakeTime) + " " +
                    std::string(Database::ProductTypeName(b.m_Product)));
            }
        }
        for (const BoostSlotRecord& r : g.m_BoostsAndUpgrades.Save()) {
            s.boosts.push_back(std::to_string(r.b) + " " + r.id + " " + h(r.d) + " " + h(r.rd) +
                               " " + std::to_string(r.m) + " " + std::to_string(r.rm));
        }
        return s;
    }
};

TEST_F(SaveTest, AnHourOfPlaySavedAndReloadedIsTheSameGame)
{
    Start();
    PlayABit();
    // A quarter second per frame makes the hour about 14,400 frames.
    host->SetFrameSeconds(0.25f);
    host->StepSeconds(3600.0);
    // The cast drops a fraction, so 7 stored would sell 3. Selling half exercises both the storage
    // count and the sold count.
    game().SellProduct(P::Grain,
                       static_cast<std::uint32_t>(game().GetProductCountInStorage(P::Grain) / 2));
    game().SaveGame_Full();
    // Taken right after the save with no frame in between, so the live state and the stored text
    // describe the same moment.
    const LiveState before = LiveState::Of(game());
    const auto stored = StoredRecords();
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(before.buildings.empty());

    Stop();
    // Stop keeps the clock and this start does not continue the game, so the state is compared
    // straight after LoadGame, before any catch-up or frame can move it.
    Start(false);
    game().LoadGame();
    const LiveState after = LiveState::Of(game());
    EXPECT_EQ(after.money, before.money);
    EXPECT_EQ(after.storage, before.storage);
    EXPECT_EQ(after.sold, before.sold);
    EXPECT_EQ(after.recipes, before.recipes);
    EXPECT_EQ(after.buildings, before.buildings);
    EXPECT_EQ(after.boosts, before.boosts);
    EXPECT_EQ(after.automated, before.automated);
    game().ContinueGame(false);
    // Gems are checked only after ContinueGame, separately from the fields compared after
    // LoadGame.
    EXPECT_EQ(game().GetPlayerGemCount(), before.gems);

    // Saved again at the same moment, every record reads as it did.
    game().SaveGame_Full();
    const auto again = StoredRecords();
    for (const auto& [id, text] : stored) {
        // The low-frequency record is left out, so a difference in it does not fail this test.
        if (id != "Save_PlayerDataLF") {
            EXPECT_EQ(again.at(id), text) << id;
        }
    }
}

TEST_F(SaveTest, TransactionsWriteTheirRecordsAtOnceAndSaveSoon)
{
    Start();
    game().m_Money = 100'000;
    host->StepFrames(2);
    const SaveGame::LocationData& farm = *records().GetLocationData(L::Farm);
    game().BuyLocation(L::Farm, true);
    // Written without waiting for the next full save.
    save_records::PlayerData_HighFrequency high;
    ASSERT_TRUE(high.Load(Store().GetString("Save_PlayerDataHF", "")));
    EXPECT_EQ(high.m_Money, game().GetMoney());
    save_records::PlayerData_LowFrequency low;
    ASSERT_TRUE(low.Load(Store().GetString("Save_PlayerDataLF", "")));
    EXPECT_TRUE(low.m_LocationOwned[static_cast<std::size_t>(L::Farm)]);
    // A separate record parsed from the stored text. The game's own record would show the purchase
    // even if nothing had been written.
    SaveGame::LocationData location(L::Farm);
    ASSERT_TRUE(location.Load(Store().GetString(farm.GetSaveID(), "")));
    EXPECT_EQ(location.buildingData.size(), 1u);

    game().BuyBuilding(L::Farm);
    ASSERT_TRUE(location.Load(Store().GetString(farm.GetSaveID(), "")));
    EXPECT_EQ(location.buildingData.size(), 2u);
    // And the full save follows within the next frames.
    const int saves = hooks.m_FullSaves;
    host->StepFrames(3);
    // Two purchases were made without a frame between them, yet exactly one full save follows, so
    // their requests are merged.
    EXPECT_EQ(hooks.m_FullSaves, saves + 1);
}

TEST_F(SaveTest, PauseQuitAndTheTitleScreenSave)
{
    Start();
    // The title screen has to come last, because the checks after the loop expect a game that is
    // no longer actively playing.
    const struct {
        const char* name;
        void (*event)(Gameplay&);
    } events[] = {{"pause", [](Gameplay& g) { g.OnApplicationPause(true); }},
                  {"focus", [](Gameplay& g) { g.OnApplicationFocus(false); }},
                  {"quit", [](Gameplay& g) { g.OnApplicationQuit(); }},
                  {"title", [](Gameplay& g) { g.OnReturnToTitleScreen(); }}};
    for (const auto& e : events) {
        // A new amount for each event, so what the previous event stored cannot satisfy this one's
        // check.
        game().m_Money += 17;
        e.event(game());
        save_records::PlayerData_HighFrequency high;
        ASSERT_TRUE(high.Load(Store().GetString("Save_PlayerDataHF", "")));
        EXPECT_EQ(high.m_Money, game().GetMoney()) << e.name;
        game().OnApplicationPause(false);
        game().m_Paused = false;
    }
    // Back from the title screen the game is loaded again from its records.
    EXPECT_FALSE(game().IsActivelyPlaying());
    const std::uint64_t money = game().GetMoney();
    // A value the records do not hold: if ContinueGame kept the live state, the money would still
    // read 1.
    game().m_Money = 1;
    game().ContinueGame(false);
    EXPECT_EQ(game().GetMoney(), money);
}

TEST_F(SaveTest, GemsComeFromTheRecordAndGoThroughTheStoredWallet)
{
    Start();
    records().playerData_HighFrequency.m_Gems = 40;
    // Marks the game as not playing, so that ContinueGame loads the gems just put into the record.
    game().SetNotActivelyPlaying();
    ASSERT_TRUE(records().SaveAll());
    game().ContinueGame(false);
    EXPECT_EQ(game().GetPlayerGemCount(), 40u);
    // Stays empty if the callback does not run, and the check right after the call needs it to
    // have run before RemoveGems returns.
    std::optional<GemSpendResult> result;
    game().RemoveGems(15, identifiers::GemSpendPurpose::Automation,
                      [&](GemSpendResult r) { result = r; });
    EXPECT_EQ(result, GemSpendResult::NoError);
    // 40 less 15 leaves 25, both in the stored wallet and in the record.
    EXPECT_EQ(Store().GetInt("OS_VC_GE", 0), 25);
    EXPECT_EQ(records().playerData_HighFrequency.m_Gems, 25u);
    EXPECT_EQ(hooks.CountEvents("GemSpending"), 1);
}

// After an accepted import, or after a restart wrote its reset save, the old live game keeps
// running until the reload; none of its saves may reach the store.
enum class Replacement { Import, Restart };

class SaveGuard : public SaveTest, public ::testing::WithParamInterface<Replacement> {};

TEST_P(SaveGuard, NoSaveOfTheOldGameReachesTheStoreBeforeTheReload)
{
    Start();
    game().m_Money = 777;
    game().SaveGame_Full();
    const std::string exported = records().SaveToExportString();
    // The old game moves on from the exported 777 and gains a farm, so one of its saves slipping
    // through would change the money or the locations.
    game().m_Money = 5'000'000;
    game().BuyLocation(L::Farm, true);
    game().SaveGame_Full();

    std::uint64_t expectedMoney = 0;
    if (GetParam() == Replacement::Import) {
        std::string error;
        ASSERT_TRUE(records().LoadFromImportString(exported, error)) << error;
        expectedMoney = 777;
    } else {
        records().Reset();
        ASSERT_TRUE(records().SaveAll());
        // The reset save is written first and full saves are blocked after it, so the store
        // already holds the replacement when the old game tries to save.
        records().BlockFullSavesUntilReload();
        game().m_SaveOnQuit = false;
        // The money a reset save starts with.
        expectedMoney = 1000;
    }
    const auto replaced = StoredRecords();
    const std::int32_t marker = Store().GetInt("Save_HasSaveGame", 0);

    // From here each way of saving is tried: a full save, a delayed one with frames to carry it
    // out, a purchase that writes its records at once, the high-frequency record alone, then pause
    // and quit.
    game().SaveGame_Full();
    game().SaveGameSoon();
    host->StepFrames(3);
    game().BuyBuilding(L::Farm);
    game().SaveHighFrequencyRecord();
    // Switched back on so that the flag cannot be what stops the saves on pause and quit.
    game().m_SaveOnQuit = true;
    game().OnApplicationPause(true);
    game().OnApplicationQuit();
    ASSERT_TRUE(Store().Flush());
    EXPECT_EQ(StoredRecords(), replaced);
    EXPECT_EQ(Store().GetInt("Save_HasSaveGame", 0), marker);

    // The reload plays the replacement, and saves work again.
    game().OnApplicationPause(false);
    // Without this the reload would not take the game from the records, as after the title screen.
    game().SetNotActivelyPlaying();
    game().ContinueGame(false);
    host->FinishCatchup();
    EXPECT_EQ(game().GetMoney(), expectedMoney);
    // No farm: neither its purchase before the replacement nor the building bought after it came
    // through.
    EXPECT_EQ(game().GetLocation(L::Farm), nullptr);
    // Reading this amount back from the store shows that the reload lifted the block.
    game().m_Money = 4242;
    game().SaveGame_Full();
    save_records::PlayerData_HighFrequency high;
    ASSERT_TRUE(high.Load(Store().GetString("Save_PlayerDataHF", "")));
    EXPECT_EQ(high.m_Money, 4242u);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveGuard,
                         ::testing::Values(Replacement::Import, Replacement::Restart),
                         [](const auto& caseInfo) {
                             return caseInfo.param == Replacement::Import ? "AcceptedImport"
                                                                          : "RestartReset";
                         });

} // namespace
