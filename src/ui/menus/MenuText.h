#pragma once
// Filling the placeholders of localized texts ("XX", "PP", "{0}").
#include <string>
#include <string_view>

namespace menu_text {

// The text with the first `placeholder` replaced by `value`; unchanged when it has none.
inline std::string Replace(std::string text, std::string_view placeholder, std::string_view value)
{
    if (const auto at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

} // namespace menu_text
