/*
 * Turns the recorded save trouble into a notice, one paragraph per problem, and shows it in a
 * confirmation window. AtStart and DuringPlay only build the notice and return nothing when there
 * is no trouble of their kind. ShowAtStart gathers the trouble itself and uses the notice's flags
 * to decide what OK and Cancel do.
 */
#include "ui/windows/SaveTroubleNotice.h"

#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveGame.h"
#include "ui/GameActions.h"
#include "ui/ScreenSystem.h"

namespace save_trouble_notice {
namespace {

void AddParagraph(std::string& text, const std::string& paragraph)
{
    if (!text.empty()) {
        text += "\n";
    }
    text += paragraph;
}

} // namespace

std::optional<Notice> AtStart(const SaveTrouble& trouble)
{
    if (!trouble.AtStart()) {
        return std::nullopt;
    }
    Notice notice;
    notice.heading = Localization::Get("SaveTrouble_Header");
    if (trouble.movedAside) {
        AddParagraph(notice.text, Localization::Get("SaveTrouble_MovedAside"));
        AddParagraph(notice.text, trouble.movedAside->string());
    }
    if (!trouble.otherVersionKeptAs.empty()) {
        AddParagraph(notice.text, Localization::Get("SaveTrouble_OtherVersion"));
    }
    if (!trouble.damagedRecords.empty()) {
        AddParagraph(notice.text, Localization::Get("SaveTrouble_Damaged"));
    }
    // Being unable to save takes precedence over the offer below, so a notice never asks both
    // questions and the single OK and Cancel pair keeps one meaning.
    if (trouble.cannotSave) {
        AddParagraph(notice.text, Localization::Get("SaveTrouble_CannotSave"));
        if (trouble.storeFile) {
            AddParagraph(notice.text, trouble.storeFile->string());
        }
        notice.asksToPlayWithoutSaving = true;
    } else if (trouble.importBackupKept &&
               (!trouble.damagedRecords.empty() || !trouble.otherVersionKeptAs.empty())) {
        // The damage may have come with the import; the save it replaced is the way back.
        AddParagraph(notice.text, Localization::Get("SaveTrouble_OfferReplacedSave"));
        notice.offersReplacedSave = true;
    }
    return notice;
}

std::optional<Notice> DuringPlay(const SaveTrouble& trouble)
{
    if (!trouble.saveFailing) {
        return std::nullopt;
    }
    // The offer flag is left out and keeps its default of false.
    return Notice{Localization::Get("SaveTrouble_Header"),
                  Localization::Get("SaveTrouble_SaveFailed"), false};
}

bool ShowAtStart(const std::function<void()>& play, const std::function<void()>& quit)
{
    const std::optional<Notice> notice =
        AtStart(GatherSaveTrouble(engine::PreferenceStore::Instance(), SaveGame::saveGame));
    if (!notice) {
        return false;
    }
    if (notice->offersReplacedSave) {
        ScreenSystem::ShowConfirmationWindow(
            notice->heading, notice->text, true,
            [play] {
                // The restore is requested before play runs; Cancel goes to play directly and
                // leaves the current save as it is.
                game_actions::Perform(actions::RestoreReplacedSave{});
                play();
            },
            play);
        return true;
    }
    // Without a question there is no Cancel button and both callbacks are play, so either way out
    // of the window continues into the game.
    ScreenSystem::ShowConfirmationWindow(notice->heading, notice->text,
                                         notice->asksToPlayWithoutSaving, play,
                                         notice->asksToPlayWithoutSaving ? quit : play);
    return true;
}

} // namespace save_trouble_notice
