#pragma once
// A fresh headless game for each test: the shipped catalogue, a new game, play started.
#include "boosts/QuickBoost.h"
#include "host/GameHost.h"

#include <gtest/gtest.h>
#include <memory>

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<GameHost>();
        // Running boosts point into the catalogue; the boosts tests add must not move it.
        db().EditQuickBoosts().reserve(db().EditQuickBoosts().size() + 16);
    }
    void TearDown() override { host.reset(); }

    Gameplay& game() { return host->Game(); }
    Database& db() { return host->Catalogue(); }
    GameRecorder& recorder() { return host->Recorder(); }

    ProductData& Record(Database::Products product)
    {
        for (ProductData& data : db().m_Products) {
            if (data.m_Product == product) {
                return data;
            }
        }
        ADD_FAILURE() << "no record";
        return db().m_Products.front();
    }

    // Owns the location with its first building and returns that building.
    Building& Own(Database::LocationTypes location)
    {
        if (game().GetLocation(location) == nullptr) {
            game().UnlockLocationForPlayer(location);
        }
        return *game().GetLocation(location)->GetBuilding(0);
    }

    // A running quick boost of the given kind, added to the catalogue for the test.
    void RunBoost(BoostBase::RewardType type, int value,
                  Database::LocationTypes location = Database::LocationTypes::None,
                  Database::Products product = Database::Products::None)
    {
        QuickBoost boost;
        boost.m_ID = "Test_" + std::to_string(db().EditQuickBoosts().size());
        boost.m_RewardType = type;
        boost.m_Value = value;
        boost.m_AffectedDepartment = location;
        boost.m_AffectedProduct = product;
        db().EditQuickBoosts().push_back(boost);
        for (auto& slot : game().m_BoostsAndUpgrades.m_QuickBoostSlots) {
            if (!slot->HasQuickBoost()) {
                slot->ActivateBoost(db().EditQuickBoosts().back().m_ID);
                return;
            }
        }
        ADD_FAILURE() << "no free slot";
    }

    void Fill(Database::Products product, int count) { game().AddProduct(product, count); }

    std::unique_ptr<GameHost> host;
};
