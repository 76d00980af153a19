#pragma once
// The balance bot's use of the castle: the four quick boosts kept running, dearer sales first,
// the storage sale while it buys room for the night, and the night shift before going away.
#include <string_view>

class Database;
class Gameplay;
class GameHost;

class BotBoosts {
public:
    explicit BotBoosts(GameHost& session);

    // Every empty slot gets the best boost not yet running.
    void StartBoosts(bool storageForNight);
    // The worker-time boost in a slot of its own, so that the refilled workers run the night.
    void StartNightShift();
    bool Runs(std::string_view id) const;

private:
    GameHost& m_Session;
    Gameplay& m_Game;
    const Database& m_Db;
};
