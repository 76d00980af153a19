#include "BalanceBot.h"

#include "BotBoosts.h"
#include "BotChains.h"
#include "BotHomestead.h"
#include "BotMeasures.h"
#include "BotQuests.h"
#include "BotTaps.h"
#include "BotVideos.h"
#include "actions/PlayerActions.h"
#include "boosts/QuickBoost.h"
#include "engine/Clock.h"
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "quests/Quest.h"
#include "services/AdOffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <fmt/format.h>
#include <map>
#include <ostream>
#include <set>
#include <utility>

namespace {

using L = Database::LocationTypes;
using P = Database::Products;

constexpr double kDecisionSeconds = 1.0;
// Longest time of play in which a slot or recipe must earn its price back.
constexpr double kPaybackSeconds = 20.0 * 60.0;
// A worker may cost what the kingdom earns in this many seconds of play.
constexpr double kWorkerSeconds = 120.0;
// Longest time of play in which a worker must earn its price back: only workers keep the
// buildings of the screens not looked at going.
constexpr double kWorkerPaybackSeconds = 60.0 * 60.0;
// Share of the money a single purchase may take while saving for a recipe.
constexpr double kWhileSaving = 0.02;
// Share of the money a purchase for a running quest may take.
constexpr double kForQuests = 0.2;
// The last minutes of a session buy storage for the night, each extension up to this share.
constexpr double kNightShoppingSeconds = 20.0 * 60.0;
constexpr double kNightStorageShare = 0.3;

// The player's side of one game: what it looks at once a second and what it does.
class Player {
public:
    Player(GameHost& session, const BotOptions& options, engine::TimePoint start,
           BotMeasures& measures)
        : m_Session(session), m_Game(session.Game()), m_Db(session.Catalogue()), m_Options(options),
          m_Start(start), m_RoundStart(start), m_Measures(measures), m_Planner(m_Game, m_Db),
          m_Taps(m_Game, m_Db)
    {
    }
    ~Player()
    {
        if (AdOffer* offer = AdOffer::Instance()) {
            offer->SetPresenter(nullptr);
        }
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void PlayActive(double seconds, int day)
    {
        const double before = MadeSoFar();
        for (double t = 0.0; t < seconds && !Done(); t += kDecisionSeconds) {
            m_SessionLeft = seconds - t;
            Decide();
            m_Session.StepSeconds(kDecisionSeconds);
            CheckMilestones();
            if (m_Options.hourly && std::fmod(t + kDecisionSeconds, 3600.0) < kDecisionSeconds) {
                m_Options.hourly(m_Session);
            }
        }
        m_MadeActive = MadeSoFar() - before;
        if (day == 6 || day == 20) {
            const double minutes = m_Db.GetAutomationDurationInSecs() / 60.0;
            (day == 6 ? m_Measures.workerMinutesWeek1 : m_Measures.workerMinutesWeek3) = minutes;
            (day == 6 ? m_Measures.storageWeek1 : m_Measures.storageWeek3) = m_Game.GetStorage();
        }
    }

    void BeAway(double seconds, int day)
    {
        // Before putting the game away the player starts the worker-time boost and walks round
        // every location once.
        m_Boosts.StartNightShift();
        m_Taps.RefillAllWorkers();
        const double before = MadeSoFar();
        const double night = std::min(seconds, kNightSeconds);
        Away(night);
        m_Measures.nightShare.resize(static_cast<std::size_t>(day) + 1, 0.0);
        m_Measures.nightShare[static_cast<std::size_t>(day)] =
            m_MadeActive > 0.0 ? (MadeSoFar() - before) / m_MadeActive : 0.0;
        // A storage that filled up overnight wants extensions before the next night.
        m_RoomForNight =
            m_Game.IsStorageFull() || m_Game.m_StorageUsed * 10 >= m_Game.GetStorage() * 9;
        // The player glances at the game in the morning and goes on with the day.
        if (seconds > night) {
            Away(seconds - night);
        }
        if (m_Options.hourly) {
            m_Options.hourly(m_Session);
        }
    }

    bool Done() const { return m_Options.stopWhenWon && m_Won; }

    // The bot plays only through the player's actions; true when the action was done.
    template <class Action> bool Do(const Action& action)
    {
        return static_cast<bool>(actions::Perform(Parts(), action));
    }
    GameParts Parts() { return m_Session.Parts(); }
    std::vector<BotMilestone> Milestones() const { return m_Milestones; }

private:
    static constexpr double kNightSeconds = 8.0 * 3600.0;
    static constexpr double kRebuildSeconds = 2.0 * 3600.0;
    // Play a round goes on for once its chains can make all the next level asks for.
    static constexpr double kHoldSeconds = 4.0 * 3600.0;

    void Away(double seconds)
    {
        m_Game.OnApplicationFocus(false);
        engine::Clock::Advance(std::chrono::seconds(static_cast<std::int64_t>(seconds)));
        m_Game.OnApplicationFocus(true);
        m_Session.FinishCatchup();
        CheckMilestones();
    }

    // Goods made so far, the sold ones and those in the storage, at their plain market value:
    // a running market day would make the day look richer than the night.
    double MadeSoFar() const
    {
        double stock = 0.0;
        for (int v = 1; v < Database::sProductCount; ++v) {
            const auto product = static_cast<P>(v);
            stock +=
                static_cast<double>(m_Game.GetProductCountInStorage(product)) * BaseValue(product);
        }
        return m_SoldValue + stock;
    }

    double BaseValue(P product) const
    {
        const ProductData* data = m_Db.GetProductData(product);
        return data != nullptr ? 10.0 * data->m_ProductSalePrice : 0.0;
    }

    void WatchVideos()
    {
        AdOffer* offer = AdOffer::Instance();
        if (!m_Options.watchVideos || offer == nullptr) {
            return;
        }
        offer->SetPresenter(&m_Watcher);
        const bool watched = (m_Watcher.TakeDoubleUpOffer() && Do(actions::WatchAd{true})) ||
                             (AdOffer::ShowAdOfferButton() && Do(actions::WatchAd{false}));
        if (watched) {
            ++m_Measures.videos;
        }
    }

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
        // The first climb counts from the start of the game, however many rounds it takes.
        if (!m_Climbed && m_Game.OwnsLocation(L::Jeweler)) {
            m_Climbed = true;
            m_Measures.climbSeconds.push_back(
                m_PlaySeconds() - (m_Measures.climbSeconds.empty() ? 0.0 : m_RoundPlayStart));
        }
        m_Measures.See(KingdomThings(m_Session), m_PlaySeconds());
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
        // Both are refused when there is nothing to open.
        Do(actions::OpenGift{});
        Do(actions::OpenChest{});
        WatchVideos();
        ClaimQuests();
        BuildHomestead();
        m_Homestead.TrackReach(m_PlaySeconds());
        if (ShouldRestart()) {
            Restart();
            return;
        }
        m_Planner.ChooseProducts(m_Homestead.Needs());
        Sell();
        Buy();
        m_Boosts.StartBoosts(m_RoomForNight);
        m_Taps.PlaySecond();
        TrackIncome();
    }

