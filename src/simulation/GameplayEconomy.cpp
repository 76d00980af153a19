// The player's holdings and every transaction on them. Buying operations do not check
// affordability: the calling screen compares price and holdings first.
#include "boosts/QuickBoost.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using RewardType = BoostBase::RewardType;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// Results beyond the 32-bit range stop at its limits, because casting them directly would be
// undefined.
std::int32_t NearestEven(float value)
{
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Only NaN differs from itself. It has to be caught here, since clamp would let it through to
    // the cast.
    if (!(rounded == rounded)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp<double>(rounded,
                                                        std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

// Tests against the list's real length rather than the catalogue's product count, so an empty or
// short list simply has no such product.
bool InRange(Database::Products product, const std::vector<std::int32_t>& list)
{
    const auto value = static_cast<std::int64_t>(product);
    return value >= 0 && value < static_cast<std::int64_t>(list.size());
}

// Money is unsigned; subtractions that callers have checked still never wrap.
void Subtract(std::uint64_t& money, std::uint64_t amount)
{
    money = amount > money ? 0 : money - amount;
}

// Nor do additions: a purse at the top of the type stays full rather than emptying.
void Add(std::uint64_t& money, std::uint64_t amount)
{
    // Compares with the room that is left, because a sum formed first would already have wrapped.
    money = amount > std::numeric_limits<std::uint64_t>::max() - money
                ? std::numeric_limits<std::uint64_t>::max()
                : money + amount;
}

} // namespace

// None counts as a default here, so whoever needs it to mean "no location" must test for it first.
bool Gameplay::IsDefaultDepartment(LocationTypes location)
{
    switch (location) {
    case LocationTypes::None:
    case LocationTypes::City:
    case LocationTypes::Castle:
    case LocationTypes::Princess:
    case LocationTypes::Homestead:
    case LocationTypes::Merchant:
        return true;
    default:
        return false;
    }
}

bool Gameplay::OwnsLocation(LocationTypes location) const
{
    // Has to come before the default test, which would report None as owned.
    if (location == LocationTypes::None) {
        return false;
    }
    if (IsDefaultDepartment(location)) {
        return true;
    }
    // Any other location is owned exactly when it has a Location object, which
    // UnlockLocationForPlayer or a load creates.
    return GetLocation(location) != nullptr;
}

bool Gameplay::IsBaseProduct(Products product)
{
    const auto value = static_cast<std::int32_t>(product);
    // The first product in each group of four: 1, 5, 9 and so on. HasRecipe treats these as known
    // without a purchase. The lower bound keeps out None, which is 0.
    return value >= 1 && value < Database::sProductCount && (value - 1) % 4 == 0;
}

void Gameplay::ModifyMoney(std::int32_t change)
{
    if (change > 0) {
        Add(m_Money, static_cast<std::uint64_t>(change));
    } else {
        // Negated in 64 bits, since the lowest 32-bit value has no positive counterpart in 32
        // bits.
        Subtract(m_Money, static_cast<std::uint64_t>(-static_cast<std::int64_t>(change)));
    }
}

void Gameplay::SpendMoney(std::uint64_t amount)
{
    Subtract(m_Money, amount);
}

// An amount of 0 raises no event but still refreshes the display of money and storage.
void Gameplay::ReceiveInvestment(std::uint32_t amount)
{
    Add(m_Money, amount);
    if (amount > 0) {
        m_Events.MoneyEarned.Raise(amount);
    }
    RefreshMoneyAndStorage();
}

std::uint32_t Gameplay::GetBagOfGoldBoostValue() const
{
    return m_BoostsAndUpgrades.GetBagOfGoldBoostValue();
}

// Scales the base storage plus a fixed 100. With m_Storage at 100 and homestead level 0 that is
// 200 * 1.1 = 220.
std::int32_t Gameplay::ComputeStorage() const
{
    const std::int64_t base = static_cast<std::int64_t>(m_Storage) + 100;
    return NearestEven(GetStorageModifier() * static_cast<float>(base));
}

float Gameplay::GetStorageModifier() const
{
    // Level -1 gives a factor of 1.0, and each level above it adds 0.1, so level 4 gives 1.5.
    return static_cast<float>(m_Questions.HomesteadLevel() + 1) * 0.1f + 1.0f;
}

std::string Gameplay::GetStorageUsageString() const
{
    return engine::NumberFormat::N0(m_StorageUsed) + "/" + engine::NumberFormat::N0(GetStorage());
}

// Prices the next extension, numbered k from the extensions already bought. With 200 in storage
// and 50 per extension, n is 2 and k is 3, so the price before boosts and rounding is 450 * 10 =
// 4500.
std::int32_t Gameplay::GetStoragePrice() const
{
    static constexpr std::array<std::int32_t, 8> kPrices{175,  275,  450,  1000,
                                                         3000, 4500, 6000, 7500};
    std::int64_t k = 1;
    if (m_StoragePerExtension > 0) {
        const std::int64_t n = (static_cast<std::int64_t>(m_Storage) - 100) / m_StoragePerExtension;
        k = n + 1;
        if (n < 0) {
            engine::log::Error("n is {} m_Storage {} m_StoragePerExtension {}", k, m_Storage,
                               m_StoragePerExtension);
            // Back to the first extension; a k below 1 would index in front of the table.
            k = 1;
        }
    } else {
        engine::log::Error("n is {} m_Storage {} m_StoragePerExtension {}", k, m_Storage,
                           m_StoragePerExtension);
    }
    float p = 0.0f;
    // The table covers the first eight extensions; beyond it the formula takes over.
    if (k <= 8) {
        p = static_cast<float>(kPrices[static_cast<std::size_t>(k - 1)] * 10);
    } else {
        const float last = 7500.0f;
        const float delta = 7500.0f - 6000.0f;
        const float j = static_cast<float>(k - 8);
        // j counts the extensions past the table. The base price is 91000 for j = 1, 108000 for j
        // = 2 and 126000 for j = 3: each increase is 1000 larger than the one before.
        p = 1000.0f * (j - 1.0f) * j / 2.0f + ((last + delta) * 10.0f + 1000.0f) +
            (delta * 10.0f + 1000.0f) * (j - 1.0f);
    }
    const float factor = m_BoostsAndUpgrades.GetPercentageModifier(RewardType::StoragePrices,
                                                                   LocationTypes::None, false);
    // The boosts' factor is already in, so the rounding applies to the price that is really
    // charged.
    return Database::RoundPrice(NearestEven(p * factor), true);
}

void Gameplay::BuyStorage()
{
    // Read before m_Storage grows; afterwards this would be the price of the following extension.
    const std::int32_t price = GetStoragePrice();
    m_Storage = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(m_Storage) + m_StoragePerExtension,
                               std::numeric_limits<std::int32_t>::max()));
    // A negative price would turn into a huge unsigned amount and empty the purse, so it counts as
    // 0.
    Subtract(m_Money, static_cast<std::uint64_t>(std::max(price, 0)));
    m_Events.Analytics.Raise("StorageSize", {{"storage", std::to_string(m_Storage)}});
    m_Events.Analytics.Raise("StorageUpgrade", {});
    RefreshMoneyAndStorage();
    SaveGameSoon();
}

