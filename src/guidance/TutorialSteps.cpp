// The tutorial's seven steps: which step follows which trigger, and where the help arrow points
// for the step on each screen.
#include "core/Database.h"
#include "core/Localization.h"
#include "guidance/TipsManagement.h"
#include "simulation/GameEvents.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"

namespace {

using Step = TutorialWindow::ETutorialID;
using Target = TutorialWindow::EHelpArrowTargetId;
using LocationTypes = DatabaseIdentifiers::LocationTypes;

// Logs in storage or sold that finish the manual and the selling step.
constexpr std::int32_t kLogsForStep = 5;
// The market arrow only makes sense with something to sell.
constexpr float kItemsForMarketArrow = 4.0f;

// For example, a count of 3 gives "3/5".
std::string Progress(std::int32_t count)
{
    return std::to_string(count) + "/" + std::to_string(kLogsForStep);
}

} // namespace

// This clears the step as well as the arrow. A caller that moves on to another step must therefore
// set the three pending values after this call, not before it.
void TipsManagement::RemoveHelpArrow()
{
    m_View->HideHelpArrow();
    m_CurrentHelpArrowTutorialId = Step::None;
    m_CurrentHelpArrowScreen = TipsScreen::None;
    m_CurrentHelpArrowTarget = Target::None;
}

// Draws only: the pending screen, target and step stay as they are, so an arrow can differ from
// what the tutorial is waiting for.
void TipsManagement::ShowArrow(const HelpArrowRequest& request)
{
    m_View->ShowHelpArrow(request);
}

void TipsManagement::SetProgress(std::int32_t count)
{
    m_View->SetArrowProgress(Progress(count));
}

// Points the way out of a screen where the step cannot be done. The pending target is kept for the
// screen where it can.
void TipsManagement::ShowBackButtonArrow(TipsScreen screen, Step step)
{
    ShowArrow({screen, Target::BackButton, step, {}, false, false});
}

// The text is a localization key, not the text shown. The lumberyard has two: step 1 asks to buy
// it, later steps ask to tap it. Other targets leave the key empty and get no bubble.
void TipsManagement::ShowMapArrow(Target target, Step step)
{
    const char* text = "";
    switch (target) {
    case Target::Lumberyard:
        text = step == Step::Tut_01_WorldMap ? "BuyTheLumberyard" : "TapTheLumberyard";
        break;
    case Target::Castle:
        text = "TapTheCastle";
        break;
    case Target::Market:
        text = "TapTheCity";
        break;
    default:
        break;
    }
    ShowArrow({TipsScreen::MapView, target, step, text, false, false});
}

