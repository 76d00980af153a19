#pragma once
// Keeps the building buttons for the whole scene: the location screen takes one per slot and
// gives them all back when it closes, so revisiting a location builds nothing new. Idle buttons
// wait, hidden, under the pool.
#include "ui/toolkit/Handle.h"
#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <vector>

class BuildingButton;

class BuildingButtonPool : public ui::Widget {
public:
    BuildingButtonPool();
    ~BuildingButtonPool() override;

    static BuildingButtonPool* Instance() { return s_Instance; }
    // The scene's pool, created under `parent` when none exists yet.
    static BuildingButtonPool& EnsureInstance(ui::Widget& parent);

    // Null when no pool exists.
    static BuildingButton* GetBuildingButtonFromPool();
    // Ignored without a pool or button.
    static void ReturnBuildingButton(BuildingButton* button);

    // Creates m_StartAmount buttons ahead (no screen calls it: the pool grows on demand).
    void InitButtonPool();
    void AddNewButton();
    BuildingButton* GetInstanceFromPool();
    void ReturnInstanceToPool(BuildingButton* button);

    std::int32_t m_StartAmount = 5;
    std::vector<ui::WidgetHandle<BuildingButton>> m_AvailableObjectPool;
    std::vector<ui::WidgetHandle<BuildingButton>> m_BusyObjectPool;

private:
    static BuildingButtonPool* s_Instance;
};