// Adds for a positive count and takes for a negative one, moving only what is possible: with 95 of
// 100 used, adding 10 stores 5. The caller is not told how much was moved.
void Gameplay::AddProduct(Products product, std::int32_t count)
{
    if (!InRange(product, m_ProductsInStorage)) {
        return;
    }
    const std::int32_t capacity = GetStorage();
    // Full storage turns away additions only; a negative count goes on.
    if (count > 0 && m_StorageUsed >= capacity) {
        return;
    }
    if (static_cast<std::int64_t>(m_StorageUsed) + count > capacity) {
        count = capacity - m_StorageUsed;
    }
    std::int32_t& stored = m_ProductsInStorage[static_cast<std::size_t>(product)];
    // No more is taken than is there: with 3 stored, a count of -8 becomes -3. The comparison is
    // in 64 bits so that negating the lowest value cannot overflow.
    if (count < 0 && stored < -static_cast<std::int64_t>(count)) {
        count = -stored;
    }
    stored += count;
    // Changes by the same cut count as the product's own entry, which keeps it equal to the sum of
    // the list.
    m_StorageUsed += count;
    if (count > 0) {
        // Goes up by one per addition, however many units came in.
        ++m_StockRaises[static_cast<std::size_t>(product)];
    }
    RefreshMoneyAndStorage();
}

