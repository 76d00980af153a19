#pragma once
// The analytics service of this game: every event becomes one JSON line in "analytics.jsonl" in
// the data folder, while the player has not opted out. Nothing is sent anywhere.
#include "engine/Services.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class AnalyticsFile final : public engine::Analytics {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kOptedOutKey = "Analytics_OptedOut";
    // Past this size the file is renamed to "analytics.1.jsonl" (replacing an older one), so a
    // game played for months keeps at most two files of this size.
    static constexpr std::uintmax_t kDefaultMaxBytes = 4u << 20;

    explicit AnalyticsFile(const std::filesystem::path& dataFolder,
                           std::uintmax_t maxBytes = kDefaultMaxBytes);

    // {"time":"<RFC 1123>","event":"<name>","parameters":{...}}, parameters in name order.
    void SendCustomEvent(std::string_view name,
                         const engine::AnalyticsParameters& parameters) override;
    // The player's choice, stored in the preference store (1 = opted out).
    bool IsOptedOut() const override;
    static void SetOptedOut(bool optedOut);

    static std::string FormatLine(std::string_view name,
                                  const engine::AnalyticsParameters& parameters);

    const std::filesystem::path& File() const { return m_File; }
    std::filesystem::path RotatedFile() const;

private:
    bool EnsureOpen();
    void RotateIfFull();

    std::filesystem::path m_File;
    std::uintmax_t m_MaxBytes;
    std::ofstream m_Out;
    bool m_WarnedOnce = false;
};
