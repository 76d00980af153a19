// hollowmere-sim: plays the game without a window from a script of commands.
#include "simulation/SimScript.h"

#include "engine/Log.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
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
    CLI11_PARSE(app, argc, argv);

    if (quiet) {
        engine::log::SetSink([](engine::log::Level level, std::string_view text) {
            if (level != engine::log::Level::Info) {
                std::cerr << engine::log::FormatLine(level, text) << '\n';
            }
        });
    }

    SimScript sim(std::cout);
    int refused = 0;
    if (!dataDir.empty()) {
        std::string error;
        if (!sim.RunLine("open " + dataDir, 0, error)) {
            std::cerr << error << '\n';
            return 2;
        }
    }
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
    return refused == 0 ? 0 : 1;
}
