#pragma once
// The device's preferred language as SDL reports it, as an ICU-style tag ("de_DE", "pt_BR").
#include "engine/NumberFormat.h"

#include <string>
#include <string_view>

namespace platform {

// The first preferred locale of the system, or "" when it names none.
std::string PreferredLocaleTag();

// The device language as the engine names it ("German", "de_DE"): SDL's preferred locale,
// else the environment's LC_ALL, LC_MESSAGES and LANG.
engine::DeviceLocale DeviceLocale();

// "de" + "DE" -> "de_DE"; a missing country gives just the language. Language and country
// are normalised to ICU's letter case.
std::string LocaleTag(std::string_view language, std::string_view country);

} // namespace platform
