// The old local keys into the current records.
#include "boosts/BoostBase.h"
#include "core/Database.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "persistence/LegacySaveConversion.h"
#include "persistence/LoadAndSave.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace {

using Products = DatabaseIdentifiers::Products;
using LocationTypes = DatabaseIdentifiers::LocationTypes;

std::int32_t LoadInt(const std::string& key, std::int32_t fallback)
{
    return LoadAndSave::LoadValue<int>(key, fallback);
}

// A stored NaN or infinity is treated like an absent key, so the arithmetic and the records built
// from the result see finite numbers only.
float LoadFloat(const std::string& key, float fallback)
{
    const float value = LoadAndSave::LoadValue<float>(key, fallback);
    return std::isfinite(value) ? value : fallback;
}

std::string LoadString(const std::string& key, const std::string& fallback)
{
    return LoadAndSave::LoadValue<std::string>(key, fallback);
}

// The sign is tested before the cast because a plain cast would turn -1 into 4294967295.
std::uint32_t NonNegative(std::int32_t value)
{
    return value < 0 ? 0u : static_cast<std::uint32_t>(value);
}

// Bought extensions keep their number; each is worth the current extension size now.
std::int32_t RevalueStorage(std::int32_t capacity, std::int32_t oldSize, std::int32_t newSize)
{
    // Equal sizes return before any division, so a capacity that is not a whole number of
    // extensions above 100 is kept exactly.
    if (oldSize == newSize) {
        return capacity;
    }
    // A size of zero would divide by zero below, and a negative one would give a meaningless
    // count, so the capacity is passed through unchanged.
    if (oldSize <= 0) {
        engine::log::Warning("[Load&Save] Old storage extension size {} cannot be re-valued; the "
                             "capacity {} is kept.",
                             oldSize, capacity);
        return capacity;
    }
    // The first 100 units are the base and are not scaled. With a capacity of 250, an old size of
    // 50 and a new size of 100, (250 - 100) / 50 gives 3 extensions and 3 * 100 + 100 gives 400.
    // The division drops a partial extension. The work is done in 64 bits because the product can
    // exceed 32 bits, and the result is clamped before it is narrowed.
    const std::int64_t extensions = (static_cast<std::int64_t>(capacity) - 100) / oldSize;
    const std::int64_t value = extensions * newSize + 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void ConvertTips(SaveGame::TutorialData& tips)
{
    // The same as marking every tip done: an old player needs no tutorial.
    tips = SaveGame::TutorialData();
    // The record was replaced by a fresh one just above, so nothing of its earlier contents
    // survives beside these flags.
    for (bool* flag :
         {&tips.m_FirstGameEver_Shown, &tips.m_HasTriedBoosts, &tips.m_HasAutomatedBuildings,
          &tips.m_MarketHallTip_Shown, &tips.m_HasSoldSomething, &tips.m_TimeToClaimQuests_Shown,
          &tips.m_HowToHarvest_Shown, &tips.m_CastleScreen_Shown, &tips.m_UpgradesScreen_Shown,
          &tips.m_Princess_Shown, &tips.m_Homestead_Shown}) {
        *flag = true;
    }
    tips.m_CurrentHelpArrowTutorialId = 0;
    tips.m_CurrentHelpArrowScreen = 14; // ScreenSystem::ScreenId None
    tips.m_CurrentHelpArrowTarget = 0;
    tips.m_QueuedTips.clear();
}

// The prefix must already end in an underscore, since the field names are appended to it directly.
// A building with no keys at all still gives a usable record: manual, with an action timer of -1
// and no product.
SaveGame::BuildingData ConvertBuilding(const std::string& prefix)
{
    SaveGame::BuildingData building;
    // A missing key counts as manual. A stored value other than 1 makes the building automated,
    // which also decides whether the wake time is read below.
    const bool manual = LoadInt(prefix + "IsManual", 1) == 1;
    building.m = SaveGame::ConvertBoolSave(manual);
    building.at = SaveGame::ConvertFloatSave(LoadFloat(prefix + "ActionTimer", -1.0f));
    building.ad = SaveGame::ConvertFloatSave(LoadFloat(prefix + "ActionDuration", 0.0f));
    building.pc = LoadInt(prefix + "ProductCount", 0);
    // LoadFloat has already replaced non-finite values, so the cap of 5 compares real numbers: a
    // stored 12 becomes 5, a stored 3 stays 3.
    building.co =
        SaveGame::ConvertFloatSave(std::min(LoadFloat(prefix + "CarryOvertime", 0.0f), 5.0f));
    // For a manual building the stored wake time is ignored and the field keeps the default of a
    // new BuildingData.
    if (!manual) {
        building.rwt = SaveGame::ConvertFloatSave(LoadFloat(prefix + "RemainingWakeTime", -1.0f));
    }
    // Every building's product is read, not only where a recipe is chosen: the lumberyard, farm,
    // quarry and mine buildings would otherwise come back idle.
    const auto product =
        LegacySaveConversion::ProductFromLegacyName(LoadString(prefix + "Product", ""));
    // A name that is not recognised gives an empty optional and is stored as None, so one unknown
    // product does not stop the conversion.
    building.p = DatabaseIdentifiers::Index(product.value_or(Products::None));
    return building;
}

void ConvertLocations(SaveGame& saveGame, const Database* database)
{
    for (std::int32_t i = 0; i < DatabaseIdentifiers::sLocationCount; ++i) {
        const auto location = static_cast<LocationTypes>(i);
        if (!DatabaseIdentifiers::IsProductionLocation(location)) {
            continue;
        }
        const std::string name(DatabaseIdentifiers::LocationTypeName(location));
        // A missing key reads as 0, so a location counts as owned only when a positive value was
        // stored. The others are skipped whole and their building keys are not read.
        if (LoadInt(name + "_Purchased", 0) <= 0) {
            continue;
        }
        const std::int32_t defaultCount =
            database ? database->GetDefaultBuildingCount(location) : 1;
        // An owned location gets at least one building, even if the stored count is 0 or negative.
        // The database's count applies only when the key is absent, and 1 stands in for it without
        // a database.
        std::int32_t count = std::max(LoadInt(name + "_BuildingCount", defaultCount), 1);
        if (count > LegacySaveConversion::kMaxBuildingsPerLocation) {
            engine::log::Warning("[Load&Save] {} claims {} buildings; keeping the first {}.", name,
                                 count, LegacySaveConversion::kMaxBuildingsPerLocation);
            count = LegacySaveConversion::kMaxBuildingsPerLocation;
        }
        SaveGame::LocationData* record = saveGame.GetLocationData(location);
        record->buildingData.clear();
        for (std::int32_t k = 0; k < count; ++k) {
            // The index is padded to three digits to match the old keys, so index 7 gives the
            // location name followed by "_007_". The cap above keeps the highest index at 999,
            // which still fits that width.
            record->buildingData.push_back(ConvertBuilding(fmt::format("{}_{:03}_", name, k)));
        }
        saveGame.playerData_LowFrequency.m_LocationOwned[static_cast<std::size_t>(i)] = true;
    }
}

// Walks the catalogue rather than the stored keys, so a stored quest that the catalogue no longer
// has is dropped, and each list comes out in catalogue order.
void ConvertQuests(SaveGame& saveGame, const Database& database)
{
    for (const BoostBase* quest : database.GetDefinitions(CataloguePart::Kind::Quests)) {
        const std::string& id = quest->GetID();
        const std::int32_t state = LoadInt("Quest_" + id, 3);
        const std::int32_t progress = LoadInt("Quest_" + id + "_Progress", 0);
        std::vector<std::string>* list = nullptr;
        switch (static_cast<BoostBase::QuestState>(state)) {
        case BoostBase::QuestState::Grandfathered:
            list = &saveGame.questData.grandFatheredQuests;
            break;
        case BoostBase::QuestState::Done:
            list = &saveGame.questData.finishedQuests;
            break;
        case BoostBase::QuestState::Default:
            list = &saveGame.questData.activeQuests;
            break;
        default: // Inactive, or a value no state has
            continue;
        }
        // The pointer is set here, because the default case leaves this iteration with continue
        // and so skips both the list and the progress.
        list->push_back(id);
        // Finished quests keep their progress as well as active ones; only grandfathered quests
        // are stored without it.
        if (state != static_cast<std::int32_t>(BoostBase::QuestState::Grandfathered)) {
            saveGame.activeQuestData.SetQuestProgress(id, NonNegative(progress));
        }
    }
}

// One record is appended for every index, even when the slot is empty or its consultant is
// unknown, so a boost in slot 2 stays in slot 2 and the list has exactly slotCount entries.
void ConvertBoostSlots(SaveGame& saveGame, const Database* database, std::int32_t slotCount)
{
    auto& slots = saveGame.boostData.m_BoostSlots;
    slots.clear();
    for (std::int32_t i = 0; i < slotCount; ++i) {
        const std::string prefix = fmt::format("Consultant_Slot_{}", i);
        const std::string id = LoadString(prefix, "");
        SaveGame::BoostSlotData slot;
        // Without a database no ID can be confirmed, so every stored consultant is then treated as
        // unknown and its slot is left at the defaults.
        if (!id.empty() && (database == nullptr || database->GetQuickBoostByID(id) == nullptr)) {
            engine::log::Warning("[Boosts] Could not find consultant with ID {}", id);
        } else if (!id.empty()) {
            slot.b = true;
            slot.id = id;
            slot.d = LoadFloat(prefix + "_Duration", -1.0f);
            slot.rd = LoadFloat(prefix + "_Remaining", -1.0f);
            slot.m = LoadInt(prefix + "_ReceiveMoneyOverTime", 0) == 1;
            slot.rm = NonNegative(LoadInt(prefix + "_AmountOfMoneyRemaining", 0));
        }
        slots.push_back(slot);
    }
}

} // namespace

