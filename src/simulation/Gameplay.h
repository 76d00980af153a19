#pragma once
// The game controller: the player's economy (money, storage, sales, purchases), the owned
// locations, the per-frame loop with its timers, and the application's pause, focus and quit.
#include "boosts/BoostBase.h"
#include "boosts/BoostManagement.h"
#include "core/Database.h"
#include "core/GameplayFormatters.h"
#include "engine/Clock.h"
#include "engine/Routines.h"
#include "persistence/GemWallet.h"
#include "simulation/CatchupReport.h"
#include "simulation/GameEvents.h"
#include "simulation/Location.h"

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameplayBoostHooks;
class SaveGame;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

class Gameplay : public GameplayFormatters, public CatalogueContext {
public:
    using LocationTypes = Database::LocationTypes;
    using Products = Database::Products;
    using GemSpendPurpose = identifiers::GemSpendPurpose;
    using GemCallback = std::function<void(GemSpendResult)>;

    static constexpr std::int32_t kQuickBoostSlotCount = 4;
    static constexpr float kQuestUpdateInterval = 2.0f;
    static constexpr float kAutoSaveInterval = 15.0f;
    static constexpr float kFirstAutoSave = 10.0f;

    // Registers itself as Instance (cleared again by the destructor) and sets the starting money.
    // `wallet` must outlive the controller; null means an in-memory gem balance.
    explicit Gameplay(GemWallet* wallet = nullptr);
    ~Gameplay() override;
    Gameplay(const Gameplay&) = delete;
    Gameplay& operator=(const Gameplay&) = delete;

    static Gameplay* Instance() { return s_Instance; }
    // The static switches back to their start values (tests, a new host).
    static void ResetStatics();

    // Start-up, as the engine runs it.
    // When enabled: instantiates the catalogue from `catalogueFolder`, loads the options, clears
    // the locations. False when the catalogue has broken files (the game cannot be played).
    bool OnEnable(const std::filesystem::path& catalogueFolder);
    // Before the first frame: notifications and the analytics state.
    void Start();
    void ContinueGame(bool isSaving);
    // The holdings of a new game; what LoadGame falls back to without save records.
    void ResetToNewGame();
    // Builds the live game from the save records (SaveGame::saveGame), converting a save of the
    // old format first, and writes the whole set back.
    void LoadGame();
    // Copies the live game into the records and writes the whole set; nothing during a
    // catch-up, and nothing while the records wait for a reload (import, restart).
    void SaveGame_Full();
    void SaveGameSoon();
    // The player went back to the title screen: a full save, then play stops until the next
    // ContinueGame loads the game again.
    void OnReturnToTitleScreen();

    // Single records written at once by transactions (no flush); nothing without records.
    void SaveHighFrequencyRecord();
    void SaveLowFrequencyRecord();
    void SaveLocationRecord(const Location& location);
    // A building was added to a location: its record gains a default element.
    void OnBuildingAddedToRecord(const Location& location);
    void SetLocationOwnedInRecords(LocationTypes location);
    void SetBuildingsAutomatedInRecords(std::int32_t count);
    // Play starts: the wallet's gems from the high-frequency record, the game marked active.
    void SetGemBalanceFromRecords();
    void SetHasActiveGameInRecords();

    // Offline catch-up.
    static engine::TimePoint GetNow() { return engine::Clock::UtcNow(); }
    static std::string GetTimeStamp() { return engine::FormatRfc1123(GetNow()); }
    // Empty or unreadable text gives now (the latter logged).
    static engine::TimePoint ParseTimeStamp(std::string_view text);
    static double GetTimeSinceTimeStampInSec(std::string_view text, bool capToMax);
    static double GetMaxCatchUpTimeInSecs() { return 86400.0; }
    static engine::Routine _Catchup_Production(Gameplay* game, bool saveWhenDone);
    void StartCatchup(bool saveWhenDone);
    // Stops a running catch-up; what it had not simulated stays banked in the record.
    void StopCatchup();
    // The routines of the controller run here; the game's shared scheduler by default.
    void SetScheduler(engine::RoutineScheduler* scheduler);
    const CatchupReport& GetCatchupReport() const { return *m_CatchupReport; }
    // How many of the next one-second steps (at most `limit`) can only count down in every
    // building: nothing delivered, started or run out. SkipQuietSteps takes the locations' part
    // of that many steps at once, with the same outcome to the bit; the boosts are not touched.
    std::int32_t QuietSteps(std::int32_t limit) const;
    void SkipQuietSteps(std::int32_t steps);
    // Called from the production step while a catch-up runs; nothing otherwise.
    void ReportDelivered(LocationTypes location, Products product, std::int32_t count)
    {
        if (m_ActiveReport != nullptr) {
            m_ActiveReport->AddDelivered(location, product, count);
        }
    }
    void ReportProductionStopped(LocationTypes location, CatchupReport::StopReason reason)
    {
        if (m_ActiveReport != nullptr) {
            m_ActiveReport->ProductionStopped(location, reason);
        }
    }

