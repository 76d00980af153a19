#include "BalanceBot.h"

#include "engine/Clock.h"
#include "progression/ProgressionHost.h"
#include "quests/Quest.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <map>
#include <ostream>
#include <set>

namespace {

using L = Database::LocationTypes;
using P = Database::Products;

constexpr double kDecisionSeconds = 1.0;

// The player's side of one game: what it looks at once a second and what it does.
class Player {
public:
    Player(ProgressionGame& session, const BotOptions& options, engine::TimePoint start)
        : m_Session(session), m_Game(session.Game()), m_Db(session.Catalogue()), m_Options(options),
          m_Start(start), m_RoundStart(start)
    {
    }

    void PlayActive(double seconds)
    {
        for (double t = 0.0; t < seconds && !Done(); t += kDecisionSeconds) {
            Decide();
            m_Session.Host().StepSeconds(kDecisionSeconds);
            CheckMilestones();
        }
    }

    void BeAway(double seconds)
    {
        RefreshWorkers(true);
        m_Game.OnApplicationFocus(false);
        engine::Clock::Advance(std::chrono::seconds(static_cast<std::int64_t>(seconds)));
        m_Game.OnApplicationFocus(true);
        m_Session.Host().FinishCatchup();
        CheckMilestones();
    }

    bool Done() const { return m_Options.stopWhenWon && m_Won; }
    std::vector<BotMilestone> Milestones() const { return m_Milestones; }

private:
    void Reach(std::string what)
    {
        if (!m_Reached.insert(what).second) {
            return;
        }
        const auto clock = engine::Clock::UtcNow() - m_Start;
        m_Milestones.push_back(
            {std::move(what), m_PlaySeconds(), static_cast<double>(clock.count())});
    }

    double m_PlaySeconds() const { return static_cast<double>(m_Game.m_TotalPlayTime); }

    void CheckMilestones()
    {
        for (const auto& location : m_Game.m_AllLocations) {
            Reach(fmt::format("owns the {}",
                              Database::LocationTypeName(location->GetLocationType())));
        }
        if (m_Game.GetBuildingsAutomated() > 0) {
            Reach("first automation");
        }
        const Homestead& homestead = m_Session.Features().GetHomestead();
        for (std::int32_t level = 0; level <= homestead.GetCurrentLevel(); ++level) {
            Reach(fmt::format("homestead level {}", level + 1));
        }
        if (m_Game.GetTotalResetCount() > 0) {
            Reach("first restart");
        }
        if (homestead.HasShownGameWonDialog()) {
            m_Won = true;
            Reach("game won");
        }
    }

    void Decide()
    {
        Progression& features = m_Session.Features();
        if (features.GetDailyPunchCard().CanBePunched()) {
            OpenPrincessGift(m_Game, features.GetDailyPunchCard());
        }
        if (features.GetTreasureChests().HasTreasureChest()) {
            features.GetTreasureChests().OpenTreasureChest();
        }
        ClaimQuests();
        BuildHomestead();
        if (ShouldRestart()) {
            Restart();
            return;
        }
        ChooseProducts();
        Sell();
        Buy();
        Tap();
        RefreshWorkers(false);
    }

    void ClaimQuests()
    {
        for (Quest* quest : m_Db.GetActiveQuests()) {
            if (quest->GetQuestState() == Quest::QuestState::Done) {
                m_Db.ClaimSingleQuestReward(*quest);
            }
        }
    }

    void BuildHomestead()
    {
        Homestead& homestead = m_Session.Features().GetHomestead();
        if (homestead.CanPlayerAffordBuildout()) {
            homestead.UnlockNextLevel(false, nullptr);
        } else if (homestead.CanPlayerAffordBuildoutForGems()) {
            homestead.UnlockNextLevel(true, nullptr);
        }
    }

    // A round pays once all its quests are claimed, or three of them after three days with
    // nothing left to claim.
    bool ShouldRestart() const
    {
        const auto active = m_Db.GetActiveQuests();
        const auto claimed = m_Db.GetQuestsClaimedThisRound().size();
        if (active.empty() || claimed == 0) {
            return false;
        }
        if (claimed == active.size()) {
            return true;
        }
        const bool claimable = std::any_of(active.begin(), active.end(), [](const Quest* quest) {
            return quest->GetQuestState() == Quest::QuestState::Done;
        });
        const auto round = engine::Clock::UtcNow() - m_RoundStart;
        return claimed >= 3 && !claimable && round >= std::chrono::hours(72);
    }

    void Restart()
    {
        GameRestarter::GrantRestartRewards(m_Game);
        m_Session.Features().GetRestarter().ResetProgress();
        while (m_Session.Features().GetRestarter().IsRestarting()) {
            m_Session.Host().StepSeconds(0.5);
        }
        m_RoundStart = engine::Clock::UtcNow();
        CheckMilestones();
    }

    // Units of each product the homestead's next level still asks for.
    std::map<P, std::int32_t> HomesteadNeeds() const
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

    std::uint64_t HomesteadMoney() const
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

    bool Producible(P product) const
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

