/*
 * Turns the result of a catch-up into a window. When the overlay appears the banked seconds are
 * stored; when it goes they are compared with the report, and Open may follow. Open creates the
 * window by its resource path, gives it to the overlay layer and lets Init build one row per entry
 * of Lines. The window starts transparent and without input until Update finds a game screen and
 * calls Reveal; CloseWindow slides it out and destroys it. The armed bank and the handle to the
 * open window are static state shared by the static methods.
 */
#include "ui/windows/AwayReportWindow.h"

#include "boosts/QuickBoost.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"
#include "ui/AccessibleWidgets.h"
#include "ui/ScreenSpeech.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <utility>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using StopReason = CatchupReport::StopReason;

constexpr float kAwayReportFrameWidth = 500.0f;
constexpr float kLineHeight = 40.0f;
constexpr float kTopSpace = 128.0f; // below the top menu

// Read it through Current(), which also treats a window that is already being destroyed as gone.
ui::WidgetHandle<AwayReportWindow>& CurrentHandle()
{
    static ui::WidgetHandle<AwayReportWindow> handle;
    return handle;
}

// The bank of seconds a catch-up began with, while one is armed; negative otherwise.
double& ArmedBank()
{
    static double bank = -1.0;
    return bank;
}

std::string Replace(const std::string& text, std::string_view placeholder, const std::string& value)
{
    return Localization::Fill(text, placeholder, value);
}

std::string Time(double seconds)
{
    return Gameplay::FormatTimeString(static_cast<float>(seconds), true);
}

// Without a game or database the product's type name stands in, so Lines still yields readable
// text.
std::string ProductName(Products product)
{
    Gameplay* game = Gameplay::Instance();
    return game && game->GetDatabase() ? game->GetDatabase()->GetProductName(product)
                                       : std::string(DatabaseIdentifiers::ProductTypeName(product));
}

// An empty result means no icon: Init then leaves the sprite out of the row.
std::string ProductSprite(Products product)
{
    Gameplay* game = Gameplay::Instance();
    return game && game->GetDatabase() ? game->GetDatabase()->GetProductSpriteName(product) : "";
}

std::string LocationName(LocationTypes location)
{
    Gameplay* game = Gameplay::Instance();
    return game && game->GetDatabase() ? game->GetDatabase()->GetLocationName(location)
                                       : Database::GetLocationNameRaw(location);
}

// An ID that leads to no boost is shown as it is, so the line about its end is not lost.
std::string BoostName(const std::string& id)
{
    Gameplay* game = Gameplay::Instance();
    const Database* db = game ? game->GetDatabase() : nullptr;
    const QuickBoost* boost = db ? db->GetQuickBoostByID(id) : nullptr;
    return boost ? boost->GetRewardDescription(boost) : id;
}

} // namespace

void AwayReportWindow::Register(ScreenSystem::Registry& registry)
{
    // Open asks for the window by this same path, so the registration has to come before it.
    registry.Register(kResourcePath, [] { return std::make_unique<AwayReportWindow>(); });
}

// Drops the handle and disarms the bank, so a later hide of the overlay without a new show opens
// nothing.
void AwayReportWindow::ResetStatics()
{
    CurrentHandle().Reset();
    ArmedBank() = -1.0;
}

AwayReportWindow* AwayReportWindow::Current()
{
    AwayReportWindow* window = CurrentHandle().Get();
    return window && !window->IsDestroying() ? window : nullptr;
}

