#pragma once
// The save records: plain data that the game's modules fill from their live state, each stored as
// one line of JSON under its own preference key. Members are written in the order listed here
// under exactly these names; reading overwrites only the members a text holds.
#include "boosts/BoostBase.h"
#include "core/Identifiers.h"
#include "persistence/RecordJson.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A tip waiting for the player's action; the tips manager queues these and the tutorial record
// keeps them between runs.
struct SQueuedTip {
    std::int32_t m_Action = 0; // TipsManagement::TipQueueAction: 0 None, 1 EnterDepartment, ...
    std::string m_TipText;     // already translated when queued

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("m_Action", s.m_Action);
        v("m_TipText", s.m_TipText);
    }
    bool ReadJson(const record_json::Json& j, std::string& error)
    {
        return record_json::ReadFields(*this, j, error);
    }
    record_json::Json ToJson() const { return record_json::WriteFields(*this); }
    bool operator==(const SQueuedTip&) const = default;
};

namespace save_records {

using Json = record_json::Json;

// A record stored under its own key (its save ID, which is not part of the JSON).
class SaveGameData {
public:
    explicit SaveGameData(std::string saveID) : m_SaveID(std::move(saveID)) {}
    virtual ~SaveGameData() = default;

    // Serializes the record, writes the text under the save ID (no flush) and returns it. While
    // the save game holds back writes (an imported save waits for the reload) nothing is written.
    std::string Save() const;
    // Overwrites the record from the text; an empty text leaves it unchanged. A text that is not
    // JSON, not an object, or holds a member of the wrong type or range also leaves the record
    // unchanged and gives false, with the reason in `error`.
    bool Load(std::string_view loadString, std::string& error);
    bool Load(std::string_view loadString);
    const std::string& GetSaveID() const { return m_SaveID; }

    virtual Json ToJson() const = 0;
    // The same as record_json::Dump(ToJson()), written directly.
    virtual std::string ToJsonText() const = 0;
    // All or nothing: on failure no member has changed.
    virtual bool ReadJson(const Json& j, std::string& error) = 0;
    // What can be read of a text that Load refused: every member that fits is taken, the others
    // keep their values. The names of those left, or nullopt when the text is no JSON object.
    std::optional<std::vector<std::string>> Salvage(std::string_view loadString);

protected:
    SaveGameData(const SaveGameData&) = default;
    SaveGameData& operator=(const SaveGameData&) = default;
    virtual std::vector<std::string> SalvageJson(const Json& j) = 0;

private:
    std::string m_SaveID;
};

// The shared reading and writing of every record type, driven by its Fields list.
template <class Derived> class Record : public SaveGameData {
public:
    using SaveGameData::SaveGameData;

    Json ToJson() const override { return record_json::WriteFields(Self()); }
    std::string ToJsonText() const override { return record_json::WriteFieldsText(Self()); }
    bool ReadJson(const Json& j, std::string& error) override
    {
        Derived copy = Self();
        if (!record_json::ReadFields(copy, j, error)) {
            return false;
        }
        if constexpr (requires { copy.Normalize(); }) {
            copy.Normalize();
        }
        static_cast<Derived&>(*this) = std::move(copy);
        return true;
    }

protected:
    std::vector<std::string> SalvageJson(const Json& j) override
    {
        Derived copy = Self();
        std::string error;
        record_json::Reader reader(j, error, true);
        Derived::Fields(copy, reader);
        if constexpr (requires { copy.Normalize(); }) {
            copy.Normalize();
        }
        static_cast<Derived&>(*this) = std::move(copy);
        return reader.Skipped();
    }

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

class TutorialData : public Record<TutorialData> {
public:
    TutorialData() : Record("Save_TutorialData") {}

    bool m_FirstGameEver_Shown = false;
    bool m_HasTriedBoosts = false;
    bool m_HasAutomatedBuildings = false;
    bool m_MarketHallTip_Shown = false;
    bool m_HasSoldSomething = false;
    bool m_TimeToClaimQuests_Shown = false;
    bool m_HowToHarvest_Shown = false;
    bool m_CastleScreen_Shown = false;
    bool m_UpgradesScreen_Shown = false;
    bool m_Princess_Shown = false;
    bool m_Homestead_Shown = false;
    std::int32_t m_CurrentHelpArrowTutorialId = 0;
    std::int32_t m_CurrentHelpArrowScreen = 0;
    std::int32_t m_CurrentHelpArrowTarget = 0;
    std::vector<SQueuedTip> m_QueuedTips;

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("m_FirstGameEver_Shown", s.m_FirstGameEver_Shown);
        v("m_HasTriedBoosts", s.m_HasTriedBoosts);
        v("m_HasAutomatedBuildings", s.m_HasAutomatedBuildings);
        v("m_MarketHallTip_Shown", s.m_MarketHallTip_Shown);
        v("m_HasSoldSomething", s.m_HasSoldSomething);
        v("m_TimeToClaimQuests_Shown", s.m_TimeToClaimQuests_Shown);
        v("m_HowToHarvest_Shown", s.m_HowToHarvest_Shown);
        v("m_CastleScreen_Shown", s.m_CastleScreen_Shown);
        v("m_UpgradesScreen_Shown", s.m_UpgradesScreen_Shown);
        v("m_Princess_Shown", s.m_Princess_Shown);
        v("m_Homestead_Shown", s.m_Homestead_Shown);
        v("m_CurrentHelpArrowTutorialId", s.m_CurrentHelpArrowTutorialId);
        v("m_CurrentHelpArrowScreen", s.m_CurrentHelpArrowScreen);
        v("m_CurrentHelpArrowTarget", s.m_CurrentHelpArrowTarget);
        v("m_QueuedTips", s.m_QueuedTips);
    }
};

class PrincessData : public Record<PrincessData> {
public:
    PrincessData() : Record("Save_PrincessData") {}

