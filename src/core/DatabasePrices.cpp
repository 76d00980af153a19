// The catalogue's price and time formulas. Single-precision arithmetic in the order the balance
// sheet states it, ties to even: every rounding matters to the displayed prices.
#include "core/Database.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using RewardType = CatalogueModifiers::RewardType;

std::int32_t ClampToInt32(double value)
{
    // Only NaN differs from itself. std::clamp would let it through, and converting it to an
    // integer is undefined.
    if (!(value == value)) {
        return 0;
    }
    // A double holds both 32-bit limits exactly, so clamping first keeps the cast in range: 3e9
    // becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<double>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Nearest integer, a tie going to the even neighbour.
std::int32_t NearestEven(float value)
{
    // std::nearbyint follows the current rounding mode, whose default sends ties to even: 2.5
    // gives 2 and 3.5 gives 4. Changing that mode would change prices.
    return ClampToInt32(std::nearbyint(static_cast<double>(value)));
}

std::int32_t Floor(float value)
{
    return ClampToInt32(std::floor(static_cast<double>(value)));
}

} // namespace

namespace {

// No context and a context without modifiers both give null, which the helpers below turn into
// neutral values.
const CatalogueModifiers* Modifiers(const Database& db)
{
    const CatalogueContext* context = db.GetContext();
    return context != nullptr ? context->GetModifiers() : nullptr;
}

// A factor to multiply by, so neutral is 1. Callers pass LocationTypes::None for a factor not tied
// to one location.
float Percentage(const Database& db, RewardType type, Database::LocationTypes location)
{
    const CatalogueModifiers* modifiers = Modifiers(db);
    return modifiers != nullptr ? modifiers->GetPercentageModifier(type, location, false) : 1.0f;
}

// An amount to add, so neutral is 0. Products::None asks for the amount not tied to one product.
std::int32_t Flat(const Database& db, RewardType type, Database::Products product)
{
    const CatalogueModifiers* modifiers = Modifiers(db);
    return modifiers != nullptr ? modifiers->GetFlatModifier(type, product) : 0;
}

} // namespace

std::int32_t Database::RoundPrice(std::int32_t price, bool roundDown)
{
    // Negative prices leave here too, so the remainder below is never negative.
    if (price < 50) {
        return price;
    }
    std::int64_t step = 10000;
    if (price < 500) {
        step = 5;
    } else if (price < 5000) {
        step = 50;
    } else if (price < 10000) {
        step = 500;
    } else if (price < 100000) {
        step = 1000;
    }
    // Rounding up adds a step even to an exact multiple: 487 becomes 490, but 100 becomes 105. The
    // 64-bit type gives room for that step near the top of the range, where 2147483647 would reach
    // 2147490000 before the final limit.
    std::int64_t result = price - price % step;
    if (!roundDown) {
        result += step;
    }
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(result, std::numeric_limits<std::int32_t>::max()));
}

// Multiplies ten times the base value by the department's factor, the general factor and the stamp
// factor, then rounds up. A base of 12 with factors 1.5 and 1 and five stamps goes 120, 180, 198
// and ends at 200.
std::uint32_t Database::GetProductSalePrice(Products product) const
{
    const ProductData* data = GetProductData(product);
    if (data == nullptr) {
        return 0;
    }
    // Widened before the multiplication, since ten times a large base value can exceed 32 bits.
    const float a = static_cast<float>(static_cast<std::int64_t>(data->m_ProductSalePrice) * 10);
    const float b = Percentage(*this, RewardType::SalesPrice, data->m_Department) * a;
    const float c = Percentage(*this, RewardType::SalesPrice, LocationTypes::None) * b;
    const std::int32_t stamps = m_Context != nullptr ? m_Context->GetPunchCardStampLevel() : 0;
    // Each stamp adds two percent, so five stamps give 1.1.
    const float factor = stamps != 0 ? static_cast<float>(2 * stamps + 100) / 100.0f : 1.0f;
    const float d = factor * c;
    // Negative results become 0 before the cast, which would otherwise wrap them to huge prices.
    return static_cast<std::uint32_t>(std::max(0, RoundPrice(NearestEven(d), false)));
}

// The flat modifiers are percentage points off the price, the product's own and the general ones
// added together. A price of 999 with 10 and 15 points off keeps a share of 0.75, floors to 749
// and rounds down to 700.
std::uint32_t Database::GetProductRecipePrice(Products product) const
{
    const ProductData* data = GetProductData(product);
    if (data == nullptr) {
        return 0;
    }
    const std::int32_t a = Flat(*this, RewardType::RecipeCost, product);
    const std::int32_t b = Flat(*this, RewardType::RecipeCost, Products::None);
    // A discount of 100 points or more stops at a price of 1. The sum is widened so that two large
    // modifiers cannot overflow.
    if (static_cast<std::int64_t>(a) + b >= 100) {
        return 1;
    }
    const float share = static_cast<float>(100 - static_cast<std::int64_t>(a) - b) / 100.0f;
    const std::int32_t x = Floor(share * static_cast<float>(data->m_RecipePrice));
    // A known product costs at least 1, even with a recipe price of 0; the 0 above is returned
    // just for a missing record.
    return static_cast<std::uint32_t>(std::max(RoundPrice(x, true), 1));
}

