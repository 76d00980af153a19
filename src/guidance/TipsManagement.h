#pragma once
// Guides a new player through the first steps and shows the one-time hints. The screens and the
// controller tell it what happened (the triggers); it decides which step comes next and where the
// help arrow should point, and hands that to its view, which places the arrow and opens the hint
// windows. Its state lives in the tutorial record, so the tutorial continues after a restart.
#include "core/Identifiers.h"
#include "persistence/SaveGameRecords.h"
#include "simulation/Event.h"

#include <cstdint>
#include <string>
#include <vector>

class Gameplay;
class SaveGame;

namespace TutorialWindow {
enum class ETutorialID : std::int32_t {
    None = 0,
    Tut_01_WorldMap = 1,
    Tut_02_SelectLogs = 2,
    Tut_03_ManualProduction = 3,
    Tut_04_FirstSell = 4,
    Tut_05_Automate = 5,
    Tut_06_Boosts = 6,
    Tut_07_SpeedUpAutomation = 7,
};
enum class EHelpArrowTargetId : std::int32_t {
    None = 0,
    Lumberyard = 1,
    LumberyardFirstBuilding = 2,
    LumberyardFirstProduct = 3,
    LumberyardBuildingInfoOKButton = 4,
    LumberyardBuildingInfoAutomateButton = 5,
    LumberyardFirstBuildingManualButton = 6,
    Market = 7,
    Castle = 8,
    CastleBoostButton = 9,
    BackButton = 10,
};
} // namespace TutorialWindow

// The screens the arrow can wait for, by the screen system's own numbers.
using TipsScreen = identifiers::ScreenId;

// Where the arrow goes and what it says; the view turns it into a placed arrow.
struct HelpArrowRequest {
    TipsScreen screen = TipsScreen::None;
    TutorialWindow::EHelpArrowTargetId target = TutorialWindow::EHelpArrowTargetId::None;
    TutorialWindow::ETutorialID step = TutorialWindow::ETutorialID::None;
    std::string textKey; // empty: no bubble text
    bool swipe = false;
    bool showsProgress = false;
    bool operator==(const HelpArrowRequest&) const = default;
};

// What the tips manager shows; headless nothing is shown and no confirmation window is open.
class TipsView {
public:
    virtual ~TipsView() = default;
    virtual TipsScreen CurrentScreen() const { return TipsScreen::None; }
    virtual bool IsConfirmationWindowOpen() const { return false; }
    virtual void ShowHint(const std::string& /*heading*/, const std::string& /*hint*/) {}
    virtual void ShowHelpArrow(const HelpArrowRequest& /*request*/) {}
    virtual void HideHelpArrow() {}
    virtual void SetArrowProgress(const std::string& /*text*/) {}
};

class TipsManagement {
public:
    using ETutorialID = TutorialWindow::ETutorialID;
    using Target = TutorialWindow::EHelpArrowTargetId;
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;
    enum class TipQueueAction : std::int32_t { None = 0, EnterDepartment = 1, ManualWork = 2 };

    // `game` must outlive it; a null view shows nothing. Registers as Instance.
    explicit TipsManagement(Gameplay& game, TipsView* view = nullptr);
    ~TipsManagement();
    TipsManagement(const TipsManagement&) = delete;
    TipsManagement& operator=(const TipsManagement&) = delete;
    static TipsManagement* Instance();
    void SetView(TipsView* view);
    // The controller's save, load and restart, and the economy's events that move the tutorial.
    [[nodiscard]] EventSubscriptions Connect();

    // Each frame outside the title screen: delayed hints, the storage step, the queue and the
    // automation step.
    void Update(float deltaTime);

    // Triggers.
    void GotoWorldMap();
    void LocationEntered(LocationTypes location);
    void LocationScreenOpened(LocationTypes location);
    void OnBuyLocationWindowOpened(LocationTypes location);
    void OnBuyLocationWindowClosed(LocationTypes location);
    void OnBuyLocation(LocationTypes department);
    void OnBuyBuilding(LocationTypes department);
    void OnBuildingInfoWindowOpened(LocationTypes location);
    void OnProductSelected(LocationTypes location, Products product);
    void OnBuildingInfoWindowClosed(LocationTypes location);
    void ManualWorkDone(LocationTypes department);
    void OnMarketEntered();
    void SoldProduct(Products product);
    void OnBuildingAutomated();
    void OnCastleEntered();
    void OnBoostsScreenOpened();
    void OnPlayerUsedBoost();
    void UpgradesScreenEntered();
    void OnResetGame();

    // The tutorial record.
    void Load(SaveGame& saveGame);
    void Save(SaveGame& saveGame) const;
    void QuickSave();
    void SaveAllTipsAsDone();

    void ShowHelpArrow(TipsScreen screen, Target target, ETutorialID tutorialId, bool setValues);
    void RemoveHelpArrow();
    void ShowTip(const std::string& heading, const std::string& hint, float delayInSecs);
    bool CanShowTip() const;
    void QueueTip(TipQueueAction action, std::string tipText);
    bool Check_QueuedTips(TipQueueAction action);
    bool Check_MarketHallTip();
    bool Check_BuyWorkerTip();
    void Check_UseBoostsTip();

    ETutorialID GetCurrentStep() const { return m_CurrentHelpArrowTutorialId; }
    TipsScreen GetPendingScreen() const { return m_CurrentHelpArrowScreen; }
    Target GetPendingTarget() const { return m_CurrentHelpArrowTarget; }
    const std::vector<SQueuedTip>& GetQueuedTips() const { return m_QueuedTips; }
    bool IsSellTutorialComplete() const { return m_SellTutorial_Complete; }
    bool HasTriedBoosts() const { return m_HasTriedBoosts; }

private:
    struct DelayedTip {
        float remaining = 0.0f;
        std::string heading, hint;
    };
    TipsScreen CurrentScreen() const;
    void ShowBackButtonArrow(TipsScreen screen, ETutorialID step);
    void ShowMapArrow(Target target, ETutorialID step);
    void ShowArrow(const HelpArrowRequest& request);
    void SetProgress(std::int32_t count);
    void RaiseEvent(const std::string& name);
    void ShowHintNow(const std::string& heading, const std::string& hint);
    void ShowPlaceHint(bool& shown, const char* key, float delay);

    Gameplay& m_Game;
    TipsView m_NoView;
    TipsView* m_View = &m_NoView;

    bool m_FirstGameEver_Shown = false;
    bool m_HasTriedBoosts = false;
    bool m_HasAutomatedBuildings = false;
    bool m_MarketHallTip_Shown = false;
    bool m_SellTutorial_Complete = false;
    bool m_TimeToClaimQuests_Shown = false;
    bool m_HowToHarvest_Shown = false;
    bool m_CastleScreen_Shown = false;
    bool m_UpgradesScreen_Shown = false;
    bool m_Princess_Shown = false;
    bool m_Homestead_Shown = false;
    TipsScreen m_CurrentHelpArrowScreen = TipsScreen::None;
    Target m_CurrentHelpArrowTarget = Target::None;
    ETutorialID m_CurrentHelpArrowTutorialId = ETutorialID::None;
    std::vector<SQueuedTip> m_QueuedTips;
    std::string m_NextHeading, m_NextHint;

    std::vector<DelayedTip> m_DelayedTips;
    // The first step starts a quarter second after the map opens.
    float m_InitialTutorialDelay = -1.0f;
};