// Picks the arrow that fits the requested screen and may redirect the target on the way. With
// setValues the request also becomes the pending state; without it the arrow is drawn and the
// pending state is left alone.
void TipsManagement::ShowHelpArrow(TipsScreen screen, Target target, Step tutorialId,
                                   bool setValues)
{
    const TipsScreen current = CurrentScreen();
    // With no screen open the call ends before the values are stored, even when setValues is true.
    if (current == TipsScreen::None) {
        return;
    }
    // Stored before the redirects below, so the pending target is the one asked for, not the one
    // drawn.
    if (setValues) {
        m_CurrentHelpArrowScreen = screen;
        m_CurrentHelpArrowTarget = target;
        m_CurrentHelpArrowTutorialId = tutorialId;
    }
    if (screen == TipsScreen::Location) {
        // Inside a location, step 5 can point at the first building; any other target for it turns
        // into the back button.
        if (tutorialId == Step::Tut_05_Automate && target != Target::LumberyardFirstBuilding) {
            target = Target::BackButton;
        }
        // The back button arrow is drawn whatever screen is open, while the two building arrows
        // need the location screen to be the current one.
        if (target == Target::BackButton) {
            ShowBackButtonArrow(screen, tutorialId);
        } else if (target == Target::LumberyardFirstBuildingManualButton &&
                   current == TipsScreen::Location) {
            const char* text = tutorialId == Step::Tut_03_ManualProduction ? "TapToProduce" : "";
            ShowArrow({screen, target, tutorialId, text, false, true});
            // The bubble starts at "0/5"; during step 3 Check_MarketHallTip then replaces it with
            // the logs in storage on the next Update.
            SetProgress(0);
        } else if (target == Target::LumberyardFirstBuilding && current == TipsScreen::Location) {
            const char* text = tutorialId == Step::Tut_02_SelectLogs ? "SelectProduct"
                               : tutorialId == Step::Tut_05_Automate ? "AutomateThisSlot"
                                                                     : "";
            ShowArrow({screen, target, tutorialId, text, false, false});
        }
    } else if (screen == TipsScreen::MapView) {
        // Step 1 ignores the target, which is why Update can start it with Target::None.
        if (tutorialId == Step::Tut_01_WorldMap) {
            ShowMapArrow(Target::Lumberyard, tutorialId);
            return;
        }
        // On the map step 5 leads to the lumberyard, even if its pending target is a button inside
        // the building window.
        if (tutorialId == Step::Tut_05_Automate && target != Target::Lumberyard) {
            target = Target::Lumberyard;
        }
        if (target == Target::BackButton) {
            ShowBackButtonArrow(screen, tutorialId);
        } else if (target == Target::Lumberyard || target == Target::Castle ||
                   target == Target::Market) {
            ShowMapArrow(target, tutorialId);
        }
    } else if (target == Target::BackButton) {
        // On screens other than the map and a location, the back button is the one target drawn
        // here; a request for another target draws nothing.
        ShowBackButtonArrow(screen, tutorialId);
    }
}

void TipsManagement::RaiseEvent(const std::string& name)
{
    m_Game.Events().Analytics.Raise(name, {});
}

// Draws the map arrow of the running step. The first visit arms the start timer instead and
// returns; if a confirmation window is open then, the flag stays false and the next call tries
// again.
void TipsManagement::GotoWorldMap()
{
    if (CanShowTip() && !m_FirstGameEver_Shown) {
        m_InitialTutorialDelay = 0.25f;
        m_FirstGameEver_Shown = true;
        QuickSave();
        return;
    }
    // The choice goes by the step, not the pending target, because the target may name a button
    // inside a building window that the map cannot show.
    switch (m_CurrentHelpArrowTutorialId) {
    case Step::Tut_01_WorldMap:
    case Step::Tut_02_SelectLogs:
    case Step::Tut_03_ManualProduction:
    case Step::Tut_05_Automate:
        ShowMapArrow(Target::Lumberyard, m_CurrentHelpArrowTutorialId);
        break;
    case Step::Tut_04_FirstSell:
        ShowMapArrow(Target::Market, m_CurrentHelpArrowTutorialId);
        break;
    case Step::Tut_06_Boosts:
        ShowMapArrow(Target::Castle, m_CurrentHelpArrowTutorialId);
        break;
    default:
        // Step 7 and None end up here and have no map arrow of their own, so one is redrawn just
        // when the pending screen is the map.
        if (m_FirstGameEver_Shown && m_CurrentHelpArrowScreen == TipsScreen::MapView) {
            ShowHelpArrow(m_CurrentHelpArrowScreen, m_CurrentHelpArrowTarget,
                          m_CurrentHelpArrowTutorialId, true);
        }
        break;
    }
}

// Redraws the step 1 arrow for the screen now open, without bubble text. The pending values do not
// change.
void TipsManagement::OnBuyLocationWindowOpened(LocationTypes location)
{
    if (location == LocationTypes::Lumberyard &&
        m_CurrentHelpArrowTutorialId == Step::Tut_01_WorldMap) {
        ShowArrow({CurrentScreen(), Target::Lumberyard, Step::Tut_01_WorldMap, {}, false, false});
    }
}

