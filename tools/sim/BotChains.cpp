#include "BotChains.h"

#include "actions/PlayerActions.h"
#include "quests/Quest.h"
#include "simulation/Building.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHomesteadWeight = 4.0;

} // namespace

bool ChainPlanner::Producible(P product) const
{
    if (!m_Game.HasRecipe(product) || !m_Game.OwnsLocation(m_Db.GetProductLocation(product))) {
        return false;
    }
    for (const P ingredient : m_Db.GetIngredientsForProduct(product)) {
        if (!Producible(ingredient)) {
            return false;
        }
    }
    return true;
}

// Units of `product` one building makes per second.
double ChainPlanner::UnitsPerSecond(P product) const
{
    return static_cast<double>(m_Db.GetProductionCount(product)) / CycleSeconds(product);
}

// What a location's own products ask of it: `product` and, per building of it, how many
// buildings its ingredients made in the same location take (recursively).
double ChainPlanner::Bundle(P product, L where) const
{
    double size = 1.0;
    const auto ingredients = m_Db.GetIngredientsForProduct(product);
    const auto counts = m_Db.GetIngredientsCountForProduct(product);
    for (std::size_t k = 0; k < ingredients.size() && k < counts.size(); ++k) {
        if (m_Db.GetProductLocation(ingredients[k]) == where) {
            size += UnitsPerSecond(product) * counts[k] / UnitsPerSecond(ingredients[k]) *
                    Bundle(ingredients[k], where);
        }
    }
    return size;
}

// The products a location makes for their own sake: what the homestead still needs, then
// the two dearest it can make (crafts) or the dearest (gatherers).
std::vector<ChainPlanner::P> ChainPlanner::OwnProducts(L where, const Needs& needs) const
{
    std::vector<P> own;
    for (const auto& [product, count] : needs) {
        if (m_Db.GetProductLocation(product) == where && Producible(product) &&
            m_Game.GetProductCountInStorage(product) < static_cast<float>(count)) {
            own.push_back(product);
        }
    }
    // Goods that running quests ask to sell.
    for (const Quest* quest : m_Db.GetActiveQuests()) {
        const P product = quest->m_TaskProduct;
        if (quest->GetQuestState() == Quest::QuestState::Default &&
            quest->m_TaskType == BoostBase::RequirementType::MinSold &&
            m_Db.GetProductLocation(product) == where && Producible(product) &&
            !EatsHomesteadGoods(product, needs) &&
            std::find(own.begin(), own.end(), product) == own.end()) {
            own.push_back(product);
        }
    }
    std::vector<P> options;
    for (const P product : m_Db.GetProductListForDepartment(where)) {
        if (Producible(product) && !EatsHomesteadGoods(product, needs)) {
            options.push_back(product);
        }
    }
    std::sort(options.begin(), options.end(), [this](P a, P b) {
        return m_Db.GetProductSalePrice(a) > m_Db.GetProductSalePrice(b);
    });
    options.resize(
        std::min<std::size_t>(options.size(), m_Db.DepartmentRequiresRecipes(where) ? 2u : 1u));
    for (const P product : options) {
        if (std::find(own.begin(), own.end(), product) == own.end()) {
            own.push_back(product);
        }
    }
    return own;
}