// Works as a pair of calls: the show stores the bank, the hide takes it and decides whether to
// open. Without a game neither call does anything, and an armed value stays as it was.
void AwayReportWindow::OnCatchupOverlay(bool show)
{
    Gameplay* game = Gameplay::Instance();
    if (game == nullptr) {
        return;
    }
    if (show) {
        // The overlay comes before the catch-up begins its report; the bank then holds the
        // whole time to catch up.
        const SaveGame* records = SaveGame::saveGame;
        // Without a save the bank counts as 0, which is below the minimum and arms nothing.
        const double bank = records ? records->playerData_LowFrequency.m_TimeToCatchup : 0.0;
        if (bank > kMinimumSeconds) {
            ArmedBank() = bank;
        }
        return;
    }
    // Takes the value and disarms in one step, so a second hide without a show in between ends at
    // the test below.
    const double armed = std::exchange(ArmedBank(), -1.0);
    if (armed < 0.0) {
        return;
    }
    // The report is matched to the armed bank with half a second to spare: armed with 600, a
    // report of 599.6 seconds is taken as this catch-up, while one of 590 belongs to another.
    const CatchupReport& report = game->GetCatchupReport();
    // Only a report of this catch-up that ran to its end; a stopped one is finished next time.
    const bool thisOne = report.HasRun() && report.SecondsToCatchUp() + 0.5 >= armed;
    // The simulated time may fall up to one second short: 599 of 600 counts as finished, 598 does
    // not.
    const bool finished = report.SecondsSimulated() + 1.0 >= report.SecondsToCatchUp();
    if (thisOne && finished && report.SecondsToCatchUp() > kMinimumSeconds) {
        Open(report);
    }
}

// Returns null if there is no overlay layer or the window could not be created. On success the
// overlay owns the window and the returned pointer is only borrowed.
AwayReportWindow* AwayReportWindow::Open(const CatchupReport& report)
{
    ui::Widget* overlay = ScreenSystem::GetOverlayLayer();
    if (overlay == nullptr) {
        return nullptr;
    }
    auto object = ScreenSystem::Resources().Create(kResourcePath);
    // Taken before the move below, which empties `object`. The cast of a null pointer gives null,
    // so a failed creation ends here too.
    auto* window = dynamic_cast<AwayReportWindow*>(object.get());
    if (window == nullptr) {
        return nullptr;
    }
    // The old window goes only once the new one exists, so a failed creation leaves the old one
    // open.
    if (AwayReportWindow* old = Current()) {
        old->Destroy();
    }
    overlay->Adopt(std::move(object));
    window->Init(report);
    CurrentHandle() = window->Handle<AwayReportWindow>();
    return window;
}