    // Money earned per second of play, over the last few minutes.
    void TrackIncome()
    {
        m_Window.push_back(m_EarnedTotal);
        if (m_Window.size() > kIncomeWindow) {
            m_Window.pop_front();
        }
    }

    double IncomePerSecond() const
    {
        if (m_Window.size() < 2) {
            return 0.0;
        }
        return (m_Window.back() - m_Window.front()) / static_cast<double>(m_Window.size() - 1);
    }

    void ClaimQuests()
    {
        for (Quest* quest : m_Db.GetActiveQuests()) {
            if (quest->GetQuestState() == Quest::QuestState::Done) {
                Do(actions::ClaimQuest{quest->GetID()});
            }
        }
    }

    void BuildHomestead()
    {
        // The goods a level takes were made all the same.
        double goods = 0.0;
        for (const auto& [product, count] : m_Homestead.Needs()) {
            goods += static_cast<double>(count) * BaseValue(product);
        }
        if (Do(actions::BuildHomestead{actions::Payment::Gold})) {
            m_SoldValue += goods;
            return;
        }
        // No gems for a level this round's goods will soon build; and gems go to the homestead
        // only beyond what the rest of the climb to the Jeweler asks of them.
        const HomesteadLevels* next = m_Session.Features().GetHomestead().GetNextLevelPrice();
        const bool soon = m_Homestead.InReach() &&
                          engine::Clock::UtcNow() - m_RoundStart < std::chrono::hours(24);
        if (next != nullptr && !soon &&
            m_Game.GetPlayerGemCount() >= next->GetGemPrice() + ClimbGems()) {
            Do(actions::BuildHomestead{actions::Payment::Gems});
        }
    }

