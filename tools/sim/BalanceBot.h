#pragma once
// A diligent player on the headless game, for measuring the balance: while active it taps one
// location screen at a time, four taps a second, automates, buys, sells, claims quests, builds
// the homestead, opens gifts and chests and restarts when a round has nothing left to give.
// Days are four active hours and twenty away.
#include "BotMeasures.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class GameHost;

struct BotOptions {
    double days = 42.0;
    std::uint64_t seed = 1;
    double activeHoursPerDay = 4.0;
    double awayHoursPerDay = 20.0;
    // Length of one simulated frame while active; the player acts once a second.
    float frameSeconds = 0.5f;
    bool stopWhenWon = true;
    // Takes every video the game offers, the double-up ones too.
    bool watchVideos = false;
    // Data files to play with instead of the shipped ones, to try a change of content side by
    // side with the shipped content.
    std::filesystem::path catalogueFolder;
    // Called after every hour of active play and after every time away, with the running game
    // (the soak checks its invariants there).
    std::function<void(GameHost&)> hourly;
};

struct BotMilestone {
    std::string what;
    double playSeconds = 0.0;  // active play before it
    double clockSeconds = 0.0; // time since the game started, away time included
};

class BalanceBot {
public:
    explicit BalanceBot(BotOptions options);
    // Plays from a new game; returns the milestones in the order reached.
    std::vector<BotMilestone> Run();
    static void PrintTable(const std::vector<BotMilestone>& milestones, std::ostream& out);
    // What the last Run measured besides the milestones.
    const BotMeasures& Measures() const { return m_Measures; }

private:
    BotOptions m_Options;
    BotMeasures m_Measures;
};
