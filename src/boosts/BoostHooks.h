#pragma once
// What the boosts ask of the running game: requirement facts, the catalogue's boost and quest
// lists, names, payments and notices. Gameplay registers itself (or an adapter) as the instance;
// tests register a fake. Without an instance every answer is the neutral one.
#include "core/Identifiers.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class BoostBase;
class BoostManagement;
class QuickBoost;

class BoostHooks {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;

    virtual ~BoostHooks() = default;

    // Requirement facts (Gameplay).
    virtual bool OwnsLocation(LocationTypes) const { return false; }
    virtual bool HasRecipe(Products) const { return false; }
    virtual std::int32_t GetBuildingsAutomated() const { return 0; }
    virtual std::int32_t GetUsedQuickBoostCount() const { return 0; }
    virtual std::int32_t GetTreasureChestFoundCount() const { return 0; }

    // Catalogue (Database).
    virtual const QuickBoost* GetQuickBoostByID(std::string_view) const { return nullptr; }
    // The quests, in catalogue order.
    virtual std::vector<const BoostBase*> GetQuests() const { return {}; }
    virtual std::string GetProductName(Products) const { return {}; }
    virtual std::string GetLocationName(LocationTypes) const { return {}; }
    virtual LocationTypes GetProductLocation(Products) const { return LocationTypes::None; }
    virtual std::string GetProductSpriteName(Products) const { return "ReplaceMe"; }

    // Effects of starting, running and ending boosts (Gameplay).
    // Gameplay's m_BoostsAndUpgrades (the bag-of-gold value of reward texts comes from it).
    virtual const BoostManagement* GetBoostManagement() const { return nullptr; }
    virtual void ReceiveInvestment(std::uint32_t) {}
    virtual bool IsCatchingUp() const { return false; }
    virtual void QuickBoostActivated(const QuickBoost&) {}
    virtual void ActivatedBoost() {}
    virtual void BoostAdFailed(const std::string&) {}
    virtual void SendAnalyticsEvent(const std::string&, const std::map<std::string, std::string>&)
    {
    }
    virtual void Say(const std::string&) {}

    static BoostHooks* Instance();
    static void SetInstance(BoostHooks* hooks);
    // The neutral answers when nothing is registered.
    static BoostHooks& Get();
};