    // Gems buy the locations at the end of the climb, where a gem stands for the most gold: the
    // gem price of every location still missing.
    std::uint32_t ClimbGems() const
    {
        std::uint32_t missing = 0;
        for (int v = 3; v <= 10; ++v) {
            const auto where = static_cast<L>(v);
            missing += m_Game.OwnsLocation(where) ? 0u : m_Db.GetLocationPrice_Gems(where);
        }
        return missing;
    }

    // A restart pays once the round has nothing more to give: all its quests are claimed (or
    // three of them, after two days with nothing left to claim), and the homestead's next level
    // is not within this round's reach in its first two days, nor (from the second round on) for
    // a session's play after its chains first could make all of it, since they would have to be
    // rebuilt.
    bool ShouldRestart() const
    {
        const auto active = m_Db.GetActiveQuests();
        const auto claimed = m_Db.GetQuestsClaimedThisRound().size();
        if (active.empty() || claimed == 0) {
            return false;
        }
        // Not late in the session: the new round's storage must be bought again before the night.
        if (m_SessionLeft < kRebuildSeconds) {
            return false;
        }
        const auto round = engine::Clock::UtcNow() - m_RoundStart;
        // The first round's levels ask for goods the next round makes again within hours; a
        // later round waits a session more for a level it can make, as its chains cost ever more
        // to rebuild.
        const bool holding = m_Game.GetTotalResetCount() > 0 &&
                             m_Homestead.InReachFor(m_PlaySeconds()) < kHoldSeconds;
        if (m_Homestead.InReach() && (round < std::chrono::hours(48) || holding)) {
            return false;
        }
        if (claimed == active.size()) {
            return true;
        }
        const bool claimable = std::any_of(active.begin(), active.end(), [](const Quest* quest) {
            return quest->GetQuestState() == Quest::QuestState::Done;
        });
        return claimed >= 3 && !claimable && round >= std::chrono::hours(48);
    }

    void Restart()
    {
        // A later round that never got there climbed at least as long as it lasted.
        if (!m_Climbed && !m_Measures.climbSeconds.empty()) {
            m_Measures.climbSeconds.push_back(m_PlaySeconds() - m_RoundPlayStart);
        }
        // The goods a restart clears were made all the same.
        m_SoldValue += MadeSoFar() - m_SoldValue;
        Do(actions::RestartWithRewards{});
        while (m_Session.Features().GetRestarter().IsRestarting()) {
            m_Session.StepSeconds(0.5);
        }
        m_RoundStart = engine::Clock::UtcNow();
        m_RoundPlayStart = m_PlaySeconds();
        m_Homestead.NewRound();
        m_Climbed = false;
        CheckMilestones();
    }

    // Everything but what the homestead and the crafting buildings will take.
    void Sell()
    {
        const auto needs = m_Homestead.Needs();
        std::set<P> ingredients;
        for (const auto& location : m_Game.m_AllLocations) {
            for (const auto& building : location->m_AllBuildings) {
                for (const P ingredient : m_Db.GetIngredientsForProduct(building->GetProduct())) {
                    ingredients.insert(ingredient);
                }
            }
        }
        const std::set<P> selling = m_Quests.Selling();
        const bool crowded = m_Game.m_StorageUsed * 10 >= m_Game.GetStorage() * 9;
        const std::int32_t buffer = std::max(m_Game.GetStorage() / 20, 50);
        for (int v = 1; v < Database::sProductCount; ++v) {
            const auto product = static_cast<P>(v);
            auto stored = static_cast<std::int32_t>(m_Game.GetProductCountInStorage(product));
            std::int32_t keep = 0;
            if (const auto it = needs.find(product); it != needs.end()) {
                // A full storage would stop every building: part of the hoard goes.
                keep = crowded ? std::min(it->second, stored / 2) : it->second;
            }
            // A buffer of ingredients, not a hoard: the storage is shared. What a running quest
            // asks to sell goes to the market.
            if (ingredients.count(product) != 0 && selling.count(product) == 0) {
                keep = std::max(keep, std::min(stored, crowded ? buffer / 2 : buffer));
            }
            if (stored > keep) {
                const double earned =
                    static_cast<double>(stored - keep) * m_Db.GetProductSalePrice(product);
                m_EarnedTotal += earned;
                m_SoldValue += static_cast<double>(stored - keep) * BaseValue(product);
                Do(actions::Sell{product, static_cast<std::uint32_t>(stored - keep)});
            }
        }
    }

