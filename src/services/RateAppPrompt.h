#pragma once
// The rate-the-game prompt's rules: whether it may come, when it comes after a homestead level,
// and what the player's three answers do to the remembered flag. The window is the screens'.
#include "services/ServicesSettings.h"

#include <cstdint>
#include <functional>

namespace engine {
class RoutineScheduler;
}

// Where the flag lives: m_SuppressRateAppScreen of the low-frequency save record.
class RateAppRecord {
public:
    virtual ~RateAppRecord() = default;
    virtual std::int32_t GetSuppressRateAppScreen() const = 0;
    virtual void SetSuppressRateAppScreen(std::int32_t value) = 0;
    // Writes the low-frequency record.
    virtual void SaveLowFrequencyRecord() = 0;
};

// A flag kept in memory (tests, a game without records).
class MemoryRateAppRecord final : public RateAppRecord {
public:
    std::int32_t GetSuppressRateAppScreen() const override { return m_SuppressRateAppScreen; }
    void SetSuppressRateAppScreen(std::int32_t value) override { m_SuppressRateAppScreen = value; }
    void SaveLowFrequencyRecord() override { ++m_Writes; }

    std::int32_t m_SuppressRateAppScreen = 0;
    int m_Writes = 0;
};

class RateAppPresenter {
public:
    virtual ~RateAppPresenter() = default;
    // ScreenSystem.ShowRateWindow(true).
    virtual void ShowRateWindow() {}
};

class RateAppPrompt {
public:
    static constexpr float kDelayAfterLevelSeconds = 2.0f;
    static constexpr float kScreenReaderExtraSeconds = 1.5f;

    // Registers as Instance (cleared by the destructor). The record, the presenter and the
    // scheduler must outlive the prompt; the presenter may be null.
    RateAppPrompt(engine::RoutineScheduler& scheduler, RateAppRecord& record,
                  ServicesSettings settings = {}, RateAppPresenter* presenter = nullptr);
    ~RateAppPrompt();
    RateAppPrompt(const RateAppPrompt&) = delete;
    RateAppPrompt& operator=(const RateAppPrompt&) = delete;

    static RateAppPrompt* Instance();
    void SetPresenter(RateAppPresenter* presenter) { m_Presenter = presenter; }
    // Asked when the prompt is due; unset, the screen reader counts as off.
    void SetScreenReaderQuery(std::function<bool()> query)
    {
        m_IsScreenReaderActive = std::move(query);
    }

    // RateAppWindow.CanShowWindow: the flag is not 1. False without an instance.
    static bool CanShowWindow();
    // Sets the flag and writes the record.
    static void SetRateWindowSuppression(std::int32_t suppress);

    // The player's answers; the window un-blurs and closes itself afterwards.
    // OnRate opens this platform's rating page.
    static void OnRate();
    static void OnRateLater();
    static void OnDontRate();

    // Homestead.MaybeShowRateAppWindow: opens the prompt when allowed, 1.5 s later with the
    // screen reader on.
    void MaybeShowRateAppWindow();
    // A homestead level was built; the last one shows the congratulation instead.
    void OnHomesteadLevelGained(bool isLastLevel);

private:
    engine::RoutineScheduler& m_Scheduler;
    RateAppRecord& m_Record;
    ServicesSettings m_Settings;
    RateAppPresenter* m_Presenter;
    std::function<bool()> m_IsScreenReaderActive;
};

// The more-games screen's outward steps; the screen itself is the interface's.
namespace MoreGames {
// MainScreen.OnMoreGames: the analytics event before the screen fades over.
void MoreGamesScreenOpened();
// MoreGamesScreen.GoToAppStore: the analytics event, then the promoted game's store page.
bool GoToAppStore(const ServicesSettings& settings);
} // namespace MoreGames
