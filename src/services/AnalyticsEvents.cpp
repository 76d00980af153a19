/*
 * Turns game facts and text-valued hook calls into named analytics events with typed parameters.
 * The fixed events build their parameters in place, while hook events first get a type for each
 * value from the parameter's name; both routes end in Send, which passes them to the analytics
 * service. The progress summary is a snapshot read from Gameplay and then sent as four events, so
 * all four agree with each other. Hook names known to GameAnalytics branch off before any typing
 * and do not reach the service.
 */
#include "services/AnalyticsEvents.h"

#include "core/Database.h"
#include "engine/Log.h"
#include "quests/Quest.h"
#include "services/GameAnalytics.h"
#include "simulation/Gameplay.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace AnalyticsEvents {
namespace {

void Send(std::string_view name, const engine::AnalyticsParameters& parameters = {})
{
    engine::Services::GetAnalytics().SendCustomEvent(name, parameters);
}

// Casting NaN or infinity to an integer is undefined, so those become 0. Fractions are cut off, so
// 59.9 is sent as 59.
std::int64_t Seconds(double seconds)
{
    return std::isfinite(seconds) ? static_cast<std::int64_t>(seconds) : 0;
}

// An empty result means the text does not read as the kind; the caller decides what to send
// instead. The Text kind accepts any string, the empty one included.
std::optional<engine::AnalyticsValue> Typed(ParameterKind kind, const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    switch (kind) {
    case ParameterKind::Text:
        return engine::AnalyticsValue{text};
    case ParameterKind::Bool:
        // Only these exact spellings count, so "TRUE" or "yes" gives no value.
        if (text == "true" || text == "True" || text == "1") {
            return engine::AnalyticsValue{true};
        }
        if (text == "false" || text == "False" || text == "0") {
            return engine::AnalyticsValue{false};
        }
        return std::nullopt;
    case ParameterKind::Int: {
        std::int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // The whole text must be consumed: "12abc" parses as 12 but stops before the end and is
        // refused. Empty text, a leading space or plus sign, and numbers beyond 64 bits are
        // refused as well.
        if (ec != std::errc{} || ptr != end) {
            return std::nullopt;
        }
        return engine::AnalyticsValue{value};
    }
    case ParameterKind::Double: {
        double value = 0.0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // from_chars reads "inf" and "nan" as valid doubles, so the finite check is what keeps
        // them out.
        if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
            return std::nullopt;
        }
        return engine::AnalyticsValue{value};
    }
    }
    return std::nullopt;
}

} // namespace

void SendProgressSummary(const ProgressSummary& s)
{
    Send("Accessibility_Enabled", {{"enabled", s.m_ScreenReaderActive}});
    // Widening to std::int64_t selects the integer alternative of the value by its exact type.
    Send("GameResetCount", {{"resetcount", std::int64_t{s.m_ResetCount}}});
    Send("Homestead", {{"buildoutlevel", std::int64_t{s.m_HomesteadLevel}}});
    // The reset count and homestead level repeat what the events above carry. Total play time goes
    // out in whole seconds while playTimeSinceLastReset keeps its fraction, which matches the
    // kinds KindOf gives these two names.
    Send("PlayerStats", {
                            {"totalResetCount", std::int64_t{s.m_ResetCount}},
                            {"totalPlayTime", Seconds(s.m_TotalPlayTime)},
                            {"playTimeSinceLastReset", s.m_PlayTimeSinceLastReset},
                            {"boostsUsed", std::int64_t{s.m_BoostsUsed}},
                            {"stampLevel", std::int64_t{s.m_StampLevel}},
                            {"grandfatheredQuests", std::int64_t{s.m_GrandfatheredQuests}},
                            {"homesteadLevel", std::int64_t{s.m_HomesteadLevel}},
                        });
}

void UpdateAnalytics(Gameplay& gameplay)
{
    SendProgressSummary(ProgressSummary::From(gameplay));
}

void QuestCompleted(std::string_view questID, double totalPlayTime, std::int32_t totalResetCount)
{
    Send("Quest_Completed", {{"questID", std::string(questID)},
                             {"totalPlayTime", Seconds(totalPlayTime)},
                             {"totalResetCount", std::int64_t{totalResetCount}}});
}

