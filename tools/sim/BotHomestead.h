#pragma once
// What the balance bot knows of the homestead's next level: the goods and gold it asks for,
// whether this round can make them and since when, and the recipe on the way to them.
#include "core/Database.h"

#include <cstdint>
#include <map>
#include <optional>

class ChainPlanner;
class GameHost;

class BotHomestead {
public:
    using P = Database::Products;

    BotHomestead(GameHost& session, const ChainPlanner& planner)
        : m_Session(session), m_Planner(planner)
    {
    }

    // Units of each product the next level still asks for.
    std::map<P, std::int32_t> Needs() const;
    // The gold it asks for.
    std::uint64_t Money() const;
    // Every good it asks for can be made in this round.
    bool InReach() const;
    // Every good it asks for lies in the storage.
    bool GoodsReady() const;
    // The first recipe not yet bought on the way to a good it asks for, anywhere along its chain
    // (recipes open in order, so it may come before the good's own), the cheapest of them; None
    // when there is none.
    P RecipeToBuy() const;
    // Notes, once a second of play, when the round's chains first could make all of the next
    // level; a built level or a new round starts the count again.
    void TrackReach(double playSeconds);
    void NewRound() { m_ReachedAt.reset(); }
    // Play since then; 0 while out of reach.
    double InReachFor(double playSeconds) const
    {
        return m_ReachedAt ? playSeconds - *m_ReachedAt : 0.0;
    }

private:
    GameHost& m_Session;
    const ChainPlanner& m_Planner;
    std::optional<double> m_ReachedAt;
    std::int32_t m_ReachLevel = -1;
};