    // Crafting buildings take the dearest products they can feed; gathering buildings serve
    // what the crafts and the homestead ask for first, then their dearest product.
    void ChooseProducts()
    {
        std::map<L, std::vector<P>> wanted;
        const auto needs = HomesteadNeeds();
        for (const auto& [product, count] : needs) {
            if (Producible(product) && m_Game.GetProductCountInStorage(product) < count) {
                wanted[m_Db.GetProductLocation(product)].push_back(product);
            }
        }
        for (const auto& location : m_Game.m_AllLocations) {
            const L where = location->GetLocationType();
            if (!m_Db.DepartmentRequiresRecipes(where)) {
                continue;
            }
            std::vector<P> options;
            for (const P product : m_Db.GetProductListForDepartment(where)) {
                if (Producible(product)) {
                    options.push_back(product);
                }
            }
            std::sort(options.begin(), options.end(), [this](P a, P b) {
                return m_Db.GetProductSalePrice(a) > m_Db.GetProductSalePrice(b);
            });
            if (options.size() > 2) {
                options.resize(2);
            }
            auto& list = wanted[where];
            for (const P product : options) {
                if (std::find(list.begin(), list.end(), product) == list.end()) {
                    list.push_back(product);
                }
            }
        }
        // Ingredients of every product a crafting building makes.
        std::map<L, std::vector<P>> feeding;
        for (const auto& [where, list] : wanted) {
            if (!m_Db.DepartmentRequiresRecipes(where)) {
                continue;
            }
            for (const P product : list) {
                AddIngredients(product, feeding);
            }
        }
        for (const auto& location : m_Game.m_AllLocations) {
            const L where = location->GetLocationType();
            std::vector<P> list =
                m_Db.DepartmentRequiresRecipes(where) ? wanted[where] : std::vector<P>{};
            if (!m_Db.DepartmentRequiresRecipes(where)) {
                for (const P product : feeding[where]) {
                    list.push_back(product);
                }
                for (const P product : wanted[where]) {
                    list.push_back(product);
                }
                P best = P::None;
                for (const P product : m_Db.GetProductListForDepartment(where)) {
                    if (m_Game.HasRecipe(product) &&
                        (best == P::None ||
                         m_Db.GetProductSalePrice(product) > m_Db.GetProductSalePrice(best))) {
                        best = product;
                    }
                }
                if (best != P::None) {
                    list.push_back(best);
                }
            }
            if (list.empty()) {
                continue;
            }
            for (std::int32_t i = 0; i < location->GetSlotCount(); ++i) {
                Building* building = location->GetBuilding(i);
                const P product = list[static_cast<std::size_t>(i) % list.size()];
                if (building->GetProduct() != product) {
                    building->SelectProduct(product);
                }
            }
        }
    }

    void AddIngredients(P product, std::map<L, std::vector<P>>& feeding) const
    {
        for (const P ingredient : m_Db.GetIngredientsForProduct(product)) {
            auto& list = feeding[m_Db.GetProductLocation(ingredient)];
            if (std::find(list.begin(), list.end(), ingredient) == list.end()) {
                list.push_back(ingredient);
            }
            AddIngredients(ingredient, feeding);
        }
    }

    // Everything but what the homestead and the crafting buildings will take.
    void Sell()
    {
        const auto needs = HomesteadNeeds();
        std::set<P> ingredients;
        for (const auto& location : m_Game.m_AllLocations) {
            for (const auto& building : location->m_AllBuildings) {
                for (const P ingredient : m_Db.GetIngredientsForProduct(building->GetProduct())) {
                    ingredients.insert(ingredient);
                }
            }
        }
        const bool crowded = m_Game.m_StorageUsed * 10 >= m_Game.GetStorage() * 9;
        for (int v = 1; v < Database::sProductCount; ++v) {
            const auto product = static_cast<P>(v);
            auto stored = static_cast<std::int32_t>(m_Game.GetProductCountInStorage(product));
            std::int32_t keep = 0;
            if (const auto it = needs.find(product); it != needs.end()) {
                // A full storage would stop every building: part of the hoard goes.
                keep = crowded ? std::min(it->second, stored / 2) : it->second;
            }
            if (ingredients.count(product) != 0) {
                keep = std::max(keep, crowded ? stored / 2 : stored);
            }
            if (stored > keep) {
                m_Game.SellProduct(product, static_cast<std::uint32_t>(stored - keep));
            }
        }
    }

    bool Afford(std::uint64_t price, double share) const
    {
        const std::uint64_t reserve = HomesteadGoodsReady() ? HomesteadMoney() : 0u;
        return m_Game.GetMoney() >= reserve + price &&
               static_cast<double>(price) <= share * static_cast<double>(m_Game.GetMoney());
    }

    bool HomesteadGoodsReady() const
    {
        for (const auto& [product, count] : HomesteadNeeds()) {
            if (m_Game.GetProductCountInStorage(product) < static_cast<float>(count)) {
                return false;
            }
        }
        return true;
    }

    void Buy()
    {
        for (int round = 0; round < 8 && BuyOne(); ++round) {
        }
    }