void HomesteadComplete()
{
    Send("HomesteadComplete");
}

void StorageSize(std::int32_t storage)
{
    Send("StorageSize", {{"storage", std::int64_t{storage}}});
}

void BoughtRecipe(DatabaseIdentifiers::Products product)
{
    // The product type is part of the event name, so each type name yields its own event and there
    // are no parameters.
    Send("BoughtRecipe_" + std::string(DatabaseIdentifiers::ProductTypeName(product)));
}

void GemSpending(identifiers::GemSpendPurpose purpose)
{
    // The purpose is sent as its number, so renumbering the enum would change what the reported
    // values mean.
    Send("GemSpending", {{"purpose", std::int64_t{static_cast<std::int32_t>(purpose)}}});
}

void QuickBoostActivated(std::string_view boostID, std::int32_t boostsUsed)
{
    Send("QuickBoostActivated",
         {{"boostID", std::string(boostID)}, {"boostsUsed", std::int64_t{boostsUsed}}});
}

void MoreGamesScreenOpened()
{
    Send("MoreGamesScreenOpened");
}

void MoreGameTryButtonClicked()
{
    Send("MoreGame_TryButtonClicked");
}

// Names are compared exactly and an unlisted one counts as Int. A new hook parameter that holds
// text, a flag or a fraction needs an entry here, or its values fail the integer parse and go out
// as text with a warning.
ParameterKind KindOf(std::string_view parameter)
{
    if (parameter == "enabled") {
        return ParameterKind::Bool;
    }
    if (parameter == "playTimeSinceLastReset") {
        return ParameterKind::Double;
    }
    if (parameter == "questID" || parameter == "boostID") {
        return ParameterKind::Text;
    }
    return ParameterKind::Int;
}

void SendFromHook(const std::string& name, const std::map<std::string, std::string>& parameters)
{
    // The return below keeps these events away from the service. The map is flattened in key
    // order, so {a: 1, b: 2} becomes a, 1, b, 2, the layout LogEvent expects.
    if (const auto facade = GameAnalytics::EventFromName(name)) {
        std::vector<std::string> pairs;
        for (const auto& [key, value] : parameters) {
            pairs.push_back(key);
            pairs.push_back(value);
        }
        GameAnalytics::LogEvent(*facade, pairs);
        return;
    }
    engine::AnalyticsParameters typed;
    for (const auto& [key, value] : parameters) {
        if (auto converted = Typed(KindOf(key), value)) {
            typed.emplace(key, std::move(*converted));
        } else {
            // Each parameter falls back on its own, so one bad value does not cost the event or
            // the others their types. For example, "totalPlayTime" with "12.5" is an Int by name,
            // stops parsing at the point and is sent as the text "12.5".
            engine::log::Warning("[Analytics] {}: \"{}\" is not a fitting value; sent as text",
                                 name, key);
            typed.emplace(key, value);
        }
    }
    Send(name, typed);
}

} // namespace AnalyticsEvents

ProgressSummary ProgressSummary::From(Gameplay& gameplay)
{
    ProgressSummary s;
    s.m_ScreenReaderActive = gameplay.Questions().IsScreenReaderActive();
    s.m_ResetCount = gameplay.GetTotalResetCount();
    s.m_TotalPlayTime = gameplay.m_TotalPlayTime;
    s.m_PlayTimeSinceLastReset = gameplay.m_PlayTimeSinceLastReset;
    s.m_BoostsUsed = gameplay.GetUsedQuickBoostCount();
    s.m_StampLevel = gameplay.GetPunchCardStampLevel();
    s.m_HomesteadLevel = gameplay.Questions().HomesteadLevel();
    // Without a database the field keeps its default of -1, which sets "unknown" apart from a
    // count of 0. Null quest entries are skipped.
    if (const Database* database = gameplay.GetDatabase()) {
        std::int32_t grandfathered = 0;
        for (const auto& quest : database->GetQuests()) {
            if (quest && quest->GetQuestState() == Quest::QuestState::Grandfathered) {
                ++grandfathered;
            }
        }
        s.m_GrandfatheredQuests = grandfathered;
    }
    return s;
}
