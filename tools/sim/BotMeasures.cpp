/*
 * Condenses a bot run into one line of name=value pairs and turns many such lines into Markdown
 * tables. KingdomThings() describes the current state as strings, and See() counts by hour of play
 * those it has not met before. PrintBotSummary() writes the line that PrintBotTables() later
 * parses, and both go through kColumns, so keys and column order agree. A value that was not
 * reached is NaN in memory, a hyphen in the line and a dash in the table.
 */
#include "BotMeasures.h"

#include "BalanceBot.h"
#include "boosts/QuickBoost.h"
#include "host/GameHost.h"
#include "quests/Quest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <istream>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>

namespace {

// Marks a value the run did not reach. It stays NaN through the unit conversions below, and must
// be tested with std::isnan because NaN equals nothing, itself included.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The key names the value both in the summary line and in the map that PrintBotSummary() fills; a
// key without an entry there would print as 0.000. The decimals apply to the tables only, as the
// line carries three.
struct Column {
    const char* key;
    const char* header;
    int decimals;
};

// The summary's fields in table order.
constexpr std::array kColumns = {
    Column{"farm_min", "Farm (min)", 0},
    Column{"worker_min", "1st worker (min)", 0},
    Column{"home1_min", "Homestead 1 (min)", 0},
    Column{"jeweler_day", "8 locations (day)", 1},
    Column{"restart_day", "1st restart (day)", 1},
    Column{"won_day", "Won (day)", 1},
    Column{"climb1_h", "1st climb (h)", 1},
    Column{"climb_later", "Later climbs (max × 1st)", 2},
    Column{"worker_wk1_h", "Worker wk 1 (h)", 1},
    Column{"worker_wk3_h", "Worker wk 3 (h)", 1},
    Column{"storage_wk1", "Storage wk 1", 0},
    Column{"storage_wk3", "Storage wk 3", 0},
    Column{"night_wk2_pct", "8-h night wk 2 (min %)", 0},
    Column{"new_min", "New things (fewest in an hour, h 1–10)", 0},
    Column{"videos_watched", "Videos", 0},
};

// Returns the first milestone whose text matches exactly, so the names passed in must equal the
// recorded ones letter for letter. The flag picks clock time over active play time.
double Find(const std::vector<BotMilestone>& milestones, const std::string& what, bool clock)
{
    for (const BotMilestone& m : milestones) {
        if (m.what == what) {
            return clock ? m.clockSeconds : m.playSeconds;
        }
    }
    return kNone;
}

std::string Cell(double value, int decimals)
{
    return std::isnan(value) ? std::string("—") : fmt::format("{:.{}f}", value, decimals);
}

// Takes its own copy because it sorts. An even count averages the middle two: 1, 2, 4, 9 gives 3.
double Median(std::vector<double> values)
{
    if (values.empty()) {
        return kNone;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

void BotMeasures::See(const std::vector<std::string>& now, double playSeconds)
{
    // Truncation puts second 3599 in hour 0 and second 3600 in hour 1; from 36000 on, the ten
    // default counters are left alone.
    const auto hour = static_cast<std::size_t>(playSeconds / 3600.0);
    for (const std::string& thing : now) {
        // The insertion is tested first, so a thing listed on every call is counted once, and one
        // met after the last counted hour is still remembered.
        if (seen.insert(thing).second && hour < newPerHour.size()) {
            ++newPerHour[hour];
        }
    }
}

// The strings serve as identities in See(), so their wording must stay the same from call to call.
// The prefixes keep a location apart from its worker of the same name.
std::vector<std::string> KingdomThings(GameHost& session)
{
    const Gameplay& game = session.Game();
    const Database& db = session.Catalogue();
    std::vector<std::string> things;
    for (const auto& location : game.m_AllLocations) {
        const std::string name(Database::LocationTypeName(location->GetLocationType()));
        things.push_back("location " + name);
        // One entry per location however many workers it has, so a second worker is nothing new.
        if (std::any_of(location->m_AllBuildings.begin(), location->m_AllBuildings.end(),
                        [](const auto& building) { return !building->IsManual(); })) {
            things.push_back("worker " + name);
        }
        if (game.HasRefreshAllUnlockedForLocation(location->GetLocationType())) {
            things.push_back("refresh-all " + name);
        }
    }
    for (const ProductData& data : db.m_Products) {
        // Recipes without a price are left out, so only those that cost something count as new.
        if (data.m_RecipePrice > 0 && game.HasRecipe(data.m_Product)) {
            things.push_back("recipe " + std::string(Database::ProductTypeName(data.m_Product)));
        }
    }
    for (const QuickBoost& boost : db.GetQuickBoosts()) {
        if (boost.IsUnlocked()) {
            things.push_back("boost " + boost.m_ID);
        }
    }
    for (const Quest* quest : db.GetQuestsClaimedThisRound()) {
        things.push_back("claimed " + quest->m_ID);
    }
    const std::int32_t level = session.Features().GetHomestead().GetCurrentLevel();
    // Lists each level up to the current one, so levels passed between two calls are still
    // counted.
    for (std::int32_t l = 0; l <= level; ++l) {
        things.push_back(fmt::format("homestead {}", l));
    }
    if (game.GetTotalResetCount() > 0) {
        things.push_back("restart");
    }
    return things;
}

void PrintBotSummary(std::uint64_t seed, bool videos, const std::vector<BotMilestone>& milestones,
                     const BotMeasures& measures, std::ostream& out)
{
    const double minute = 60.0;
    const double day = 86400.0;
    std::map<std::string, double> values;
    // Early goals are measured in minutes of active play, later ones in days on the clock, which
    // include the time away.
    values["farm_min"] = Find(milestones, "owns the Farm", false) / minute;
    values["worker_min"] = Find(milestones, "first automation", false) / minute;
    values["home1_min"] = Find(milestones, "homestead level 1", false) / minute;
    values["jeweler_day"] = Find(milestones, "owns the Jeweler", true) / day;
    values["restart_day"] = Find(milestones, "first restart", true) / day;
    values["won_day"] = Find(milestones, "game won", true) / day;
    const auto& climbs = measures.climbSeconds;
    values["climb1_h"] = climbs.empty() ? kNone : climbs.front() / 3600.0;
    values["climb_later"] = kNone;
    if (climbs.size() > 1) {
        // The slowest later climb relative to the first: climbs of 10, 5 and 7.5 hours give 0.75.
        // With a single climb the value stays unreached.
        values["climb_later"] = *std::max_element(climbs.begin() + 1, climbs.end()) / climbs[0];
    }
    // Zero is the field's starting value and stands for a week that was not measured, so it must
    // not enter the medians.
    values["worker_wk1_h"] =
        measures.workerMinutesWeek1 > 0 ? measures.workerMinutesWeek1 / 60.0 : kNone;
    values["worker_wk3_h"] =
        measures.workerMinutesWeek3 > 0 ? measures.workerMinutesWeek3 / 60.0 : kNone;
    values["storage_wk1"] = measures.storageWeek1 > 0 ? measures.storageWeek1 : kNone;
    values["storage_wk3"] = measures.storageWeek3 > 0 ? measures.storageWeek3 : kNone;
    double night = kNone;
    // Indices 7 to 13 are the second week, and its worst night is kept: shares of 0.4 and 0.3
    // print as 30. A NaN share is passed over, and a run with no eighth day leaves the value
    // unreached.
    for (std::size_t d = 7; d < 14 && d < measures.nightShare.size(); ++d) {
        night =
            std::isnan(night) ? measures.nightShare[d] : std::min(night, measures.nightShare[d]);
    }
    values["night_wk2_pct"] = night * 100.0;
    // Hours the run did not get to still hold 0, so a run shorter than ten hours gives 0 here.
    values["new_min"] = *std::min_element(measures.newPerHour.begin(), measures.newPerHour.end());
    values["videos_watched"] = measures.videos;

    // The reader recognises a summary by this first word and splits the rest at spaces, so no key
    // or value may contain one.
    out << "bot seed=" << seed << " videos=" << (videos ? 1 : 0);
    for (const Column& column : kColumns) {
        const double value = values[column.key];
        out << ' ' << column.key << '='
            << (std::isnan(value) ? std::string("-") : fmt::format("{:.3f}", value));
    }
    // These two lists have no entry in kColumns, so the tables pass over them.
    out << " climbs_h=";
    for (std::size_t i = 0; i < climbs.size(); ++i) {
        out << (i == 0 ? "" : ",") << fmt::format("{:.2f}", climbs[i] / 3600.0);
    }
    out << " new_h=";
    for (std::size_t i = 0; i < measures.newPerHour.size(); ++i) {
        out << (i == 0 ? "" : ",") << measures.newPerHour[i];
    }
    out << '\n';
}

void PrintBotTables(std::istream& in, std::ostream& out)
{
    // kind (0: no videos, 1: every video) -> seed -> column -> value
    std::map<int, std::map<std::uint64_t, std::map<std::string, double>>> runs;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != "bot") {
            continue;
        }
        std::map<std::string, std::string> fields;
        while (words >> word) {
            if (const auto eq = word.find('='); eq != std::string::npos) {
                fields[word.substr(0, eq)] = word.substr(eq + 1);
            }
        }
        // A missing key reads like an unreached value, so lines that lack a column can still be
        // tabulated.
        const auto text = [&fields](const std::string& key) {
            const auto it = fields.find(key);
            return it == fields.end() ? std::string("-") : it->second;
        };
        const int kind = text("videos") == "1" ? 1 : 0;
        const std::uint64_t seed = std::strtoull(text("seed").c_str(), nullptr, 10);
        // A repeated line with the same kind and seed overwrites the earlier one. The ordered maps
        // put runs without videos first and seeds in ascending order.
        auto& row = runs[kind][seed];
        for (const Column& column : kColumns) {
            const std::string value = text(column.key);
            row[column.key] = value == "-" ? kNone : std::strtod(value.c_str(), nullptr);
        }
    }
    for (const auto& [kind, seeds] : runs) {
        out << (kind == 0 ? "Never watches a video:\n\n" : "Takes every video offered:\n\n");
        out << "| Seed |";
        for (const Column& column : kColumns) {
            out << ' ' << column.header << " |";
        }
        out << "\n|---|";
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            out << "---|";
        }
        out << '\n';
        for (const auto& [seed, row] : seeds) {
            out << "| " << seed << " |";
            for (const Column& column : kColumns) {
                // The parsing loop fills every column of a row, with NaN if need be, so at() finds
                // the key.
                out << ' ' << Cell(row.at(column.key), column.decimals) << " |";
            }
            out << '\n';
        }
        // Both closing rows are built in one pass over the columns and written afterwards.
        // Unreached runs are counted apart: 10, 20 and one missing give a median of 15 and a
        // spread of 10–20 (1 not reached).
        std::string median = "| median |";
        std::string spread = "| spread |";
        for (const Column& column : kColumns) {
            std::vector<double> values;
            std::size_t missing = 0;
            for (const auto& [seed, row] : seeds) {
                const double v = row.at(column.key);
                if (std::isnan(v)) {
                    ++missing;
                } else {
                    values.push_back(v);
                }
            }
            median += ' ' + Cell(Median(values), column.decimals) + " |";
            std::string range = "—";
            // With no values the iterators would point at the end and must not be dereferenced, so
            // the dash stays.
            if (!values.empty()) {
                const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
                range = Cell(*lo, column.decimals) + "–" + Cell(*hi, column.decimals);
            }
            if (missing > 0) {
                range += fmt::format(" ({} not reached)", missing);
            }
            spread += ' ' + range + " |";
        }
        out << median << '\n' << spread << "\n\n";
    }
}
