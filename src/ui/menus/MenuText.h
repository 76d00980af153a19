#pragma once
// Filling the placeholders of localized texts ("XX", "PP", "{0}").
#include "core/Localization.h"

#include <string>
#include <string_view>

namespace menu_text {

// The text with `placeholder` replaced by `value`, in the plural form `value` asks for.
inline std::string Replace(const std::string& text, std::string_view placeholder,
                           std::string_view value)
{
    return Localization::Fill(text, placeholder, value);
}

} // namespace menu_text