void TipsManagement::OnBuyLocation(LocationTypes department)
{
    if (department == LocationTypes::Lumberyard) {
        m_Game.Events().Spoken.Raise(Localization::Get("Accessibility_LumberyardInstruction"));
    }
}

// Closing the window without buying leaves step 1 in place, and GotoWorldMap points at the
// lumberyard again. Once it is owned the step moves to 2.
void TipsManagement::OnBuyLocationWindowClosed(LocationTypes location)
{
    if (location == LocationTypes::Lumberyard &&
        m_CurrentHelpArrowTutorialId == Step::Tut_01_WorldMap &&
        m_Game.OwnsLocation(LocationTypes::Lumberyard)) {
        RaiseEvent("TutorialStep");
        // Must be set before GotoWorldMap, which reads it: the bubble then changes from
        // BuyTheLumberyard to TapTheLumberyard.
        m_CurrentHelpArrowTutorialId = Step::Tut_02_SelectLogs;
        m_CurrentHelpArrowTarget = Target::Lumberyard;
    }
    GotoWorldMap();
}

// Resumes the running step when a location opens. OnBuildingInfoWindowClosed and
// Check_BuyWorkerTip also call it to redraw the arrow after they have changed the step.
void TipsManagement::LocationScreenOpened(LocationTypes location)
{
    const bool lumberyard = location == LocationTypes::Lumberyard;
    if (lumberyard && m_CurrentHelpArrowTutorialId == Step::Tut_02_SelectLogs) {
        RemoveHelpArrow();
        // RemoveHelpArrow has just reset the step to None, so it is put back here; without this
        // the switch below would not match.
        m_CurrentHelpArrowTutorialId = Step::Tut_02_SelectLogs;
        m_CurrentHelpArrowScreen = TipsScreen::Location;
        m_CurrentHelpArrowTarget = Target::LumberyardFirstProduct;
    }
    if (lumberyard && m_CurrentHelpArrowScreen == TipsScreen::Location) {
        switch (m_CurrentHelpArrowTutorialId) {
        case Step::Tut_02_SelectLogs:
            // The arrow points at the building, but the pending target stays
            // LumberyardFirstProduct, which OnBuildingInfoWindowOpened looks for once the player
            // taps it. Passing true would overwrite it.
            ShowHelpArrow(TipsScreen::Location, Target::LumberyardFirstBuilding,
                          Step::Tut_02_SelectLogs, false);
            break;
        case Step::Tut_03_ManualProduction:
            ShowHelpArrow(TipsScreen::Location, Target::LumberyardFirstBuildingManualButton,
                          Step::Tut_03_ManualProduction, false);
            break;
        case Step::Tut_05_Automate:
            ShowHelpArrow(TipsScreen::Location, Target::LumberyardFirstBuilding,
                          Step::Tut_05_Automate, true);
            // ShowHelpArrow has just stored the building as the target. The automate button
            // replaces it so that OnBuildingInfoWindowOpened recognises the step.
            m_CurrentHelpArrowTarget = Target::LumberyardBuildingInfoAutomateButton;
            break;
        case Step::Tut_07_SpeedUpAutomation:
            // Resets the step to None, so the speed-up hint appears on the first visit after
            // automating and not on later ones.
            RemoveHelpArrow();
            ShowTip(Localization::Get("Tut_Hint"), Localization::Get("Hint_SpeedUp_Automated"),
                    0.5f);
            break;
        default:
            break;
        }
    }
    // This part applies to every location, since selling and boosting happen elsewhere. Step 4
    // stores the back button as its pending target; step 6 just draws it and keeps the castle
    // target.
    if (m_CurrentHelpArrowTutorialId == Step::Tut_04_FirstSell) {
        ShowHelpArrow(TipsScreen::Location, Target::BackButton, Step::Tut_04_FirstSell, true);
    } else if (m_CurrentHelpArrowTutorialId == Step::Tut_06_Boosts) {
        ShowBackButtonArrow(TipsScreen::Location, Step::Tut_06_Boosts);
    }
}

