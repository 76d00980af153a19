#include "BotHomestead.h"

#include "BotChains.h"
#include "host/GameHost.h"

#include <algorithm>
#include <set>

using L = Database::LocationTypes;

bool BotHomestead::InReach() const
{
    const auto needs = Needs();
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
    std::set<P> goods;
    for (const auto& [product, count] : Needs()) {
        goods.insert(product);
        for (const P ingredient : db.GetIngredientsForProduct(product)) {
            goods.insert(ingredient);
        }
    }
    P best = P::None;
    for (const P good : goods) {
        const L where = db.GetProductLocation(good);
        if (game.HasRecipe(good) || !game.OwnsLocation(where)) {
            continue;
        }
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
    for (const auto& [product, count] : Needs()) {
        if (game.GetProductCountInStorage(product) < static_cast<float>(count)) {
            return false;
        }
    }
    return true;
}