// ConvertLocalSave leaves the old keys in the store, so the presence of a current save is what
// keeps them from being converted a second time.
bool LegacySaveConversion::HasLegacySave()
{
    return !SaveGame::HasLocalSaveGame() &&
           LoadAndSave::HasKey(preference_keys::kLegacyHasActiveGame);
}

void LegacySaveConversion::ConvertLocalSave(SaveGame& saveGame, const Database* database,
                                            const Settings& settings)
{
    engine::log::Info("[Load&Save] Found legacy save game, will attempt to convert");
    // This must come before the helpers: ConvertQuests only appends to its lists, so quests of an
    // earlier game would otherwise stay beside the converted ones.
    saveGame.Reset();
    auto& high = saveGame.playerData_HighFrequency;
    auto& low = saveGame.playerData_LowFrequency;

    ConvertTips(saveGame.tutorialData);
    low.m_SuppressRateAppScreen = 1;

    saveGame.princessData.m_StampLevel = LoadInt("PunchCard_Level", 0);
    saveGame.princessData.m_LastSavedTimeStamp = LoadString(
        "PunchCard_LastStampTimestamp", engine::FormatDateValue(engine::Clock::UtcNow()));

    const std::string money = LoadString("MoneyString", std::to_string(settings.startingMoney));
    std::uint64_t parsed = 0;
    // The whole text must be a number. "1500" gives 1500, while "12a" stops before the end, and
    // "-5", an empty text or a value beyond 64 bits fails to parse; all of these fall back to the
    // starting money.
    const auto [end, ec] = std::from_chars(money.data(), money.data() + money.size(), parsed);
    high.m_Money = ec == std::errc() && end == money.data() + money.size() && !money.empty()
                       ? parsed
                       : settings.startingMoney;

    low.m_CurrentEstateLevel = LoadInt("Homestead_CurrentLevel", -1);
    // The fallbacks describe a store without extensions: a capacity of 100 leaves zero extensions
    // and comes back as 100 whatever the new size is.
    low.m_Storage = RevalueStorage(LoadInt("MarketHall", 100), LoadInt("StoragePerExtension", 50),
                                   settings.storagePerExtension);
    // Stored together with the re-valued capacity, so that capacity and extension size in the
    // record belong to the same scale.
    low.m_StoragePerExtension = settings.storagePerExtension;
    low.m_QuickBoostsUsed = LoadInt("QuickBoostsUsed", 0);
    low.m_TreasureChestOpenedCount = LoadInt("TreasureChestOpenedCount", 0);
    low.m_BuildingsAutomated = LoadInt("BuildingsAutomated", 0);
    low.m_GameResetCounter = LoadInt("GameResetCounter", 0);
    high.m_ChestTimer = LoadFloat("TreasureChestTimer", 300.0f);

    for (std::int32_t i = 0; i < DatabaseIdentifiers::sProductCount; ++i) {
        const std::string name(DatabaseIdentifiers::ProductTypeName(static_cast<Products>(i)));
        const auto index = static_cast<std::size_t>(i);
        // The bare product name is the key of the stock, and the suffixes added below select the
        // other values. A negative stock is raised to 0, while the sold count is taken as stored.
        high.m_ProductsInStorage[index] = std::max(LoadInt(name, 0), 0);
        high.m_ProductsSold[index] = LoadInt(name + "_Sold", 0);
        high.m_RecipeOwned[index] = LoadInt(name + "_Recipe", 0) == 1;
    }

    ConvertLocations(saveGame, database);
    // Quests are found only through the catalogue, so without a database their lists stay as Reset
    // left them.
    if (database) {
        ConvertQuests(saveGame, *database);
    }
    ConvertBoostSlots(saveGame, database, settings.quickBoostSlotCount);
}

LegacySaveConversion::QuestGroupLookup
LegacySaveConversion::CatalogueQuestGroups(const Database* database)
{
    // The lookup holds only the pointer, so the database must outlive it. Each call searches the
    // quests from the start, and both a null database and an unknown short ID give an empty text.
    return [database](std::string_view shortID) -> std::string {
        if (database == nullptr) {
            return {};
        }
        for (const BoostBase* quest : database->GetDefinitions(CataloguePart::Kind::Quests)) {
            if (quest->m_ShortID == shortID) {
                return quest->m_GroupID;
            }
        }
        return {};
    };
}