    bool Afford(std::uint64_t price, double share) const
    {
        const std::uint64_t reserve = m_Homestead.GoodsReady() ? m_Homestead.Money() : 0u;
        return m_Game.GetMoney() >= reserve + price &&
               static_cast<double>(price) <= share * static_cast<double>(m_Game.GetMoney());
    }

    void Buy()
    {
        for (int round = 0; round < 8 && BuyOne(); ++round) {
        }
    }

    // A purchase pays when it earns its price back within the payback time of play.
    bool Pays(std::uint64_t price, double gain) const
    {
        return gain > 0.0 && static_cast<double>(price) <= gain * kPaybackSeconds;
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
            // A location raises every later income, so it comes before the homestead's gold.
            if (m_Game.GetMoney() >= price) {
                return Do(actions::BuyLocation{cheapest, actions::Payment::Gold});
            }
            // From the second round on, gems shorten the climb once they cover it to its end.
            if (m_Game.GetTotalResetCount() > 0 && m_Game.GetPlayerGemCount() >= ClimbGems() &&
                Do(actions::BuyLocation{cheapest, actions::Payment::Gems})) {
                return true;
            }
        }
        // Then the recipe the homestead's next level waits for: until it is bought, only small
        // purchases go on.
        const P recipe = m_Homestead.RecipeToBuy();
        // A money quest within reach is a reason to save too.
        bool saving = m_Quests.SavingUp();
        if (recipe != P::None) {
            if (Afford(m_Db.GetProductRecipePrice(recipe), 1.0)) {
                return Do(actions::BuyRecipe{recipe});
            }
            saving = true;
        }
        const auto spare = [this, saving](std::uint64_t price, double share) {
            return Afford(price, saving ? std::min(share, kWhileSaving) : share);
        };
        // Room for the night before the player goes away.
        const auto storagePrice = static_cast<std::uint64_t>(std::max(m_Game.GetStoragePrice(), 0));
        if (m_SessionLeft < kNightShoppingSeconds && Afford(storagePrice, kNightStorageShare)) {
            return Do(actions::BuyStorage{});
        }
        if (m_Quests.BuyFor([&spare](std::uint64_t price) { return spare(price, kForQuests); })) {
            return true;
        }
        // Workers keep the buildings going while the player looks at another screen or is
        // away: one pays when its building earns it back, or costs a few minutes of income.
        const double income = IncomePerSecond();
        for (const auto& location : m_Game.m_AllLocations) {
            const L where = location->GetLocationType();
            for (const auto& building : location->m_AllBuildings) {
                const std::uint32_t price = m_Db.GetAutomationPrice(where);
                const double gain =
                    std::max(m_Planner.Rate(building->GetProduct()), m_Planner.SlotGain(where));
                if (building->IsManual() && building->GetProduct() != P::None &&
                    Afford(price, 0.5) &&
                    (static_cast<double>(price) <= gain * kWorkerPaybackSeconds ||
                     static_cast<double>(price) <= income * kWorkerSeconds || price <= 20000u)) {
                    return Do(actions::Automate{where, building->m_Index, actions::Payment::Gold});
                }
            }
        }
        for (const auto& location : m_Game.m_AllLocations) {
            const L where = location->GetLocationType();
            for (const P product : m_Db.GetProductListForDepartment(where)) {
                if (m_Game.HasRecipe(product)) {
                    continue;
                }
                const std::uint64_t price = m_Db.GetProductRecipePrice(product);
                const double gain =
                    std::max(0.0, m_Planner.Rate(product) - m_Planner.BestRate(where)) *
                    static_cast<double>(location->GetSlotCount());
                // A recipe that feeds a craft pays through the craft; it is bought when cheap.
                if (spare(price, 0.6) && (Pays(price, gain) || price * 4 <= m_Game.GetMoney())) {
                    return Do(actions::BuyRecipe{product});
                }
                break; // recipes open in order
            }
        }
        // Slots where a coin buys the most; money that would only lie idle buys some too.
        L bestSlot = L::None;
        double bestValue = 0.0;
        for (const auto& location : m_Game.m_AllLocations) {
            const L where = location->GetLocationType();
            auto price = static_cast<std::uint64_t>(std::max(m_Db.GetBuildingPrice(where), 0));
            // Four taps a second keep a few manual buildings going; any more need a worker.
            const auto manual =
                std::count_if(location->m_AllBuildings.begin(), location->m_AllBuildings.end(),
                              [](const auto& building) { return building->IsManual(); });
            if (manual >= BotTaps::kTapsPerSecond) {
                price += m_Db.GetAutomationPrice(where);
            }
            const double gain = m_Planner.SlotGain(where);
            const double value = gain / static_cast<double>(std::max<std::uint64_t>(price, 1));
            if (spare(price, 0.4) && (Pays(price, gain) || spare(price, 0.05)) &&
                value > bestValue) {
                bestSlot = where;
                bestValue = value;
            }
        }
        if (bestSlot != L::None) {
            return Do(actions::BuyBuilding{bestSlot});
        }
        // Room for the homestead's next goods besides the running chains, or a cheap extension.
        std::int64_t hoard = 0;
        for (const auto& [product, count] : m_Homestead.Needs()) {
            hoard += count;
        }
        const bool tight =
            m_Game.m_StorageUsed * 10 >= m_Game.GetStorage() * 7 || hoard * 2 > m_Game.GetStorage();
        if ((tight && Afford(storagePrice, 0.5)) ||
            (m_RoomForNight && Afford(storagePrice, 0.35)) || Afford(storagePrice * 20, 1.0)) {
            return Do(actions::BuyStorage{});
        }
        return false;
    }

