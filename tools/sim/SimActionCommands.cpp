/*
 * Turns the words of a script line into player actions and performs them on the running game.
 * MakeTable fills one table whose entries hold a command word, its help and a function; that
 * function reads the arguments with the small parsers above it, answers with the usage when they
 * do not fit, and otherwise hands one action struct to Act. An empty result means done, and a text
 * is the usage or the reason for a refusal. Some commands also step the host afterwards, so that
 * the next command finds their effects settled. The table is built once and shared by the lookup
 * and the help text.
 */
#include "SimActionCommands.h"

#include "SimScript.h"
#include "actions/PlayerActions.h"
#include "core/Database.h"
#include "engine/PreferenceStore.h"
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "persistence/SaveBackups.h"
#include "progression/GameRestarter.h"
#include "progression/Progression.h"
#include "quests/Quest.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

using actions::Payment;
using L = Database::LocationTypes;
using P = Database::Products;
using Result = std::optional<std::string>;

// Reads the location name at position i, where 0 is the command word itself, so arguments start at
// 1. A missing word, an unknown name and a location that produces nothing all give an empty
// result, which lets callers test once for every kind of bad input.
std::optional<L> Place(const Words& words, std::size_t i)
{
    const auto value = i < words.size() ? Database::LocationTypeFromName(words[i]) : std::nullopt;
    return value && Database::IsProductionLocation(*value) ? value : std::nullopt;
}

// Works like Place for products. None is turned down even if the name lookup knows it, so no
// action is ever built around "no product".
std::optional<P> Good(const Words& words, std::size_t i)
{
    const auto value = i < words.size() ? Database::ProductFromName(words[i]) : std::nullopt;
    return value && *value != P::None ? value : std::nullopt;
}

// Checks only that the word is a number. No range is tested here, so the number goes on to the
// action as it stands.
std::optional<std::int32_t> Slot(const Words& words, std::size_t i)
{
    return i < words.size() ? ParseNumber<std::int32_t>(words[i]) : std::nullopt;
}

// "on" or "off" at i, nothing else.
std::optional<bool> OnOff(const Words& words, std::size_t i)
{
    if (i >= words.size() || (words[i] != "on" && words[i] != "off")) {
        return std::nullopt;
    }
    return words[i] == "on";
}

// "gems" after the arguments pays with gems; nothing pays with gold; anything else is wrong.
std::optional<Payment> PaidWith(const Words& words, std::size_t i)
{
    // The position i is also the number of words a gold payment may have. For "automate" i is 3:
    // three words pay with gold, a fourth word "gems" pays with gems, and a fifth word fails the
    // exact size test below. Too few words also come out as Gold here, so callers must check their
    // required arguments themselves.
    if (words.size() <= i) {
        return Payment::Gold;
    }
    return words.size() == i + 1 && words[i] == "gems" ? std::optional(Payment::Gems)
                                                       : std::nullopt;
}

// Performs one action and reduces its outcome to what the table returns: nothing on success, the
// refusal's message otherwise. Being a template, it takes whichever action struct a command
// builds, so the commands need no code of their own for refusals.
template <class Action> Result Act(ActionContext& context, const Action& action)
{
    const auto outcome = actions::Perform(context.parts, action);
    if (!outcome) {
        return outcome.Refused()->message;
    }
    return std::nullopt;
}

// Leaves out the space after the word when a command takes no arguments, so the text does not end
// in a blank.
std::string Usage(std::string_view word, std::string_view arguments)
{
    std::string text = "usage: " + std::string(word);
    if (!arguments.empty()) {
        text += " " + std::string(arguments);
    }
    return text;
}

