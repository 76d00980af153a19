/*
 * Lends building buttons out and takes them back, tracking them by handle in an available and a
 * busy list. GetInstanceFromPool lends one and adds a button when none is idle;
 * ReturnInstanceToPool hides it and moves it back under the pool. The static entry points forward
 * to the one current pool, so EnsureInstance has to run before a button can be lent.
 */
#include "ui/screens/location/BuildingButtonPool.h"

#include "ui/ScreenSystem.h"
#include "ui/screens/location/BuildingButton.h"

#include <algorithm>

BuildingButtonPool* BuildingButtonPool::s_Instance = nullptr;

BuildingButtonPool::BuildingButtonPool() : ui::Widget("BuildingButtonPool")
{
    SetAnchor(ui::Anchor::Fill());
    // Idle buttons are neither drawn nor updated.
    SetVisible(false);
    if (s_Instance == nullptr) {
        s_Instance = this;
    }
}

BuildingButtonPool::~BuildingButtonPool()
{
    // A pool that has already been replaced must not clear the pointer to its successor.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

BuildingButtonPool& BuildingButtonPool::EnsureInstance(ui::Widget& parent)
{
    if (s_Instance == nullptr || s_Instance->IsDestroying()) {
        auto& pool = parent.Add<BuildingButtonPool>();
        // The constructor leaves s_Instance alone while a dying pool still holds it, so the new
        // pool is set here explicitly.
        s_Instance = &pool;
    }
    return *s_Instance;
}

BuildingButton* BuildingButtonPool::GetBuildingButtonFromPool()
{
    return s_Instance ? s_Instance->GetInstanceFromPool() : nullptr;
}

void BuildingButtonPool::ReturnBuildingButton(BuildingButton* button)
{
    if (s_Instance != nullptr && button != nullptr) {
        s_Instance->ReturnInstanceToPool(button);
    }
}

void BuildingButtonPool::InitButtonPool()
{
    for (std::int32_t i = 0; i < m_StartAmount; ++i) {
        AddNewButton();
    }
}

void BuildingButtonPool::AddNewButton()
{
    std::unique_ptr<ui::Widget> object;
    if (ScreenSystem::Resources().Contains(BuildingButton::kResourcePath)) {
        object = ScreenSystem::Resources().Create(BuildingButton::kResourcePath);
    }
    if (!object) {
        object = std::make_unique<BuildingButton>();
    }
    auto* button = dynamic_cast<BuildingButton*>(object.get());
    if (button == nullptr) {
        return;
    }
    button->Activate(false);
    Adopt(std::move(object));
    m_AvailableObjectPool.push_back(button->Handle<BuildingButton>());
}

BuildingButton* BuildingButtonPool::GetInstanceFromPool()
{
    // Buttons destroyed with a screen that never gave them back are forgotten.
    std::erase_if(m_AvailableObjectPool, [](const auto& h) { return !h; });
    std::erase_if(m_BusyObjectPool, [](const auto& h) { return !h; });
    if (m_AvailableObjectPool.empty()) {
        AddNewButton();
    }
    if (m_AvailableObjectPool.empty()) {
        return nullptr;
    }
    BuildingButton* button = m_AvailableObjectPool.back().Get();
    m_AvailableObjectPool.pop_back();
    m_BusyObjectPool.push_back(button->Handle<BuildingButton>());
    // The button is still hidden and still a child of the pool; the borrower has to reparent and
    // activate it.
    return button;
}

void BuildingButtonPool::ReturnInstanceToPool(BuildingButton* button)
{
    button->Activate(false);
    const ui::WidgetHandle<BuildingButton> handle = button->Handle<BuildingButton>();
    std::erase(m_BusyObjectPool, handle);
    // A button returned twice is listed once, otherwise two slots could later be lent the same
    // one.
    if (std::find(m_AvailableObjectPool.begin(), m_AvailableObjectPool.end(), handle) ==
        m_AvailableObjectPool.end()) {
        m_AvailableObjectPool.push_back(handle);
    }
    button->Reparent(*this);
}
