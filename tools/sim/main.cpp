// hollowmere-sim: plays the game without a window from a script of commands, or lets the balance
// bot play a new game and prints when it reached each milestone.
#include "BalanceBot.h"
#include "ProgressionCommands.h"
#include "SimScript.h"
#include "engine/Log.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <fstream>
#include <iostream>

namespace {

// The exit status tells a calling script what happened: 0 when no line was refused or a subcommand
// finished, 1 when the script ran but lines were refused, 2 when play could not start or an
// exception ended it. A command line that does not parse returns CLI11's own code.
int Main(int argc, char** argv)
{
    CLI::App app{"Plays Hollowmere without a window, from a script of commands.\n\n" +
                 SimScript::HelpText()};
    std::string script;
    std::string dataDir;
    bool quiet = false;
    app.add_option("script", script, "file of commands; standard input when absent or '-'");
    app.add_option("--data-dir", dataDir, "open the game stored in this folder first");
    app.add_flag("-q,--quiet", quiet, "write only warnings and errors of the game's log");
    app.set_version_flag("--version", HM_VERSION);
    // An option that is not given leaves its field untouched, so the defaults of BotOptions apply.
    BotOptions bot;
    CLI::App* botCommand =
        app.add_subcommand("bot", "a diligent player plays a new game; prints its milestones");
    botCommand->add_option("--days", bot.days, "days to play (four active hours, twenty away)");
    botCommand->add_option("--seed", bot.seed, "seed of the game's random numbers");
    botCommand->add_flag("--videos", bot.watchVideos, "take every video the game offers");
    botCommand
        ->add_option("--catalogue", bot.catalogueFolder,
                     "play with the data files of this folder instead of the shipped ones")
        ->check(CLI::ExistingDirectory);
    bool summary = false;
    botCommand->add_flag("--summary", summary,
                         "print one line of measures after the table (for bot-table)");
    CLI::App* tableCommand = app.add_subcommand(
        "bot-table", "reads the lines of `bot --summary` runs from standard input and prints "
                     "the tables of every seed, with medians and spread");
    // The options write into the locals above by reference, so none of them holds its parsed value
    // before this point. The macro returns from Main by itself on a parse error, and also after
    // --help or --version.
    CLI11_PARSE(app, argc, argv);

    // A subcommand converts to true once it was named on the command line. This one only reads
    // text, so it returns before any game is built.
    if (*tableCommand) {
        PrintBotTables(std::cin, std::cout);
        return 0;
    }
    if (quiet || *botCommand) {
        engine::log::SetSink([](engine::log::Level level, std::string_view text) {
            if (level == engine::log::Level::Error) {
                std::cerr << engine::log::FormatLine(level, text) << '\n';
            }
        });
    }
    if (*botCommand) {
        BalanceBot player(bot);
        const auto milestones = player.Run();
        BalanceBot::PrintTable(milestones, std::cout);
        if (summary) {
            PrintBotSummary(bot.seed, bot.watchVideos, milestones, player.Measures(), std::cout);
        }
        return 0;
    }

    std::vector<std::unique_ptr<SimCommandSet>> sets;
    // The set goes in through the constructor because it must be there before a new game starts to
    // get its OnNewGame call.
    sets.push_back(std::make_unique<ProgressionCommands>());
    SimScript sim(std::cout, std::move(sets));
    int refused = 0;
    if (!dataDir.empty()) {
        std::string error;
        // Line number 0 stands for the command line, as this command comes from no script line.
        if (!sim.RunLine("open " + dataDir, 0, error)) {
            std::cerr << error << '\n';
            return 2;
        }
    }
    // Checked after the optional open and before the first script line, so a broken catalogue ends
    // the run with 2 and not with a count of refused lines.
    if (!sim.Host()->CatalogueOk()) {
        for (const std::string& error : sim.Host()->CatalogueErrors()) {
            std::cerr << "catalogue: " << error << '\n';
        }
        return 2;
    }
    if (script.empty() || script == "-") {
        refused = sim.RunAll(std::cin, std::cerr);
    } else {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "cannot read " << script << '\n';
            return 2;
        }
        refused = sim.RunAll(in, std::cerr);
    }
    // The count itself is not returned: many systems keep only the low eight bits of an exit
    // status, so 256 refused lines would read as 0.
    return refused == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Without this catch an escaping exception would end in std::terminate, with no message in
    // this form and no exit status 2.
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "hollowmere-sim: " << e.what() << '\n';
        return 2;
    }
}
