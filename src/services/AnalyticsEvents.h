#pragma once
// The named events the game reports to the analytics service, with their typed parameters, the
// periodic progress summary, and the translation of the controller's text-valued event hook.
#include "core/Identifiers.h"
#include "engine/Services.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class Gameplay;

// The player's progress as the summary reports it, read at the moment of sending.
struct ProgressSummary {
    bool m_ScreenReaderActive = false;
    std::int32_t m_ResetCount = 0;
    double m_TotalPlayTime = 0.0;
    double m_PlayTimeSinceLastReset = 0.0;
    std::int32_t m_BoostsUsed = 0;
    std::int32_t m_StampLevel = 0;
    std::int32_t m_GrandfatheredQuests = -1; // -1 without a catalogue
    std::int32_t m_HomesteadLevel = 0;

    static ProgressSummary From(Gameplay& gameplay);
};

namespace AnalyticsEvents {

// Gameplay.UpdateAnalytics: "Accessibility_Enabled", "GameResetCount", "Homestead", "PlayerStats".
void SendProgressSummary(const ProgressSummary& summary);
void UpdateAnalytics(Gameplay& gameplay);

void QuestCompleted(std::string_view questID, double totalPlayTime, std::int32_t totalResetCount);
void HomesteadComplete();
void StorageSize(std::int32_t storage);
void BoughtRecipe(DatabaseIdentifiers::Products product);
void GemSpending(identifiers::GemSpendPurpose purpose);
void QuickBoostActivated(std::string_view boostID, std::int32_t boostsUsed);
void MoreGamesScreenOpened();
void MoreGameTryButtonClicked();

// How a parameter of the analytics events is typed: ints unless the event table says otherwise.
enum class ParameterKind { Int, Bool, Double, Text };
ParameterKind KindOf(std::string_view parameter);

// The controller's hook sends every value as text. Names of the typed facade go to
// GameAnalytics (which forwards nothing); every other event is typed by KindOf and sent to the
// analytics service. A value that does not read as its kind is sent as text, with a warning.
void SendFromHook(const std::string& name, const std::map<std::string, std::string>& parameters);

} // namespace AnalyticsEvents