// Builds the table in the order the help prints it.
std::vector<ActionCommand> MakeTable()
{
    std::vector<ActionCommand> table;
    // Wraps a command's function so that it also receives its own usage text, built from the same
    // word and arguments the help shows; the two cannot drift apart. The stored function outlives
    // MakeTable, so everything it needs is captured by value. The string views are kept without
    // copying, which holds as long as they point at string literals.
    const auto add = [&table](std::string_view word, std::string_view arguments,
                              std::string_view help, auto run) {
        table.push_back({word, arguments, help,
                         [word, arguments, run](ActionContext& context, const Words& words) {
                             return run(context, words, Usage(word, arguments));
                         }});
    };
    // Counts the words after the command. The list must hold at least the command word: for an
    // empty list the unsigned subtraction would wrap round to a huge count. SimScript::RunLine
    // skips blank lines before a command is looked up.
    const auto argc = [](const Words& words) { return words.size() - 1; };

    add("buy-location", "<Location> [gems]", "buy a production location with money or gems",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto where = Place(w, 1);
            const auto payment = PaidWith(w, 2);
            if (!where || !payment || argc(w) < 1) {
                return usage;
            }
            return Act(c, actions::BuyLocation{*where, *payment});
        });
    add("buy-building", "<Location>", "buy the next building slot",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto where = Place(w, 1);
            if (!where || argc(w) != 1) {
                return usage;
            }
            return Act(c, actions::BuyBuilding{*where});
        });
    add("buy-recipe", "<Product>", "buy a recipe",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto what = Good(w, 1);
            if (!what || argc(w) != 1) {
                return usage;
            }
            return Act(c, actions::BuyRecipe{*what});
        });
    add("automate", "<Location> <slot> [gems]", "automate a building",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto where = Place(w, 1);
            const auto slot = Slot(w, 2);
            const auto payment = PaidWith(w, 3);
            if (!where || !slot || !payment || argc(w) < 2) {
                return usage;
            }
            return Act(c, actions::Automate{*where, *slot, *payment});
        });
    add("buy-storage", "", "buy a storage extension",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            if (argc(w) != 0) {
                return usage;
            }
            return Act(c, actions::BuyStorage{});
        });
    add("select", "<Location> <slot> <Product>", "choose what a building makes",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto where = Place(w, 1);
            const auto slot = Slot(w, 2);
            const auto what = Good(w, 3);
            if (!where || !slot || !what || argc(w) != 3) {
                return usage;
            }
            return Act(c, actions::SelectProduct{*where, *slot, *what});
        });
    add("tap", "<Location> <slot> [times]", "tap a building (one tap per frame)",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto where = Place(w, 1);
            const auto slot = Slot(w, 2);
            // A missing count means one tap. Other argument counts also get that default here and
            // are turned down by the argc tests that follow.
            const auto times = argc(w) == 3 ? ParseNumber<int>(w[3]) : std::optional<int>(1);
            if (!where || !slot || !times || *times < 1 || *times > 100000 || argc(w) < 2 ||
                argc(w) > 3) {
                return usage;
            }
            for (int i = 0; i < *times; ++i) {
                // The first refusal ends the run and is reported; the taps before it stay done.
                if (auto refused = Act(c, actions::Tap{*where, *slot})) {
                    return refused;
                }
                // Frames pass between taps but not after the last one, so three taps advance the
                // game by two frames, and a single tap by none.
                if (i + 1 < *times) {
                    c.host.StepFrames(1);
                }
            }
            return std::nullopt;
        });
    add("refresh", "<Location> <slot>", "refill a worker's time",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto where = Place(w, 1);
            const auto slot = Slot(w, 2);
            if (!where || !slot || argc(w) != 2) {
                return usage;
            }
            return Act(c, actions::RefreshWorker{*where, *slot});
        });
    add("refresh-all", "<Location>", "refill every worker of a location",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto where = Place(w, 1);
            if (!where || argc(w) != 1) {
                return usage;
            }
            return Act(c, actions::RefreshAll{*where});
        });
    add("sell", "<Product> [count|all]", "sell from storage (all by default)",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto what = Good(w, 1);
            if (!what || argc(w) > 2) {
                return usage;
            }
            // An empty count stands for everything in storage, which is the default when the count
            // is left out.
            actions::Sell sale{*what, std::nullopt};
            if (argc(w) == 2 && w[2] != "all") {
                sale.count = ParseNumber<std::uint32_t>(w[2]);
                // A count that cannot be read must stop here. Passed on, the empty value would
                // mean "all" and a typing mistake would sell the whole stock.
                if (!sale.count) {
                    return usage;
                }
            }
            return Act(c, sale);
        });
    add("boost", "<slot> <BoostID>", "start a quick boost",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto slot = Slot(w, 1);
            if (!slot || argc(w) != 2) {
                return usage;
            }
            return Act(c, actions::StartBoost{*slot, w[2]});
        });
    add("cancel-boost", "<slot>", "cancel a running quick boost",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto slot = Slot(w, 1);
            if (!slot || argc(w) != 1) {
                return usage;
            }
            return Act(c, actions::CancelBoost{*slot});
        });
    add("claim", "<QuestID|all>", "claim a finished quest's reward",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            if (argc(w) != 1) {
                return usage;
            }
            // A single quest goes to the action by the ID as typed, and its refusal is reported to
            // the script.
            if (w[1] != "all") {
                return Act(c, actions::ClaimQuest{w[1]});
            }
            // With "all", only quests in state Done are tried. The result of each claim is
            // dropped, so one refusal does not keep the others from being claimed, and the command
            // counts as done even when no quest was finished.
            for (const Quest* quest : c.host.Catalogue().GetActiveQuests()) {
                if (quest->GetQuestState() == Quest::QuestState::Done) {
                    Act(c, actions::ClaimQuest{quest->GetID()});
                }
            }
            return std::nullopt;
        });
    add("reroll", "<QuestID>", "exchange a running quest for one gem",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            if (argc(w) != 1) {
                return usage;
            }
            return Act(c, actions::RerollQuest{w[1]});
        });
    add("build-homestead", "[gems]", "build the next homestead level",
        [](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            // PaidWith bounds the number of words by itself here: nothing or "gems" passes, more
            // is refused, so no argc test is needed.
            const auto payment = PaidWith(w, 1);
            if (!payment) {
                return usage;
            }
            return Act(c, actions::BuildHomestead{*payment});
        });
    add("open-gift", "", "open the princess's gift",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            return argc(w) != 0 ? Result(usage) : Act(c, actions::OpenGift{});
        });
    add("open-chest", "", "open the treasure chest on the map",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            return argc(w) != 0 ? Result(usage) : Act(c, actions::OpenChest{});
        });
    add("watch-ad", "<finished|skipped|failed>", "watch the offered video with that outcome",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            if (argc(w) != 1 || (w[1] != "finished" && w[1] != "skipped" && w[1] != "failed")) {
                return usage;
            }
            // The video the player would watch ends the way the script says; it is ready before
            // the offer is asked whether a video can be shown.
            auto video = std::make_unique<engine::testing::ScriptedRewardedVideo>();
            // The last arm can only be "failed", because the test above has turned away every
            // other word. A new outcome must be added in both places and in the usage.
            video->result = w[1] == "finished"  ? engine::VideoResult::Finished
                            : w[1] == "skipped" ? engine::VideoResult::Skipped
                                                : engine::VideoResult::Failed;
            engine::Services::SetRewardedVideo(0, std::move(video));
            // On a refusal no time passes, but the scripted video set above stays installed as the
            // rewarded video.
            if (auto refused = Act(c, actions::WatchAd{false})) {
                return refused;
            }
            // Plays on for one second, so the next command sees the game after the video rather
            // than in the same instant.
            c.host.StepSeconds(1.0);
            return std::nullopt;
        });
    add("restart", "", "restart with rewards (2 gems per quest claimed)",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            if (argc(w) != 0) {
                return usage;
            }
            if (auto refused = Act(c, actions::RestartWithRewards{})) {
                return refused;
            }
            const GameRestarter& restarter = c.parts.progression->GetRestarter();
            // The restart runs over several frames, so the game is stepped until it reports the
            // end. The limit of 100 steps of half a second, 50 seconds of play, keeps a script
            // from hanging if the restart does not finish.
            for (int i = 0; i < 100 && restarter.IsRestarting(); ++i) {
                c.host.StepSeconds(0.5);
            }
            return std::nullopt;
        });
    add("import", "<file>", "read a save text from a file and play it",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            if (argc(w) != 1) {
                return usage;
            }
            std::string why;
            const auto text = ReadScriptFile(w[1], why);
            // ReadScriptFile fills the reason whenever it returns nothing, so that text can serve
            // as the refusal.
            if (!text) {
                return why;
            }
            // Taking over the save is up to the action. The prefix tells a save that was read but
            // turned down from a file that could not be read.
            if (auto refused = Act(c, actions::ImportSave{*text})) {
                return "refused: " + *refused;
            }
            // A loaded save may have time to make up for. Running that catch-up to its end here
            // keeps the next command from acting on a game still in the middle of it.
            c.host.FinishCatchup();
            return std::nullopt;
        });
    add("restore-import", "", "bring back the save the last import replaced",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            if (argc(w) != 0) {
                return usage;
            }
            if (auto refused = Act(c, actions::RestoreReplacedSave{})) {
                return "refused: " + *refused;
            }
            c.host.FinishCatchup();
            return std::nullopt;
        });
    add("restore-backup", "<n>", "bring back the nth newest of the kept backups (1 is the newest)",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto n = argc(w) == 1 ? ParseNumber<std::size_t>(w[1]) : std::nullopt;
            // Zero is refused as wrong usage because the list is counted from 1; the subtraction
            // below would otherwise wrap round.
            if (!n || *n == 0) {
                return usage;
            }
            // The list is fetched afresh for each call, and the chosen backup is passed on by its
            // id, not its position. With three backups kept, "restore-backup 3" takes index 2, and
            // 4 is refused with the number kept.
            const auto backups = save_backups::List(engine::PreferenceStore::Instance());
            if (*n > backups.size()) {
                return fmt::format("refused: only {} backups are kept", backups.size());
            }
            if (auto refused = Act(c, actions::RestoreBackup{backups[*n - 1].id})) {
                return "refused: " + *refused;
            }
            c.host.FinishCatchup();
            return std::nullopt;
        });
    add("comfort", "<reduced-motion|larger-text|high-contrast> <on|off>",
        "turn a comfort setting of the accessibility page on or off",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            // The argument count is tested on this line only, but that covers the whole command: a
            // wrong count leaves the setting empty, and OnOff checks its own index before reading.
            const auto setting = argc(w) == 2 ? ComfortSettingFromWord(w[1]) : std::nullopt;
            const auto on = OnOff(w, 2);
            if (!setting || !on) {
                return usage;
            }
            return Act(c, actions::SetComfortSetting{*setting, *on});
        });
    // Adds a command that takes just "on" or "off" and differs from its siblings only in the
    // action it builds. The reference to add is fine because addSwitch is used only inside
    // MakeTable, while the stored function keeps its own copy of makeAction.
    const auto addSwitch = [&add, argc](std::string_view word, std::string_view help,
                                        auto makeAction) {
        add(word, "<on|off>", help,
            [argc, makeAction](ActionContext& c, const Words& w, const std::string& usage) {
                const auto on = argc(w) == 1 ? OnOff(w, 1) : std::nullopt;
                return !on ? Result(usage) : Act(c, makeAction(*on));
            });
    };
    addSwitch("music", "turn the music on or off",
              [](bool on) { return actions::SetMusicEnabled{on}; });
    addSwitch("effects", "turn the sound effects on or off",
              [](bool on) { return actions::SetSFXEnabled{on}; });
    addSwitch("notifications", "allow reminders while the game is away, or not",
              [](bool on) { return actions::SetNotificationsEnabled{on}; });
    addSwitch("reader", "turn the screen reader on or off",
              [](bool on) { return actions::SetScreenReaderEnabled{on}; });
    addSwitch("video-announcement", "let the reader announce a video on offer, or not",
              [](bool on) { return actions::SetVideoAdAnnouncement{on}; });
    add("add-gems", "<count>", "grant gems (to set up a scenario)",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            const auto count = argc(w) == 1 ? ParseNumber<std::uint32_t>(w[1]) : std::nullopt;
            // Grant takes money first and gems second; this command and add-money each leave the
            // other amount at 0.
            return !count ? Result(usage) : Act(c, actions::Grant{0, *count});
        });
    add("add-money", "<amount>", "grant money (to set up a scenario)",
        [argc](ActionContext& c, const Words& w, const std::string& usage) -> Result {
            // The amount is read as a 32-bit unsigned number, so one command can grant at most
            // 4294967295; larger sums take several.
            const auto amount = argc(w) == 1 ? ParseNumber<std::uint32_t>(w[1]) : std::nullopt;
            return !amount ? Result(usage) : Act(c, actions::Grant{*amount, 0});
        });
    return table;
}

} // namespace

// The table is built on the first call and lives until the program ends. It is never changed
// afterwards, so pointers and references into it stay valid.
const std::vector<ActionCommand>& ActionCommands()
{
    static const std::vector<ActionCommand> table = MakeTable();
    return table;
}

// Looks for an exact match of the whole word and returns null when there is none. The result
// points into the shared table, so the caller must not delete it.
const ActionCommand* FindActionCommand(std::string_view word)
{
    const auto& table = ActionCommands();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [word](const ActionCommand& c) { return c.word == word; });
    return found != table.end() ? &*found : nullptr;
}

std::string ActionHelpText()
{
    std::string text;
    for (const ActionCommand& command : ActionCommands()) {
        std::string left = "  " + std::string(command.word);
        if (!command.arguments.empty()) {
            left += " " + std::string(command.arguments);
        }
        // Pads the left column to 34 characters so the help texts line up, but always keeps at
        // least one space. "  reroll <QuestID>" has 18 characters and is filled to 34; the
        // "comfort" entry has 61 and grows to 62, pushing its help text to the right.
        left.resize(std::max<std::size_t>(left.size() + 1, 34), ' ');
        text += left + std::string(command.help) + "\n";
    }
    return text;
}

} // namespace sim
