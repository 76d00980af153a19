#pragma once
// The game's second, typed set of analytics events. It has no back end: every event is accepted
// and nothing is sent, so that call sites are in place should one be wired later.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class GameAnalytics {
public:
    enum class GameAnalyticsEvent : std::int32_t {
        None = 0,
        DoubledReward_Yes = 1,
        DoubledReward_No = 2,
        HomesteadUpgrade = 3,
        BoostUsed = 4,
        TutorialStep = 5,
        TutorialComplete = 6,
        DailyGiftClaimed = 7,
        QuestClaimed = 8,
        StorageUpgrade = 9,
        QuestComplete = 11,
        PlayerPrestige = 12,
    };

    GameAnalytics() = default;
    ~GameAnalytics();
    GameAnalytics(const GameAnalytics&) = delete;
    GameAnalytics& operator=(const GameAnalytics&) = delete;

    // Registers as Instance and takes the analytics service's opt-out answer.
    void Start();
    static GameAnalytics* Instance();

    // parameterPairs: name, value, name, value, ...
    static void LogEvent(GameAnalyticsEvent analyticsEvent,
                         std::span<const std::string> parameterPairs = {});

    static std::optional<GameAnalyticsEvent> EventFromName(std::string_view name);
    static std::string_view EventName(GameAnalyticsEvent analyticsEvent);

    static inline bool m_AllowAnalytics = true;
    static void ResetStatics();
};
