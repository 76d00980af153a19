#pragma once
// A task whose claimed reward lasts for the rest of the game.
#include "boosts/BoostBase.h"

#include <cstdint>

class Quest : public BoostBase {
public:
    enum class QuestState : std::int32_t {
        Default = 0,       // active, in progress
        Done = 1,          // target reached, reward not yet claimed
        Grandfathered = 2, // reward claimed; lasting
        Inactive = 3,      // not offered
    };

    QuestState GetQuestState() const { return m_QuestState; }

    QuestState m_QuestState = QuestState::Inactive;
};
