#pragma once
// The simulator's table from command words to player actions: each entry reads its words into
// one action (or says how it is used) and performs it on the running game.
#include "actions/GameParts.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameHost;

namespace sim {

using Words = std::vector<std::string>;

struct ActionContext {
    GameHost& host;
    GameParts parts;
};

struct ActionCommand {
    std::string_view word;
    // The arguments after the word, as the help shows them.
    std::string_view arguments;
    std::string_view help;
    // Nothing when done, else the usage or why the action was refused.
    std::function<std::optional<std::string>(ActionContext&, const Words&)> run;
};

const std::vector<ActionCommand>& ActionCommands();
const ActionCommand* FindActionCommand(std::string_view word);
// One line per command for --help.
std::string ActionHelpText();

} // namespace sim
