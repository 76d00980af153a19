/*
 * Turns the game's current modifiers into the text entries that the upgrades screen lists.
 * BuildGroups wraps the game and the database in one Reader, lets GeneralEntries fill the first
 * group and then asks LocationEntries about each production location. That call fills the entries
 * and also reports whether the location has a change of its own, which decides if the group is
 * kept. The results are plain strings in the returned groups, so the screen has to build them
 * again to show newer values.
 */
#include "ui/screens/castle/UpgradeValues.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "engine/NumberFormat.h"
#include "simulation/Gameplay.h"

#include <cmath>
#include <fmt/format.h>

namespace upgrade_values {
namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using RewardType = BoostBase::RewardType;

// Used for the percentages in brackets, which read better without decimals: 12.5 becomes "12" and
// 13.5 becomes "14".
std::string Nearest(float x)
{
    // nearbyint rounds to the nearest with ties to even under the default mode.
    return std::to_string(static_cast<long long>(std::nearbyint(x)));
}

std::string Money(std::uint64_t money)
{
    return Gameplay::FormatMoneyString(money, false);
}

// Reads the game's modifiers once per entry; all values are the ones the prices use.
class Reader {
public:
    // Holds references to the game and the database, so a Reader must not outlive either;
    // BuildGroups keeps it on its own stack.
    Reader(const Gameplay& game, const Database& database, bool markers)
        : m_Game(game), m_Database(database), m_Markers(markers)
    {
    }

    // Despite the short name this is a factor, not a percentage: 1.0 means unchanged, and callers
    // multiply by 100 for display.
    float Pct(RewardType type, LocationTypes location) const
    {
        return m_Game.m_BoostsAndUpgrades.GetPercentageModifier(type, location);
    }
    std::int32_t Flat(RewardType type, Products product) const
    {
        return m_Game.m_BoostsAndUpgrades.GetFlatModifier(type, product);
    }
    float PunchCardFactor() const
    {
        const std::int32_t stamps = m_Game.GetPunchCardStampLevel();
        // Each stamp level adds two points to sale prices: level 5 gives (10 + 100) / 100 = 1.1.
        return stamps != 0 ? static_cast<float>(2 * stamps + 100) / 100.0f : 1.0f;
    }
    std::string Highlight(const std::string& text) const
    {
        // The colour tags are markup inside the label's text, so they must stay off wherever the
        // text is to be spoken.
        return m_Markers ? "[00FF00]" + text + "[-]" : text;
    }
    SUpgrade Entry(const std::string& sprite, const std::string& key, std::string text) const
    {
        // The colon belongs to the name here, so that name and text can simply be joined into one
        // spoken phrase.
        return {sprite, Localization::Get(key) + ": ", std::move(text)};
    }
    // A factor that is better when above 1 (prices the player gets) or below (prices paid).
    std::string FactorText(float factor, bool betterAbove) const
    {
        // With betterAbove, 1.32 reads as a highlighted "132%"; for a price paid, 0.85 reads as a
        // highlighted "85%". A factor of exactly 1 gets the plain text.
        const bool better = betterAbove ? factor > 1.0f : factor < 1.0f;
        return better ? Highlight(Percent(factor)) : "100%";
    }