    std::int32_t m_StampLevel = 0;
    // The last punch as a 64-bit date value in decimal text (engine::FormatDateValue).
    std::string m_LastSavedTimeStamp;
    std::string m_LastDeductionTimestamp; // reserved: always written empty

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("m_StampLevel", s.m_StampLevel);
        v("m_LastSavedTimeStamp", s.m_LastSavedTimeStamp);
        if constexpr (std::is_const_v<Self>) {
            const std::string reserved;
            v("m_LastDeductionTimestamp", reserved);
        } else {
            v("m_LastDeductionTimestamp", s.m_LastDeductionTimestamp);
        }
    }
};

class PlayerData_HighFrequency : public Record<PlayerData_HighFrequency> {
public:
    static constexpr auto kProducts = static_cast<std::size_t>(DatabaseIdentifiers::sProductCount);

    PlayerData_HighFrequency() : Record("Save_PlayerDataHF") {}

    std::uint64_t m_Money = 1000;
    std::uint32_t m_Gems = 10;
    float m_ChestTimer = 300.0f;
    std::vector<std::int32_t> m_ProductsInStorage = std::vector<std::int32_t>(kProducts, 0);
    std::vector<std::int32_t> m_ProductsSold = std::vector<std::int32_t>(kProducts, 0);
    std::vector<bool> m_RecipeOwned = std::vector<bool>(kProducts, false);

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("m_Money", s.m_Money);
        v("m_Gems", s.m_Gems);
        v("m_ChestTimer", s.m_ChestTimer, 300.0f);
        v("m_ProductsInStorage", s.m_ProductsInStorage);
        v("m_ProductsSold", s.m_ProductsSold);
        v("m_RecipeOwned", s.m_RecipeOwned);
    }
    // Every per-product list has one entry per product, whatever length was stored.
    void Normalize();
};

class PlayerData_LowFrequency : public Record<PlayerData_LowFrequency> {
public:
    static constexpr auto kLocations =
        static_cast<std::size_t>(DatabaseIdentifiers::sLocationCount);

    // A day's measurement on top of a day that an interrupted catch-up left banked. More can
    // only come from outside, and would keep the catch-up (which holds back every full save)
    // running for ever.
    static constexpr double kMaxTimeToCatchup = 2.0 * 86400.0;

    PlayerData_LowFrequency() : Record("Save_PlayerDataLF") {}

    std::int32_t m_SuppressRateAppScreen = 0;
    std::int32_t m_AdOffersShown = 0; // reserved: always written 0
    std::int32_t m_AdOffersTaken = 0; // reserved: always written 0
    std::int32_t m_CurrentEstateLevel = -1;
    std::int32_t m_Storage = 100;
    std::int32_t m_StoragePerExtension = 100;
    std::int32_t m_QuickBoostsUsed = 0;
    std::int32_t m_TreasureChestOpenedCount = 0;
    std::int32_t m_BuildingsAutomated = 0;
    std::int32_t m_GameResetCounter = 0;
    std::string m_TimeOfLastSave; // RFC 1123, UTC
    double m_TimeToCatchup = 0.0;
    bool m_HasActiveGame = false;
    std::int32_t m_SaveGameVersion = 0;
    std::vector<bool> m_LocationOwned = std::vector<bool>(kLocations, false);

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("m_SuppressRateAppScreen", s.m_SuppressRateAppScreen);
        if constexpr (std::is_const_v<Self>) {
            const std::int32_t reserved = 0;
            v("m_AdOffersShown", reserved);
            v("m_AdOffersTaken", reserved);
        } else {
            v("m_AdOffersShown", s.m_AdOffersShown);
            v("m_AdOffersTaken", s.m_AdOffersTaken);
        }
        v("m_CurrentEstateLevel", s.m_CurrentEstateLevel);
        v("m_Storage", s.m_Storage);
        v("m_StoragePerExtension", s.m_StoragePerExtension);
        v("m_QuickBoostsUsed", s.m_QuickBoostsUsed);
        v("m_TreasureChestOpenedCount", s.m_TreasureChestOpenedCount);
        v("m_BuildingsAutomated", s.m_BuildingsAutomated);
        v("m_GameResetCounter", s.m_GameResetCounter);
        v("m_TimeOfLastSave", s.m_TimeOfLastSave);
        v("m_TimeToCatchup", s.m_TimeToCatchup, 0.0);
        v("m_HasActiveGame", s.m_HasActiveGame);
        v("m_SaveGameVersion", s.m_SaveGameVersion);
        v("m_LocationOwned", s.m_LocationOwned);
    }
    // m_LocationOwned has one entry per counted location, whatever length was stored, and the
    // catch-up bank lies within 0 and kMaxTimeToCatchup.
    void Normalize();
    // The bank brought within its bounds; logged when it was not.
    static double BoundedTimeToCatchup(double seconds);
};

