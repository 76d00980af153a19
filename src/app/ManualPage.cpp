/*
 * Builds the game's manual page as one roff string, section by section, in the order a man page
 * reader expects. The options section is generated by walking the parser's own option list, so the
 * caller must have added its options before asking for the page. Text from the parser and the
 * version go through one escaping helper, while the fixed passages carry their roff markup by
 * hand.
 */
#include "app/ManualPage.h"

#include <CLI/CLI.hpp>

namespace {

// Text as roff reads it: backslashes doubled, dashes kept as minus signs, no line starting with
// a control character.
std::string Roff(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // A leading dot or apostrophe would make roff read the line as a request; the zero-width \& in
    // front keeps it text.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

} // namespace

std::string ManualPage(const CLI::App& app, const std::string& version)
{
    std::string page;
    page += ".TH HOLLOWMERE 6 \"\" \"hollowmere " + Roff(version) + "\" \"Games\"\n";
    page += ".SH NAME\nhollowmere \\- " + Roff(app.get_description()) + "\n";
    page += ".SH SYNOPSIS\n.B hollowmere\n[\\fIOPTION\\fR]...\n";
    page += ".SH DESCRIPTION\n"
            "Hollowmere is a single-player idle crafting game. You grow a small kingdom on a world "
            "map: production locations make raw and crafted goods into one shared storage, the "
            "market buys them, quests give lasting rewards, and production goes on while you are "
            "away. The whole game can be played with the keyboard and a screen reader.\n";
    page += ".SH OPTIONS\n";
    for (const CLI::Option* option : app.get_options()) {
        // An empty group is how the parser hides an option from --help, so --manual-page itself
        // stays out.
        if (option->get_group().empty()) {
            continue;
        }
        std::string names = option->get_name(false, true);
        // Puts a space after each comma, so "-h,--help" becomes "-h, --help"; the search resumes
        // at + 2, past the comma and the new space.
        for (std::size_t at = names.find(','); at != std::string::npos;
             at = names.find(',', at + 2)) {
            names.insert(at + 1, " ");
        }
        page += ".TP\n.B " + Roff(names);
        // The value's name only, without what a check adds to it for --help.
        std::string type = option->get_type_name();
        type = type.substr(0, type.find(':'));
        // A type size of 0 marks an option that takes no value, so a plain flag gets no value
        // name.
        if (option->get_type_size() != 0 && !type.empty()) {
            page += " \\fI" + Roff(type) + "\\fR";
        }
        page += "\n" + Roff(option->get_description()) + "\n";
    }
    page += ".SH KEYS\n"
            "Tab and Shift+Tab or the arrow keys move the focus, Enter or Space activates, Escape "
            "goes back.\n";
    page += ".SH FILES\n"
            ".TP\n.I $XDG_DATA_HOME/hollowmere\n"
            "The data folder (else \\fI~/.local/share/hollowmere\\fR): the save store "
            "\\fIpreferences.db\\fR, the log \\fIhollowmere.log\\fR and the analytics events "
            "\\fIanalytics.jsonl\\fR, which stay on this device.\n";
    return page;
}