// Continues inside the window the arrow that pointed at the building. If neither pair of step and
// target matches, no arrow is drawn.
void TipsManagement::OnBuildingInfoWindowOpened(LocationTypes location)
{
    if (location != LocationTypes::Lumberyard) {
        return;
    }
    // The window's own target of the pending step: its first product, or its automate button.
    const bool choosing = m_CurrentHelpArrowTutorialId == Step::Tut_02_SelectLogs &&
                          m_CurrentHelpArrowTarget == Target::LumberyardFirstProduct;
    const bool automating =
        m_CurrentHelpArrowTutorialId == Step::Tut_05_Automate &&
        m_CurrentHelpArrowTarget == Target::LumberyardBuildingInfoAutomateButton;
    if (choosing || automating) {
        ShowArrow({TipsScreen::Location,
                   m_CurrentHelpArrowTarget,
                   m_CurrentHelpArrowTutorialId,
                   {},
                   false,
                   false});
    }
}

// Any product of the lumberyard will do. The target moves from the product to the OK button, so
// choosing again changes nothing.
void TipsManagement::OnProductSelected(LocationTypes location, Products /*product*/)
{
    if (location == LocationTypes::Lumberyard &&
        m_CurrentHelpArrowTutorialId == Step::Tut_02_SelectLogs &&
        m_CurrentHelpArrowTarget == Target::LumberyardFirstProduct) {
        m_CurrentHelpArrowTarget = Target::LumberyardBuildingInfoOKButton;
        ShowArrow({TipsScreen::Location,
                   Target::LumberyardBuildingInfoOKButton,
                   Step::Tut_02_SelectLogs,
                   {},
                   false,
                   false});
    }
}

// The OK button is the pending target once a product was chosen, so that is what ends step 2.
// Closing without a choice keeps step 2, and LocationScreenOpened points at the building again.
void TipsManagement::OnBuildingInfoWindowClosed(LocationTypes location)
{
    if (location == LocationTypes::Lumberyard &&
        m_CurrentHelpArrowTarget == Target::LumberyardBuildingInfoOKButton) {
        RemoveHelpArrow();
        RaiseEvent("TutorialStep");
        // Set after RemoveHelpArrow and before LocationScreenOpened, which reads these values and
        // draws the arrow to the manual button.
        m_CurrentHelpArrowTutorialId = Step::Tut_03_ManualProduction;
        m_CurrentHelpArrowScreen = TipsScreen::Location;
        m_CurrentHelpArrowTarget = Target::LumberyardFirstBuildingManualButton;
    }
    LocationScreenOpened(location);
}

// Runs from each Update that step 3 is active, and refreshes the progress text as logs come in.
// Returns true in the one call that moves on to selling.
bool TipsManagement::Check_MarketHallTip()
{
    if (m_MarketHallTip_Shown || m_CurrentHelpArrowTutorialId != Step::Tut_03_ManualProduction) {
        return false;
    }
    // The cast drops any fraction, so a log still in progress does not count towards the five.
    const auto logs = static_cast<std::int32_t>(m_Game.GetProductCountInStorage(Products::Logs));
    SetProgress(logs);
    if (logs < kLogsForStep) {
        return false;
    }
    // Keeps the storage step from firing a second time, also after a restart, because the flag is
    // part of the record.
    m_MarketHallTip_Shown = true;
    RemoveHelpArrow();
    RaiseEvent("TutorialStep");
    m_CurrentHelpArrowTutorialId = Step::Tut_04_FirstSell;
    m_CurrentHelpArrowScreen = TipsScreen::Market;
    m_CurrentHelpArrowTarget = Target::Market;
    // From a location the arrow shows the way back, on the map it points at the market. On other
    // screens nothing is drawn until the next trigger, such as OnMarketEntered.
    const TipsScreen current = CurrentScreen();
    if (current == TipsScreen::Location) {
        ShowBackButtonArrow(TipsScreen::Location, Step::Tut_04_FirstSell);
    } else if (current == TipsScreen::MapView) {
        GotoWorldMap();
    }
    return true;
}

