#pragma once
// The player's statistics, opened from the options menu: time played, restarts, chests opened,
// money earned, gems earned and spent, money earned per hour over the last week as a plot, and
// the goods made per product. Every figure is one focusable row that the reader reads as one
// sentence; the plot reads as one sentence per day.
#include "ui/GameWindow.h"

#include <chrono>
#include <string>
#include <vector>

class GameStatistics;

namespace ui {
class BarChart;
class Button;
class Label;
} // namespace ui

class StatisticsWindow : public GameWindow {
public:
    static constexpr std::size_t kGoodsColumns = 4;

    StatisticsWindow(const GameStatistics& statistics, std::chrono::sys_seconds now);

    // Opens it on the overlay layer as a modal window of its own; null without a running game.
    static StatisticsWindow* Show();

    // One day of the plot: the bars it spans, oldest first, and what the reader says of it.
    struct Day {
        std::size_t firstBar = 0;
        std::size_t bars = 0;
        int dayOfMonth = 0;
        std::string sentence;
    };
    // The days (local time) that the hourly series ending in the hour of `now` spans.
    static std::vector<Day> Days(const std::vector<std::uint64_t>& perHour,
                                 std::chrono::sys_seconds now);

    void OnClose();
    void OnBack() override { OnClose(); }
    void Update(float dt) override;

    ui::Widget* m_MainContainer = nullptr;
    ui::Label* m_HeadingLabel = nullptr;
    // The figures in reading order, each a row of its own.
    std::vector<ui::Widget*> m_FigureRows;
    ui::Label* m_PlotCaption = nullptr;
    ui::BarChart* m_Plot = nullptr;
    std::vector<ui::Label*> m_DayLabels;
    ui::Label* m_GoodsCaption = nullptr;
    std::vector<ui::Widget*> m_GoodsRows;
    ui::Button* m_CloseButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;
    ui::Widget* Heading() override;

private:
    void BuildFigures(ui::Widget& frame, float top);
    void BuildPlot(ui::Widget& frame, float top);
    void BuildGoods(ui::Widget& frame, float top);
    void RefreshFigures();

    const GameStatistics& m_Statistics;
    std::chrono::sys_seconds m_Now;
    std::vector<ui::Label*> m_FigureValues;
    float m_RefreshTimer = 1.0f;
    bool m_Closing = false;
};
