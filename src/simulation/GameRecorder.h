#pragma once
// Records what the game told the outside world (analytics events, spoken texts, saves, chests,
// quest steps) while subscribed. The headless host keeps one; tests read it.
#include "simulation/Event.h"

#include <map>
#include <string>
#include <vector>

struct GameEvents;

class GameRecorder {
public:
    struct AnalyticsEvent {
        std::string name;
        std::map<std::string, std::string> parameters;
    };

    // Records from now on, for as long as this recorder lives or until Disconnect().
    void Connect(GameEvents& events);
    void Disconnect() { m_Subscriptions.clear(); }

    int CountEvents(const std::string& name) const;

    std::vector<AnalyticsEvent> m_AnalyticsEvents;
    std::vector<std::string> m_Spoken;
    int m_FullSaves = 0;
    int m_ChestsSpawned = 0;
    int m_ChestsRemoved = 0;
    int m_QuestProgressUpdates = 0;

private:
    EventSubscriptions m_Subscriptions;
};