// Storage usage must be above 4, so 4 units give no arrow and 5 do. Steps 5 and 6 are done
// elsewhere and get the back button here.
void TipsManagement::OnMarketEntered()
{
    if (m_CurrentHelpArrowTutorialId == Step::Tut_04_FirstSell &&
        m_Game.GetStorageUsage() > kItemsForMarketArrow) {
        ShowArrow({TipsScreen::Market, Target::Market, Step::Tut_04_FirstSell, "SwipeToSell", true,
                   true});
        SetProgress(0);
    } else if (m_CurrentHelpArrowTutorialId == Step::Tut_05_Automate ||
               m_CurrentHelpArrowTutorialId == Step::Tut_06_Boosts) {
        ShowBackButtonArrow(TipsScreen::Market, m_CurrentHelpArrowTutorialId);
    }
}

void TipsManagement::SoldProduct(Products /*product*/)
{
    if (m_CurrentHelpArrowTutorialId == Step::Tut_03_ManualProduction) {
        // Sold before the storage step fired: the chain ends here.
        m_MarketHallTip_Shown = true;
        // m_SellTutorial_Complete stays false on this path, so Check_BuyWorkerTip does not start
        // step 5 afterwards.
        RemoveHelpArrow();
        return;
    }
    if (m_CurrentHelpArrowTutorialId != Step::Tut_04_FirstSell) {
        return;
    }
    RaiseEvent("TutorialStep");
    // Progress counts logs sold, whichever product this sale was for: 4 shows "4/5", and 5 ends
    // the step.
    const std::int32_t sold = m_Game.GetProductSold(Products::Logs);
    SetProgress(sold);
    if (sold >= kLogsForStep) {
        m_MarketHallTip_Shown = true;
        // Opens the way for step 5. RemoveHelpArrow leaves the step at None, and Update starts
        // step 5 through Check_BuyWorkerTip once the money is there.
        m_SellTutorial_Complete = true;
        RemoveHelpArrow();
    }
}

// Starts step 5 at most once, when selling is done, the lumberyard is owned and no confirmation
// window is open. While a condition fails it returns false and a later Update tries again.
bool TipsManagement::Check_BuyWorkerTip()
{
    if (m_HasAutomatedBuildings || !CanShowTip() ||
        !m_Game.OwnsLocation(LocationTypes::Lumberyard) || !m_SellTutorial_Complete) {
        return false;
    }
    const Database* db = m_Game.GetDatabase();
    // Having exactly the price is enough: at a price of 100, 99 waits and 100 starts the step.
    if (db == nullptr || m_Game.GetMoney() < db->GetAutomationPrice(LocationTypes::Lumberyard)) {
        return false;
    }
    // Set when the hint is given, not when something is automated, so the hint does not repeat
    // every frame.
    m_HasAutomatedBuildings = true;
    ShowTip(Localization::Get("Tut_Hint"), Localization::Get("Hint_Automate"), 0.5f);
    // ShowTip does not touch the step. These values must be in place before the calls below, which
    // choose their arrow from them.
    m_CurrentHelpArrowTutorialId = Step::Tut_05_Automate;
    m_CurrentHelpArrowScreen = TipsScreen::Location;
    m_CurrentHelpArrowTarget = Target::LumberyardBuildingInfoAutomateButton;
    const TipsScreen current = CurrentScreen();
    if (current == TipsScreen::Location) {
        LocationScreenOpened(LocationTypes::Lumberyard);
    } else if (current == TipsScreen::MapView) {
        GotoWorldMap();
    } else if (current != TipsScreen::None) {
        ShowBackButtonArrow(current, Step::Tut_05_Automate);
    }
    return true;
}

