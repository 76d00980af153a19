/*
 * Copies a game's recipes, buildings and stock into flat arrays once, in the constructor, and then
 * works on those copies alone, so stepping it leaves the game as it was. Step walks the locations
 * in order, lets Advance move each building on and gather finished goods in a tally, then puts the
 * tally into the stock. Goods of one location can therefore feed later locations in the same step,
 * but its own buildings only in the next.
 */
#pragma once
// The reference the production benchmarks are measured against: the same per-building work as
// a production step (count the cycle down, hold it while the storage is full, deliver, count
// the worker's time, check and take the ingredients of the next cycle and start it with the
// carried time), written as a plain loop over flat arrays with every price and time looked up
// beforehand. It starts from the state of a real game and plays it on by itself.
#include "simulation/Gameplay.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bench {

class PlainLoop {
public:
    explicit PlainLoop(Gameplay& game)
    {
        const Database& db = *game.GetDatabase();
        for (std::int32_t p = 0; p < Database::sProductCount; ++p) {
            const auto product = static_cast<Database::Products>(p);
            Recipe& recipe = m_Recipes[static_cast<std::size_t>(p)];
            recipe.time = db.GetProductionTime(product);
            recipe.count = db.GetProductionCount(product);
            const auto ingredients = db.GetIngredientsForProduct(product);
            const auto counts = db.GetIngredientsCountForProduct(product);
            // The bounds fit the three places in Recipe: an ingredient without a count, or a
            // fourth one, is left out, and `ingredients` ends as the number copied.
            for (std::size_t i = 0; i < ingredients.size() && i < counts.size() && i < 3; ++i) {
                recipe.ingredient[i] = static_cast<std::int32_t>(ingredients[i]);
                recipe.need[i] = counts[i];
                recipe.ingredients = static_cast<std::int32_t>(i + 1);
            }
        }
        for (const auto& location : game.m_AllLocations) {
            // Location l owns the buildings from its start up to, but not including, the next
            // start. Two locations of 25 give 0, 25 and the closing entry 50.
            m_LocationStart.push_back(static_cast<std::int32_t>(m_Buildings.size()));
            for (const auto& b : location->m_AllBuildings) {
                m_Buildings.push_back({static_cast<std::int32_t>(b->m_Product), b->m_ActionTimer,
                                       b->m_ActionDuration, b->m_ProgressValue,
                                       b->m_RemainingWakeTime, b->m_CarryOvertime,
                                       b->m_ProductCount, b->m_NeedsRecipe});
            }
        }
        m_LocationStart.push_back(static_cast<std::int32_t>(m_Buildings.size()));
        for (std::size_t p = 0; p < m_Stock.size(); ++p) {
            m_Stock[p] = game.m_ProductsInStorage[p];
        }
        m_Used = game.m_StorageUsed;
        m_Capacity = game.GetStorage();
    }

    void Step(float dt)
    {
        for (std::size_t l = 0; l + 1 < m_LocationStart.size(); ++l) {
            // Judged once before the buildings move, so the whole location sees the same answer.
            const bool room = m_Used < m_Capacity;
            std::array<std::int32_t, Database::sProductCount> tally{};
            for (std::int32_t i = m_LocationStart[l]; i < m_LocationStart[l + 1]; ++i) {
                Advance(m_Buildings[static_cast<std::size_t>(i)], dt, room, tally);
            }
            for (std::size_t p = 0; p < tally.size(); ++p) {
                if (tally[p] > 0 && m_Used < m_Capacity) {
                    // Only what still fits is stored: with 98 of 100 used, a tally of 5 adds 2 and
                    // the rest is dropped.
                    const std::int32_t count = std::min(tally[p], m_Capacity - m_Used);
                    m_Stock[p] += count;
                    m_Used += count;
                }
            }
        }
    }
    std::int32_t Used() const { return m_Used; }

private:
    struct Recipe {
        float time = 1.0f;
        std::int32_t count = 1;
        std::int32_t ingredients = 0;
        std::array<std::int32_t, 3> ingredient{};
        std::array<std::int32_t, 3> need{};
    };
    // The constructor fills this by position, so the order of the fields must match the list
    // there.
    struct Plain {
        std::int32_t product;
        float timer, duration, progress, wake, carry;
        std::int32_t count;
        bool needsRecipe;
    };

    void Advance(Plain& b, float dt, bool room,
                 std::array<std::int32_t, Database::sProductCount>& tally)
    {
        if (b.product == 0 || (b.wake <= 0.0f && b.timer <= 0.0f)) {
            return;
        }
        if (b.timer > 0.0f) {
            // While the storage is full, a cycle runs down only as long as more than one step
            // remains; its last step waits for room.
            if (b.timer > dt || room) {
                b.timer -= dt;
            }
            if (b.timer <= 0.0f) {
                // The overshoot shortens the next cycle: a timer of 0.25 less a step of 1 is
                // -0.75, so carry grows by 0.75.
                b.carry += -b.timer;
                tally[static_cast<std::size_t>(b.product)] += b.count;
                b.progress = 0.0f;
            } else {
                b.progress = 1.0f - b.timer / b.duration;
            }
        }
        if (b.wake > 0.0f) {
            b.wake -= dt;
        }
        if (b.timer > 0.0f || b.wake <= 0.0f) {
            return;
        }
        const Recipe& recipe = m_Recipes[static_cast<std::size_t>(b.product)];
        // Everything is checked before anything is taken, so no cycle starts half paid. If
        // something is short, the carried time is lost.
        for (std::int32_t i = 0; i < recipe.ingredients; ++i) {
            if (m_Stock[static_cast<std::size_t>(recipe.ingredient[static_cast<std::size_t>(i)])] <
                recipe.need[static_cast<std::size_t>(i)]) {
                b.carry = 0.0f;
                return;
            }
        }
        if (b.needsRecipe) {
            for (std::int32_t i = 0; i < recipe.ingredients; ++i) {
                const auto at = static_cast<std::size_t>(i);
                m_Stock[static_cast<std::size_t>(recipe.ingredient[at])] -= recipe.need[at];
                m_Used -= recipe.need[at];
            }
        }
        // The floor keeps the duration above zero, so the cycle counts as running and the progress
        // division is defined. A time of 3 with 0.5 carried gives 2.5.
        b.duration = std::max(recipe.time - b.carry, 0.0001f);
        b.carry = 0.0f;
        b.count = recipe.count;
        b.timer = b.duration;
    }

    std::array<Recipe, Database::sProductCount> m_Recipes{};
    std::vector<Plain> m_Buildings;
    std::vector<std::int32_t> m_LocationStart;
    std::array<std::int32_t, Database::sProductCount> m_Stock{};
    std::int32_t m_Used = 0;
    std::int32_t m_Capacity = 0;
};

} // namespace bench
