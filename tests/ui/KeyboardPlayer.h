#pragma once
// A player at the keyboard, listening to what the reader says: Tab moves until the focus reads
// as wanted (each stop must have been read aloud), Enter activates. Works with any harness that
// has Press(key) and Said(); the speech checks every play test uses sit beside it.
#include "accessibility/Orvane_AccessibilityManager.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui_test {

inline bool Contains(const std::vector<std::string>& said, const std::string& text)
{
    return std::find(said.begin(), said.end(), text) != said.end();
}

inline std::string Joined(const std::vector<std::string>& said)
{
    std::string all;
    for (const auto& s : said) {
        all += "[" + s + "] ";
    }
    return all;
}

inline bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

template <class Game> class KeyboardPlayer {
public:
    explicit KeyboardPlayer(Game& game) : m_Game(game) {}

    std::string Focus() const
    {
        const Orvane_BaseElement* focus = Orvane_AccessibilityManager::GetFocusedElement();
        return focus ? focus->Reading() : std::string();
    }
    // Tab until the focused element's reading begins with `prefix`, once round the focus order
    // at most; each stop must have been read aloud.
    bool TabTo(const std::string& prefix)
    {
        // The order grows while screens attach rows they build late, so its size is read anew.
        for (std::size_t i = 0; i <= Orvane_AccessibilityManager::NavigableElements().size() + 1;
             ++i) {
            if (StartsWith(Focus(), prefix)) {
                return true;
            }
            m_Game.Press(SDLK_TAB);
            Listen();
            if (!Contains(m_Heard, Focus())) {
                ADD_FAILURE() << "focus on '" << Focus() << "' was not read; heard "
                              << Joined(m_Heard);
                return false;
            }
        }
        ADD_FAILURE() << "'" << prefix << "' is not in the focus order";
        return false;
    }
    // Reaches the element and presses Enter on it.
    bool Activate(const std::string& prefix, SDL_Keycode key = SDLK_RETURN)
    {
        if (!TabTo(prefix)) {
            return false;
        }
        Heard();
        m_Game.Press(key);
        return true;
    }
    void Press(SDL_Keycode key, std::uint16_t mods = 0) { m_Game.Press(key, mods); }
    // Everything said since the last call, after the queue has handed it to the voice.
    const std::vector<std::string>& Heard()
    {
        m_Heard.clear();
        Listen();
        return m_Heard;
    }

private:
    void Listen()
    {
        for (auto& text : m_Game.Said()) {
            m_Heard.push_back(std::move(text));
        }
    }

    Game& m_Game;
    std::vector<std::string> m_Heard;
};

} // namespace ui_test