// Buildings are shared out from the end of the chains to their start: each location first
// makes what the locations after it consume, then its own products with what is left.
void ChainPlanner::ChooseProducts(const Needs& needs)
{
    static constexpr L kChainOrder[] = {L::Jeweler, L::Workshop, L::Blacksmith, L::Furnace,
                                        L::Mine,    L::Quarry,   L::Farm,       L::Lumberyard};
    std::map<P, double> demand; // units per second the buildings assigned so far consume
    for (const L where : kChainOrder) {
        Location* location = m_Game.GetLocation(where);
        if (location == nullptr || location->GetSlotCount() == 0) {
            continue;
        }
        const auto slots = static_cast<double>(location->GetSlotCount());
        std::map<P, double> share; // buildings wanted per product
        double used = 0.0;
        for (const P product : m_Db.GetProductListForDepartment(where)) {
            const auto it = demand.find(product);
            if (it != demand.end() && it->second > 0.0 && Producible(product) &&
                !EatsHomesteadGoods(product, needs)) {
                share[product] += it->second / UnitsPerSecond(product);
                used += share[product];
            }
        }
        m_Hungry[where] = used > slots - 0.5;
        if (used > slots) {
            for (auto& [product, count] : share) {
                count *= slots / used;
            }
            used = slots;
        }
        const auto own = OwnProducts(where, needs);
        if (!own.empty()) {
            // Every own product gets at least a building, even when the chain is hungry.
            const double left = std::max(slots - used, static_cast<double>(own.size()));
            // What the homestead waits for weighs more than what merely sells well.
            const auto weight = [&needs](P product) {
                return needs.count(product) != 0 ? kHomesteadWeight : 1.0;
            };
            double bundles = 0.0;
            for (const P product : own) {
                bundles += weight(product) * Bundle(product, where);
            }
            for (const P product : own) {
                const double buildings = left * weight(product) / bundles;
                share[product] += buildings;
                AddInLocationShares(product, where, buildings, needs, share);
            }
        }
        const auto assignment = Apportion(share, *location);
        for (std::int32_t i = 0; i < location->GetSlotCount(); ++i) {
            Building* building = location->GetBuilding(i);
            const P product = assignment[static_cast<std::size_t>(i)];
            // A building with nothing wanted stops, so that it eats no reserved goods.
            if (building->GetProduct() != product) {
                actions::Perform(GameParts{m_Game}, actions::SelectProduct{where, i, product});
            }
        }
        for (const P product : assignment) {
            if (product == P::None) {
                continue;
            }
            const auto ingredients = m_Db.GetIngredientsForProduct(product);
            const auto counts = m_Db.GetIngredientsCountForProduct(product);
            for (std::size_t k = 0; k < ingredients.size() && k < counts.size(); ++k) {
                if (m_Db.GetProductLocation(ingredients[k]) != where) {
                    demand[ingredients[k]] += UnitsPerSecond(product) * counts[k];
                }
            }
        }
    }
}

void ChainPlanner::AddInLocationShares(P product, L where, double buildings, const Needs& needs,
                                       std::map<P, double>& share) const
{
    const auto ingredients = m_Db.GetIngredientsForProduct(product);
    const auto counts = m_Db.GetIngredientsCountForProduct(product);
    for (std::size_t k = 0; k < ingredients.size() && k < counts.size(); ++k) {
        if (m_Db.GetProductLocation(ingredients[k]) == where &&
            !EatsHomesteadGoods(ingredients[k], needs)) {
            const double more =
                buildings * UnitsPerSecond(product) * counts[k] / UnitsPerSecond(ingredients[k]);
            share[ingredients[k]] += more;
            AddInLocationShares(ingredients[k], where, more, needs, share);
        }
    }
}

// Whole buildings for the wanted shares, largest remainders first; the order of the
// buildings stays stable so that a running cycle is not dropped without need.
std::vector<ChainPlanner::P> ChainPlanner::Apportion(const std::map<P, double>& share,
                                                     Location& location)
{
    const std::int32_t slots = location.GetSlotCount();
    double total = 0.0;
    for (const auto& [product, count] : share) {
        total += count;
    }
    std::vector<P> result(static_cast<std::size_t>(slots), P::None);
    if (total <= 0.0) {
        return result;
    }
    std::vector<std::pair<double, P>> remainders;
    std::map<P, std::int32_t> whole;
    std::int32_t given = 0;
    for (const auto& [product, count] : share) {
        const double exact = count / total * slots;
        whole[product] = static_cast<std::int32_t>(exact);
        given += whole[product];
        remainders.emplace_back(exact - whole[product], product);
    }
    std::sort(remainders.begin(), remainders.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; given < slots && k < remainders.size(); ++k, ++given) {
        ++whole[remainders[k].second];
    }
    // Buildings that already make a wanted product keep it.
    for (std::int32_t i = 0; i < slots; ++i) {
        const P current = location.GetBuilding(i)->GetProduct();
        if (auto it = whole.find(current); it != whole.end() && it->second > 0) {
            result[static_cast<std::size_t>(i)] = current;
            --it->second;
        }
    }
    for (auto& slot : result) {
        if (slot != P::None) {
            continue;
        }
        for (auto& [product, count] : whole) {
            if (count > 0) {
                slot = product;
                --count;
                break;
            }
        }
    }
    return result;
}

