/*
 * Maps typed events to names and back, and accepts logged events without passing them on. Start
 * makes its object the one Instance returns and copies the service's opt-out answer into a static
 * flag. That flag outlives the object and only decides whether logging None is reported as an
 * error.
 */
#include "services/GameAnalytics.h"

#include "engine/Log.h"
#include "engine/Services.h"

#include <array>
#include <utility>

namespace {

GameAnalytics* g_Analytics = nullptr;

using E = GameAnalytics::GameAnalyticsEvent;

// The size must follow the entries: a larger one would add pairs of None and an empty name, and an
// empty name would then be found.
constexpr std::array<std::pair<E, std::string_view>, 12> kNames{{
    {E::None, "None"},
    {E::DoubledReward_Yes, "DoubledReward_Yes"},
    {E::DoubledReward_No, "DoubledReward_No"},
    {E::HomesteadUpgrade, "HomesteadUpgrade"},
    {E::BoostUsed, "BoostUsed"},
    {E::TutorialStep, "TutorialStep"},
    {E::TutorialComplete, "TutorialComplete"},
    {E::DailyGiftClaimed, "DailyGiftClaimed"},
    {E::QuestClaimed, "QuestClaimed"},
    {E::StorageUpgrade, "StorageUpgrade"},
    {E::QuestComplete, "QuestComplete"},
    {E::PlayerPrestige, "PlayerPrestige"},
}};

} // namespace

GameAnalytics::~GameAnalytics()
{
    // If another object has called Start since, its registration is left alone.
    if (g_Analytics == this) {
        g_Analytics = nullptr;
    }
}

void GameAnalytics::Start()
{
    g_Analytics = this;
    m_AllowAnalytics = !engine::Services::GetAnalytics().IsOptedOut();
}

GameAnalytics* GameAnalytics::Instance()
{
    return g_Analytics;
}

void GameAnalytics::LogEvent(GameAnalyticsEvent analyticsEvent,
                             std::span<const std::string> /*parameterPairs*/)
{
    if (analyticsEvent == E::None && m_AllowAnalytics) {
        engine::log::Error("[Analytics] Log Event None received! Not sending any data.");
    }
}

std::optional<GameAnalytics::GameAnalyticsEvent> GameAnalytics::EventFromName(std::string_view name)
{
    // The match is exact, and "None" is found like the others, giving the None event rather than
    // an empty result.
    for (const auto& [value, text] : kNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view GameAnalytics::EventName(GameAnalyticsEvent analyticsEvent)
{
    for (const auto& [value, text] : kNames) {
        if (value == analyticsEvent) {
            return text;
        }
    }
    // Reached for numbers without an entry, such as 10.
    return "None";
}

void GameAnalytics::ResetStatics()
{
    m_AllowAnalytics = true;
}
