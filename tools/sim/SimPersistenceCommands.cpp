// The simulator's save and load commands: save, load a data folder, be away, export and import
// the save text, convert a key dump of the old format, and print the last catch-up's report.
#include "SimScript.h"
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGame.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

namespace {

// Accepts keys of 1 to 256 bytes without control characters. The cast matters where char is
// signed: a UTF-8 byte such as 0xC3 would be -61 and fail the test against 0x20, but as unsigned
// it is 195 and passes.
bool IsPlainKey(std::string_view key)
{
    if (key.empty() || key.size() > 256) {
        return false;
    }
    for (const char c : key) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// One checked line of a key dump. The value stays text until it is written to the store, where the
// kind picks the conversion.
struct DumpEntry {
    std::string key;
    std::string kind;
    std::string value;
};

// "key<TAB>kind<TAB>value" per line, kind int, float or string; the whole file is checked
// before anything is written.
std::optional<std::vector<DumpEntry>> ParseDump(const std::string& text, std::string& why)
{
    std::vector<DumpEntry> entries;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines are counted too, so the number in a message matches the line in the file.
        ++number;
        // Strips the carriage return of Windows line ends before the blank test, so a line holding
        // nothing else is skipped as well.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const auto first = line.find('\t');
        // Searching on from a missing first tab is avoided by passing npos along, so one test of
        // the second tab covers both. In "gold<TAB>int<TAB>250" the tabs sit at 4 and 8, giving
        // "gold", "int" and "250". Tabs after the second belong to the value.
        const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) {
            why = "dump line " + std::to_string(number) + ": expected key<TAB>kind<TAB>value";
            return std::nullopt;
        }
        DumpEntry entry{line.substr(0, first), line.substr(first + 1, second - first - 1),
                        line.substr(second + 1)};
        if (!IsPlainKey(entry.key)) {
            why = "dump line " + std::to_string(number) + ": unusable key";
            return std::nullopt;
        }
        // A string may hold anything, even nothing. An unknown kind matches no branch, stays false
        // and is refused below.
        bool ok = entry.kind == "string";
        if (entry.kind == "int") {
            int value = 0;
            const auto* end = entry.value.data() + entry.value.size();
            const auto [ptr, ec] = std::from_chars(entry.value.data(), end, value);
            // The number must fill the whole value: "12x" stops before the end and a number too
            // large for int sets an error, so both are refused.
            ok = ec == std::errc() && ptr == end;
        } else if (entry.kind == "float") {
            std::istringstream in(entry.value);
            float value = 0.0f;
            in >> value;
            // Reaching the end of the stream shows that nothing follows the number; the finite
            // test keeps infinities and NaN out of the store.
            ok = !in.fail() && in.eof() && std::isfinite(value);
        }
        if (!ok) {
            why =
                "dump line " + std::to_string(number) + ": expected an int, float or string value";
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

// Reads a whole file as raw bytes, or returns nothing and puts the reason in why. The size is
// checked before reading, so an oversized file is never loaded into memory. An empty file is not
// an error and gives an empty text.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& why)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    if (size > kMaxScriptFileBytes) {
        why = path + " is too large";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file whose size could be read but which could not be opened, for example for lack
    // of permission.
    if (!in && !in.eof()) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    return text.str();
}

// Makes the running game load again from the preference store, keeping the same host. A catch-up
// in progress is stopped first so that it does not run on into the loaded game, and the catch-up
// after the load is run to its end before the next command.
void SimScript::Reload()
{
    Gameplay& game = m_Host->Game();
    if (game.m_IsCatchingUp) {
        game.StopCatchup();
    }
    game.SetNotActivelyPlaying();
    game.ContinueGame(false);
    m_Host->FinishCatchup();
}

// Handles the commands that deal with saves and time away. The outer optional says whether the
// command was one of these: empty lets Execute go on to the action table. The inner one is the
// answer, empty when done and otherwise the reason for the refusal.
std::optional<std::optional<std::string>>
SimScript::ExecutePersistence(const std::vector<std::string>& words)
{
    using Result = std::optional<std::optional<std::string>>;
    // Holds an inner optional that is empty. Returning a bare std::nullopt instead would mean that
    // the command is not known here.
    Result done = std::optional<std::string>{};
    const auto refuse = [](std::string why) { return Result{std::move(why)}; };
    Gameplay& game = m_Host->Game();
    const std::string& command = words[0];
    const auto argc = words.size() - 1;

    if (command == "away") {
        double seconds = -1.0;
        if (argc == 1) {
            std::istringstream in(words[1]);
            in >> seconds;
            // Needing the end of the stream refuses trailing text such as "60s". Failures fall
            // back to -1, which the range test turns into the usage message, as it does for a
            // wrong argument count.
            if (in.fail() || !in.eof() || !std::isfinite(seconds)) {
                seconds = -1.0;
            }
        }
        if (seconds < 0.0 || seconds > 10.0 * 365.0 * 86400.0) {
            return refuse("usage: away <seconds>");
        }
        if (!game.IsActivelyPlaying()) {
            return refuse("no game is being played");
        }
        // As a player who leaves and comes back: focus lost (a full save), the clock moves on,
        // focus regained, and the catch-up runs to its end.
        if (!engine::Clock::IsInjected()) {
            // Pins the clock to the present the first time, so that Advance moves on from a fixed
            // moment. An already injected clock is left alone, and repeated absences add up.
            engine::Clock::SetNow(engine::Clock::UtcNow());
        }
        game.OnApplicationFocus(false);
        // The clock moves in whole seconds, rounded to the nearest: 2.5 becomes 3 and 0.4 becomes
        // 0.
        engine::Clock::Advance(
            std::chrono::seconds(static_cast<std::int64_t>(std::llround(seconds))));
        game.OnApplicationFocus(true);
        m_Host->FinishCatchup();
        return done;
    }
    if (command == "export") {
        if (argc != 1) {
            return refuse("usage: export <file>");
        }
        const std::string text = m_Host->Records().SaveToExportString();
        std::ofstream out(words[1], std::ios::binary | std::ios::trunc);
        out << text;
        // Closing before the test flushes the buffer, so a write that fails only then, such as on
        // a full disk, is still reported.
        out.close();
        if (!out) {
            return refuse("cannot write " + words[1]);
        }
        return done;
    }
    if (command == "convert") {
        if (argc != 1) {
            return refuse("usage: convert <key dump file>");
        }
        std::string why;
        const auto text = ReadScriptFile(words[1], why);
        // Both steps share one reason: if the file cannot be read, the dump is not parsed and the
        // reader's message stands. Nothing in the store has been touched when this refuses.
        const auto entries = text ? ParseDump(*text, why) : std::nullopt;
        if (!entries) {
            return refuse(why);
        }
        // The device now holds only the old keys: the current save's marker goes, the keys are
        // written, and the load converts them.
        engine::PreferenceStore& store = engine::PreferenceStore::Instance();
        SaveGame::RemoveSaveGame();
        for (const DumpEntry& entry : *entries) {
            if (entry.kind == "int") {
                // This conversion cannot throw, since ParseDump let only complete numbers that fit
                // an int through.
                store.SetInt(entry.key, std::stoi(entry.value));
            } else if (entry.kind == "float") {
                store.SetFloat(entry.key, std::stof(entry.value));
            } else {
                store.SetString(entry.key, entry.value);
            }
        }
        store.Flush();
        Reload();
        return done;
    }
    if (command == "report") {
        if (argc != 0) {
            return refuse("usage: report");
        }
        m_Out << game.GetCatchupReport().ToText();
        return done;
    }
    return std::nullopt;
}
