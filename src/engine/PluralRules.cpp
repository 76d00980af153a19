/*
 * Names the plural category of a number through ICU's rules. Both public functions get the rules
 * from RulesFor, which builds them once per locale and shares them behind a lock, and answer
 * "other" where it has none. PluralCategory judges one number as it was written;
 * WholeNumberPluralCategories finds a locale's categories by trying whole numbers.
 */
#include "engine/PluralRules.h"

#include "engine/Log.h"

#include <map>
#include <memory>
#include <mutex>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>

namespace engine {
namespace {

// Rules are built once per locale: texts are filled every few frames.
const icu::PluralRules* RulesFor(std::string_view locale)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::PluralRules>, std::less<>> cache;
    const std::lock_guard lock(mutex);
    // A null entry counts as found, so a locale that failed is neither tried nor logged again.
    // Entries are never removed, so the pointers handed out stay valid after the lock is released.
    if (const auto it = cache.find(locale); it != cache.end()) {
        return it->second.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(std::string(locale).c_str()), status));
    if (U_FAILURE(status)) {
        log::Warning("[Localization] No plural rules for '{}': {}", locale, u_errorName(status));
        rules.reset();
    }
    return cache.emplace(std::string(locale), std::move(rules)).first->second.get();
}

std::string ToUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::string PluralCategory(std::string_view locale, std::string_view number)
{
    const icu::PluralRules* rules = RulesFor(locale);
    if (rules == nullptr || number.empty()) {
        return "other";
    }
    // The number is formatted with the decimals it was written with, so "1.0" is not "1".
    const auto point = number.find('.');
    // Counts the characters behind the point: "1.0" gives 1, "21" gives 0. In English "1" is then
    // "one", but "1.0" is "other".
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted =
        icu::number::NumberFormatter::withLocale(icu::Locale(std::string(locale).c_str()))
            .precision(icu::number::Precision::minMaxFraction(decimals, decimals))
            .formatDecimal(icu::StringPiece(number.data(), static_cast<int32_t>(number.size())),
                           status);
    if (U_FAILURE(status)) {
        return "other";
    }
    const icu::UnicodeString category = rules->select(formatted, status);
    return U_FAILURE(status) ? "other" : ToUtf8(category);
}

std::vector<std::string> WholeNumberPluralCategories(std::string_view locale)
{
    std::vector<std::string> categories;
    const icu::PluralRules* rules = RulesFor(locale);
    if (rules == nullptr) {
        return {"other"};
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    for (const icu::UnicodeString* keyword = keywords ? keywords->snext(status) : nullptr;
         keyword != nullptr && U_SUCCESS(status); keyword = keywords->snext(status)) {
        // A category that only decimals or millions reach ("many" in French) needs no form of
        // its own: the text's "other" form serves there.
        for (int n = 0; n <= 1000; ++n) {
            // The first hit ends the search, so a keyword is listed once. English finds "one" at 1
            // and "other" at 0; the Russian "other", used for fractions, is never hit and stays
            // out.
            if (rules->select(static_cast<int32_t>(n)) == *keyword) {
                categories.push_back(ToUtf8(*keyword));
                break;
            }
        }
    }
    return categories;
}

} // namespace engine
