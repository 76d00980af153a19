/*
 * Renames a store file and its SQLite side files to a free time-stamped name in the same folder.
 * MoveAside first settles on a name that none of the parts would collide with, then moves the main
 * file, then its companions. The first failed rename ends the work, and parts moved before it stay
 * moved.
 */
#include "engine/store/MoveAside.h"

#include "engine/Clock.h"
#include "engine/Log.h"

#include <chrono>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::store {

namespace {

namespace fs = std::filesystem;

std::string TimeStamp(TimePoint now)
{
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{now - day};
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix)
{
    // Appends to the whole name instead of replacing the extension: prefs.db becomes prefs.db-wal,
    // as SQLite names it.
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

bool AnyExists(const fs::path& file)
{
    std::error_code ec;
    if (fs::exists(file, ec)) {
        return true;
    }
    for (auto suffix : kCompanions) {
        if (fs::exists(WithSuffix(file, suffix), ec)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<fs::path> MoveAside(const fs::path& file)
{
    const fs::path base = WithSuffix(file, ".damaged-" + TimeStamp(Clock::UtcNow()));
    fs::path target = base;
    // Two calls within one second share a stamp, so a taken name gets -2, then -3, up to -1000.
    for (int n = 2; AnyExists(target); ++n) {
        if (n > 1000) {
            return std::nullopt;
        }
        target = WithSuffix(base, fmt::format("-{}", n));
    }
    std::error_code ec;
    // A missing main file is no failure; companions left without it are still moved.
    if (fs::exists(file, ec)) {
        fs::rename(file, target, ec);
        if (ec) {
            log::Error("[Load&Save] Could not move {} aside: {}", file.string(), ec.message());
            return std::nullopt;
        }
    }
    for (auto suffix : kCompanions) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!fs::exists(companion, ec)) {
            continue;
        }
        fs::rename(companion, WithSuffix(target, suffix), ec);
        if (ec) {
            // A stale journal left beside a fresh store could be replayed into it.
            log::Error("[Load&Save] Could not move {} aside: {}", companion.string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

} // namespace engine::store
