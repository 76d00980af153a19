#pragma once
// One building slot on the location screen: what its building makes, the cycle's progress, the
// remaining cycle and worker times and what stops it. A tap produces by hand (or wakes the
// worker); the corner button or a tap on an empty slot opens the building info window.
// Buttons come from the BuildingButtonPool and go back to it when the screen closes.
#include "core/Identifiers.h"
#include "simulation/Building.h"
#include "ui/toolkit/Handle.h"
#include "ui/toolkit/Signal.h"
#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <string>

namespace ui {
class Button;
class Label;
class ParticleBurst;
class ProgressBar;
class RotationTween;
class ScrollView;
class Sprite;
} // namespace ui

class Location;

class BuildingButton : public ui::Widget {
public:
    using Products = DatabaseIdentifiers::Products;

    static constexpr const char* kResourcePath = "UIElements/BuildingButton";
    static constexpr float kFrameHeight = 292.0f;

    BuildingButton();
    ~BuildingButton() override;

    void Init(Location* location, Building* building, ui::ScrollView* scrollViewParent);
    void StartButton();
    // Shows or hides the slot; keyboard activation keeps the widget's meaning.
    using ui::Widget::Activate;
    void Activate(bool enable);
    void UpdateProductionInfo();
    void CheckForErrors();
    void UpdateProductionInfoAccessibilityLabel(Products product);
    void OnProduceProduct(ui::Widget& go, bool bDown);
    void OnBuildingDetails();
    // The tap as a player action; true when the building works after it.
    bool Tapped();
    void OnProductionFinished(Products product, std::int32_t productCount,
                              std::int32_t buildingIndex);
    void Accessibility_Selected(bool receiveFocus);
    void PlayUnlockFX();
    void PlayProductionFinishedSFX();

    // Whole minutes and the rest as spoken ("XX" minutes, "YY" seconds): a rest of exactly 60
    // stays seconds, the seconds round half to even.
    static std::pair<int, int> SplitMinutes(float seconds);

    Building* GetBuilding() const { return m_Building; }
    Location* GetLocation() const { return m_Location; }
    // The frame is on screen (not scrolled out of the grid's view).
    bool IsFrameVisible() const;

    void Update(float dt) override;
    void OnMessage(std::string_view message) override;

    // The scroll view a drag that starts on the button moves.
    ui::ScrollView* m_DragComponent = nullptr;
    ui::Widget* m_Container = nullptr;
    ui::Sprite* m_ProductSprite = nullptr;
    ui::Sprite* m_NoProductSelected = nullptr;
    ui::Button* m_ActionButton = nullptr;
    ui::ProgressBar* m_ProductProgress = nullptr;
    ui::Label* m_ProductionTime = nullptr;
    std::string m_ProductionSFX_Access;
    std::string m_ProductionFinished_Access = "coin";
    ui::Widget* m_ArrowTarget_ManualProduction = nullptr;
    ui::Widget* m_ArrowTarget_EnterBuilding = nullptr;
    ui::Sprite* m_TimerSprite = nullptr;
    float m_SpawnTimer = -1.0f;
    ui::ParticleBurst* m_NewBuildingFX = nullptr;
    std::int32_t m_WasProducingLastFrame = -1;
    float m_StaggeredUpdateTimer_TwicePerSec = -1.0f;
    float m_StaggeredUpdateTimer_ProductionTime = -1.0f;
    float m_StaggeredUpdateTimer_ProgressSlider = -1.0f;
    ui::Label* m_AutomationTimerLabel = nullptr;
    ui::Sprite* m_ProblemSprite = nullptr;
    ui::Sprite* m_AutomationSprite = nullptr;
    ui::RotationTween* m_AutomationSpriteRotation = nullptr;
    std::string m_AutomationSound = "boost";
    std::string m_TapSound = "tap";
    std::string m_ErrorSound = "error";
    Location* m_Location = nullptr;
    Building* m_Building = nullptr;
    bool m_IsFocussed_Access = false;
    bool m_FirstTimeVisible = true;
    ui::Button* m_ExpansionSlot_Access = nullptr;
    ui::Label* m_ProductionTime_Access = nullptr;
    ui::Label* m_AutomationTimerLabel_Access = nullptr;
    ui::Label* m_ProblemLabel_Access = nullptr;
    ui::Label* m_ProductionCount = nullptr;

    // Not part of the slot's state: the name under the picture and the details control.
    ui::Label* m_ProductName = nullptr;
    ui::Button* m_DetailsButton = nullptr;

    // Presses taken (tests and the tips read it).
    int Presses() const { return m_Presses; }

private:
    void Subscribe();
    void Unsubscribe();
    void SetAccessibleProblem(bool active, const std::string& text);

    ui::Subscription m_PressSubscription;
    Event<Products, std::int32_t, std::int32_t>::Subscription m_FinishedSubscription;
    bool m_Subscribed = false;
    int m_Presses = 0;
};
