/*
 * Appends each analytics event as one JSON line to a file in the data folder. SendCustomEvent
 * checks the opt-out, moves a full file aside, opens the stream if needed, then writes and
 * flushes. Rotation has to come before opening because it closes the stream. Open and write
 * failures share one flag, so together they warn at most once per object.
 */
#include "services/AnalyticsFile.h"

#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <system_error>
#include <type_traits>

AnalyticsFile::AnalyticsFile(const std::filesystem::path& dataFolder, std::uintmax_t maxBytes)
    : m_File(dataFolder / kFileName), m_MaxBytes(maxBytes)
{
}

std::filesystem::path AnalyticsFile::RotatedFile() const
{
    return m_File.parent_path() / "analytics.1.jsonl";
}

bool AnalyticsFile::IsOptedOut() const
{
    return engine::PreferenceStore::Instance().GetInt(kOptedOutKey, 0) == 1;
}

void AnalyticsFile::SetOptedOut(bool optedOut)
{
    engine::PreferenceStore::Instance().SetInt(kOptedOutKey, optedOut ? 1 : 0);
}

std::string AnalyticsFile::FormatLine(std::string_view name,
                                      const engine::AnalyticsParameters& parameters)
{
    engine::json::Json line = engine::json::Json::object();
    line["time"] = engine::FormatRfc1123(engine::Clock::UtcNow());
    line["event"] = std::string(name);
    engine::json::Json values = engine::json::Json::object();
    for (const auto& entry : parameters) {
        const auto& key = entry.first;
        // Visiting stores each value with its own type, so numbers and flags stay such in the JSON
        // instead of becoming strings.
        std::visit([&values, &key](const auto& v) { values[key] = v; }, entry.second);
    }
    line["parameters"] = std::move(values);
    return engine::json::DumpLine(line);
}

bool AnalyticsFile::EnsureOpen()
{
    if (m_Out.is_open()) {
        return true;
    }
    std::error_code ec;
    // The error is not examined because a missing folder shows up as a failed open just below.
    std::filesystem::create_directories(m_File.parent_path(), ec);
    m_Out.open(m_File, std::ios::app | std::ios::binary);
    if (!m_Out) {
        if (!m_WarnedOnce) {
            engine::log::Warning("[Analytics] Cannot write {}; events are dropped",
                                 m_File.string());
            m_WarnedOnce = true;
        }
        // Leaves the stream closed and free of error bits, so the next event tries to open it
        // again.
        m_Out.close();
        m_Out.clear();
        return false;
    }
    return true;
}

void AnalyticsFile::RotateIfFull()
{
    std::error_code ec;
    // A file that does not exist yet gives an error and counts as not full. The size is checked
    // before writing, so the last line may carry the file past the limit.
    const auto size = std::filesystem::file_size(m_File, ec);
    if (ec || size < m_MaxBytes) {
        return;
    }
    // The stream must be closed first, since Windows refuses to rename a file held open this way.
    // If the rename fails, EnsureOpen reopens the same file and events keep being appended to it.
    m_Out.close();
    std::filesystem::rename(m_File, RotatedFile(), ec);
    if (ec) {
        engine::log::Warning("[Analytics] Cannot move the full {} aside: {}", m_File.string(),
                             ec.message());
    }
}

void AnalyticsFile::SendCustomEvent(std::string_view name,
                                    const engine::AnalyticsParameters& parameters)
{
    if (IsOptedOut()) {
        return;
    }
    RotateIfFull();
    if (!EnsureOpen()) {
        return;
    }
    m_Out << FormatLine(name, parameters) << '\n';
    m_Out.flush();
    if (!m_Out) {
        if (!m_WarnedOnce) {
            engine::log::Warning("[Analytics] Writing {} failed", m_File.string());
            m_WarnedOnce = true;
        }
        // Closing makes EnsureOpen start afresh at the next event instead of reusing the failed
        // stream.
        m_Out.close();
        m_Out.clear();
    }
}
