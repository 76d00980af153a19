#pragma once
// The controller's calls the tips manager answers: the tutorial record in the whole-game save and
// load, the restart, and the economy's events that move the tutorial on. A mixin over any
// GameplayHooks, stacked with the other subsystems' answers:
//     TipsGameplayHooks<ProgressionHooks> hooks;
//     hooks.AttachTips(&tips);
#include "guidance/TipsManagement.h"
#include "simulation/GameplayHooks.h"

#include <utility>

template <class Base> class TipsGameplayHooks : public Base {
public:
    template <class... Args>
    explicit TipsGameplayHooks(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

    // Null detaches; until attached the tutorial record is left as it was read.
    void AttachTips(TipsManagement* tips) { m_Tips = tips; }

    void SaveTips(SaveGame& saveGame) override
    {
        Base::SaveTips(saveGame);
        if (m_Tips != nullptr) {
            m_Tips->Save(saveGame);
        }
    }
    void LoadTips(SaveGame& saveGame) override
    {
        Base::LoadTips(saveGame);
        if (m_Tips != nullptr) {
            m_Tips->Load(saveGame);
        }
    }
    void OnGameReset() override
    {
        Base::OnGameReset();
        if (m_Tips != nullptr) {
            m_Tips->OnResetGame();
        }
    }
    void OnManualWorkDone(typename Base::LocationTypes location) override
    {
        Base::OnManualWorkDone(location);
        if (m_Tips != nullptr) {
            m_Tips->ManualWorkDone(location);
        }
    }
    void OnBuildingBought(typename Base::LocationTypes location) override
    {
        Base::OnBuildingBought(location);
        if (m_Tips != nullptr) {
            m_Tips->OnBuyBuilding(location);
        }
    }
    void OnBuildingAutomated(typename Base::LocationTypes location) override
    {
        Base::OnBuildingAutomated(location);
        if (m_Tips != nullptr) {
            m_Tips->OnBuildingAutomated();
        }
    }
    void OnLocationBought(typename Base::LocationTypes location) override
    {
        Base::OnLocationBought(location);
        if (m_Tips != nullptr) {
            m_Tips->OnBuyLocation(location);
        }
    }

private:
    TipsManagement* m_Tips = nullptr;
};