    GameHost& m_Session;
    Gameplay& m_Game;
    Database& m_Db;
    const BotOptions& m_Options;
    engine::TimePoint m_Start;
    std::vector<BotMilestone> m_Milestones;
    std::set<std::string> m_Reached;
    engine::TimePoint m_RoundStart = engine::Clock::UtcNow();
    bool m_Won = false;
    // Active play at the start of this round, and whether it has reached the Jeweler.
    double m_RoundPlayStart = 0.0;
    bool m_Climbed = false;
    double m_MadeActive = 0.0;
    bool m_RoomForNight = false;
    double m_SessionLeft = 0.0;
    BotMeasures& m_Measures;
    VideoWatcher m_Watcher;
    ChainPlanner m_Planner;
    BotHomestead m_Homestead{m_Session, m_Planner};
    BotTaps m_Taps;
    BotBoosts m_Boosts{m_Session};
    BotQuests m_Quests{m_Session};
    // Money earned by selling, in total and as it stood at each of the last decisions.
    static constexpr std::size_t kIncomeWindow = 300;
    double m_EarnedTotal = 0.0;
    double m_SoldValue = 0.0;
    std::deque<double> m_Window;
};

std::string Hours(double seconds)
{
    const auto minutes = static_cast<std::int64_t>(seconds / 60.0);
    return fmt::format("{}:{:02}", minutes / 60, minutes % 60);
}

} // namespace

BalanceBot::BalanceBot(BotOptions options) : m_Options(std::move(options)) {}

std::vector<BotMilestone> BalanceBot::Run()
{
    const engine::TimePoint start{std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} +
                                  std::chrono::hours(8)};
    GameHostOptions host;
    host.seed = m_Options.seed;
    host.now = start;
    host.frameSeconds = m_Options.frameSeconds;
    if (!m_Options.catalogueFolder.empty()) {
        host.catalogueFolder = m_Options.catalogueFolder;
    }
    if (m_Options.watchVideos) {
        // A video is always there to watch, and the player watches it to the end.
        engine::Services::SetRewardedVideo(
            0, std::make_unique<engine::testing::ScriptedRewardedVideo>());
    }
    GameHost session(host);
    m_Measures = BotMeasures{};
    Player player(session, m_Options, start, m_Measures);
    const double active = m_Options.activeHoursPerDay * 3600.0;
    const double away = m_Options.awayHoursPerDay * 3600.0;
    for (int day = 0; day < m_Options.days && !player.Done(); ++day) {
        const double share = std::min(1.0, m_Options.days - day);
        player.PlayActive(active * share, day);
        if (!player.Done() && day + 1.0 < m_Options.days) {
            player.BeAway(away, day);
        }
    }
    auto milestones = player.Milestones();
    if (m_Options.watchVideos) {
        engine::Services::SetRewardedVideo(0, nullptr);
    }
    return milestones;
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
