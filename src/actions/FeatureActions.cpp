/*
 * Turns requests about boosts, quests, the homestead, gifts, chests, videos, restarts and saves
 * into calls on the game's own objects. A Check returns the first reason it finds against the
 * action, so the order of its tests decides which message the player gets. Nothing found there is
 * handed on: the matching Apply looks its objects up again and uses them without a null test, so
 * it must directly follow a passed Check on the same parts. The three actions that replace the
 * save share one precondition check and one reload path.
 */
#include "actions/FeatureActions.h"

#include "boosts/QuickBoost.h"
#include "boosts/QuickBoostSlot.h"
#include "core/Database.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveGame.h"
#include "progression/GameRestarter.h"
#include "progression/Homestead.h"
#include "progression/Progression.h"
#include "quests/Quest.h"
#include "services/AdOffer.h"
#include "services/GameServices.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <string>

namespace actions {

namespace {

// The words are put in front of a fixed ending, so pass a noun with its article: "the homestead"
// gives "the homestead is not part of this game".
Refusal Unavailable(const char* what)
{
    return {RefusalReason::NotAvailable, std::string(what) + " is not part of this game"};
}

// The pointer is dereferenced untested, so the game must have its database before any quest or
// boost action is checked.
Database& FeatureCatalogue(const GameParts& parts)
{
    return *parts.game.GetDatabase();
}

QuickBoostSlot* Slot(const GameParts& parts, std::int32_t slot)
{
    return parts.game.m_BoostsAndUpgrades.GetBoostSlot(slot);
}

// Finds the quest and demands one exact state. On refusal `quest` is still written: null for an
// unknown id, but the real quest when only its state is wrong, so callers go by the returned
// refusal. The wording follows the state asked for: asking for Done gives QuestNotFinished,
// anything else QuestNotRunning, even when the quest is in fact finished.
MaybeRefusal FindQuest(const GameParts& parts, const std::string& id, Quest::QuestState state,
                       Quest*& quest)
{
    quest = FeatureCatalogue(parts).GetQuestByID(id);
    if (quest == nullptr) {
        return Refusal{RefusalReason::NoSuchQuest, "no quest " + id};
    }
    if (quest->GetQuestState() != state) {
        return state == Quest::QuestState::Done
                   ? Refusal{RefusalReason::QuestNotFinished, id + " is not finished"}
                   : Refusal{RefusalReason::QuestNotRunning, id + " is not a running quest"};
    }
    return std::nullopt;
}

} // namespace

// The slot is judged before the boost, so a busy slot with an unknown boost id is reported as
// SlotBusy.
MaybeRefusal StartBoost::Check(const GameParts& parts) const
{
    const QuickBoostSlot* target = Slot(parts, slot);
    if (target == nullptr) {
        return Refusal{RefusalReason::NoSuchSlot, "no slot " + std::to_string(slot)};
    }
    if (target->HasQuickBoost()) {
        return Refusal{RefusalReason::SlotBusy,
                       "slot " + std::to_string(slot) + " already runs a boost"};
    }
    const QuickBoost* boost = FeatureCatalogue(parts).GetQuickBoostByID(boostID);
    if (boost == nullptr) {
        return Refusal{RefusalReason::NoSuchBoost, "no quick boost " + boostID};
    }
    if (!boost->IsUnlocked()) {
        return Refusal{RefusalReason::Locked, boostID + " is still locked"};
    }
    return std::nullopt;
}

// The lookup is repeated and its result used at once; a slot number that Check refused as missing
// would be a null dereference here.
void StartBoost::Apply(const GameParts& parts) const
{
    Slot(parts, slot)->ActivateBoost(boostID);
}

MaybeRefusal CancelBoost::Check(const GameParts& parts) const
{
    const QuickBoostSlot* target = Slot(parts, slot);
    if (target == nullptr) {
        return Refusal{RefusalReason::NoSuchSlot, "no slot " + std::to_string(slot)};
    }
    if (!target->HasQuickBoost()) {
        return Refusal{RefusalReason::SlotEmpty, "slot " + std::to_string(slot) + " runs no boost"};
    }
    return std::nullopt;
}

void CancelBoost::Apply(const GameParts& parts) const
{
    Slot(parts, slot)->CancelBoost();
}

MaybeRefusal ClaimQuest::Check(const GameParts& parts) const
{
    Quest* quest = nullptr;
    return FindQuest(parts, questID, Quest::QuestState::Done, quest);
}

// Dereferences the quest found by id, which is sound only because Check has just found it in the
// Done state.
void ClaimQuest::Apply(const GameParts& parts) const
{
    Database& db = FeatureCatalogue(parts);
    db.ClaimSingleQuestReward(*db.GetQuestByID(questID));
}

MaybeRefusal RerollQuest::Check(const GameParts& parts) const
{
    Quest* quest = nullptr;
    if (auto refused = FindQuest(parts, questID, Quest::QuestState::Default, quest)) {
        return refused;
    }
    if (parts.game.GetPlayerGemCount() < 1) {
        return Refusal{RefusalReason::NotEnoughGems, "not enough gems: 1 needed"};
    }
    // The list is built only to see whether it is empty. It comes last, so a player without gems
    // hears about the gem first, even when there is nothing to swap for.
    if (FeatureCatalogue(parts).CreateListOfPotentialQuests(false).empty()) {
        return Refusal{RefusalReason::NoQuestsAvailable, "no other quest can be offered"};
    }
    return std::nullopt;
}

Quest* RerollQuest::Apply(const GameParts& parts) const
{
    // The exchange is made and saved first; the gem follows, as the quests screen does it.
    Database& db = FeatureCatalogue(parts);
    Quest* offered = db.RerollQuest(*db.GetQuestByID(questID));
    // A null result means no exchange took place, so the gem stays with the player and the caller
    // receives null.
    if (offered != nullptr) {
        parts.game.RemoveGems(1, identifiers::GemSpendPurpose::QuestReroll, nullptr);
    }
    return offered;
}

MaybeRefusal BuildHomestead::Check(const GameParts& parts) const
{
    if (parts.progression == nullptr) {
        return Unavailable("the homestead");
    }
    const Homestead& homestead = parts.progression->GetHomestead();
    if (homestead.IsBuildoutCompleted()) {
        return Refusal{RefusalReason::HomesteadComplete, "the homestead is complete"};
    }
    // The gem path returns before the goods are looked at, so missing goods never block a purchase
    // with gems. The price quoted in the message is that of the next level.
    if (payment == Payment::Gems) {
        if (!homestead.CanPlayerAffordBuildoutForGems()) {
            return Refusal{RefusalReason::NotEnoughGems,
                           "not enough gems: " + std::to_string(homestead.GetNextLevelGemPrice()) +
                               " needed"};
        }
        return std::nullopt;
    }
    if (!homestead.CanPlayerAffordBuildout()) {
        return Refusal{RefusalReason::GoodsMissing, "the goods or the money are not there"};
    }
    return std::nullopt;
}

// Payment becomes a flag: true for Gems, false for Gold, which stands for the goods and money path
// of Check.
void BuildHomestead::Apply(const GameParts& parts) const
{
    parts.progression->GetHomestead().UnlockNextLevel(payment == Payment::Gems, nullptr);
}

MaybeRefusal OpenGift::Check(const GameParts& parts) const
{
    if (parts.progression == nullptr) {
        return Unavailable("the princess");
    }
    const DailyPunchCard& card = parts.progression->GetDailyPunchCard();
    if (!card.CanBePunched()) {
        return Refusal{RefusalReason::GiftNotReady,
                       "the next gift comes in " +
                           Gameplay::FormatTimeString(card.GetTimeUntilNextVisitInSeconds())};
    }
    return std::nullopt;
}

// An empty result from the opening is turned into a default-built PrincessGift, so the caller
// always gets a value and never an optional.
PrincessGift OpenGift::Apply(const GameParts& parts) const
{
    return OpenPrincessGift(parts.game, parts.progression->GetDailyPunchCard())
        .value_or(PrincessGift{});
}

MaybeRefusal OpenChest::Check(const GameParts& parts) const
{
    if (parts.progression == nullptr) {
        return Unavailable("the treasure chest");
    }
    if (!parts.progression->GetTreasureChests().HasTreasureChest()) {
        return Refusal{RefusalReason::NoChest, "there is no chest on the map"};
    }
    // Tested after the chest itself, so during a catch-up with no chest on the map the answer is
    // NoChest.
    if (parts.game.IsCatchingUp()) {
        return Refusal{RefusalReason::CatchingUp, "the game is catching up"};
    }
    return std::nullopt;
}

TreasureChestContent OpenChest::Apply(const GameParts& parts) const
{
    return parts.progression->GetTreasureChests().OpenTreasureChest().value_or(
        TreasureChestContent{});
}

// The parts are unused because the offer is reached through AdOffer's static functions; the
// instance test comes before them, so a game without the offer is refused before its state is
// asked for.
MaybeRefusal WatchAd::Check(const GameParts& /*parts*/) const
{
    if (AdOffer::Instance() == nullptr) {
        return Unavailable("the video offer");
    }
    // The double-up video is offered right after a watched one, not by the offer's timer.
    if (doubleUp ? !AdOffer::IsDoubleUpOffered() : !AdOffer::ShowAdOfferButton()) {
        return Refusal{RefusalReason::NoAdOffered,
                       doubleUp ? "no double-up video is offered now" : "no video is offered now"};
    }
    return std::nullopt;
}

void WatchAd::Apply(const GameParts& /*parts*/) const
{
    AdOffer::OnUserChoseToWatchAd(doubleUp, true);
}

// Looks only at whether the offer exists, not at whether a video is on offer now, so declining is
// accepted in cases where WatchAd would be refused.
MaybeRefusal DeclineAd::Check(const GameParts& /*parts*/) const
{
    if (AdOffer::Instance() == nullptr) {
        return Unavailable("the video offer");
    }
    return std::nullopt;
}

void DeclineAd::Apply(const GameParts& /*parts*/) const
{
    AdOffer::OnUserDeclinedToWatchAd(doubleUp, true);
}

MaybeRefusal RestartWithRewards::Check(const GameParts& parts) const
{
    if (parts.progression == nullptr) {
        return Unavailable("the restart");
    }
    if (parts.progression->GetRestarter().IsRestarting()) {
        return Refusal{RefusalReason::Busy, "a restart is already running"};
    }
    return std::nullopt;
}

std::uint32_t RestartWithRewards::Apply(const GameParts& parts) const
{
    // The gems are granted while the round's progress still stands, since they reward its claimed
    // quests. The count is kept in a local because the reset follows before it can be returned.
    const std::uint32_t gems = GameRestarter::GrantRestartRewards(parts.game);
    parts.progression->GetRestarter().ResetProgress();
    return gems;
}

namespace {

// The live game goes and comes back from the records that replaced it.
void ReloadFromRecords(const GameParts& parts)
{
    Gameplay& game = parts.game;
    // Catch-up and active play of the old state both end before the reload begins, so neither is
    // still under way when the new records are read.
    if (game.m_IsCatchingUp) {
        game.StopCatchup();
    }
    game.SetNotActivelyPlaying();
    // With a progression, its restarter reloads the whole scene; a game built without one
    // continues in place on the same Gameplay object.
    if (parts.progression != nullptr) {
        parts.progression->GetRestarter().ReloadScene();
    } else {
        game.ContinueGame(false);
    }
}

// What all three replacements require. Passing guarantees that SaveGame::saveGame is not null,
// which their Apply methods rely on. A missing progression is no obstacle here: it only means no
// restart can be running.
MaybeRefusal CheckSaveReplacement(const GameParts& parts)
{
    if (SaveGame::saveGame == nullptr) {
        return Unavailable("saving");
    }
    if (parts.progression != nullptr && parts.progression->GetRestarter().IsRestarting()) {
        return Refusal{RefusalReason::Busy, "a restart is running"};
    }
    return std::nullopt;
}

} // namespace

MaybeRefusal ImportSave::Check(const GameParts& parts) const
{
    if (MaybeRefusal refused = CheckSaveReplacement(parts)) {
        return refused;
    }
    std::string error;
    // The validator fills `error`, and that text becomes the refusal's message unchanged.
    if (!SaveGame::IsImportStringValid(text, error)) {
        return Refusal{RefusalReason::InvalidSave, error};
    }
    return std::nullopt;
}

void ImportSave::Apply(const GameParts& parts) const
{
    std::string error;
    // Loading can still fail after a passed check; the live game then carries on without a reload.
    if (!SaveGame::saveGame->LoadFromImportString(text, error)) {
        return;
    }
    ReloadFromRecords(parts);
}

MaybeRefusal RestoreReplacedSave::Check(const GameParts& parts) const
{
    if (MaybeRefusal refused = CheckSaveReplacement(parts)) {
        return refused;
    }
    if (!SaveGame::HasImportBackup()) {
        return Refusal{RefusalReason::NotAvailable, "no save was replaced by an import"};
    }
    return std::nullopt;
}

void RestoreReplacedSave::Apply(const GameParts& parts) const
{
    std::string error;
    // The reload depends on success here: if the restore fails, the running game is left as it is.
    if (!SaveGame::saveGame->RestoreImportBackup(error)) {
        return;
    }
    if (parts.game.IsActivelyPlaying()) {
        ReloadFromRecords(parts);
    }
}

MaybeRefusal RestoreBackup::Check(const GameParts& parts) const
{
    if (MaybeRefusal refused = CheckSaveReplacement(parts)) {
        return refused;
    }
    const auto& store = engine::PreferenceStore::Instance();
    const auto backups = save_backups::List(store);
    // The id must be in the current list, not merely within a range: with backups 3, 4 and 5, id 2
    // is refused. An empty list refuses every id, since none_of is true for an empty range.
    if (std::none_of(backups.begin(), backups.end(),
                     [this](const save_backups::Backup& b) { return b.id == backupID; })) {
        return Refusal{RefusalReason::NotAvailable, "there is no such backup"};
    }
    // Being listed is not enough; a backup with a reported problem is refused with that problem as
    // the message.
    if (auto problem = save_backups::Problem(store, backupID)) {
        return Refusal{RefusalReason::InvalidSave, *problem};
    }
    return std::nullopt;
}

void RestoreBackup::Apply(const GameParts& parts) const
{
    // The save it replaces is kept as the game stands now, not as the last autosave left it.
    Gameplay& game = parts.game;
    // This save has to come before the restore; made afterwards, it would write the live game over
    // the records just brought back. It is skipped when no play is under way or full saves are
    // blocked, and the restore then works with what is already stored.
    if (game.IsActivelyPlaying() && !SaveGame::saveGame->AreFullSavesBlocked()) {
        game.SaveGame_Full();
    }
    std::string error;
    if (!SaveGame::saveGame->RestoreBackup(backupID, error)) {
        return;
    }
    // Outside active play there is no live game to replace, so the restored records simply wait to
    // be loaded.
    if (game.IsActivelyPlaying()) {
        ReloadFromRecords(parts);
    }
}

} // namespace actions
