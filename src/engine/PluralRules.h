#pragma once
// Which plural form a number takes in a language ("1 gem", "2 gems"; Russian "1 самоцвет",
// "3 самоцвета", "5 самоцветов"), by ICU's plural rules.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The category ("zero", "one", "two", "few", "many" or "other") of a number written as `number`
// (digits with an optional decimal part, "1", "21", "1.5") in an ICU locale such as "ru" or
// "pt_BR". Unknown locales follow the root rules, where everything is "other".
std::string PluralCategory(std::string_view locale, std::string_view number);

// The categories that whole numbers take in the locale, in ICU's order ("one", "other" for
// English; "one", "few", "many" for Russian): the forms a text about a count must give.
std::vector<std::string> WholeNumberPluralCategories(std::string_view locale);

} // namespace engine