// The flag is set outside step 5 too, so a player who automates unprompted is not given the hint
// later.
void TipsManagement::OnBuildingAutomated()
{
    m_HasAutomatedBuildings = true;
    if (m_CurrentHelpArrowTutorialId != Step::Tut_05_Automate) {
        return;
    }
    RemoveHelpArrow();
    RaiseEvent("TutorialComplete");
    // No arrow is drawn yet. Step 7 waits with the Location screen pending until
    // LocationScreenOpened sees the lumberyard opened and shows the speed-up hint.
    m_CurrentHelpArrowTutorialId = Step::Tut_07_SpeedUpAutomation;
    m_CurrentHelpArrowScreen = TipsScreen::Location;
    m_CurrentHelpArrowTarget = Target::LumberyardFirstBuildingManualButton;
}

void TipsManagement::OnBuyBuilding(LocationTypes /*department*/)
{
    Check_UseBoostsTip();
}

// Starts step 6 once the lumberyard has two building slots; with one slot, or no lumberyard,
// nothing happens. The place of the purchase does not matter, because the lumberyard itself is
// checked.
void TipsManagement::Check_UseBoostsTip()
{
    const Location* lumberyard = m_Game.GetLocation(LocationTypes::Lumberyard);
    if (m_HasTriedBoosts || lumberyard == nullptr || lumberyard->GetSlotCount() < 2) {
        return;
    }
    // Set as soon as boosts are offered, so buying a third building does not start the step again.
    m_HasTriedBoosts = true;
    // The hint waits in the queue until ManualWorkDone asks for it, while the arrow below appears
    // at once.
    QueueTip(TipQueueAction::ManualWork, Localization::Get("Hint_QuickBoosts"));
    m_CurrentHelpArrowTutorialId = Step::Tut_06_Boosts;
    m_CurrentHelpArrowScreen = TipsScreen::Quests;
    m_CurrentHelpArrowTarget = Target::CastleBoostButton;
    // The castle can only be pointed at on the map; elsewhere the arrow shows the way back to it.
    const TipsScreen current = CurrentScreen();
    if (current == TipsScreen::MapView) {
        GotoWorldMap();
    } else if (current != TipsScreen::None) {
        ShowBackButtonArrow(current, Step::Tut_06_Boosts);
    }
}

// The castle uses the Quests screen. Step 6 has its button here; steps 4 and 5 are finished
// elsewhere, so they get the back button. The pending values are not changed.
void TipsManagement::OnCastleEntered()
{
    switch (m_CurrentHelpArrowTutorialId) {
    case Step::Tut_04_FirstSell:
    case Step::Tut_05_Automate:
        ShowBackButtonArrow(TipsScreen::Quests, m_CurrentHelpArrowTutorialId);
        break;
    case Step::Tut_06_Boosts:
        ShowArrow({TipsScreen::Quests, Target::CastleBoostButton, Step::Tut_06_Boosts,
                   "TapBoostButton", false, false});
        break;
    default:
        break;
    }
}

// Finding the boosts screen is enough to end step 6; no boost has to be used.
void TipsManagement::OnBoostsScreenOpened()
{
    if (m_CurrentHelpArrowTutorialId == Step::Tut_06_Boosts) {
        RemoveHelpArrow();
    }
}

// Using a boost without being prompted also sets the flag, so Check_UseBoostsTip will not offer it
// later. The shared call removes the arrow if step 6 was running.
void TipsManagement::OnPlayerUsedBoost()
{
    m_HasTriedBoosts = true;
    OnBoostsScreenOpened();
}

// Only the quest claim flag is cleared. The other flags and the current step survive, so a
// restarted game does not repeat the tutorial. The change reaches the record with the next Save.
void TipsManagement::OnResetGame()
{
    m_TimeToClaimQuests_Shown = false;
}
