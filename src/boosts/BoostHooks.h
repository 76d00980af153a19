#pragma once
// What the boosts ask of the running game: requirement facts, the catalogue's boost and quest
// lists, names, payments and notices. Gameplay registers itself (or an adapter) as the instance;
// tests register a fake. Without an instance every answer is the neutral one.
#include "core/Database.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class Quest;
class QuickBoost;

class BoostHooks {
public:
    virtual ~BoostHooks() = default;

    // Requirement facts (Gameplay).
    virtual bool OwnsLocation(Database::LocationTypes) const { return false; }
    virtual bool HasRecipe(Database::Products) const { return false; }
    virtual std::int32_t GetBuildingsAutomated() const { return 0; }
    virtual std::int32_t GetUsedQuickBoostCount() const { return 0; }
    virtual std::int32_t GetTreasureChestFoundCount() const { return 0; }

    // Catalogue (Database).
    virtual const QuickBoost* GetQuickBoostByID(std::string_view) const { return nullptr; }
    virtual std::vector<const Quest*> GetQuests() const { return {}; }
    virtual std::string GetProductName(Database::Products) const { return {}; }
    virtual std::string GetLocationName(Database::LocationTypes) const { return {}; }
    virtual Database::LocationTypes GetProductLocation(Database::Products) const
    {
        return Database::LocationTypes::None;
    }
    virtual std::string GetProductSpriteName(Database::Products) const { return "ReplaceMe"; }

    // Effects of starting, running and ending boosts (Gameplay).
    virtual std::uint32_t GetBagOfGoldBoostValue() const { return 200; }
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
