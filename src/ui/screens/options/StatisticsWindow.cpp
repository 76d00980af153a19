/*
 * Builds and runs the window of the player's statistics: a grid of figures, a bar plot of money
 * earned per hour and a list of goods made. The constructor first works out how tall the frame
 * must be, then lays the sections from top to bottom, each at an offset it passes down. What is
 * drawn also gets a spoken sentence, so the screen reader hears whole statements instead of loose
 * numbers. While the window is open, the update refreshes the figures about once a second; the
 * plot and the goods keep what they showed when it was opened. Closing runs once and destroys the
 * window.
 */
#include "ui/screens/options/StatisticsWindow.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Clock.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "ui/AccessibleWidgets.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/BarChart.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <functional>

namespace {

using Products = DatabaseIdentifiers::Products;

// The frame less a side margin on both sides leaves 520 - 2 * 30 = 460 for the content. The
// figures, the plot and the goods all divide that width.
constexpr float kStatisticsFrameWidth = 520.0f;
constexpr float kSide = 30.0f;
// The row heights serve twice, in the constructor's sum for the frame and in the builders'
// placing, so a change here moves both together.
constexpr float kFigureHeight = 38.0f;
constexpr float kPlotHeight = 130.0f;
constexpr float kGoodsHeight = 30.0f;

// One entry of the figures grid. The value is a function instead of a stored text, so the same
// entry can be read again at every refresh.
struct Figure {
    const char* icon;
    const char* key;
    std::function<std::string(const GameStatistics&)> value;
};

// Plain counts such as restarts and chests go through this too, so all the figures but the time
// played are written in one number style.
std::string Money(std::uint64_t amount)
{
    return Gameplay::FormatMoneyString(amount);
}

// Hours and minutes once there is an hour, as the seconds no longer matter then.
std::string PlayTime(double seconds)
{
    if (seconds < 3600.0) {
        return Gameplay::FormatTimeString(static_cast<float>(seconds));
    }
    // Minutes are cut, not rounded: 7384 seconds give 123 minutes, shown as "2h 03m". Exactly 3600
    // seconds already take this path and give "1h 00m".
    const auto minutes = static_cast<std::int64_t>(seconds / 60.0);
    return fmt::format("{}h {:02}m", minutes / 60, minutes % 60);
}

// In reading order, row by row: two figures to a row.
const std::vector<Figure>& Figures()
{
    // Built once and shared by the building and the refreshing, which match entries to rows by
    // index. It holds text keys, not texts, so the words are looked up when they are used.
    static const std::vector<Figure> figures = {
        {"icon_hourglass", "Statistics_TimePlayed",
         [](const GameStatistics& s) { return PlayTime(s.GetTimePlayed()); }},
        {"icon_coin", "Statistics_MoneyEarned",
         [](const GameStatistics& s) { return Money(s.GetMoneyEarned()); }},
        {"icon_star", "Statistics_Restarts",
         [](const GameStatistics& s) {
             // The count is signed, and a negative one cast straight to unsigned would turn into a
             // huge number; it is held at 0 first.
             return Money(static_cast<std::uint64_t>(std::max(0, s.GetRestarts())));
         }},
        {"rewards", "Statistics_ChestsOpened",
         [](const GameStatistics& s) {
             return Money(static_cast<std::uint64_t>(std::max(0, s.GetChestsOpened())));
         }},
        {"icon_gem", "Statistics_GemsEarned",
         [](const GameStatistics& s) { return Money(s.GetGemsEarned()); }},
        {"icon_gem", "Statistics_GemsSpent",
         [](const GameStatistics& s) { return Money(s.GetGemsSpent()); }},
    };
    return figures;
}

std::string Sentence(const std::string& name, const std::string& value)
{
    return name + ": " + value + ".";
}

// localtime_r fills the caller's own struct, so several dates can be held side by side, as Days
// does with today and the first hour of a day. The shared buffer of plain localtime would be
// overwritten by the next call.
std::tm LocalTime(std::int64_t unixSeconds)
{
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string DayName(std::size_t daysAgo)
{
    if (daysAgo == 0) {
        return Localization::Get("Statistics_Today");
    }
    if (daysAgo == 1) {
        return Localization::Get("Statistics_Yesterday");
    }
    return Localization::Fill(Localization::Get("Statistics_DaysAgo_XX"), "XX",
                              std::to_string(daysAgo));
}

// A row the reader reads as one sentence; what it shows inside is not read apart.
ui::Widget& SentenceRow(ui::Widget& parent, std::string name, const std::string& sentence)
{
    // The sentence may be empty at first: the figure rows are made that way and get theirs from
    // RefreshFigures.
    auto& row = parent.Add<ui::Widget>(std::move(name));
    row.SetFocusable(true);
    row.SetRole(ui::AccessibleRole::Text);
    row.SetAccessibleText(sentence);
    return row;
}

// The caption is 28 high, which is why the sections place their content at top + 28. It takes
// focus so the reader stops on it, and callers replace its spoken text when the section has
// nothing to show.
ui::Label& CaptionLabel(ui::Widget& frame, const std::string& text, float top)
{
    auto& caption = frame.Add<ui::Label>(text, 20.0f, "Caption");
    caption.Place(ui::Anchor::TopStretch(), {0, top}, {0, 28});
    caption.SetMargins({kSide, 0, kSide, 0});
    caption.SetAlignment(ui::HAlign::Left);
    caption.SetFontStyle(ui::FontStyle::Bold);
    caption.SetColor(window_style::kHeadingText);
    caption.SetFocusable(true);
    return caption;
}

} // namespace

// Groups the hourly amounts, oldest first and ending with the current hour, into local calendar
// days. A first pass cuts the bars into days and finds each day's best hour; a second adds up the
// money and writes the sentence. The first and last day may be partial, and no hours give no days.
std::vector<StatisticsWindow::Day> StatisticsWindow::Days(const std::vector<std::uint64_t>& perHour,
                                                          std::chrono::sys_seconds now)
{
    std::vector<Day> days;
    const std::int64_t lastHour = static_cast<std::int64_t>(GameStatistics::HourOf(now));
    const std::tm today = LocalTime(now.time_since_epoch().count());
    // Runs parallel to the days: entry d is the index of the bar with the most money on day d.
    std::vector<std::size_t> best;
    for (std::size_t i = 0; i < perHour.size(); ++i) {
        // The last entry is the current hour, and each earlier one lies an hour further back: of
        // 48 entries, index 47 is lastHour and index 0 is lastHour - 47.
        const std::int64_t hour = lastHour - static_cast<std::int64_t>(perHour.size() - 1 - i);
        const std::tm local = LocalTime(hour * 3600);
        // Comparing the day of the month is enough, because the entries are consecutive hours and
        // two neighbouring days never share a number.
        if (days.empty() || days.back().dayOfMonth != local.tm_mday) {
            days.push_back({i, 0, local.tm_mday, {}});
            best.push_back(i);
        }
        ++days.back().bars;
        // Strictly greater, so of equal hours the earliest stays the best.
        if (perHour[i] > perHour[best.back()]) {
            best.back() = i;
        }
    }
    for (std::size_t d = 0; d < days.size(); ++d) {
        Day& day = days[d];
        std::uint64_t total = 0;
        for (std::size_t i = day.firstBar; i < day.firstBar + day.bars; ++i) {
            total += perHour[i];
        }
        // Counted back from today's date at noon, so a day of 23 or 25 hours changes nothing.
        std::tm first = LocalTime(
            (lastHour - static_cast<std::int64_t>(perHour.size() - 1 - day.firstBar)) * 3600);
        std::tm last = today;
        for (std::tm* date : {&first, &last}) {
            date->tm_hour = 12;
            date->tm_min = 0;
            date->tm_sec = 0;
        }
        // Each date keeps the daylight saving flag of the hour it came from, so the gap can be off
        // by an hour. Rounding absorbs that: 23 hours are 0.96 of a day and count as 1.
        const double apart = std::difftime(std::mktime(&last), std::mktime(&first)) / 86400.0;
        // Held at 0 before the cast, as a negative value has no place in an unsigned type.
        const auto daysAgo = static_cast<std::size_t>(std::max(0.0, std::round(apart)));
        std::string text =
            DayName(daysAgo) + ": " +
            Localization::Fill(Localization::Get("Statistics_DayEarned_XX"), "XX", Money(total));
        // On a day without income the best bar is still its first one, so naming an hour would be
        // meaningless.
        if (total > 0) {
            const std::tm peak = LocalTime(
                (lastHour - static_cast<std::int64_t>(perHour.size() - 1 - best[d])) * 3600);
            text += ", " + Localization::Fill(Localization::Get("Statistics_BestHour_XX"), "XX",
                                              fmt::format("{:02}:00", peak.tm_hour));
        }
        day.sentence = text + ".";
    }
    return days;
}

// Gives null when there is no overlay to hold the window or no progression to read from, so
// callers must check. The overlay holds the window as its child; the pointer should not be used
// after OnClose has destroyed it.
StatisticsWindow* StatisticsWindow::Show()
{
    ui::Widget* overlay = ScreenSystem::GetOverlayLayer();
    Progression* features = Progression::Instance();
    if (overlay == nullptr || features == nullptr) {
        return nullptr;
    }
    auto& window =
        overlay->Add<StatisticsWindow>(features->GetStatistics(), engine::Clock::UtcNow());
    if (ui::AccessibleInterface::Instance() != nullptr) {
        ui::AccessibleInterface::MakeLayer(window, "", true);
    }
    return &window;
}

StatisticsWindow::StatisticsWindow(const GameStatistics& statistics, std::chrono::sys_seconds now)
    : GameWindow("StatisticsWindow"), m_Statistics(statistics), m_Now(now)
{
    // The goods are counted before anything is built because the frame's height depends on their
    // rows. The range and the test must stay the same as in BuildGoods, or the rows and the height
    // no longer agree.
    std::size_t goods = 0;
    for (std::int32_t p = 1; p < DatabaseIdentifiers::sProductCount; ++p) {
        goods += statistics.GetGoodsMade(static_cast<Products>(p)) > 0 ? 1 : 0;
    }
    // Rounds up to full rows: with four columns, 5 goods give (5 + 3) / 4 = 2. At least one row is
    // kept for the line that says there are none.
    const std::size_t goodsRows =
        std::max<std::size_t>(1, (goods + kGoodsColumns - 1) / kGoodsColumns);
    const float figuresTop = 84.0f;
    const std::size_t figureRows = (Figures().size() + 1) / 2;
    const float figuresHeight = kFigureHeight * static_cast<float>(figureRows);
    // With six figures in three rows this is 84 + 114 + 10 = 208. The goods then start at 208 + 28
    // + 130 + 30 = 396, and one row of goods makes the frame 564 high.
    const float plotTop = figuresTop + figuresHeight + 10.0f;
    // The last 30 leaves room for the day labels, which are 24 high and sit right under the plot.
    const float goodsTop = plotTop + 28.0f + kPlotHeight + 30.0f;
    const float height = goodsTop + 28.0f + kGoodsHeight * static_cast<float>(goodsRows) + 110.0f;

    auto& frame = window_style::Frame(*this, {kStatisticsFrameWidth, height});
    m_MainContainer = &frame;
    m_HeadingLabel = &window_style::Heading(frame, Localization::Get("Statistics_Heading"));
    BuildFigures(frame, figuresTop);
    BuildPlot(frame, plotTop);
    BuildGoods(frame, goodsTop);
    m_CloseButton = &window_style::FrameButton(frame, "CloseButton", Localization::Get("Close"),
                                               window_style::ButtonKind::Primary, 0, 200);
    Keep(m_CloseButton->OnClick().Subscribe([this](ui::Widget&) { OnClose(); }));
    window_style::PlayOpenAnimation(frame);
}

void StatisticsWindow::BuildFigures(ui::Widget& frame, float top)
{
    // Two columns with a gap of 12: (520 - 60 - 12) / 2 = 224. They start at 30 and 266, and the
    // second ends at 490, just at the side margin.
    const float width = (kStatisticsFrameWidth - 2.0f * kSide - 12.0f) / 2.0f;
    for (std::size_t i = 0; i < Figures().size(); ++i) {
        const Figure& figure = Figures()[i];
        const float x = kSide + static_cast<float>(i % 2) * (width + 12.0f);
        const std::size_t line = i / 2;
        const float y = top + static_cast<float>(line) * kFigureHeight;
        ui::Widget& row = SentenceRow(frame, "FigureRow", "");
        row.Place(ui::Anchor::TopLeft(), {x, y}, {width, kFigureHeight - 4.0f});
        auto& icon = row.Add<ui::Sprite>(figure.icon, "Icon");
        icon.Place(ui::Anchor::Left(), {0, 0}, {26, 26});
        icon.SetPreserveAspect(true);
        auto& name = row.Add<ui::Label>(Localization::Get(figure.key), 16.0f, "Name");
        name.SetAnchor(ui::Anchor::Fill());
        name.SetMargins({32, 0, 0, 0});
        name.SetAlignment(ui::HAlign::Left);
        name.SetColor(window_style::kDarkText);
        name.SetMinFontScale(0.7f);
        auto& value = row.Add<ui::Label>("", 17.0f, "Value");
        value.SetAnchor(ui::Anchor::Fill());
        value.SetAlignment(ui::HAlign::Right);
        value.SetFontStyle(ui::FontStyle::Bold);
        value.SetColor(window_style::kDarkText);
        // Row and value label are added together, so one index finds both in RefreshFigures.
        m_FigureRows.push_back(&row);
        m_FigureValues.push_back(&value);
    }
    // The values and spoken sentences were left empty above; this first refresh fills them in
    // before the window is shown.
    RefreshFigures();
}

// Sets the drawn value and the spoken sentence from the same text, so what is seen and what is
// heard cannot drift apart.
void StatisticsWindow::RefreshFigures()
{
    for (std::size_t i = 0; i < Figures().size() && i < m_FigureRows.size(); ++i) {
        const Figure& figure = Figures()[i];
        const std::string value = figure.value(m_Statistics);
        m_FigureValues[i]->SetText(value);
        m_FigureRows[i]->SetAccessibleText(Sentence(Localization::Get(figure.key), value));
    }
}

void StatisticsWindow::BuildPlot(ui::Widget& frame, float top)
{
    // The amounts and the days are both taken from m_Now, so the last bar and the last day mean
    // the same hour even if the clock moves on while the window is being built.
    const std::vector<std::uint64_t> perHour =
        m_Statistics.MoneyPerHour(m_Now, GameStatistics::kHoursKept);
    const bool any = std::any_of(perHour.begin(), perHour.end(), [](auto m) { return m > 0; });
    std::string caption = Localization::Get("Statistics_MoneyPerHour");
    m_PlotCaption = &CaptionLabel(frame, caption, top);
    if (!any) {
        // The reader hears about the missing money here, which is why the label drawn over the
        // empty plot is marked decorative.
        m_PlotCaption->SetAccessibleText(caption + ". " +
                                         Localization::Get("Statistics_NoMoneyYet"));
    }

    const float width = kStatisticsFrameWidth - 2.0f * kSide;
    m_Plot = &frame.Add<ui::BarChart>("MoneyPlot");
    m_Plot->Place(ui::Anchor::TopLeft(), {kSide, top + 28.0f}, {width, kPlotHeight});
    m_Plot->SetValues(perHour);
    const std::vector<Day> days = Days(perHour, m_Now);
    std::vector<std::size_t> guides;
    for (const Day& day : days) {
        // A day starting at bar 0 begins at the plot's left edge, where no line is needed to part
        // it from a day before.
        if (day.firstBar > 0) {
            guides.push_back(day.firstBar);
        }
    }
    m_Plot->SetGuides(std::move(guides));
    if (!any) {
        auto& empty =
            m_Plot->Add<ui::Label>(Localization::Get("Statistics_NoMoneyYet"), 17.0f, "Empty");
        empty.SetAnchor(ui::Anchor::Fill());
        empty.SetMargins({12, 0, 12, 0});
        empty.SetWrap(true);
        empty.SetColor(window_style::kDarkText);
        empty.SetDecorative(true);
    }

    // Under each day its date; the label is also the day's row for the reader.
    const float step = width / static_cast<float>(std::max<std::size_t>(1, perHour.size()));
    for (const Day& day : days) {
        // A day of fewer than 8 bars has too little width for its date and shows no text. Its
        // label is still made, so the reader gets that day's sentence too.
        auto& label = frame.Add<ui::Label>(day.bars >= 8 ? std::to_string(day.dayOfMonth) : "",
                                           15.0f, "DayLabel");
        label.Place(ui::Anchor::TopLeft(),
                    {kSide + step * static_cast<float>(day.firstBar), top + 28.0f + kPlotHeight},
                    {step * static_cast<float>(day.bars), 24});
        label.SetColor(window_style::kDarkText);
        label.SetFocusable(true);
        label.SetAccessibleText(day.sentence);
        m_DayLabels.push_back(&label);
    }
}

void StatisticsWindow::BuildGoods(ui::Widget& frame, float top)
{
    m_GoodsCaption = &CaptionLabel(frame, Localization::Get("Statistics_GoodsMade"), top);
    // The database may be missing; names then come from the product type and the icon gets an
    // empty sprite name.
    const Database* db = Gameplay::Instance() ? Gameplay::Instance()->GetDatabase() : nullptr;
    std::vector<std::pair<Products, std::uint64_t>> goods;
    for (std::int32_t p = 1; p < DatabaseIdentifiers::sProductCount; ++p) {
        const auto product = static_cast<Products>(p);
        if (const std::uint64_t made = m_Statistics.GetGoodsMade(product); made > 0) {
            goods.emplace_back(product, made);
        }
    }
    // Most first, as the away report lists them.
    std::stable_sort(goods.begin(), goods.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // The one line shown here uses the single row the constructor reserves when there are no
    // goods.
    if (goods.empty()) {
        m_GoodsCaption->SetAccessibleText(Localization::Get("Statistics_GoodsMade") + ". " +
                                          Localization::Get("Statistics_NoGoods"));
        auto& none = frame.Add<ui::Label>(Localization::Get("Statistics_NoGoods"), 17.0f, "None");
        none.Place(ui::Anchor::TopStretch(), {0, top + 28.0f}, {0, kGoodsHeight});
        none.SetMargins({kSide, 0, kSide, 0});
        none.SetAlignment(ui::HAlign::Left);
        none.SetColor(window_style::kDarkText);
        none.SetDecorative(true);
        return;
    }
    const float width = (kStatisticsFrameWidth - 2.0f * kSide) / static_cast<float>(kGoodsColumns);
    // Fills line by line: with four columns, entry 5 lands in the second column of the second
    // line.
    for (std::size_t i = 0; i < goods.size(); ++i) {
        const auto [product, made] = goods[i];
        const std::size_t line = i / kGoodsColumns;
        const std::string name = db ? db->GetProductName(product)
                                    : std::string(DatabaseIdentifiers::ProductTypeName(product));
        std::string sentence = Localization::Get("Statistics_GoodsMade_XX_PP");
        sentence = Localization::Fill(sentence, "XX", Money(made));
        // The name goes in after the amount, so letters within a product's name are not taken for
        // the XX placeholder.
        sentence = Localization::Fill(sentence, "PP", name) + ".";
        ui::Widget& row = SentenceRow(frame, "GoodsRow", sentence);
        row.Place(ui::Anchor::TopLeft(),
                  {kSide + static_cast<float>(i % kGoodsColumns) * width,
                   top + 28.0f + static_cast<float>(line) * kGoodsHeight},
                  {width - 4.0f, kGoodsHeight - 2.0f});
        auto& icon = row.Add<ui::Sprite>(db ? db->GetProductSpriteName(product) : "", "Icon");
        icon.Place(ui::Anchor::Left(), {0, 0}, {24, 24});
        icon.SetPreserveAspect(true);
        // Written short ("1.2 K") so that four fit a line; the reader hears the whole number.
        auto& count = row.Add<ui::Label>(Gameplay::FormatMoneyString(made, true), 15.0f, "Count");
        count.SetAnchor(ui::Anchor::Fill());
        count.SetMargins({28, 0, 0, 0});
        count.SetAlignment(ui::HAlign::Left);
        count.SetColor(window_style::kDarkText);
        count.SetMinFontScale(0.7f);
        m_GoodsRows.push_back(&row);
    }
}

// Reading starts at the first figure; the close button stands in when there are no figure rows.
ui::Widget* StatisticsWindow::FirstFocus()
{
    return m_FigureRows.empty() ? static_cast<ui::Widget*>(m_CloseButton) : m_FigureRows.front();
}

ui::Widget* StatisticsWindow::Heading()
{
    return m_HeadingLabel;
}

void StatisticsWindow::Update(float dt)
{
    GameWindow::Update(dt);
    // Time played goes on while the window is open.
    m_RefreshTimer -= dt;
    if (m_RefreshTimer <= 0.0f) {
        // Set back to a full second instead of adding one, so a frame of three seconds causes one
        // refresh and not three in a row.
        m_RefreshTimer = 1.0f;
        RefreshFigures();
    }
}

void StatisticsWindow::OnClose()
{
    // A second close, such as a double click on the button, stops here, so the sound and the
    // destroying happen once.
    if (m_Closing) {
        return;
    }
    m_Closing = true;
    purchase_window::PlaySound("tap");
    Destroy();
}
