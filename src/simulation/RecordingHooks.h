#pragma once
// Hooks for a game without screens: records what the game told the outside world (analytics
// events, spoken texts, saves, chests) and answers the few questions the controller asks from
// settable fields. The headless host, the simulator and the tests use it.
#include "simulation/GameplayHooks.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RecordingHooks : public GameplayHooks {
public:
    struct AnalyticsEvent {
        std::string name;
        std::map<std::string, std::string> parameters;
    };

    void SpawnTreasureChest() override { ++m_ChestsSpawned; }
    void RemoveTreasureChest() override { ++m_ChestsRemoved; }
    void UpdateQuestProgress() override { ++m_QuestProgressUpdates; }
    void SaveGame_Full() override { ++m_FullSaves; }
    void SendAnalyticsEvent(const std::string& name,
                            const std::map<std::string, std::string>& parameters) override
    {
        m_AnalyticsEvents.push_back({name, parameters});
    }
    void Say(const std::string& text) override { m_Spoken.push_back(text); }
    bool IsScreenReaderActive() const override { return m_ScreenReaderActive; }
    std::int32_t GetHomesteadLevel() const override { return m_HomesteadLevel; }
    std::int32_t GetPunchCardStampLevel() const override { return m_PunchCardStampLevel; }

    int CountEvents(const std::string& name) const
    {
        int count = 0;
        for (const AnalyticsEvent& event : m_AnalyticsEvents) {
            count += event.name == name ? 1 : 0;
        }
        return count;
    }

    // What was recorded.
    std::vector<AnalyticsEvent> m_AnalyticsEvents;
    std::vector<std::string> m_Spoken;
    int m_FullSaves = 0;
    int m_ChestsSpawned = 0;
    int m_ChestsRemoved = 0;
    int m_QuestProgressUpdates = 0;

    // What the game is told.
    bool m_ScreenReaderActive = false;
    std::int32_t m_HomesteadLevel = -1;
    std::int32_t m_PunchCardStampLevel = 0;
};