float Database::GetProductionTime(Products product) const
{
    const ProductData* data = GetProductData(product);
    if (data == nullptr) {
        return 1.0f;
    }
    const CatalogueModifiers* modifiers = Modifiers(*this);
    const float speed =
        modifiers != nullptr ? modifiers->GetProductionSpeedModifier(data->m_Department) : 1.0f;
    // The modifier scales the time, so values below 1 make production faster. The result stays at
    // one second or more.
    const float time = speed * static_cast<float>(data->m_ProductionTime);
    return std::max(time, 1.0f);
}

std::int32_t Database::GetProductionCount(Products product) const
{
    const CatalogueModifiers* modifiers = Modifiers(*this);
    // Modifiers add whole units to a base of one. The product's record is not consulted.
    return 1 + (modifiers != nullptr ? modifiers->GetProductionOutputModifier(product) : 0);
}

std::int32_t Database::GetBuildingPrice(LocationTypes location) const
{
    const DepartmentPriceTable* table = GetPriceTableForLocation(location);
    if (table == nullptr) {
        engine::log::Error("[Database] Could not find price table for department '{}'",
                           GetLocationName(location));
        return 0;
    }
    const std::int32_t owned =
        m_Context != nullptr ? m_Context->GetSlotCountForLocation(location) : 0;
    // Default buildings do not use up table entries: four owned with one default reads index 3.
    // Owning fewer than the default gives a negative index and thus a price of 0.
    const std::int32_t p = table->GetBuildingPrice(owned - GetDefaultBuildingCount(location));
    const float x = static_cast<float>(p) * Percentage(*this, RewardType::BuildingCosts, location) *
                    Percentage(*this, RewardType::BuildingCosts, LocationTypes::None);
    // Rounds before multiplying by five, so 999 becomes 950 and then 4750. The automation price
    // multiplies first and gets 4950 from the same entry. The product is formed in double and
    // clamped because it can exceed 32 bits.
    return ClampToInt32(static_cast<double>(RoundPrice(Floor(x), true)) * 5.0);
}

std::uint32_t Database::GetAutomationPrice(LocationTypes location) const
{
    const DepartmentPriceTable* table = GetPriceTableForLocation(location);
    if (table == nullptr) {
        engine::log::Error("[Database] Could not find price table for department '{}'",
                           GetLocationName(location));
        return 0;
    }
    const std::int32_t n = m_Context != nullptr ? m_Context->GetAutomationCount(location) : 0;
    // Held in 64 bits so that the multiplication by five cannot overflow.
    const std::int64_t p = table->GetAutomationPrice(n);
    const float x =
        static_cast<float>(p * 5) * Percentage(*this, RewardType::AutomationCosts, location);
    return static_cast<std::uint32_t>(std::max(0, RoundPrice(Floor(x), true)));
}

std::uint32_t Database::GetAutomationPrice_Gems(LocationTypes location) const
{
    const std::int32_t n = m_Context != nullptr ? m_Context->GetAutomationCount(location) : 0;
    // One gem plus a tenth of the count, ties to even: 5 automations cost 1 gem, while 15 and 25
    // both cost 3.
    return static_cast<std::uint32_t>(NearestEven(static_cast<float>(n) / 10.0f) + 1);
}

std::int32_t Database::GetLocationPrice(LocationTypes location) const
{
    const DepartmentData* data = GetDepartmentData(location);
    return data != nullptr ? RoundPrice(data->m_DepartmentPrice, true) : 0;
}

std::uint32_t Database::GetLocationPrice_Gems(LocationTypes location) const
{
    switch (location) {
    case LocationTypes::Farm:
        return 5;
    case LocationTypes::Lumberyard:
        return 1;
    case LocationTypes::Blacksmith:
        return 20;
    case LocationTypes::Furnace:
        return 15;
    case LocationTypes::Jeweler:
        return 35;
    case LocationTypes::Workshop:
        return 30;
    case LocationTypes::Quarry:
        return 10;
    case LocationTypes::Mine:
        return 25;
    default:
        break;
    }
    engine::log::Error("No gem price set up for this location {}", GetLocationNameRaw(location));
    return 5;
}

float Database::GetAutomationDurationInSecs() const
{
    const std::int32_t minutes = Flat(*this, RewardType::AutomationDuration, Products::None);
    // Ten minutes as a base, plus the modifier's minutes in seconds: 5 extra minutes give 900.5.
    return static_cast<float>(600 + 60 * static_cast<std::int64_t>(minutes)) + 0.5f;
}

std::int32_t Database::GetBoostDurationInMin() const
{
    return 15 + Flat(*this, RewardType::QuickBoostDuration, Products::None);
}
