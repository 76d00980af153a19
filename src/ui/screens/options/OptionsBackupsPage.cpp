// The options menu's backups page: the kept copies of the save, newest first, each with its time,
// why it was kept, the money and the homestead level in it. Choosing one asks first; restoring
// is a player action, the page only tells the player how it went.
#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveBackups.h"
#include "simulation/Gameplay.h"
#include "ui/AccessibleWidgets.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/screens/options/OptionsWidgets.h"
#include "ui/toolkit/Label.h"
#include "ui/windows/WindowStyle.h"

#include <ctime>
#include <fmt/format.h>

namespace {

constexpr float kRowWidth = 460.0f;
constexpr float kOptionsBackupsRowHeight = 60.0f;
constexpr float kOptionsBackupsFirstRow = 92.0f;
// Rows of 60 units at steps of 66 leave 6 between them; the row with index 2 starts at 92 + 132 =
// 224.
constexpr float kRowStep = 66.0f;

// The text key is put together from the reason's name, so a new reason needs a translation under
// exactly that name.
std::string ReasonText(save_backups::Reason reason)
{
    return Localization::Get("Backups_Reason_" + std::string(save_backups::ReasonName(reason)));
}

// The player's own clock time.
std::string TimeText(const std::optional<engine::TimePoint>& time)
{
    // A copy can lack a time; it is still listed and can still be chosen.
    if (!time) {
        return "?";
    }
    const std::time_t seconds = time->time_since_epoch().count();
    std::tm local{};
    localtime_r(&seconds, &local);
    // The tm fields count years from 1900 and months from 0, so a tm_year of 125 with a tm_mon of
    // 0 comes out as 2025-01.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min);
}

// Makes two lines, time and reason over money and level. Each translation of the level text has to
// contain XX, because replace throws when find has no position to give it.
std::string Describe(const save_backups::Backup& backup)
{
    std::string level = Localization::Get("Backups_HomesteadLevel_XX");
    level.replace(level.find("XX"), 2, std::to_string(backup.homesteadLevel));
    return fmt::format("{} · {}\n{} · {}", TimeText(backup.time), ReasonText(backup.reason),
                       Gameplay::FormatMoneyString(backup.money, true), level);
}

// Nothing is left to decide here, so the window gets no callbacks. The result is also spoken,
// heading first.
void ShowResult(const std::string& text)
{
    const std::string heading = Localization::Get("Backups_RestoreHeader");
    ScreenSystem::ShowConfirmationWindow(heading, text, false, nullptr, nullptr);
    screen_speech::Say(heading + ". " + text);
}

} // namespace

// Makes a fixed set of rows without words or ids, which ShowBackups fills in later. The page
// starts hidden because it fills the same frame as the main page.
void OptionsMenuWindow::BuildBackupsPage()
{
    using options_widgets::PageButton;
    m_BackupsContainer = &m_MainContainer->Add<ui::Widget>("BackupsPage");
    m_BackupsContainer->SetAnchor(ui::Anchor::Fill());
    m_BackupsContainer->SetVisible(false);
    m_BackupsHeading = &window_style::Heading(*m_BackupsContainer, "");
    m_BackupsHeading->SetMargins({70, 0, 70, 0});
    m_BackupsHeading->SetFocusable(true);
    m_NoBackupsLabel = &m_BackupsContainer->Add<ui::Label>("", 20.0f, "NoBackupsLabel");
    m_NoBackupsLabel->Place(ui::Anchor::Top(), {0, kOptionsBackupsFirstRow}, {kRowWidth, 90});
    m_NoBackupsLabel->SetColor(window_style::kDarkText);
    m_NoBackupsLabel->SetFocusable(true);
    for (std::size_t i = 0; i < m_BackupRows.size(); ++i) {
        ui::Button& row =
            PageButton(*m_BackupsContainer, fmt::format("BackupRow{}", i + 1),
                       window_style::ButtonKind::Secondary,
                       {0, kOptionsBackupsFirstRow + static_cast<float>(i) * kRowStep}, kRowWidth);
        row.SetSize({kRowWidth, kOptionsBackupsRowHeight});
        if (ui::Label* label = row.GetLabel()) {
            label->SetFontSize(17.0f);
        }
        // The row's index is captured and not a backup's id: rows are reused, and a click has to
        // find the id the row holds at that moment.
        Keep(row.OnClick().Subscribe([this, i](ui::Widget&) { OnBackupRow(i); }));
        m_BackupRows[i] = &row;
    }
    // Placed under the last possible row, so it stays put however many copies there are.
    m_BackupsBackButton = &PageButton(
        *m_BackupsContainer, "BackupsBackButton", window_style::ButtonKind::Secondary,
        {0, kOptionsBackupsFirstRow + static_cast<float>(m_BackupRows.size()) * kRowStep + 8});
    Keep(m_BackupsBackButton->OnClick().Subscribe([this](ui::Widget&) { BackFromBackups(); }));
}