    // The frame loop; does nothing while paused, catching up or before play starts.
    void Update();
    void UpdateProduction(float deltaTime);
    void UpdateTreasureChestTimer(float deltaTime);

    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focus);
    void OnApplicationQuit();

    bool IsActivelyPlaying() const { return m_IsActivelyPlaying; }
    void SetNotActivelyPlaying() { m_IsActivelyPlaying = false; }
    bool IsInMainMenu() const { return m_IsInMainMenu; }
    bool IsCatchingUp() const { return m_IsCatchingUp || m_NoScreenUpdate; }
    // The low-frequency record's m_HasActiveGame.
    bool HasActiveGame() const;
    void ToggleOptionsMenu() { m_OptionsMenuOpen = !m_OptionsMenuOpen; }
    void ExitGame() { m_ExitRequested = true; }
    static void RefreshMoneyAndStorage() {}
    void UpdateLocationStats();

    // Locations.
    Location& CreateLocation(LocationTypes location);
    Location* GetLocation(LocationTypes location);
    const Location* GetLocation(LocationTypes location) const;
    void ResetLocations();
    static bool IsDefaultDepartment(LocationTypes location);
    bool OwnsLocation(LocationTypes location) const;
    static bool IsBaseProduct(Products product);

    // Money.
    std::uint64_t GetMoney() const { return m_Money; }
    void ModifyMoney(std::int32_t change);
    // A payment of any size; the money never goes below zero.
    void SpendMoney(std::uint64_t amount);
    void ReceiveInvestment(std::uint32_t amount);
    std::uint32_t GetBagOfGoldBoostValue() const;

    // Storage.
    std::int32_t GetStorage() const
    {
        return m_InProductionStep ? m_StepCapacity : ComputeStorage();
    }
    float GetStorageModifier() const;
    float GetStorageUsage() const { return static_cast<float>(m_StorageUsed); }
    std::string GetStorageUsageString() const;
    bool IsStorageFull() const { return m_StorageUsed >= GetStorage(); }
    std::int32_t GetStoragePrice() const;
    void BuyStorage();
    float GetProductCountInStorage(Products product) const
    {
        const auto value = static_cast<std::int64_t>(product);
        return value >= 0 && value < static_cast<std::int64_t>(m_ProductsInStorage.size())
                   ? static_cast<float>(m_ProductsInStorage[static_cast<std::size_t>(value)])
                   : 0.0f;
    }
    // The single way in and out of storage; a negative count removes.
    void AddProduct(Products product, std::int32_t count);
    bool HasIngredientsFroProductInStorage(Products product) const;
    // How often the products of `mask` (one bit per product value) have risen in storage; a
    // building short of ingredients checks again only once this has moved.
    std::uint32_t StockRaises(std::uint64_t mask) const
    {
        std::uint32_t raises = 0;
        for (; mask != 0; mask &= mask - 1) {
            raises += m_StockRaises[static_cast<std::size_t>(std::countr_zero(mask))];
        }
        return raises;
    }
    // The product's ingredients as one bit per product value; 0 when it has none.
    std::uint64_t IngredientMask(Products product) const;
    // Production time and count of a cycle starting now; within a step, looked up once per
    // product.
    float CycleTime(Products product)
    {
        const std::int64_t at = StepCycle(product);
        if (at >= 0) {
            return m_StepCycleTime[static_cast<std::size_t>(at)];
        }
        return m_Database != nullptr ? m_Database->GetProductionTime(product) : 1.0f;
    }
    std::int32_t CycleCount(Products product)
    {
        const std::int64_t at = StepCycle(product);
        if (at >= 0) {
            return m_StepCycleCount[static_cast<std::size_t>(at)];
        }
        return m_Database != nullptr ? m_Database->GetProductionCount(product) : 1;
    }

    // Sales and recipes.
    void SellProduct(Products product, std::uint32_t count);
    std::int32_t GetProductSold(Products product) const;
    bool HasRecipe(Products product) const;
    void BuyRecipe(Products product);

    // Locations, buildings and automation.
    std::int32_t GetSlotCountForLocation(LocationTypes location) const override;
    std::int32_t GetAutomationCount(LocationTypes location) const override;
    void BuyBuilding(LocationTypes location);
    void AddNewSlot(LocationTypes location);
    void AddAutomation(LocationTypes location);
    std::int32_t GetBuildingsAutomated() const { return m_BuildingsAutomated; }
    void BuyLocation(LocationTypes location, bool paidWithGold);
    void UnlockLocationForPlayer(LocationTypes location);

    // Gems, through the wallet.
    std::uint32_t GetPlayerGemCount() const;
    // Written whole at once, like a payment (see RemoveGems).
    void AddGems(std::uint32_t amount, GemSource source);
    // A paid purchase is written whole, with the balance, before the wallet's flush: a game
    // killed at any moment keeps both the payment and what it bought, or neither.
    void RemoveGems(std::uint32_t amount, GemSpendPurpose purpose, const GemCallback& callback);
    bool PerformGemSpendingCheck() const { return true; }

    // ---- Progression (src/progression/GameplayReset.cpp) ----
    // The restart with rewards: the whole save set replaced by a new round's, keeping gems,
    // homestead, quests, counters, tips, options and the punch card; the scene reload follows.
    static void PerformReset();
    // Counts an opened chest and writes the low-frequency record at once.
    void TreasureChestOpened();
    // The last homestead level was built.
    void HomesteadComplete();
    // ---- end of progression ----

    // Counters.
    std::int32_t GetTotalResetCount() const { return m_GameResetCounter; }
    std::int32_t GetUsedQuickBoostCount() const { return m_QuickBoostsUsed; }
    std::int32_t GetTreasureChestFoundCount() const { return m_TreasureChestOpenedCount; }
    std::int64_t GetTotalPlayTimeInSecs() const
    {
        return static_cast<std::int64_t>(m_TotalPlayTime);
    }
    std::int64_t GetPlayTimeSinceLastResetInSecs() const
    {
        return static_cast<std::int64_t>(m_PlayTimeSinceLastReset);
    }
    static std::int32_t GetQuickBoostSlotCount() { return kQuickBoostSlotCount; }

    // Boosts.
    bool AreRequirementsMet(const BoostBase::SRequirement& requirement,
                            bool countDoneAsComplete) const;
    bool HasRefreshAllUnlockedForLocation(LocationTypes location) const;
    void QuickBoostActivated(const QuickBoost& quickBoost);
    void ActivatedBoost();
    void BoostAdFailed(const std::string& reason) { (void)reason; }

    // Catalogue context.
    std::int32_t GetPunchCardStampLevel() const override
    {
        return m_Questions.PunchCardStampLevel();
    }
    const BoostManagement* GetModifiers() const override { return &m_BoostsAndUpgrades; }

    // What the controller tells the subsystems around it, and the answers they installed.
    GameEvents& Events() { return m_Events; }
    GameQuestions& Questions() { return m_Questions; }
    const GameQuestions& Questions() const { return m_Questions; }
    GemWallet& Wallet() { return *m_Wallet; }
    Database* GetDatabase() { return m_Database.get(); }
    bool ExitRequested() const { return m_ExitRequested; }

    // Economy.
    std::uint64_t m_Money = 0;
    std::uint32_t m_StartingMoney = 1000;
    std::int32_t m_Storage = 100;
    std::int32_t m_StoragePerExtension = 100;
    std::int32_t m_StorageUsed = 0;
    std::vector<std::int32_t> m_ProductsInStorage;
    std::vector<std::int32_t> m_ProductsSold;
    std::vector<Products> m_OwnedRecipes;
    std::int32_t m_BuildingsAutomated = 0;
    std::int32_t m_QuickBoostsUsed = 0;
    std::int32_t m_TreasureChestOpenedCount = 0;
    std::int32_t m_GameResetCounter = 0;
    std::vector<std::unique_ptr<Location>> m_AllLocations;
    static inline bool m_IsWaitingForLocationPurchase = false;

    // Controller.
    static inline bool m_AutoSave = true;
    static inline bool m_NotificationsAllowed = true;
    float m_AutoSaveTimer = kFirstAutoSave;
    float m_ChestTimerMin = 5.0f;
    float m_ChestTimerMax = 7.0f;
    float m_ChestTimerDuration = 1.0f;
    float m_ChestTimer = -1.0f;
    bool m_HasTreasureChest = false;
    float m_QuestUpdateTimer = -1.0f;
    double m_TotalPlayTime = 0.0;
    double m_PlayTimeSinceLastReset = 0.0;
    bool m_Paused = false;
    bool m_IsActivelyPlaying = false;
    bool m_IsInMainMenu = true;
    bool m_SaveOnQuit = true;
    bool m_IsCatchingUp = false;
    bool m_NoScreenUpdate = false;
    bool m_NotificationsInitialized = false;
    engine::RoutineHandle CatchupHandle;
    BoostManagement m_BoostsAndUpgrades;
    bool m_OptionsMenuOpen = false;
    Color m_RedColor{0.815f, 0.0f, 0.0f, 1.0f};
    Color m_DarkTextColor{0.188f, 0.188f, 0.188f, 1.0f};

