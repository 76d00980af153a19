/*
 * Decides when to offer the rating window, stores the player's answer, and opens store pages. A
 * gained homestead level schedules MaybeShowRateAppWindow, which checks the stored suppression and
 * then asks the presenter to show the window, with an extra wait while a screen reader is on. The
 * static answer handlers act on the most recently constructed prompt and do nothing when none is
 * registered.
 */
#include "services/RateAppPrompt.h"

#include "engine/Log.h"
#include "engine/Routines.h"
#include "engine/Services.h"
#include "services/AnalyticsEvents.h"

namespace {

RateAppPrompt* g_RateAppPrompt = nullptr;

bool OpenPage(const std::string& page, std::string_view what)
{
    if (page.empty()) {
        engine::log::Warning("[Services] No {} is set", what);
        return false;
    }
    return engine::Services::GetUrlOpener().Open(page);
}

} // namespace

RateAppPrompt::RateAppPrompt(engine::RoutineScheduler& scheduler, RateAppRecord& record,
                             ServicesSettings settings, RateAppPresenter* presenter)
    : m_Scheduler(scheduler), m_Record(record), m_Settings(std::move(settings)),
      m_Presenter(presenter)
{
    g_RateAppPrompt = this;
}

RateAppPrompt::~RateAppPrompt()
{
    // Pending calls capture this object and must not fire after it is gone.
    m_Scheduler.CancelInvoke(this);
    if (g_RateAppPrompt == this) {
        g_RateAppPrompt = nullptr;
    }
}

RateAppPrompt* RateAppPrompt::Instance()
{
    return g_RateAppPrompt;
}

// Only a stored 1 suppresses the window; any other number allows it.
bool RateAppPrompt::CanShowWindow()
{
    return g_RateAppPrompt != nullptr && g_RateAppPrompt->m_Record.GetSuppressRateAppScreen() != 1;
}

void RateAppPrompt::SetRateWindowSuppression(std::int32_t suppress)
{
    if (g_RateAppPrompt == nullptr) {
        return;
    }
    g_RateAppPrompt->m_Record.SetSuppressRateAppScreen(suppress);
    g_RateAppPrompt->m_Record.SaveLowFrequencyRecord();
}

void RateAppPrompt::OnRate()
{
    if (g_RateAppPrompt == nullptr) {
        return;
    }
    // The result is not used: choosing to rate suppresses the window whether or not a page opened.
    OpenPage(g_RateAppPrompt->m_Settings.RatePageForThisPlatform(), "rating page");
    SetRateWindowSuppression(1);
}

void RateAppPrompt::OnRateLater()
{
    // Storing 0 lets a later level gain bring the window up again.
    SetRateWindowSuppression(0);
}

void RateAppPrompt::OnDontRate()
{
    SetRateWindowSuppression(1);
}

void RateAppPrompt::MaybeShowRateAppWindow()
{
    // Checked when the delayed call fires, so an answer given since the level was gained still
    // counts.
    if (!CanShowWindow()) {
        return;
    }
    // An unset query counts as no screen reader. The presenter is tested again inside the
    // callback, but the suppression is not.
    if (m_IsScreenReaderActive && m_IsScreenReaderActive()) {
        m_Scheduler.Invoke(this, "ShowRateWindow", kScreenReaderExtraSeconds, [this] {
            if (m_Presenter != nullptr) {
                m_Presenter->ShowRateWindow();
            }
        });
        return;
    }
    if (m_Presenter != nullptr) {
        m_Presenter->ShowRateWindow();
    }
}

void RateAppPrompt::OnHomesteadLevelGained(bool isLastLevel)
{
    if (isLastLevel) {
        return;
    }
    m_Scheduler.Invoke(this, "MaybeShowRateAppWindow", kDelayAfterLevelSeconds,
                       [this] { MaybeShowRateAppWindow(); });
}

namespace MoreGames {

void MoreGamesScreenOpened()
{
    AnalyticsEvents::MoreGamesScreenOpened();
}

bool GoToAppStore(const ServicesSettings& settings)
{
    // Reported before opening, so the click is counted even when no page is set.
    AnalyticsEvents::MoreGameTryButtonClicked();
    return OpenPage(settings.m_MoreGamesStorePage, "store page of the promoted game");
}

} // namespace MoreGames
