#pragma once
// A headless game whose controller answers quest calls through the quest list, with save records
// in an in-memory store and a quest list that each test writes itself.
#include "core/Database.h"
#include "engine/Random.h"
#include "host/GameHost.h"
#include "persistence/SaveGame.h"
#include "quests/Quest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quests_test {

using Location = Database::LocationTypes;
using Product = Database::Products;
using Reward = BoostBase::RewardType;
using Task = BoostBase::RequirementType;
using State = Quest::QuestState;

struct QuestSetup {
    std::string id{};
    Task task = Task::MinSold;
    std::int32_t target = 10;
    Product taskProduct = Product::Logs;
    Location location = Location::None;
    Reward reward = Reward::SalesPrice;
    std::int32_t value = 5;
    Task requirement = Task::None;
    Location requiredLocation = Location::None;
    std::string requiredQuest{};
    std::int32_t requiredValue = 0;
};

class QuestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameHostOptions options;
        options.continueGame = false;
        host = std::make_unique<GameHost>(options);
        records = std::make_unique<SaveGame>();
        db().EditQuests().clear();
    }

    void TearDown() override
    {
        records.reset();
        host.reset();
        SaveGame::ResetStatics();
    }

    Gameplay& game() { return host->Game(); }
    Database& db() { return host->Catalogue(); }
    GameRecorder& recorder() { return host->Recorder(); }

    Quest& Add(const QuestSetup& setup)
    {
        auto quest = std::make_unique<Quest>();
        quest->m_ID = setup.id.empty() ? "Q" + std::to_string(db().EditQuests().size()) : setup.id;
        quest->m_TaskType = setup.task;
        quest->m_TaskValue = setup.target;
        quest->m_TaskProduct = setup.task == Task::MinSold ? setup.taskProduct : Product::None;
        quest->m_AffectedDepartment = setup.location;
        quest->m_RewardType = setup.reward;
        quest->m_Value = setup.value;
        quest->m_Requirement = setup.requirement;
        quest->m_RequiredDepartment = setup.requiredLocation;
        quest->m_RequiredValue = setup.requiredValue;
        if (!setup.requiredQuest.empty()) {
            quest->m_RequiredQuest = db().GetQuestByID(setup.requiredQuest);
            EXPECT_NE(quest->m_RequiredQuest, nullptr) << setup.requiredQuest;
        }
        db().EditQuests().push_back(std::move(quest));
        return *db().EditQuests().back();
    }

    // n plain selling quests with no requirement, identified by prefix and number.
    void AddPlain(int n, const std::string& prefix = "Plain")
    {
        for (int i = 0; i < n; ++i) {
            Add({.id = prefix + std::to_string(i)});
        }
    }

    int CountIn(State state) const
    {
        int n = 0;
        for (const auto& quest : host->Catalogue().GetQuests()) {
            n += quest->GetQuestState() == state ? 1 : 0;
        }
        return n;
    }

    void Sell(Product product, int count)
    {
        game().AddProduct(product, count);
        game().SellProduct(product, static_cast<std::uint32_t>(count));
    }

    // What a restart does to quests before the scene reloads.
    void Restart()
    {
        db().ResetQuestsGrandfathereThisRoundStatus();
        db().FillQuestList(false);
        db().SaveQuestData(*records, true);
    }

    // Writes the records, reads them into new records and onto fresh quest objects, the way a
    // new start of the game would.
    void Reload()
    {
        ASSERT_TRUE(records->SaveAll());
        records.reset();
        records = std::make_unique<SaveGame>();
        for (const auto& quest : db().EditQuests()) {
            quest->m_QuestState = State::Inactive;
            quest->m_CurrentTaskValue = 0;
            quest->m_InitialGlobalTaskValue = 0;
            quest->m_QuestGrandfatheredThisRound = false;
        }
        db().LoadQuestData(*records);
    }

    std::unique_ptr<GameHost> host;
    std::unique_ptr<SaveGame> records;
};

} // namespace quests_test