// Needs no window, only the report and the names looked up for it. The time away is added
// unconditionally, so the list is never empty.
std::vector<AwayReportWindow::Line> AwayReportWindow::Lines(const CatchupReport& report)
{
    std::vector<Line> lines;
    lines.push_back({"icon_hourglass", Replace(Localization::Get("AwayReport_TimeAway_XX"), "XX",
                                               Time(report.SecondsToCatchUp()))});

    // Goods per product, whichever location made them; most first.
    std::vector<std::pair<Products, std::int64_t>> goods;
    // Product index 0 is left out. Locations do start at 0 here, unlike in the loop over the stops
    // further down, so goods booked under location 0 are counted.
    for (std::size_t p = 1; p < CatchupReport::kProducts; ++p) {
        std::int64_t count = 0;
        for (std::size_t l = 0; l < CatchupReport::kLocations; ++l) {
            count += report.Delivered(static_cast<LocationTypes>(l), static_cast<Products>(p));
        }
        if (count > 0) {
            goods.emplace_back(static_cast<Products>(p), count);
        }
    }
    // The stable sort keeps products with equal counts in the order of their enum values.
    std::stable_sort(goods.begin(), goods.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (goods.empty()) {
        lines.push_back({"icon_idle", Localization::Get("AwayReport_NothingDelivered")});
    }
    // With eight kinds counted 90, 70, 50, 40, 30, 20, 10 and 5, the first six get their own line
    // and `more` ends at 15.
    std::int64_t more = 0;
    for (std::size_t i = 0; i < goods.size(); ++i) {
        const auto [product, count] = goods[i];
        if (i >= kMaxProductLines) {
            more += count;
            continue;
        }
        std::string text = Localization::Get("AwayReport_Delivered_XX_PP");
        // The count is 64 bits wide but is formatted as 32, so a larger one is capped at INT32_MAX
        // instead of wrapping.
        text = Replace(text, "XX",
                       Gameplay::FormatNumberString(
                           static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX))));
        // The name goes in last, so letters in it cannot be mistaken for the XX placeholder.
        lines.push_back({ProductSprite(product), Replace(text, "PP", ProductName(product))});
    }
    if (more > 0) {
        lines.push_back({"storage", Replace(Localization::Get("AwayReport_MoreGoods_XX"), "XX",
                                            Gameplay::FormatNumberString(static_cast<std::int32_t>(
                                                std::min<std::int64_t>(more, INT32_MAX))))});
    }

    if (report.BagOfGoldPaid() > 0) {
        lines.push_back(
            {"icon_coin", Replace(Localization::Get("AwayReport_BagOfGold_XX"), "XX",
                                  Gameplay::FormatMoneyString(report.BagOfGoldPaid()))});
    }
    // A negative time means it did not happen; 0 is a real moment and gets its line.
    if (report.StorageFullAt() >= 0.0) {
        lines.push_back(
            {"icon_storage_full", Replace(Localization::Get("AwayReport_StorageFull_XX"), "XX",
                                          Time(report.StorageFullAt()))});
    }
    // The two reasons are tested separately, so one location can add two lines, missing
    // ingredients first.
    for (std::size_t l = 1; l < CatchupReport::kLocations; ++l) {
        const auto location = static_cast<LocationTypes>(l);
        const double ingredients = report.StoppedAt(location, StopReason::MissingIngredients);
        if (ingredients >= 0.0) {
            std::string text = Localization::Get("AwayReport_OutOfIngredients_XX_SS");
            text = Replace(text, "XX", Time(ingredients));
            lines.push_back({"icon_ingredients", Replace(text, "SS", LocationName(location))});
        }
        const double workers = report.StoppedAt(location, StopReason::WorkerTimeOut);
        if (workers >= 0.0) {
            std::string text = Localization::Get("AwayReport_OutOfWorkerTime_XX_SS");
            text = Replace(text, "XX", Time(workers));
            lines.push_back({"icon_stopwatch", Replace(text, "SS", LocationName(location))});
        }
    }
    for (std::size_t i = 0; i < report.EndedBoostCount(); ++i) {
        const CatchupReport::EndedBoost& ended = report.EndedBoosts()[i];
        std::string text = Localization::Get("AwayReport_BoostEnded_XX_PP");
        text = Replace(text, "XX", Time(ended.m_AtSecond));
        lines.push_back({"boost_potion_empty", Replace(text, "PP", BoostName(ended.m_BoostID))});
    }
    return lines;
}

AwayReportWindow::AwayReportWindow() : GameWindow("AwayReportWindow") {}

AwayReportWindow::~AwayReportWindow() = default;