    bool BuyOne()
    {
        // The next location first: it opens the next chain.
        L cheapest = L::None;
        for (int v = 3; v <= 10; ++v) {
            const auto where = static_cast<L>(v);
            if (!m_Game.OwnsLocation(where) &&
                (cheapest == L::None ||
                 m_Db.GetLocationPrice(where) < m_Db.GetLocationPrice(cheapest))) {
                cheapest = where;
            }
        }
        if (cheapest != L::None) {
            const auto price = static_cast<std::uint64_t>(m_Db.GetLocationPrice(cheapest));
            if (Afford(price, 1.0)) {
                m_Game.BuyLocation(cheapest, true);
                return true;
            }
        }
        for (const auto& location : m_Game.m_AllLocations) {
            const L where = location->GetLocationType();
            for (const auto& building : location->m_AllBuildings) {
                const std::uint32_t price = m_Db.GetAutomationPrice(where);
                if (building->IsManual() && Afford(price, 0.8)) {
                    m_Game.ModifyMoney(
                        -static_cast<std::int32_t>(std::min<std::uint32_t>(price, INT32_MAX)));
                    m_Game.SaveHighFrequencyRecord();
                    m_Game.AddAutomation(where);
                    building->MakeMachine();
                    return true;
                }
            }
        }
        for (const auto& location : m_Game.m_AllLocations) {
            for (const P product : m_Db.GetProductListForDepartment(location->GetLocationType())) {
                if (m_Game.HasRecipe(product)) {
                    continue;
                }
                if (Afford(m_Db.GetProductRecipePrice(product), 0.6)) {
                    m_Game.BuyRecipe(product);
                    return true;
                }
                break; // recipes open in order
            }
        }
        for (const auto& location : m_Game.m_AllLocations) {
            const L where = location->GetLocationType();
            const auto price =
                static_cast<std::uint64_t>(std::max(m_Db.GetBuildingPrice(where), 0));
            if (Afford(price, 0.4)) {
                m_Game.BuyBuilding(where);
                return true;
            }
        }
        const auto storagePrice = static_cast<std::uint64_t>(std::max(m_Game.GetStoragePrice(), 0));
        if (m_Game.m_StorageUsed * 10 >= m_Game.GetStorage() * 7 && Afford(storagePrice, 0.5)) {
            m_Game.BuyStorage();
            return true;
        }
        return false;
    }

    void Tap()
    {
        for (const auto& location : m_Game.m_AllLocations) {
            for (const auto& building : location->m_AllBuildings) {
                if (building->IsManual() && building->GetProduct() != P::None) {
                    building->OnManual_ButtonPressed();
                }
            }
        }
    }

    void RefreshWorkers(bool leaving)
    {
        for (const auto& location : m_Game.m_AllLocations) {
            for (const auto& building : location->m_AllBuildings) {
                if (!building->IsManual() && (leaving || building->GetRemainingWakeTime() < 1.0f)) {
                    building->OnWorkerWakeUp_ButtonPressed(true, false);
                }
            }
        }
    }

    ProgressionGame& m_Session;
    Gameplay& m_Game;
    Database& m_Db;
    const BotOptions& m_Options;
    engine::TimePoint m_Start;
    std::vector<BotMilestone> m_Milestones;
    std::set<std::string> m_Reached;
    engine::TimePoint m_RoundStart = engine::Clock::UtcNow();
    bool m_Won = false;
};

std::string Hours(double seconds)
{
    const auto minutes = static_cast<std::int64_t>(seconds / 60.0);
    return fmt::format("{}:{:02}", minutes / 60, minutes % 60);
}

} // namespace

BalanceBot::BalanceBot(BotOptions options) : m_Options(options) {}

std::vector<BotMilestone> BalanceBot::Run()
{
    const engine::TimePoint start{std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} +
                                  std::chrono::hours(8)};
    GameHostOptions host;
    host.seed = m_Options.seed;
    host.now = start;
    host.frameSeconds = m_Options.frameSeconds;
    ProgressionGame session(host);
    Player player(session, m_Options, start);
    const double active = m_Options.activeHoursPerDay * 3600.0;
    const double away = m_Options.awayHoursPerDay * 3600.0;
    for (double day = 0.0; day < m_Options.days && !player.Done(); day += 1.0) {
        const double share = std::min(1.0, m_Options.days - day);
        player.PlayActive(active * share);
        if (!player.Done() && day + 1.0 < m_Options.days) {
            player.BeAway(away);
        }
    }
    return player.Milestones();
}

void BalanceBot::PrintTable(const std::vector<BotMilestone>& milestones, std::ostream& out)
{
    out << "| Milestone | Active play (h:mm) | Since the start (day, h:mm) |\n";
    out << "|---|---|---|\n";
    for (const BotMilestone& m : milestones) {
        const auto day = static_cast<std::int64_t>(m.clockSeconds / 86400.0);
        out << "| " << m.what << " | " << Hours(m.playSeconds) << " | day " << day + 1 << ", "
            << Hours(m.clockSeconds - static_cast<double>(day) * 86400.0) << " |\n";
    }
}