    const Gameplay& m_Game;
    const Database& m_Database;
    bool m_Markers;
};

// The order of the calls to push_back is the order on screen. Entries without a change are added
// too, with their base text and no highlight.
std::vector<SUpgrade> GeneralEntries(const Reader& r)
{
    const Database& db = r.m_Database;
    const Gameplay& game = r.m_Game;
    std::vector<SUpgrade> entries;

    const std::int32_t capacity = game.GetStorage();
    const float s = game.GetStorageModifier();
    const std::string capacityText = engine::NumberFormat::N0(capacity);
    entries.push_back(
        r.Entry(db.m_StorageIconName, "StorageSpace",
                s > 1.0f ? r.Highlight(capacityText + " (+" + Nearest((s - 1.0f) * 100.0f) + "%)")
                         : capacityText));

    // One decimal is kept here because chest bonuses can be fractional: a factor of 1.125 gives
    // "+12.5%".
    const float c = r.Pct(RewardType::TreasureChestValue, LocationTypes::None);
    entries.push_back(
        r.Entry(db.m_PriceIconName, "TreasureChests",
                c > 1.0f ? r.Highlight(fmt::format("+{:.1f}%", (c - 1.0f) * 100.0f)) : "+0.00%"));

    // Ten minutes is the base the bonus is measured against. With a flat modifier of at least 1
    // and a duration of 900 seconds, m is 15 and the text is "15 min (+50%)".
    std::string automation = "10 min";
    if (r.Flat(RewardType::AutomationDuration, Products::None) >= 1) {
        const float m = game.m_BoostsAndUpgrades.GetAutomationDurationInSecs() / 60.0f;
        automation = r.Highlight(fmt::format("{:.0f} min (+", m) +
                                 Nearest((m / 10.0f - 1.0f) * 100.0f) + "%)");
    }
    entries.push_back(r.Entry(db.m_AutomationIconName, "AutomationDuration", automation));

    entries.push_back(r.Entry(db.m_QuickBoostIconName, "Boost_Slots_Count",
                              r.Highlight(std::to_string(Gameplay::GetQuickBoostSlotCount()))));

    // e is the number of minutes above the base of 10. A duration of 15 gives e = 5 and "15 min
    // (+50%)".
    const std::int32_t e = game.m_BoostsAndUpgrades.GetBoostDurationInMin() - 10;
    entries.push_back(
        r.Entry(db.m_TimeSpeedIconName, "QuickBoostDuration",
                e < 1 ? "10 min"
                      : r.Highlight(std::to_string(e + 10) + " min (+" +
                                    Nearest(static_cast<float>(e) / 10.0f * 100.0f) + "%)")));

    // The base value is 200. Testing v < 201 first also keeps the unsigned v - 200 from wrapping;
    // a value of 300 shows "+50%".
    const std::uint32_t v = game.GetBagOfGoldBoostValue();
    entries.push_back(r.Entry(
        db.m_PriceIconName, "BagOfGold_Value",
        v < 201 ? Money(v)
                : r.Highlight(Money(v) + " (+" +
                              Nearest(static_cast<float>(v - 200) * 100.0f / 200.0f) + "%)")));

    // The punch card multiplies the general sales bonus instead of adding to it: 1.2 with five
    // stamp levels is 1.2 * 1.1 = 1.32, shown as "132%".
    const float p = r.Pct(RewardType::SalesPrice, LocationTypes::None) * r.PunchCardFactor();
    entries.push_back(r.Entry(db.m_PriceIconName, "Sale_Prices", r.FactorText(p, true)));
    entries.push_back(
        r.Entry(db.m_StorageIconName, "Storage_Prices",
                r.FactorText(r.Pct(RewardType::StoragePrices, LocationTypes::None), false)));
    entries.push_back(
        r.Entry(db.m_BuildingIconName, "Building_Price",
                r.FactorText(r.Pct(RewardType::BuildingCosts, LocationTypes::None), false)));

    // Recipe discounts are whole percentage points, not factors, so 15 is written directly as
    // "-15%".
    const std::int32_t recipe = r.Flat(RewardType::RecipeCost, Products::None);
    entries.push_back(
        r.Entry(db.m_PriceIconName, "UnlockPrices",
                recipe < 1 ? "100%" : r.Highlight("-" + std::to_string(recipe) + "%")));
    return entries;
}

// The location's entries; false when nothing there differs from the base.
bool LocationEntries(const Reader& r, LocationTypes location, std::vector<SUpgrade>& entries)
{
    const Database& db = r.m_Database;
    bool changed = false;

    // The modifier scales time, so a smaller one means faster work: 0.5 is shown as 100 / 0.5 =
    // "200%". The test f > 0 keeps the division from meeting a zero.
    const float f = r.Pct(RewardType::ProductionSpeed, location);
    changed |= f < 1.0f;
    entries.push_back(
        r.Entry(db.m_TimeSpeedIconName, "ProductionSpeed",
                f < 1.0f && f > 0.0f ? r.Highlight(Nearest(100.0f / f) + "%") : "100%"));

    // The text shows the full product of location, general and punch card factors, while changed
    // looks at the location's factor alone. Mixing the general factor into that test would list
    // every production location as soon as one general bonus ran.
    const float own = r.Pct(RewardType::SalesPrice, location);
    changed |= own > 1.0f;
    const float p = own * r.Pct(RewardType::SalesPrice, LocationTypes::None) * r.PunchCardFactor();
    entries.push_back(r.Entry(db.m_PriceIconName, "Sale_Prices", r.FactorText(p, true)));

    // What acts on every location shows in the general group; a location's group is shown
    // for what acts on it alone.
    const float ownBuilding = r.Pct(RewardType::BuildingCosts, location);
    changed |= ownBuilding < 1.0f;
    const float b = ownBuilding * r.Pct(RewardType::BuildingCosts, LocationTypes::None);
    entries.push_back(r.Entry(db.m_BuildingIconName, "Building_Price", r.FactorText(b, false)));

    // The row depends on its text key being present; the changed flag is set either way.
    const float ownAutomation = r.Pct(RewardType::AutomationCosts, location);
    changed |= ownAutomation < 1.0f;
    const float a = ownAutomation * r.Pct(RewardType::AutomationCosts, LocationTypes::None);
    if (Localization::Exists("Automations_Name")) {
        entries.push_back(
            r.Entry(db.m_AutomationIconName, "Automations_Name", r.FactorText(a, false)));
    }

    const std::int32_t generalRecipe = r.Flat(RewardType::RecipeCost, Products::None);
    for (const Products product : db.GetProductListForDepartment(location)) {
        const std::string sprite = db.GetProductSpriteName(product);
        // k is the extra output on top of one unit, so a modifier of 2 shows "3".
        const std::int32_t k = r.Flat(RewardType::ProductionOutput, product);
        changed |= k >= 1;
        entries.push_back({sprite, db.GetProductName(product) + ": ",
                           k < 1 ? "1" : r.Highlight(std::to_string(k + 1))});
        // Base products get an output row but no unlock price row.
        if (Gameplay::IsBaseProduct(product)) {
            continue;
        }
        // Discount points add up: 10 for the product and 5 in general show as "(-15%)" beside the
        // database's recipe price. As above, the product's own points alone count as a change.
        const std::int32_t ownRecipe = r.Flat(RewardType::RecipeCost, product);
        changed |= ownRecipe >= 1;
        const std::int32_t recipe = ownRecipe + generalRecipe;
        const std::string price = Money(db.GetProductRecipePrice(product));
        entries.push_back(r.Entry(
            sprite, "UnlockPrice",
            recipe < 1 ? price : r.Highlight(price + " (-" + std::to_string(recipe) + "%)")));
    }
    return changed;
}

} // namespace

// The format rounds to the nearest whole number instead of cutting off: 1.256 becomes "126%".
std::string Percent(float factor)
{
    return fmt::format("{:.0f}%", factor * 100.0f);
}

// The general group is pushed unconditionally and comes first; UpgradesScreen relies on that when
// it opens the first group it builds.
std::vector<Group> BuildGroups(const Gameplay& game, const Database& database, bool markers)
{
    const Reader reader(game, database, markers);
    std::vector<Group> groups;
    groups.push_back(
        {LocationTypes::None, Localization::Get("General_Upgrades"), GeneralEntries(reader)});
    for (int l = 1; l < DatabaseIdentifiers::sLocationCount; ++l) {
        const auto location = static_cast<LocationTypes>(l);
        if (!DatabaseIdentifiers::IsProductionLocation(location)) {
            continue;
        }
        Group group{location, database.GetLocationName(location), {}};
        // The entries have to be built before the group can be judged, as the same pass finds the
        // changes. A location that is neither changed nor owned is dropped with its entries.
        const bool changed = LocationEntries(reader, location, group.m_Entries);
        if (changed || game.OwnsLocation(location)) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

} // namespace upgrade_values