private:
    static inline Gameplay* s_Instance = nullptr;

    std::int32_t ComputeStorage() const;
    // The product's entry in the step's cycle table, filled on first use; -1 outside a step.
    std::int64_t StepCycle(Products product)
    {
        const auto value = static_cast<std::int64_t>(product);
        if (!m_InProductionStep || value < 0 || value >= Database::sProductCount) {
            return -1;
        }
        if ((m_CyclesKnown >> value & 1u) == 0) {
            LearnCycle(product);
        }
        return value;
    }
    void LearnCycle(Products product);
    // The stock was replaced as a whole (new game, load): every wait is looked at again.
    void StockReplaced();
    void ResetHoldings();
    // The load steps from reading the records to the boost slots, shared by both load paths.
    void LoadFromRecords(SaveGame& records);
    // Every record value that no play reaches brought to the nearest one that play reaches,
    // logged; then the stored goods cut to the capacity (needs the storage loaded first).
    void BringRecordsIntoReach(SaveGame& records);
    void FitStorageToCapacity(SaveGame& records);
    void CopyIntoRecords(SaveGame& records);
    // The full save itself; the end of a catch-up runs it while m_IsCatchingUp is still set.
    void WriteFullSave();
    // One catch-up step of `seconds`, with the report's bookkeeping around it.
    void CatchupStep(float seconds);
    // A one-second step whose production part SkipQuietSteps has already taken.
    void QuietCatchupStep();
    void AfterCatchupStep(float seconds, std::uint64_t moneyBefore);

    GameEvents m_Events;
    GameQuestions m_Questions;
    InMemoryGemWallet m_OwnWallet;
    GemWallet* m_Wallet;
    std::unique_ptr<Database> m_Database;
    std::unique_ptr<GameplayBoostHooks> m_BoostHooks;
    bool m_ExitRequested = false;
    engine::RoutineScheduler* m_Scheduler = nullptr;
    // Kept apart from the controller's hot fields; set as the active report while steps run.
    std::unique_ptr<CatchupReport> m_CatchupReport = std::make_unique<CatchupReport>();
    CatchupReport* m_ActiveReport = nullptr;
    // Held for the duration of the locations' part of a production step.
    bool m_InProductionStep = false;
    std::int32_t m_StepCapacity = 0;
    std::uint64_t m_CyclesKnown = 0;
    std::array<float, Database::sProductCount> m_StepCycleTime{};
    std::array<std::int32_t, Database::sProductCount> m_StepCycleCount{};
    std::array<std::uint32_t, Database::sProductCount> m_StockRaises{};
    // The boosts running when the catch-up's report began; cleared as each one ends.
    std::array<const QuickBoost*, CatchupReport::kBoostSlots> m_ReportBoosts{};
};
