// The one-time hints: place hints, the upgrades hint and the queue of hints that wait for an
// action, each opened as a message window (after a delay while the reader speaks).
#include "core/Localization.h"
#include "guidance/TipsManagement.h"
#include "simulation/Gameplay.h"

#include <algorithm>

namespace {

using Step = TutorialWindow::ETutorialID;
using LocationTypes = DatabaseIdentifiers::LocationTypes;

} // namespace

bool TipsManagement::CanShowTip() const
{
    return !m_View->IsConfirmationWindowOpen();
}

void TipsManagement::ShowTip(const std::string& heading, const std::string& hint, float delayInSecs)
{
    m_NextHeading = heading;
    m_NextHint = hint;
    // With the reader on, the hint waits so the reader finishes what it was saying.
    if (m_Game.Questions().IsScreenReaderActive() && delayInSecs > 0.0f) {
        m_DelayedTips.push_back({delayInSecs, heading, hint});
        return;
    }
    ShowHintNow(heading, hint);
}

void TipsManagement::ShowHintNow(const std::string& heading, const std::string& hint)
{
    m_View->ShowHint(heading, hint);
}

void TipsManagement::QueueTip(TipQueueAction action, std::string tipText)
{
    m_QueuedTips.push_back({static_cast<std::int32_t>(action), std::move(tipText)});
}

bool TipsManagement::Check_QueuedTips(TipQueueAction action)
{
    // Without screens a queued hint would be lost; it waits until there is one to show it.
    if (m_View == &m_NoView || !CanShowTip()) {
        return false;
    }
    const auto it =
        std::find_if(m_QueuedTips.begin(), m_QueuedTips.end(), [&](const SQueuedTip& tip) {
            return tip.m_Action == static_cast<std::int32_t>(action);
        });
    if (it == m_QueuedTips.end()) {
        return false;
    }
    const std::string text = it->m_TipText;
    m_QueuedTips.erase(it);
    ShowTip(Localization::Get("Tut_Hint"), text, 0.5f);
    return true;
}

void TipsManagement::ShowPlaceHint(bool& shown, const char* key, float delay)
{
    shown = true;
    ShowTip(Localization::Get("Tut_Hint"), Localization::Get(key), delay);
}

void TipsManagement::LocationEntered(LocationTypes location)
{
    if (!CanShowTip()) {
        return;
    }
    if (location == LocationTypes::Castle && !m_CastleScreen_Shown) {
        // A running step has the player's attention; the castle hint waits for a quiet visit.
        if (m_CurrentHelpArrowTutorialId == Step::None) {
            ShowPlaceHint(m_CastleScreen_Shown, "Hint_Castle", 0.5f);
        }
    } else if (location == LocationTypes::Homestead && !m_Homestead_Shown) {
        ShowPlaceHint(m_Homestead_Shown, "Hint_Homestead", 1.0f);
    } else if (location == LocationTypes::Princess && !m_Princess_Shown) {
        ShowPlaceHint(m_Princess_Shown, "Hint_Princess", 0.5f);
    }
    Check_QueuedTips(TipQueueAction::EnterDepartment);
}

void TipsManagement::UpgradesScreenEntered()
{
    if (!m_UpgradesScreen_Shown && CanShowTip()) {
        ShowPlaceHint(m_UpgradesScreen_Shown, "Hint_Upgrades", 0.5f);
    }
}

void TipsManagement::ManualWorkDone(LocationTypes /*department*/)
{
    Check_QueuedTips(TipQueueAction::ManualWork);
}