// Only looks and reserves nothing. A product without a record or without listed ingredients needs
// nothing, so the answer is true.
bool Gameplay::HasIngredientsFroProductInStorage(Products product) const
{
    if (m_Database == nullptr) {
        return true;
    }
    // Waiting buildings ask this at every step, so the record is looked up once.
    const ProductData* data = m_Database->GetProductData(product);
    if (data == nullptr || data->m_Ingredients.empty() || data->m_IngredientCount.empty()) {
        return true;
    }
    // Ingredient and amount belong together by index; an entry without a partner in the other list
    // is ignored.
    const std::size_t n = std::min(data->m_Ingredients.size(), data->m_IngredientCount.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (GetProductCountInStorage(data->m_Ingredients[i]) <
            static_cast<float>(data->m_IngredientCount[i])) {
            return false;
        }
    }
    return true;
}

// Money and the sold count are booked from count as given, so count must not exceed the stock.
void Gameplay::SellProduct(Products product, std::uint32_t count)
{
    if (!InRange(product, m_ProductsSold)) {
        return;
    }
    const std::uint32_t price =
        m_Database != nullptr ? m_Database->GetProductSalePrice(product) : 0;
    // Widened before multiplying, so the product of two 32-bit values always fits.
    const std::uint64_t earned = static_cast<std::uint64_t>(count) * price;
    Add(m_Money, earned);
    if (earned > 0) {
        m_Events.MoneyEarned.Raise(earned);
    }
    std::int32_t& sold = m_ProductsSold[static_cast<std::size_t>(product)];
    sold = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(sold) + count, INT32_MAX));
    // Capped before the sign change, because a larger unsigned count has no signed 32-bit value.
    AddProduct(product, -static_cast<std::int32_t>(std::min<std::uint32_t>(count, INT32_MAX)));
    SaveGameSoon();
}

std::int32_t Gameplay::GetProductSold(Products product) const
{
    return InRange(product, m_ProductsSold) ? m_ProductsSold[static_cast<std::size_t>(product)] : 0;
}

bool Gameplay::HasRecipe(Products product) const
{
    return IsBaseProduct(product) ||
           std::find(m_OwnedRecipes.begin(), m_OwnedRecipes.end(), product) != m_OwnedRecipes.end();
}

// Does not ask HasRecipe first, so call it only for a recipe that is not owned yet. Without a
// catalogue the recipe costs nothing.
void Gameplay::BuyRecipe(Products product)
{
    m_OwnedRecipes.push_back(product);
    Subtract(m_Money, m_Database != nullptr ? m_Database->GetProductRecipePrice(product) : 0);
    m_Events.Analytics.Raise("BoughtRecipe_" + std::string(Database::ProductTypeName(product)), {});
    SaveGameSoon();
}

std::int32_t Gameplay::GetSlotCountForLocation(LocationTypes location) const
{
    // A default department is owned without having a Location object, so ownership alone is not
    // enough and the pointer is tested again below.
    const Location* owned = OwnsLocation(location) ? GetLocation(location) : nullptr;
    return owned != nullptr ? owned->GetSlotCount() : 0;
}

std::int32_t Gameplay::GetAutomationCount(LocationTypes location) const
{
    const Location* owned = OwnsLocation(location) ? GetLocation(location) : nullptr;
    return owned != nullptr ? owned->GetAutomationCount() : 0;
}

// The location must already have its Location object: the price is taken first, and AddNewSlot
// adds nothing without one.
void Gameplay::BuyBuilding(LocationTypes location)
{
    const std::int32_t price = m_Database != nullptr ? m_Database->GetBuildingPrice(location) : 0;
    Subtract(m_Money, static_cast<std::uint64_t>(std::max(price, 0)));
    AddNewSlot(location);
    SaveGameSoon();
}

void Gameplay::AddNewSlot(LocationTypes location)
{
    Location* owned = GetLocation(location);
    if (owned == nullptr) {
        engine::log::Warning("[Gameplay] No location object for {}; no building added",
                             Database::LocationTypeName(location));
        return;
    }
    owned->AddNewBuilding();
    m_Events.BuildingBought.Raise(location);
    // Saves this location's record only; BuyBuilding asks for the save of the rest.
    SaveLocationRecord(*owned);
}

// Keeps a count for the whole game; the location serves only to tell listeners where it happened.
// No price is taken here.
void Gameplay::AddAutomation(LocationTypes location)
{
    ++m_BuildingsAutomated;
    SetBuildingsAutomatedInRecords(m_BuildingsAutomated);
    m_Events.BuildingAutomated.Raise(location);
    if (!IsCatchingUp()) {
        UpdateLocationStats();
    }
    SaveGameSoon();
}

