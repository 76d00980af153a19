/*
 * Reads what the next homestead level costs and judges whether the round can supply it. The goods
 * come from Needs(), which the reach, readiness and recipe checks share, and the gold from
 * Money(). The only state is the moment the goods came into reach and the level it belongs to, set
 * by TrackReach() and read by InReachFor().
 */
#include "BotHomestead.h"

#include "BotChains.h"
#include "host/GameHost.h"

#include <algorithm>
#include <set>
#include <vector>

using L = Database::LocationTypes;

bool BotHomestead::InReach() const
{
    const auto needs = Needs();
    // Without the empty check, all_of would call a level that asks for no goods, or a missing next
    // level, within reach.
    return !needs.empty() && std::all_of(needs.begin(), needs.end(), [this](const auto& need) {
        return m_Planner.Producible(need.first);
    });
}

std::map<BotHomestead::P, std::int32_t> BotHomestead::Needs() const
{
    std::map<P, std::int32_t> needs;
    if (const HomesteadLevels* next = m_Session.Features().GetHomestead().GetNextLevelPrice()) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (next->m_Products[k] != P::None) {
                // Adding rather than assigning sums a product named in two slots: 20 and 30 give
                // 50.
                needs[next->m_Products[k]] += next->m_ProductCount[k];
            }
        }
    }
    return needs;
}

std::uint64_t BotHomestead::Money() const
{
    std::uint64_t money = 0;
    if (const HomesteadLevels* next = m_Session.Features().GetHomestead().GetNextLevelPrice()) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (next->m_Products[k] == P::None) {
                // A slot without a product holds gold in tens, so a count of 500 adds 5000. A
                // negative count is raised to 0 before the cast, which would otherwise wrap it to
                // a huge sum.
                money += static_cast<std::uint64_t>(std::max(next->m_ProductCount[k], 0)) * 10u;
            }
        }
    }
    return money;
}

BotHomestead::P BotHomestead::RecipeToBuy() const
{
    const Database& db = m_Session.Catalogue();
    const Gameplay& game = m_Session.Game();
    // The whole chain: a diamond ring waits on the raw diamonds' recipe as much as on its own.
    std::set<P> goods;
    std::vector<P> open;
    for (const auto& [product, count] : Needs()) {
        open.push_back(product);
    }
    while (!open.empty()) {
        const P product = open.back();
        open.pop_back();
        // Only a good's first visit expands its ingredients, so shared ones are walked once and
        // the loop ends.
        if (goods.insert(product).second) {
            for (const P ingredient : db.GetIngredientsForProduct(product)) {
                open.push_back(ingredient);
            }
        }
    }
    P best = P::None;
    for (const P good : goods) {
        const L where = db.GetProductLocation(good);
        if (game.HasRecipe(good) || !game.OwnsLocation(where)) {
            continue;
        }
        // Only the first missing recipe in the location's list is a candidate: with A owned and C
        // needed from A, B, C, it is B.
        for (const P product : db.GetProductListForDepartment(where)) {
            if (!game.HasRecipe(product)) {
                if (best == P::None ||
                    db.GetProductRecipePrice(product) < db.GetProductRecipePrice(best)) {
                    best = product;
                }
                break;
            }
        }
    }
    return best;
}

bool BotHomestead::GoodsReady() const
{
    const Gameplay& game = m_Session.Game();
    // With no goods asked for this returns true, unlike InReach().
    for (const auto& [product, count] : Needs()) {
        if (game.GetProductCountInStorage(product) < static_cast<float>(count)) {
            return false;
        }
    }
    return true;
}

void BotHomestead::TrackReach(double playSeconds)
{
    const std::int32_t level = m_Session.Features().GetHomestead().GetCurrentLevel();
    // Clearing comes before the check below, so a new level already within reach gets its time in
    // this same call.
    if (m_ReachedAt && m_ReachLevel != level) {
        m_ReachedAt.reset();
    }
    if (!m_ReachedAt && InReach()) {
        m_ReachedAt = playSeconds;
        m_ReachLevel = level;
    }
}
