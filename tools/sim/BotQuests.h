#pragma once
// What the balance bot does for the quests it holds, as a diligent player would: it buys the
// slots, storage and workers a running quest asks for when they cost little (slots only while
// the whole of the goal does), sells what a sell quest counts, and saves up once a money quest
// is within reach.
#include "core/Database.h"

#include <cstdint>
#include <functional>
#include <set>

class GameHost;

class BotQuests {
public:
    using P = Database::Products;
    // Whether a price may be paid now.
    using Spare = std::function<bool(std::uint64_t)>;

    explicit BotQuests(GameHost& session) : m_Session(session) {}

    // One purchase toward a running quest; true when it was made.
    bool BuyFor(const Spare& spare);
    // Products a running quest counts sales of.
    std::set<P> Selling() const;
    // A running money quest asks for at most three times the money held.
    bool SavingUp() const;

private:
    GameHost& m_Session;
};