// Gold unlocks the location within this call. Gems go through the wallet, and the unlock waits for
// its result.
void Gameplay::BuyLocation(LocationTypes location, bool paidWithGold)
{
    if (paidWithGold) {
        const std::int32_t price =
            m_Database != nullptr ? m_Database->GetLocationPrice(location) : 0;
        Subtract(m_Money, static_cast<std::uint64_t>(std::max(price, 0)));
        SaveHighFrequencyRecord();
        UnlockLocationForPlayer(location);
        return;
    }
    // Set before RemoveGems, because the callback that clears it may run inside that call.
    m_IsWaitingForLocationPurchase = true;
    const std::uint32_t gems =
        m_Database != nullptr ? m_Database->GetLocationPrice_Gems(location) : 5;
    RemoveGems(gems, GemSpendPurpose::Location, [this, location](GemSpendResult result) {
        m_IsWaitingForLocationPurchase = false;
        // A failed payment ends the waiting and changes nothing else.
        if (result == GemSpendResult::NoError) {
            UnlockLocationForPlayer(location);
        }
    });
}

void Gameplay::UnlockLocationForPlayer(LocationTypes location)
{
    // Default locations are always owned and a location is owned once: neither gets an object.
    if (IsDefaultDepartment(location) || !Database::IsProductionLocation(location) ||
        GetLocation(location) != nullptr) {
        engine::log::Warning("[Gameplay] {} cannot be unlocked again",
                             Database::LocationTypeName(location));
        return;
    }
    SetLocationOwnedInRecords(location);
    Location& created = CreateLocation(location);
    // Called directly rather than through AddNewSlot, which would also raise BuildingBought. The
    // record is saved after this, so it already contains the first building.
    created.AddNewBuilding();
    SaveLocationRecord(created);
    m_Events.LocationBought.Raise(location);
    RefreshMoneyAndStorage();
    SaveGameSoon();
    m_Events.UnlockEffect.Raise(location);
}

std::uint32_t Gameplay::GetPlayerGemCount() const
{
    return m_Wallet->GetGemCount();
}

void Gameplay::AddGems(std::uint32_t amount, GemSource source)
{
    m_Wallet->AddGems(amount, source);
    if (amount > 0) {
        m_Events.GemsEarned.Raise(amount);
    }
    // The records' gem count is the one a load believes: a grant is written whole at once, so
    // that a game killed now keeps it.
    SaveGame_Full();
}

void Gameplay::RemoveGems(std::uint32_t amount, GemSpendPurpose purpose,
                          const GemCallback& callback)
{
    m_Wallet->SpendGems(amount, purpose, [this, amount, &callback](GemSpendResult result) {
        // Runs before the full save below, so that whatever the payment unlocks is written
        // together with the spent gems.
        if (callback) {
            callback(result);
        }
        if (result == GemSpendResult::NoError) {
            m_Events.GemsSpent.Raise(amount);
            SaveGame_Full();
        }
    });
    // Raised whatever the result of the payment, as it stands outside the callback.
    m_Events.Analytics.Raise("GemSpending",
                             {{"purpose", std::to_string(static_cast<std::int32_t>(purpose))}});
}

bool Gameplay::AreRequirementsMet(const BoostBase::SRequirement& requirement,
                                  bool countDoneAsComplete) const
{
    return EvaluateRequirement(requirement, countDoneAsComplete);
}

bool Gameplay::HasRefreshAllUnlockedForLocation(LocationTypes location) const
{
    return m_BoostsAndUpgrades.HasRefreshAllUnlocked(location);
}

void Gameplay::QuickBoostActivated(const QuickBoost& quickBoost)
{
    m_Events.QuickBoostUsed.Raise();
    m_Events.Analytics.Raise(
        "QuickBoostActivated",
        {{"boostID", quickBoost.GetID()}, {"boostsUsed", std::to_string(m_QuickBoostsUsed)}});
}

void Gameplay::ActivatedBoost()
{
    ++m_QuickBoostsUsed;
    m_Events.QuestProgressDue.Raise();
    // The quests have just been told, so the wait for the next regular update starts over.
    m_QuestUpdateTimer = kQuestUpdateInterval;
}
