#pragma once
// The balance bot's view of the production chains: what a building earns at its worker's
// pace, and how a location's buildings are shared out so that every chain is fed from its
// start and the homestead's next level gets its goods.
#include "core/Database.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class Gameplay;
class Location;

class ChainPlanner {
public:
    using L = Database::LocationTypes;
    using P = Database::Products;
    using Needs = std::map<P, std::int32_t>;

    ChainPlanner(Gameplay& game, Database& db) : m_Game(game), m_Db(db) {}

    // Selects every building's product, from the end of the chains to their start.
    void ChooseProducts(const Needs& needs);

    bool Producible(P product) const;
    // Money a building making `product` adds per second, less what its ingredients fetch.
    double Rate(P product) const;
    double BestRate(L where) const;
    // What one more building in a location earns.
    double SlotGain(L where) const;
    bool EatsHomesteadGoods(P product, const Needs& needs) const;

private:
    double CycleSeconds(P product) const;
    double UnitsPerSecond(P product) const;
    double Bundle(P product, L where) const;
    double ChainBuildings(P product) const;
    double ChainRate(P product) const;
    std::vector<P> OwnProducts(L where, const Needs& needs) const;
    void AddInLocationShares(P product, L where, double buildings, const Needs& needs,
                             std::map<P, double>& share) const;
    static std::vector<P> Apportion(const std::map<P, double>& share, Location& location);
    void AddAllIngredients(P product, std::set<P>& into) const;

    Gameplay& m_Game;
    Database& m_Db;
    // Locations that cannot make all that the later chains consume.
    std::map<L, bool> m_Hungry;
};
