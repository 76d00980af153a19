/*
 * Carries out economy orders in two steps: Check reads the game and returns the first refusal that
 * applies, and Apply then changes the game. Apply does not repeat the ownership, slot or price
 * tests and uses locations and buildings directly, so Check has to pass on the same state first.
 * Orders aimed at one building share FindBuilding, and NeedGold and NeedGems compare prices with
 * what the player holds.
 */
#include "actions/EconomyActions.h"

#include "core/Database.h"
#include "simulation/Building.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"

#include <algorithm>
#include <limits>
#include <string>

namespace actions {

namespace {

std::string Name(LocationTypes location)
{
    return std::string(Database::LocationTypeName(location));
}

std::string Name(Products product)
{
    return std::string(Database::ProductTypeName(product));
}

Refusal NotEnoughGold(std::uint64_t price, std::uint64_t held)
{
    return {RefusalReason::NotEnoughGold, "not enough money: " + std::to_string(price) +
                                              " needed, " + std::to_string(held) + " held"};
}

Refusal NotEnoughGems(std::uint64_t price)
{
    return {RefusalReason::NotEnoughGems, "not enough gems: " + std::to_string(price) + " needed"};
}

// Holding exactly the price is enough: a price of 100 passes with 100 held and is refused with 99.
MaybeRefusal NeedGold(const Gameplay& game, std::uint64_t price)
{
    return game.GetMoney() < price ? MaybeRefusal(NotEnoughGold(price, game.GetMoney()))
                                   : std::nullopt;
}

MaybeRefusal NeedGems(const Gameplay& game, std::uint64_t price)
{
    return game.GetPlayerGemCount() < price ? MaybeRefusal(NotEnoughGems(price)) : std::nullopt;
}

// Without the clamp a negative price would wrap to a huge unsigned value: -1 would become
// 18446744073709551615 and could not be paid. It counts as 0 instead.
std::uint64_t NonNegative(std::int32_t price)
{
    return static_cast<std::uint64_t>(std::max(price, 0));
}

// Accepts 1 up to sProductCount - 1; zero, negative and larger values are no product.
bool IsProduct(Products product)
{
    const auto value = static_cast<std::int32_t>(product);
    return value > 0 && value < Database::sProductCount;
}

// The pointer is not tested, so the game needs its database before a price or product is looked up
// through here.
Database& Catalogue(const GameParts& parts)
{
    return *parts.game.GetDatabase();
}

} // namespace

// On success the result is empty and building points to the slot's building; on refusal building
// is null, whatever the caller passed in. A location that cannot be produced in, is not owned or
// yields no object gives the same NotOwned refusal.
MaybeRefusal FindBuilding(const GameParts& parts, LocationTypes location, std::int32_t slot,
                          Building*& building)
{
    building = nullptr;
    Location* owned = Database::IsProductionLocation(location) && parts.game.OwnsLocation(location)
                          ? parts.game.GetLocation(location)
                          : nullptr;
    if (owned == nullptr) {
        return Refusal{RefusalReason::NotOwned, Name(location) + " is not owned"};
    }
    building = owned->GetBuilding(slot);
    if (building == nullptr) {
        return Refusal{RefusalReason::NoSuchBuilding,
                       Name(location) + " has no building " + std::to_string(slot)};
    }
    return std::nullopt;
}

MaybeRefusal BuyLocation::Check(const GameParts& parts) const
{
    const Gameplay& game = parts.game;
    if (!Database::IsProductionLocation(location)) {
        return Refusal{RefusalReason::NotForSale, Name(location) + " cannot be bought"};
    }
    if (game.OwnsLocation(location)) {
        return Refusal{RefusalReason::AlreadyOwned, Name(location) + " is already owned"};
    }
    if (payment == Payment::Gems) {
        // The pending flag only holds back gem purchases; a purchase with gold goes on to its
        // price test.
        if (Gameplay::m_IsWaitingForLocationPurchase) {
            return Refusal{RefusalReason::PaymentPending, "a gem payment is still pending"};
        }
        return NeedGems(game, Catalogue(parts).GetLocationPrice_Gems(location));
    }
    return NeedGold(game, NonNegative(Catalogue(parts).GetLocationPrice(location)));
}

void BuyLocation::Apply(const GameParts& parts) const
{
    parts.game.BuyLocation(location, payment == Payment::Gold);
}

MaybeRefusal BuyBuilding::Check(const GameParts& parts) const
{
    if (!Database::IsProductionLocation(location) || !parts.game.OwnsLocation(location)) {
        return Refusal{RefusalReason::NotOwned, Name(location) + " is not owned"};
    }
    // A price out of the table's range means no further building is offered.
    const std::int32_t price = Catalogue(parts).GetBuildingPrice(location);
    if (price < 0) {
        return Refusal{RefusalReason::NotForSale, Name(location) + " has no building for sale"};
    }
    // Negative prices were refused above, so this only converts the type. A price of 0 passes with
    // any balance.
    return NeedGold(parts.game, NonNegative(price));
}

void BuyBuilding::Apply(const GameParts& parts) const
{
    parts.game.BuyBuilding(location);
}

MaybeRefusal SelectProduct::Check(const GameParts& parts) const
{
    Building* building = nullptr;
    if (auto refused = FindBuilding(parts, location, slot, building)) {
        return refused;
    }
    // None names no product, so the location and recipe tests do not apply; only the building has
    // to exist.
    if (product == Products::None) {
        return std::nullopt;
    }
    // The range test comes first, so GetProductLocation is not asked about a value outside the
    // product range.
    if (!IsProduct(product) || Catalogue(parts).GetProductLocation(product) != location) {
        return Refusal{RefusalReason::WrongLocation,
                       Name(product) + " is not made in " + Name(location)};
    }
    if (!parts.game.HasRecipe(product)) {
        return Refusal{RefusalReason::RecipeMissing,
                       "the recipe of " + Name(product) + " is not owned"};
    }
    return std::nullopt;
}

void SelectProduct::Apply(const GameParts& parts) const
{
    parts.game.GetLocation(location)->GetBuilding(slot)->SelectProduct(product);
}

MaybeRefusal BuyRecipe::Check(const GameParts& parts) const
{
    const Gameplay& game = parts.game;
    if (!IsProduct(product)) {
        return Refusal{RefusalReason::NotForSale, "there is no product " + Name(product)};
    }
    if (game.HasRecipe(product)) {
        return Refusal{RefusalReason::AlreadyOwned, "the recipe is already owned"};
    }
    // Recipes open in their location's order, as the building window offers them.
    const Database& db = Catalogue(parts);
    const auto list = db.GetProductListForDepartment(db.GetProductLocation(product));
    // Starts at 1 because the first product has no predecessor. Only the direct predecessor
    // counts: in a list A, B, C with only A owned, C is refused with "unlock B first" while B goes
    // on to the price test.
    for (std::size_t k = 1; k < list.size(); ++k) {
        if (list[k] == product && !game.HasRecipe(list[k - 1])) {
            return Refusal{RefusalReason::RecipeOrder, "unlock " + Name(list[k - 1]) + " first"};
        }
    }
    return NeedGold(game, db.GetProductRecipePrice(product));
}

void BuyRecipe::Apply(const GameParts& parts) const
{
    parts.game.BuyRecipe(product);
}

MaybeRefusal Automate::Check(const GameParts& parts) const
{
    Building* building = nullptr;
    if (auto refused = FindBuilding(parts, location, slot, building)) {
        return refused;
    }
    // Tested before the price, so an automated building is reported as such even when the player
    // could not pay.
    if (!building->IsManual()) {
        return Refusal{RefusalReason::AlreadyAutomated, "the building is already automated"};
    }
    if (payment == Payment::Gems) {
        return NeedGems(parts.game, Catalogue(parts).GetAutomationPrice_Gems(location));
    }
    return NeedGold(parts.game, Catalogue(parts).GetAutomationPrice(location));
}

void Automate::Apply(const GameParts& parts) const
{
    Gameplay& game = parts.game;
    Building* building = game.GetLocation(location)->GetBuilding(slot);
    const LocationTypes where = location;
    // Both ways of paying end in these two steps. With gems they run only when the spend reports
    // NoError, so a failed spend leaves the building manual.
    const auto hire = [&game, where, building] {
        game.AddAutomation(where);
        building->MakeMachine();
    };
    if (payment == Payment::Gems) {
        game.RemoveGems(Catalogue(parts).GetAutomationPrice_Gems(location),
                        identifiers::GemSpendPurpose::Automation, [&hire](GemSpendResult result) {
                            if (result == GemSpendResult::NoError) {
                                hire();
                            }
                        });
        return;
    }
    game.SpendMoney(Catalogue(parts).GetAutomationPrice(location));
    game.SaveHighFrequencyRecord();
    hire();
}

// Only a building with a selected product is required. An automated building is not refused here;
// what the press does is left to the building.
MaybeRefusal Tap::Check(const GameParts& parts) const
{
    Building* building = nullptr;
    if (auto refused = FindBuilding(parts, location, slot, building)) {
        return refused;
    }
    if (building->GetProduct() == Products::None) {
        return Refusal{RefusalReason::NoProductSelected, "the building has no product selected"};
    }
    return std::nullopt;
}

// Passing Check does not promise an effect: the result is the building's own answer to the press.
bool Tap::Apply(const GameParts& parts) const
{
    return parts.game.GetLocation(location)->GetBuilding(slot)->OnManual_ButtonPressed();
}

MaybeRefusal RefreshWorker::Check(const GameParts& parts) const
{
    Building* building = nullptr;
    if (auto refused = FindBuilding(parts, location, slot, building)) {
        return refused;
    }
    // The reverse of the test in Automate: there a manual building is required, here an automated
    // one.
    if (building->IsManual()) {
        return Refusal{RefusalReason::NotAutomated, "the building is not automated"};
    }
    return std::nullopt;
}

bool RefreshWorker::Apply(const GameParts& parts) const
{
    return parts.game.GetLocation(location)->GetBuilding(slot)->OnWorkerWakeUp_ButtonPressed(true,
                                                                                             true);
}

MaybeRefusal RefreshAll::Check(const GameParts& parts) const
{
    if (!Database::IsProductionLocation(location) || !parts.game.OwnsLocation(location)) {
        return Refusal{RefusalReason::NotOwned, Name(location) + " is not owned"};
    }
    // Only ownership and the unlock count. A location whose buildings are all manual passes too,
    // and Apply then wakes nobody.
    if (!parts.game.HasRefreshAllUnlockedForLocation(location)) {
        return Refusal{RefusalReason::Locked, "refresh-all is not unlocked in " + Name(location)};
    }
    return std::nullopt;
}

void RefreshAll::Apply(const GameParts& parts) const
{
    // Manual buildings are skipped, as RefreshWorker refuses them. The answers of the single
    // wake-ups are dropped, so the caller does not learn how many had an effect.
    for (const auto& building : parts.game.GetLocation(location)->m_AllBuildings) {
        if (!building->IsManual()) {
            building->OnWorkerWakeUp_ButtonPressed(false, false);
        }
    }
}

MaybeRefusal BuyStorage::Check(const GameParts& parts) const
{
    return NeedGold(parts.game, NonNegative(parts.game.GetStoragePrice()));
}

void BuyStorage::Apply(const GameParts& parts) const
{
    parts.game.BuyStorage();
}

MaybeRefusal Sell::Check(const GameParts& parts) const
{
    if (!IsProduct(product)) {
        return Refusal{RefusalReason::NothingInStorage, "there is no product " + Name(product)};
    }
    // Storage counts can be fractional, and less than one whole unit, such as 0.9, counts as
    // nothing to sell. An unset count means everything; an explicit 0 is refused.
    if (parts.game.GetProductCountInStorage(product) < 1.0f || (count && *count == 0)) {
        return Refusal{RefusalReason::NothingInStorage, "no " + Name(product) + " to sell"};
    }
    return std::nullopt;
}

// Returns the number sold, which can be less than was asked for. With 7.8 stored the cast gives 7,
// so a count of 10 sells 7, a count of 3 sells 3 and an unset count sells 7.
std::uint32_t Sell::Apply(const GameParts& parts) const
{
    const auto stored = static_cast<std::uint32_t>(parts.game.GetProductCountInStorage(product));
    const std::uint32_t sold = std::min(stored, count.value_or(stored));
    parts.game.SellProduct(product, sold);
    return sold;
}

// A grant has no price and no owner to test, so it is never refused.
MaybeRefusal Grant::Check(const GameParts& /*parts*/) const
{
    return std::nullopt;
}

void Grant::Apply(const GameParts& parts) const
{
    // Money and gems are independent: one grant can carry both, and an amount of zero makes no
    // call to the game.
    if (money > 0) {
        parts.game.ReceiveInvestment(money);
    }
    if (gems > 0) {
        parts.game.AddGems(gems, GemSource::NotSet);
    }
}

} // namespace actions
