#pragma once
// The while-you-were-away window: after a catch-up of more than a minute it tells what happened
// meanwhile, one line each: how long the player was away, the goods delivered per product, the
// money the bags of gold paid, and what stopped and when. The game plays on under it, but the
// keys, the back key and touches are the report's until it is dismissed; the reader reads it as
// a list.
#include "simulation/CatchupReport.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"

#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

class AwayReportWindow : public GameWindow {
public:
    static constexpr const char* kResourcePath = "UIElements/AwayReportWindow";
    // Shorter absences get no window.
    static constexpr double kMinimumSeconds = 60.0;
    // Goods beyond these many kinds are summed up in one line.
    static constexpr std::size_t kMaxProductLines = 6;

    static void Register(ScreenSystem::Registry& registry);

    // The catch-up overlay shown or hidden: a catch-up that began with more than a minute banked
    // arms the window, its end opens it with the finished report.
    static void OnCatchupOverlay(bool show);
    // Opens the window for `report` on the overlay layer (a second one replaces the first).
    static AwayReportWindow* Open(const CatchupReport& report);
    static AwayReportWindow* Current();
    static void ResetStatics();

    struct Line {
        std::string icon; // sprite name, empty for none
        std::string text;
    };
    // The report's lines, in the order shown.
    static std::vector<Line> Lines(const CatchupReport& report);

    AwayReportWindow();
    ~AwayReportWindow() override;

    void Init(const CatchupReport& report);
    void CloseWindow();
    void OnBack() override { CloseWindow(); }
    bool TakesInput() const override { return !m_Waiting && GameWindow::TakesInput(); }
    bool IsWaiting() const { return m_Waiting; }

    void Update(float dt) override;

    ui::Widget* m_MainContainer = nullptr;
    ui::Label* m_HeadingLabel = nullptr;
    std::vector<ui::Label*> m_LineLabels;
    ui::Button* m_OKButton = nullptr;

private:
    ui::Widget* m_Blocker = nullptr;
    void Reveal();

    // Hidden while the title still shows; it appears over the first game screen.
    bool m_Waiting = true;
    bool m_Closing = false;
};
