#pragma once
// The manual page, written from the same option table that --help prints.
#include <string>

namespace CLI {
class App;
}

// roff for man(7), section 6 (games).
std::string ManualPage(const CLI::App& app, const std::string& version);