// The rows are filled again too, since their reason and level are translated words.
void OptionsMenuWindow::RefreshBackupsTexts()
{
    options_widgets::SetButtonText(*m_BackupsButton, "Options_Backups");
    options_widgets::SetButtonText(*m_BackupsBackButton, "Options_Back");
    m_BackupsHeading->SetText(Localization::Get("Options_Backups"));
    m_NoBackupsLabel->SetText(Localization::Get("Backups_None"));
    ShowBackups();
}

// Reads the kept copies and deals them out to the rows in the order of the list; copies beyond the
// last row are not shown. With two copies the rows 0 and 1 get their ids, and the others are
// hidden and get id 0, which OnBackupRow takes as no backup.
void OptionsMenuWindow::ShowBackups()
{
    const auto backups = save_backups::List(engine::PreferenceStore::Instance());
    m_NoBackupsLabel->SetVisible(backups.empty());
    for (std::size_t i = 0; i < m_BackupRows.size(); ++i) {
        ui::Button& row = *m_BackupRows[i];
        row.SetVisible(i < backups.size());
        m_BackupRowIDs[i] = i < backups.size() ? backups[i].id : 0;
        if (i < backups.size()) {
            const std::string text = Describe(backups[i]);
            if (ui::Label* label = row.GetLabel()) {
                label->SetText(text);
            }
            row.SetAccessibleText(text);
        }
    }
}

// The list is read again on each visit, because copies may have come or gone since the menu was
// built.
void OptionsMenuWindow::GoToBackups()
{
    ShowBackups();
    m_MainPage->SetVisible(false);
    m_BackupsContainer->SetVisible(true);
    ui::AccessibleInterface::AttachSubtree(*this);
    screen_speech::Select(*m_BackupsHeading);
}

void OptionsMenuWindow::BackFromBackups()
{
    m_BackupsContainer->SetVisible(false);
    m_MainPage->SetVisible(true);
    // The focus goes back to the button that opened the page, so a screen reader user continues
    // where they left.
    screen_speech::Select(*m_BackupsButton);
}

void OptionsMenuWindow::OnBackupRow(std::size_t row)
{
    if (row >= m_BackupRowIDs.size() || m_BackupRowIDs[row] == 0) {
        return;
    }
    // The answer acts on this copy of the id and not on the row, which may stand for another
    // backup by then. The callback does not capture the menu either, so it does not matter whether
    // the menu still exists.
    const std::int32_t backupID = m_BackupRowIDs[row];
    const std::string description = m_BackupRows[row]->AccessibleText();
    ScreenSystem::ShowConfirmationWindow(
        Localization::Get("Backups_RestoreHeader"),
        description + "\n" + Localization::Get("Backups_RestoreText"), true,
        [backupID] {
            const auto outcome = game_actions::Perform(actions::RestoreBackup{backupID});
            // Without an outcome there is no result to report, so nothing is shown.
            if (!outcome) {
                return;
            }
            if (outcome->Refused()) {
                ShowResult(Localization::Get("Backups_Refused"));
                return;
            }
            // The game has gone back to its title and is continued from the backup.
            ShowResult(Localization::Get("Backups_Restored"));
        },
        nullptr);
}