// Meant to run once per window: it adds widgets and appends to m_LineLabels without clearing
// anything, so a second run would build every row again.
void AwayReportWindow::Init(const CatchupReport& report)
{
    const std::vector<Line> lines = Lines(report);
    // A long line takes two rows rather than running past the frame.
    auto rows = [](const Line& line) { return line.text.size() > 34 ? 1.6f : 1.0f; };
    // Summed up before the frame is made, because the frame needs its final height at creation.
    float listHeight = 0.0f;
    for (const Line& line : lines) {
        listHeight += kLineHeight * rows(line);
    }
    // 84 is the space above the first row and 100 the space below the last. Five short lines and
    // one long one give 5 * 40 + 64 = 264, so the frame is 448 high.
    const float height = 84.0f + listHeight + 100.0f;
    // Until it is dismissed the report holds the pointer: a touch beside it stops here instead
    // of opening what lies under it. The game itself plays on.
    m_Blocker = &Add<ui::Widget>("Blocker");
    m_Blocker->SetAnchor(ui::Anchor::Fill());
    m_MainContainer = &window_style::Frame(*this, {kAwayReportFrameWidth, height});
    m_MainContainer->Place(ui::Anchor::Top(), {0, kTopSpace}, {kAwayReportFrameWidth, height});
    m_HeadingLabel =
        &window_style::Heading(*m_MainContainer, Localization::Get("AwayReport_Heading"));

    // The same 84 as in the height above; change the two together.
    float y = 84.0f;
    for (const Line& line : lines) {
        auto& row = m_MainContainer->Add<ui::Widget>("Line");
        const float rowHeight = kLineHeight * rows(line);
        row.Place(ui::Anchor::TopStretch(), {0, y}, {0, rowHeight});
        row.SetMargins({34, 0, 26, 0});
        if (!line.icon.empty()) {
            auto& icon = row.Add<ui::Sprite>(line.icon, "Icon");
            icon.Place(ui::Anchor::Left(), {0, 0}, {32, 32});
            icon.SetPreserveAspect(true);
        }
        auto& label = row.Add<ui::Label>(line.text, 21.0f, "LineLabel");
        label.SetAnchor(ui::Anchor::Fill());
        // 32 for the icon and 10 as a gap. The margin stays for a line without an icon, so that
        // all texts begin at the same edge.
        label.SetMargins({42, 0, 0, 0});
        label.SetAlignment(ui::HAlign::Left);
        label.SetColor(window_style::kDarkText);
        // Uses the same rule that sized the row, so a label wraps only where the row was made
        // taller for it.
        label.SetWrap(rows(line) > 1.0f);
        label.SetFocusable(true);
        m_LineLabels.push_back(&label);
        y += rowHeight;
    }

    m_OKButton = &window_style::FrameButton(*m_MainContainer, "OKButton", Localization::Get("OK"),
                                            window_style::ButtonKind::Primary, 0, 200);
    Keep(m_OKButton->OnClick().Subscribe([this](ui::Widget&) { CloseWindow(); }));

    // Waits unseen while the title is still up.
    SetAlpha(0.0f);
    // Reveal undoes these settings; one added here needs its counterpart there.
    m_MainContainer->SetInteractive(false);
    m_OKButton->SetEnabled(false);
}

// Clearing m_Waiting stops Update from coming here again and lets TakesInput follow the base
// class.
void AwayReportWindow::Reveal()
{
    m_Waiting = false;
    SetAlpha(1.0f);
    m_MainContainer->SetInteractive(true);
    m_Blocker->SetInteractive(true);
    m_OKButton->SetEnabled(true);
    window_style::PlayOpenAnimation(*m_MainContainer);
    // A modal group of the reader: the keys stay in the report until it is dismissed.
    if (ui::AccessibleInterface::Instance() != nullptr) {
        ui::AccessibleInterface::MakeLayer(*this, "", true);
    }
    // The reader starts by reading the heading; the keyboard alone starts on OK.
    screen_speech::Select(screen_speech::IsEnabled() ? static_cast<ui::Widget&>(*m_HeadingLabel)
                                                     : *m_OKButton);
}

// Reached from the OK button and from the back key. m_Closing lets only the first call through, so
// there is one slide and one Destroy.
void AwayReportWindow::CloseWindow()
{
    if (m_Closing) {
        return;
    }
    m_Closing = true;
    m_OKButton->SetEnabled(false);
    // Released before the slide starts, so the blocker no longer holds touches while the window
    // moves away.
    m_Blocker->SetInteractive(false);
    // The target lies a full frame height plus the top space above zero: a frame 448 high ends at
    // -448 - 128 = -576, out of sight.
    auto& slide = m_MainContainer->AddTween<ui::PositionTween>(
        m_MainContainer->Position(),
        ui::Vec2{m_MainContainer->Position().x, -m_MainContainer->Size().y - kTopSpace}, 0.3f,
        ui::Ease::InBack);
    // Destroy waits for the end of the slide, as the tween moves a child of this very window.
    slide.SetOnFinished([this] { Destroy(); });
    slide.PlayForward();
}

void AwayReportWindow::Update(float dt)
{
    GameWindow::Update(dt);
    if (!m_Waiting) {
        return;
    }
    const ScreenSystem::ScreenId screen = ScreenSystem::GetCurrentScreenID();
    // The screen is polled each frame. Main and None both count as not yet in the game, so the
    // report stays hidden through either.
    if (screen != ScreenSystem::ScreenId::Main && screen != ScreenSystem::ScreenId::None) {
        Reveal();
    }
}