// While the homestead still waits for a good, no other craft may use up that good or what
// goes into it.
bool ChainPlanner::EatsHomesteadGoods(P product, const Needs& needs) const
{
    if (const auto it = needs.find(product);
        it != needs.end() &&
        m_Game.GetProductCountInStorage(product) < static_cast<float>(it->second)) {
        return false;
    }
    std::set<P> reserved;
    for (const auto& [good, count] : needs) {
        if (good == product) {
            continue;
        }
        // A good already gathered stays put; one still missing keeps its chain too.
        reserved.insert(good);
        if (m_Game.GetProductCountInStorage(good) < static_cast<float>(count)) {
            AddAllIngredients(good, reserved);
        }
    }
    if (reserved.count(product) != 0) {
        return false;
    }
    for (const P ingredient : m_Db.GetIngredientsForProduct(product)) {
        if (reserved.count(ingredient) != 0) {
            return true;
        }
    }
    return false;
}

void ChainPlanner::AddAllIngredients(P product, std::set<P>& into) const
{
    for (const P ingredient : m_Db.GetIngredientsForProduct(product)) {
        if (into.insert(ingredient).second) {
            AddAllIngredients(ingredient, into);
        }
    }
}

// Seconds one cycle takes on its own: the player taps one screen at a time, so most buildings
// run at their worker's pace.
double ChainPlanner::CycleSeconds(P product) const
{
    return std::max(1.0, static_cast<double>(m_Db.GetProductionTime(product)));
}

// Money a building making `product` adds per second: its sale price less what its
// ingredients would have fetched.
double ChainPlanner::Rate(P product) const
{
    if (product == P::None) {
        return 0.0;
    }
    double value =
        static_cast<double>(m_Db.GetProductSalePrice(product)) * m_Db.GetProductionCount(product);
    const auto ingredients = m_Db.GetIngredientsForProduct(product);
    const auto counts = m_Db.GetIngredientsCountForProduct(product);
    for (std::size_t k = 0; k < ingredients.size() && k < counts.size(); ++k) {
        value -= static_cast<double>(counts[k]) * m_Db.GetProductSalePrice(ingredients[k]);
    }
    return std::max(value, 0.0) / CycleSeconds(product);
}

double ChainPlanner::BestRate(L where) const
{
    double best = 0.0;
    for (const P product : m_Db.GetProductListForDepartment(where)) {
        if (Producible(product)) {
            best = std::max(best, Rate(product));
        }
    }
    return best;
}

// Money per second and per building of a whole chain: the good's price spread over its own
// building and those that make its ingredients.
double ChainPlanner::ChainBuildings(P product) const
{
    double buildings = 1.0;
    const auto ingredients = m_Db.GetIngredientsForProduct(product);
    const auto counts = m_Db.GetIngredientsCountForProduct(product);
    for (std::size_t k = 0; k < ingredients.size() && k < counts.size(); ++k) {
        buildings += UnitsPerSecond(product) * counts[k] / UnitsPerSecond(ingredients[k]) *
                     ChainBuildings(ingredients[k]);
    }
    return buildings;
}

double ChainPlanner::ChainRate(P product) const
{
    return static_cast<double>(m_Db.GetProductSalePrice(product)) * UnitsPerSecond(product) /
           ChainBuildings(product);
}

// What one more building in a location earns: its best product, or, where the later chains
// wait for it, a share of the best chain it feeds.
double ChainPlanner::SlotGain(L where) const
{
    double gain = BestRate(where);
    if (const auto it = m_Hungry.find(where); it != m_Hungry.end() && it->second) {
        for (const auto& location : m_Game.m_AllLocations) {
            for (const auto& building : location->m_AllBuildings) {
                if (building->GetProduct() != P::None &&
                    !m_Db.GetIngredientsForProduct(building->GetProduct()).empty()) {
                    gain = std::max(gain, ChainRate(building->GetProduct()));
                }
            }
        }
    }
    return gain;
}
