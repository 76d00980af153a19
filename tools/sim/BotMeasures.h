#pragma once
// What the balance bot measures besides its milestones, one line of it per run, and the tables
// made of many such lines: every seed of both kinds of player, with medians and spread.
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct BotMilestone;
class GameHost;

struct BotMeasures {
    // Active play to owning the Jeweler: the first time from the start of the game, then from
    // each later round's start (a round that ends without it counts with its whole length).
    std::vector<double> climbSeconds;
    // Worker run time and storage at the end of the seventh and the twenty-first day's play.
    double workerMinutesWeek1 = 0.0;
    double workerMinutesWeek3 = 0.0;
    std::int32_t storageWeek1 = 0;
    std::int32_t storageWeek3 = 0;
    // Per day: what the first eight hours away made, as a share of what the day's active
    // hours made (both in money at the prices of the moment).
    std::vector<double> nightShare;
    // Things seen for the first time in each of the first ten hours of play: a location, a
    // recipe, a location's first worker, a boost, a claimed reward, a homestead level.
    std::vector<int> newPerHour = std::vector<int>(10, 0);
    std::set<std::string> seen;
    std::uint32_t videos = 0;

    // Counts what is new in `now` (at `playSeconds`) against what was seen before.
    void See(const std::vector<std::string>& now, double playSeconds);
};

// Everything a player would find new in the kingdom: its locations, recipes, the first worker of
// each location, boosts to start, claimed rewards, refresh-alls, homestead levels, a restart.
std::vector<std::string> KingdomThings(GameHost& session);

// One run as a line of name=value pairs, for `hollowmere-sim bot-table`.
void PrintBotSummary(std::uint64_t seed, bool videos, const std::vector<BotMilestone>& milestones,
                     const BotMeasures& measures, std::ostream& out);

// Reads summary lines (anything else is skipped) and writes a table per kind of player.
void PrintBotTables(std::istream& in, std::ostream& out);
