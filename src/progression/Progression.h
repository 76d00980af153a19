#pragma once
// The progression features of one running game in one place: homestead, punch card, merchant,
// the map's treasure chest and the restarter. The controller reaches them through
// ProgressionGameplayHooks, stacked over the other subsystems' hooks:
//     ProgressionGameplayHooks<QuestGameplayHooks<RecordingHooks>> hooks;
//     Progression progression(gameplay, scheduler);
//     hooks.Attach(&progression);
#include "progression/DailyPunchCard.h"
#include "progression/GameRestarter.h"
#include "progression/Homestead.h"
#include "progression/Merchant.h"
#include "progression/TreasureChest.h"
#include "simulation/GameplayHooks.h"

#include <utility>

class Progression {
public:
    // `game` and `scheduler` must outlive it. Registers as Instance (cleared by the destructor).
    Progression(Gameplay& game, engine::RoutineScheduler& scheduler, SceneLoader* loader = nullptr);
    ~Progression();
    Progression(const Progression&) = delete;
    Progression& operator=(const Progression&) = delete;
    static Progression* Instance();

    Homestead& GetHomestead() { return m_Homestead; }
    DailyPunchCard& GetDailyPunchCard() { return m_DailyPunchCard; }
    Merchant& GetMerchant() { return m_Merchant; }
    TreasureChestMap& GetTreasureChests() { return m_TreasureChests; }
    GameRestarter& GetRestarter() { return m_Restarter; }
    const Homestead& GetHomestead() const { return m_Homestead; }
    const DailyPunchCard& GetDailyPunchCard() const { return m_DailyPunchCard; }

private:
    Homestead m_Homestead;
    DailyPunchCard m_DailyPunchCard;
    Merchant m_Merchant;
    TreasureChestMap m_TreasureChests;
    GameRestarter m_Restarter;
};

template <class Base> class ProgressionGameplayHooks : public Base {
public:
    template <class... Args>
    explicit ProgressionGameplayHooks(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

    // Null detaches; until attached the controller sees a new game's homestead and card.
    void Attach(Progression* progression) { m_Progression = progression; }
    Progression* GetProgression() const { return m_Progression; }

    void SpawnTreasureChest() override
    {
        Base::SpawnTreasureChest();
        if (m_Progression != nullptr) {
            m_Progression->GetTreasureChests().SpawnTreasureChest();
        }
    }
    void RemoveTreasureChest() override
    {
        Base::RemoveTreasureChest();
        if (m_Progression != nullptr) {
            m_Progression->GetTreasureChests().RemoveTreasureChest();
        }
    }
    void SaveHomestead(SaveGame& saveGame) override
    {
        Base::SaveHomestead(saveGame);
        if (m_Progression != nullptr) {
            m_Progression->GetHomestead().Save(saveGame);
        }
    }
    void LoadHomestead(SaveGame& saveGame) override
    {
        Base::LoadHomestead(saveGame);
        if (m_Progression != nullptr) {
            m_Progression->GetHomestead().Load(saveGame);
        }
    }
    void SavePrincess(SaveGame& saveGame) override
    {
        Base::SavePrincess(saveGame);
        if (m_Progression != nullptr) {
            m_Progression->GetDailyPunchCard().SavePrincess(saveGame);
        }
    }
    void LoadPrincess(SaveGame& saveGame) override
    {
        Base::LoadPrincess(saveGame);
        if (m_Progression != nullptr) {
            m_Progression->GetDailyPunchCard().LoadPrincess(saveGame);
        }
    }
    void OnPlayResumed() override
    {
        Base::OnPlayResumed();
        if (m_Progression != nullptr) {
            m_Progression->GetDailyPunchCard().OnPlayResumed();
        }
    }
    std::int32_t GetHomesteadLevel() const override
    {
        return m_Progression != nullptr ? m_Progression->GetHomestead().GetCurrentLevel() : -1;
    }
    std::int32_t GetPunchCardStampLevel() const override
    {
        return m_Progression != nullptr ? m_Progression->GetDailyPunchCard().GetPrincessLevel() : 0;
    }

private:
    Progression* m_Progression = nullptr;
};
