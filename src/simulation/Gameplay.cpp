// The controller: start-up, the per-frame loop and its timers, the location list and the
// application's pause, focus and quit.
#include "simulation/Gameplay.h"

#include "boosts/QuickBoostPart.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "simulation/GameplayBoostHooks.h"

// ResetHoldings can run before a catalogue exists, because it needs only the compile-time product
// count.
Gameplay::Gameplay(GemWallet* wallet)
    : m_Wallet(wallet != nullptr ? wallet : &m_OwnWallet),
      m_BoostHooks(std::make_unique<GameplayBoostHooks>(*this))
{
    s_Instance = this;
    BoostHooks::SetInstance(m_BoostHooks.get());
    m_Money = m_StartingMoney;
    ResetHoldings();
}

Gameplay::~Gameplay()
{
    // The catch-up routine works on this controller through a raw pointer, so it has to end before
    // the locations and catalogue go.
    if (m_IsCatchingUp) {
        StopCatchup();
    }
    // The locations go first: their buildings ask the catalogue while they exist.
    m_AllLocations.clear();
    // A controller made later takes over both registrations, so each is cleared only while it
    // still points here.
    if (BoostHooks::Instance() == m_BoostHooks.get()) {
        BoostHooks::SetInstance(nullptr);
    }
    m_Database.reset();
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void Gameplay::ResetStatics()
{
    m_IsWaitingForLocationPurchase = false;
    m_AutoSave = true;
    m_NotificationsAllowed = true;
}

bool Gameplay::OnEnable(const std::filesystem::path& catalogueFolder)
{
    if (m_NotificationsInitialized) {
        m_Events.NotificationsCancelled.Raise();
    }
    m_Database.reset();
    m_Database = std::make_unique<Database>();
    // The context, the part and the listeners come before the files are read. A failed load still
    // runs the remaining steps.
    m_Database->SetContext(this);
    m_Database->AttachedPart<QuickBoostPart>();
    m_Events.CatalogueMade.Raise(*m_Database);
    const bool loaded = m_Database->LoadFromFolder(catalogueFolder);
    m_Events.OptionsDue.Raise();
    ResetLocations();
    m_IsActivelyPlaying = false;
    return loaded;
}

void Gameplay::Start()
{
    const bool wasSetUp = m_NotificationsInitialized;
    m_Events.NotificationsSetUp.Raise();
    if (wasSetUp) {
        m_Events.NotificationsCancelled.Raise();
    }
    m_NotificationsInitialized = true;
    m_Events.AnalyticsStateDue.Raise();
}

void Gameplay::ResetHoldings()
{
    const auto products = static_cast<std::size_t>(Database::sProductCount);
    m_Money = m_StartingMoney;
    m_Storage = 100;
    m_StoragePerExtension = 100;
    m_StorageUsed = 0;
    m_ProductsInStorage.assign(products, 0);
    m_ProductsSold.assign(products, 0);
    m_OwnedRecipes.clear();
    m_BuildingsAutomated = 0;
    m_QuickBoostsUsed = 0;
    m_TreasureChestOpenedCount = 0;
    m_GameResetCounter = 0;
    StockReplaced();
}

void Gameplay::ResetToNewGame()
{
    ResetHoldings();
    ResetLocations();
    // With no chest out, this countdown ends in a spawn after 300 seconds of play.
    m_ChestTimer = 300.0f;
    m_HasTreasureChest = false;
    m_BoostsAndUpgrades.CalculateAllModifiers(true);
}

void Gameplay::SaveGameSoon()
{
    // With equal frames Update counts this from 2 to 1 to 0 frame lengths, and only the third
    // countdown falls below zero and saves.
    m_AutoSaveTimer = 2.0f * engine::Time::DeltaTime();
}

void Gameplay::ContinueGame(bool isSaving)
{
    m_IsInMainMenu = false;
    // Loads only on entering play; when focus returns to a running game, the live holdings carry
    // on and only the steps below run.
    if (!m_IsActivelyPlaying && !isSaving) {
        LoadGame();
        m_IsActivelyPlaying = true;
        RefreshMoneyAndStorage();
    }
    // Has to come before SetHasActiveGameInRecords, which marks the game active; after it, a new
    // game would not get its first quests.
    if (!m_Questions.HasActiveQuest() && !HasActiveGame()) {
        m_Events.QuestsFirstFill.Raise();
    }
    SetGemBalanceFromRecords();
    m_Events.PlayResumed.Raise();
    StartCatchup(!isSaving);
    SetHasActiveGameInRecords();
    SaveLowFrequencyRecord();
}

void Gameplay::Update()
{
    if (m_Paused || m_IsCatchingUp || !m_IsActivelyPlaying) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    if (!m_IsInMainMenu) {
        m_Events.AdTimer.Raise(deltaTime);
    }
    UpdateTreasureChestTimer(deltaTime);
    m_TotalPlayTime += deltaTime;
    m_PlayTimeSinceLastReset += deltaTime;
    m_Events.PlayTimePassed.Raise(deltaTime);
    UpdateProduction(deltaTime);

    // Starts at -1, so the first playing frame raises the event. The overshoot is not carried into
    // the next interval.
    m_QuestUpdateTimer -= deltaTime;
    if (m_QuestUpdateTimer < 0.0f) {
        m_Events.QuestProgressDue.Raise();
        m_QuestUpdateTimer = kQuestUpdateInterval;
    }
    if (m_AutoSave) {
        m_AutoSaveTimer -= deltaTime;
        if (m_AutoSaveTimer < 0.0f) {
            SaveGame_Full();
            m_AutoSaveTimer = kAutoSaveInterval;
        }
    }
}

void Gameplay::UpdateProduction(float deltaTime)
{
    // Capacity and cycle lengths cannot change while the locations run (the boosts advance only
    // after them), so they are worked out once for the step instead of once per building.
    m_StepCapacity = ComputeStorage();
    m_CyclesKnown = 0;
    m_InProductionStep = true;
    for (const auto& location : m_AllLocations) {
        location->UpdateProduction(deltaTime);
    }
    // Cleared before the boosts advance, so that GetStorage and CycleTime work out fresh values
    // afterwards instead of returning this step's.
    m_InProductionStep = false;
    m_BoostsAndUpgrades.UpdateQuickBoosts(deltaTime);
}

void Gameplay::LearnCycle(Products product)
{
    const auto value = static_cast<std::size_t>(product);
    m_StepCycleTime[value] = m_Database->GetProductionTime(product);
    m_StepCycleCount[value] = m_Database->GetProductionCount(product);
    // One bit per product in a 64-bit word, so product values have to stay below 64; product 3
    // sets the value 8.
    m_CyclesKnown |= std::uint64_t{1} << value;
}

std::uint64_t Gameplay::IngredientMask(Products product) const
{
    const ProductData* data = m_Database != nullptr ? m_Database->GetProductData(product) : nullptr;
    if (data == nullptr) {
        return 0;
    }
    // Ingredients 1 and 4 give 2 + 16 = 18; a repeated ingredient sets the same bit again.
    std::uint64_t mask = 0;
    for (const Products ingredient : data->m_Ingredients) {
        const auto value = static_cast<std::int32_t>(ingredient);
        if (value < 0 || value >= Database::sProductCount) {
            // Never in stock, so never worth a stamp.
            return 0;
        }
        mask |= std::uint64_t{1} << value;
    }
    return mask;
}

void Gameplay::StockReplaced()
{
    // Raising every counter changes the sum StockRaises gives for any non-empty mask: a mask of 18
    // covers two products, so its sum grows by 2.
    for (std::uint32_t& raises : m_StockRaises) {
        ++raises;
    }
}

// One timer serves both the wait for a chest and the chest's stay. Removal leaves it at or below
// zero, so the last block draws the next wait; a spawn makes it positive and skips that draw.
void Gameplay::UpdateTreasureChestTimer(float deltaTime)
{
    // A countdown landing exactly on 0 counts as run out; it would otherwise stop for good.
    if (m_ChestTimer > 0.0f) {
        m_ChestTimer -= deltaTime;
        if (m_ChestTimer <= 0.0f) {
            if (m_HasTreasureChest) {
                m_HasTreasureChest = false;
                m_Events.TreasureChestRemoved.Raise();
            } else {
                m_HasTreasureChest = true;
                m_Events.TreasureChestSpawned.Raise();
                // A duration of 1 gives 60 seconds, or 150 with a screen reader.
                m_ChestTimer = m_ChestTimerDuration * 60.0f;
                if (m_Questions.IsScreenReaderActive()) {
                    m_ChestTimer *= 2.5f;
                }
            }
        }
    }
    if (m_ChestTimer <= 0.0f) {
        // The limits are minutes: 5 to 7 become 300 to 420 seconds.
        m_ChestTimer = engine::Random::Range(m_ChestTimerMin, m_ChestTimerMax) * 60.0f;
    }
}

void Gameplay::OnApplicationPause(bool paused)
{
    if (!paused) {
        m_Paused = false;
        if (m_NotificationsInitialized) {
            m_Events.NotificationsCancelled.Raise();
        }
        return;
    }
    m_Paused = true;
    if (m_SaveOnQuit && m_IsActivelyPlaying) {
        SaveGame_Full();
    }
    m_Events.NotificationsScheduled.Raise();
    // Lets roughly one pause in three raise the event.
    if (engine::Random::Range(0, 100) <= 32) {
        m_Events.AnalyticsStateDue.Raise();
    }
}

void Gameplay::OnApplicationFocus(bool focus)
{
    if (focus) {
        m_Paused = false;
        if (m_IsActivelyPlaying) {
            ContinueGame(false);
        }
        return;
    }
    m_Paused = true;
    // Stopped before the save, because SaveGame_Full writes nothing while a catch-up runs.
    if (m_IsCatchingUp) {
        StopCatchup();
    }
    if (m_SaveOnQuit && m_IsActivelyPlaying) {
        SaveGame_Full();
    }
}

void Gameplay::OnApplicationQuit()
{
    // Before play starts the live holdings may still be those of a new game, and saving them would
    // overwrite the player's records.
    if (m_SaveOnQuit && m_IsActivelyPlaying) {
        SaveGame_Full();
    }
}

void Gameplay::UpdateLocationStats()
{
    if (!m_NoScreenUpdate) {
        m_Events.LocationStatsChanged.Raise();
    }
}

Location& Gameplay::CreateLocation(LocationTypes location)
{
    auto created = std::make_unique<Location>();
    created->m_Name = m_Database != nullptr ? m_Database->GetLocationName(location)
                                            : Database::GetLocationNameRaw(location);
    // The list holds pointers, so the returned reference survives later additions until the
    // locations are reset. A type created twice is listed twice, and GetLocation finds the first.
    m_AllLocations.push_back(std::move(created));
    Location& added = *m_AllLocations.back();
    added.Init(location);
    return added;
}

Location* Gameplay::GetLocation(LocationTypes location)
{
    for (const auto& owned : m_AllLocations) {
        if (owned->GetLocationType() == location) {
            return owned.get();
        }
    }
    return nullptr;
}

const Location* Gameplay::GetLocation(LocationTypes location) const
{
    return const_cast<Gameplay*>(this)->GetLocation(location);
}

void Gameplay::ResetLocations()
{
    m_AllLocations.clear();
}
