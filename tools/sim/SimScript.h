#pragma once
// The command language of the headless simulator: one command per line, '#' starts a comment.
// Each command is checked in full before it changes anything, the way a screen checks prices
// and holdings before it calls the game; a refused command names its line and why.
#include "actions/GameParts.h"
#include "host/GameHost.h"

#include <charconv>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Commands that other parts of the game add to the simulator (tools/sim). A set sees every new
// game before play starts, so that it can attach what that game needs.
class SimCommandSet {
public:
    virtual ~SimCommandSet() = default;
    // The host is built and not yet continued; the script continues it once every set is in.
    virtual void OnNewGame(GameHost& /*host*/) {}
    // The host is about to go.
    virtual void OnGameEnds() {}
    // nullopt when the command is not one of this set's; otherwise nothing or why it was refused.
    virtual std::optional<std::optional<std::string>>
    Execute(GameHost& /*host*/, const std::vector<std::string>& /*words*/)
    {
        return std::nullopt;
    }
    virtual void AddState(GameHost& /*host*/, nlohmann::ordered_json& /*state*/) const {}
};

// A file named in a script (a save text, a key dump), read whole; an export is far below the
// limit. nullopt, and `why` says why, when it cannot be read.
inline constexpr std::uintmax_t kMaxScriptFileBytes = 8u << 20;
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& why);

// A whole word read as a number of type T, or nullopt.
template <class T> std::optional<T> ParseNumber(const std::string& text)
{
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

class SimScript {
public:
    explicit SimScript(std::ostream& out, std::vector<std::unique_ptr<SimCommandSet>> sets = {});
    ~SimScript();

    // Runs one line; false (and `error` says why, with the line number) when it was refused.
    bool RunLine(std::string_view line, int lineNumber, std::string& error);
    // Runs every line; refused lines are reported to `errors` and change nothing. Returns the
    // number of refused lines.
    int RunAll(std::istream& in, std::ostream& errors);

    // The whole state of the running game.
    nlohmann::ordered_json State() const;
    GameHost* Host() { return m_Host.get(); }
    static std::string HelpText();

private:
    // What the player's actions work on in the running game.
    GameParts Parts();
    std::optional<std::string> Execute(const std::vector<std::string>& words);
    // The save and load commands; nullopt when the command is not one of them.
    std::optional<std::optional<std::string>>
    ExecutePersistence(const std::vector<std::string>& words);
    // The scene reload after an import or a conversion: play starts again from the records.
    void Reload();
    void NewGame(GameHostOptions options);

    std::ostream& m_Out;
    std::unique_ptr<GameHost> m_Host;
    // After the host: the sets let go of it before it goes.
    std::vector<std::unique_ptr<SimCommandSet>> m_Sets;
    std::uint64_t m_Seed = 1;
    float m_FrameSeconds = 1.0f / 60.0f;
};
