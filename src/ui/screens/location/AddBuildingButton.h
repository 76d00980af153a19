#pragma once
// The card after the last building: a "+" with the price of the next slot, red while the
// player cannot pay. Its tap runs the purchase callback, or refuses with speech and a shake.
#include "core/Identifiers.h"
#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <functional>

namespace ui {
class Button;
class Label;
class PositionTween;
} // namespace ui

class AddBuildingButton : public ui::Widget {
public:
    using UpdateBuildingList = std::function<void()>;

    AddBuildingButton();

    void Init(UpdateBuildingList callback, DatabaseIdentifiers::LocationTypes location);
    void UpdateNewBuildingButton();
    void AddBuilding();
    // Refreshes only when affordability changed since the last call.
    void UpdatePrice();

    void Update(float dt) override;

    ui::Label* m_PriceLabel = nullptr;
    // The price as spoken; the buy button carries it.
    ui::Button* m_PriceLabel_Access = nullptr;
    ui::Button* m_BuyButton = nullptr;
    ui::Widget* m_Container = nullptr;
    ui::PositionTween* m_NoMoneyTweenJiggle = nullptr;
    UpdateBuildingList m_UpdateBuildingsCallback;
    DatabaseIdentifiers::LocationTypes m_LocationType = DatabaseIdentifiers::LocationTypes::None;
    std::uint32_t m_TempPrice = 0;
    std::uint64_t m_TempMoney = 0;
    bool m_NewBuildingAffordable = false;
    bool m_NewBuildingAffordableLastUpdate = false;
    float m_PriceRecheckTimer = 1.0f;
};
