#pragma once
// The static formatters of money, counts and durations that every label uses. Gameplay inherits
// them, so callers write Gameplay::FormatMoneyString.
#include <cstdint>
#include <functional>
#include <string>

struct GameplayFormatters {
    static std::string FormatMoneyString(std::uint64_t money, bool ignoreAccessibility = false);
    static std::string FormatNumberString(std::int32_t number, bool ignoreAccessibility = false);
    static bool IsBillionAMilliard();
    static std::string FormatTimeString(float timeInSecs, bool roundUpSecs = false);
    static std::string FormatTimeAsClockString(float timeInSecs);
    static std::string GetNextStringToSymbol(char symbol, std::string& text);
    static std::string RemoveSubstring(int startIndex, int count, std::string& text);

    // The screen reader installs these: whether it is on, and its own number text for the current
    // locale. Without them the reader counts as off and numbers use "{0:n0}".
    static void SetScreenReaderHooks(std::function<bool()> isEnabled,
                                     std::function<std::string(std::uint64_t)> formatNumber);
    static bool IsScreenReaderEnabled();
    // Forgets the hooks and the remembered time texts (tests).
    static void ResetFormatterState();
};
