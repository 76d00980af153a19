#pragma once
// The balance bot's hands: a player looks at one location screen at a time and taps about four
// times a second. It stays on the screen where taps are worth most, switching at most every few
// minutes, and once a minute glances at another location to wake its sleeping workers, with one
// tap per worker or the location's refresh-all action where a quest has unlocked it.
#include "core/Database.h"

class Building;
class Gameplay;
class Location;

class BotTaps {
public:
    using L = Database::LocationTypes;

    static constexpr int kTapsPerSecond = 4;
    // Shortest stay on one location screen.
    static constexpr double kViewSeconds = 180.0;
    // Time between two glances at other locations' workers.
    static constexpr double kVisitSeconds = 60.0;

    BotTaps(Gameplay& game, Database& db) : m_Game(game), m_Db(db) {}

    // One second of play on the screens.
    void PlaySecond();
    // The round a player makes before putting the game away: every worker refilled.
    void RefillAllWorkers();
    L Viewed() const { return m_Viewed; }

    // Money one tap a second on this location's best buildings adds per second.
    double ScreenWorth(const Location& location) const;
    // Money the next tap on this building brings forward or starts.
    double TapWorth(const Building& building) const;

private:
    void ChooseScreen();
    bool Visit();
    L SleepiestOtherLocation() const;
    void TapBest(Location& location, bool workersOnly);
    void RefreshAll(Location& location);
    bool WantsWaking(const Building& building) const;
    double CycleValue(const Building& building) const;

    Gameplay& m_Game;
    Database& m_Db;
    L m_Viewed = L::None;
    L m_Visiting = L::None;
    double m_OnScreen = 0.0;
    double m_SinceVisit = 0.0;
};
