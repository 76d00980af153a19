/*
 * Turns the game's events into running totals and lists, through handlers that write straight into
 * the recorder's public fields.
 */
#include "simulation/GameRecorder.h"

#include "simulation/GameEvents.h"

#include <algorithm>

void GameRecorder::Connect(GameEvents& events)
{
    // Dropping the old subscriptions first keeps a second Connect from counting each event twice;
    // the totals gathered so far stay.
    m_Subscriptions.clear();
    m_Subscriptions.push_back(events.TreasureChestSpawned.Subscribe([this] { ++m_ChestsSpawned; }));
    m_Subscriptions.push_back(events.TreasureChestRemoved.Subscribe([this] { ++m_ChestsRemoved; }));
    m_Subscriptions.push_back(
        events.QuestProgressDue.Subscribe([this] { ++m_QuestProgressUpdates; }));
    m_Subscriptions.push_back(events.FullSaveWritten.Subscribe([this] { ++m_FullSaves; }));
    m_Subscriptions.push_back(events.Analytics.Subscribe(
        [this](const std::string& name, const GameEvents::AnalyticsParameters& parameters) {
            m_AnalyticsEvents.push_back({name, parameters});
        }));
    m_Subscriptions.push_back(
        events.Spoken.Subscribe([this](const std::string& text) { m_Spoken.push_back(text); }));
}

int GameRecorder::CountEvents(const std::string& name) const
{
    // Compares whole names, case included; a name not recorded gives 0.
    return static_cast<int>(
        std::count_if(m_AnalyticsEvents.begin(), m_AnalyticsEvents.end(),
                      [&name](const AnalyticsEvent& e) { return e.name == name; }));
}
