/*
 * Passes what the boosts ask and report on to one Gameplay. Questions about holdings and progress
 * go straight to the controller, while names, sprites, quests and product locations come from its
 * database. That database is fetched anew on each call and may be null, so each lookup has its own
 * fallback answer. Reports travel the other way, either into a controller method or, for analytics
 * and speech, directly into the controller's events.
 */
#include "simulation/GameplayBoostHooks.h"

#include "simulation/Gameplay.h"

namespace {

// The cast takes the const off for the GetDatabase call only; the result goes out as a pointer to
// const, so the lookups below can read the catalogue but not change it.
const Database* Catalogue(const Gameplay& gameplay)
{
    return const_cast<Gameplay&>(gameplay).GetDatabase();
}

} // namespace

bool GameplayBoostHooks::OwnsLocation(LocationTypes location) const
{
    return m_Gameplay.OwnsLocation(location);
}

bool GameplayBoostHooks::HasRecipe(Products product) const
{
    return m_Gameplay.HasRecipe(product);
}

std::int32_t GameplayBoostHooks::GetBuildingsAutomated() const
{
    return m_Gameplay.GetBuildingsAutomated();
}

std::int32_t GameplayBoostHooks::GetUsedQuickBoostCount() const
{
    return m_Gameplay.GetUsedQuickBoostCount();
}

std::int32_t GameplayBoostHooks::GetTreasureChestFoundCount() const
{
    return m_Gameplay.GetTreasureChestFoundCount();
}

const QuickBoost* GameplayBoostHooks::GetQuickBoostByID(std::string_view id) const
{
    const Database* db = Catalogue(m_Gameplay);
    // Null can also mean that there is no catalogue at all, so the result needs a test before use.
    return db != nullptr ? db->GetQuickBoostByID(id) : nullptr;
}

std::vector<const BoostBase*> GameplayBoostHooks::GetQuests() const
{
    const Database* db = Catalogue(m_Gameplay);
    return db != nullptr ? db->GetDefinitions(CataloguePart::Kind::Quests)
                         : std::vector<const BoostBase*>{};
}

std::string GameplayBoostHooks::GetProductName(Products product) const
{
    const Database* db = Catalogue(m_Gameplay);
    return db != nullptr ? db->GetProductName(product) : std::string("<Product Not Found>");
}

std::string GameplayBoostHooks::GetLocationName(LocationTypes location) const
{
    const Database* db = Catalogue(m_Gameplay);
    // The raw name comes from a static function, so it needs no database object.
    return db != nullptr ? db->GetLocationName(location) : Database::GetLocationNameRaw(location);
}

GameplayBoostHooks::LocationTypes GameplayBoostHooks::GetProductLocation(Products product) const
{
    const Database* db = Catalogue(m_Gameplay);
    // None fits as the fallback because Gameplay::OwnsLocation answers false for it.
    return db != nullptr ? db->GetProductLocation(product) : Database::LocationTypes::None;
}

std::string GameplayBoostHooks::GetProductSpriteName(Products product) const
{
    const Database* db = Catalogue(m_Gameplay);
    return db != nullptr ? db->GetProductSpriteName(product) : std::string("ReplaceMe");
}

const BoostManagement* GameplayBoostHooks::GetBoostManagement() const
{
    // Points at a member of the controller: never null, and valid as long as the Gameplay lives.
    return &m_Gameplay.m_BoostsAndUpgrades;
}

void GameplayBoostHooks::ReceiveInvestment(std::uint32_t amount)
{
    m_Gameplay.ReceiveInvestment(amount);
}

bool GameplayBoostHooks::IsCatchingUp() const
{
    return m_Gameplay.IsCatchingUp();
}

void GameplayBoostHooks::QuickBoostActivated(const QuickBoost& boost)
{
    m_Gameplay.QuickBoostActivated(boost);
}

void GameplayBoostHooks::ActivatedBoost()
{
    m_Gameplay.ActivatedBoost();
}

void GameplayBoostHooks::BoostAdFailed(const std::string& reason)
{
    m_Gameplay.BoostAdFailed(reason);
}

void GameplayBoostHooks::SendAnalyticsEvent(const std::string& name,
                                            const std::map<std::string, std::string>& parameters)
{
    m_Gameplay.Events().Analytics.Raise(name, parameters);
}

void GameplayBoostHooks::Say(const std::string& text)
{
    m_Gameplay.Events().Spoken.Raise(text);
}