// One building of a location; times are whole hundredths of a second.
struct BuildingData {
    std::int32_t m = 1;    // manual (1) or automated (0)
    std::int32_t at = -1;  // action timer
    std::int32_t ad = 0;   // action duration
    std::int32_t pc = 0;   // product count
    std::int32_t co = 0;   // carry-over time
    std::int32_t rwt = -1; // remaining automation time
    std::int32_t p = 0;    // selected product identifier

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("m", s.m);
        v("at", s.at);
        v("ad", s.ad);
        v("pc", s.pc);
        v("co", s.co);
        v("rwt", s.rwt);
        v("p", s.p);
    }
    bool ReadJson(const Json& j, std::string& error)
    {
        return record_json::ReadFields(*this, j, error);
    }
    Json ToJson() const { return record_json::WriteFields(*this); }
    bool operator==(const BuildingData&) const = default;
};

// One per location identifier 0 to 12, keyed by the location's name.
class LocationData : public Record<LocationData> {
public:
    explicit LocationData(DatabaseIdentifiers::LocationTypes location);

    std::vector<BuildingData> buildingData;

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("buildingData", s.buildingData);
    }
};

class QuestData : public Record<QuestData> {
public:
    QuestData() : Record("Save_QuestData") {}

    std::vector<std::string> grandFatheredQuests;
    std::vector<std::string> activeQuests;
    std::vector<std::string> finishedQuests;
    std::vector<std::string> grandfatheredThisRound;

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("grandFatheredQuests", s.grandFatheredQuests);
        v("activeQuests", s.activeQuests);
        v("finishedQuests", s.finishedQuests);
        v("grandfatheredThisRound", s.grandfatheredThisRound);
    }

    // Grandfathered before Done before Default; Inactive when in no list.
    BoostBase::QuestState GetQuestState(std::string_view id) const;
    bool WasGrandfatheredThisRound(std::string_view id) const;
    void Reset();
};

struct QuestProgressData {
    std::string id;
    std::uint64_t p = 0; // the quest's current task value

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("id", s.id);
        v("p", s.p);
    }
    bool ReadJson(const Json& j, std::string& error)
    {
        return record_json::ReadFields(*this, j, error);
    }
    Json ToJson() const { return record_json::WriteFields(*this); }
    bool operator==(const QuestProgressData&) const = default;
};

class ActiveQuestData : public Record<ActiveQuestData> {
public:
    ActiveQuestData() : Record("Save_ActiveQuestData") {}

    std::vector<QuestProgressData> questProgress;

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("questProgress", s.questProgress);
    }

    // The first element for the ID, or null.
    QuestProgressData* GetQuestProgressData(std::string_view id);
    const QuestProgressData* GetQuestProgressData(std::string_view id) const;
    // Updates the existing element or appends one.
    void SetQuestProgress(std::string_view id, std::uint64_t progress);
    void Reset() { questProgress.clear(); }
};

// One quick-boost slot; an empty slot is (false, "", 0, 0, false, 0).
struct BoostSlotData {
    bool b = false;       // the slot holds a boost
    std::string id;       // the boost's ID
    float d = 0.0f;       // full duration, seconds
    float rd = 0.0f;      // remaining duration, seconds
    bool m = false;       // pays money over time
    std::uint32_t rm = 0; // money still to be paid out

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("b", s.b);
        v("id", s.id);
        v("d", s.d, 0.0f);
        v("rd", s.rd, 0.0f);
        v("m", s.m);
        v("rm", s.rm);
    }
    bool ReadJson(const Json& j, std::string& error)
    {
        return record_json::ReadFields(*this, j, error);
    }
    Json ToJson() const { return record_json::WriteFields(*this); }
    bool operator==(const BoostSlotData&) const = default;
};

class BoostData : public Record<BoostData> {
public:
    BoostData() : Record("Save_BoostData") {}

    std::vector<BoostSlotData> m_BoostSlots;

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("m_BoostSlots", s.m_BoostSlots);
    }
};

// A fresh record of the type stored under an exported save ID (see SaveGame::ExportOrder),
// else null.
std::unique_ptr<SaveGameData> MakeRecord(std::string_view saveID);

} // namespace save_records
