#pragma once
// Captures log lines for the lifetime of the object (tests); restores standard error afterwards.
#include "engine/Log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

class LogCapture {
public:
    struct Line {
        log::Level level;
        std::string text;
    };

    LogCapture()
    {
        log::SetSink([this](log::Level level, std::string_view text) {
            m_Lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { log::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_Lines; }
    void Clear() { m_Lines.clear(); }

    // Number of captured lines at the level that contain the fragment.
    int Count(log::Level level, std::string_view fragment) const
    {
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const Line& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        }));
    }
    bool Contains(std::string_view fragment) const
    {
        return std::any_of(m_Lines.begin(), m_Lines.end(), [&](const Line& l) {
            return l.text.find(fragment) != std::string::npos;
        });
    }

private:
    std::vector<Line> m_Lines;
};

} // namespace engine::testing
