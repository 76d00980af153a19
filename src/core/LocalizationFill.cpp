// Filling the placeholders of texts, with the plural forms of the current language.
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/PluralRules.h"

#include <array>
#include <utility>

namespace {

// One parsed plural block. The offsets are byte positions in the text that FindBlock searched, so
// they must be used before that text changes.
struct PluralBlock {
    std::size_t begin = 0;                                  // the opening brace
    std::size_t end = 0;                                    // one past the closing brace
    std::vector<std::pair<std::string, std::string>> forms; // selector, message
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

std::size_t SkipSpaces(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
    return at;
}

// `word` at `at` after optional spaces: the position after it, else npos.
std::size_t Expect(std::string_view text, std::size_t at, std::string_view word)
{
    at = SkipSpaces(text, at);
    // substr clamps at the end of the text, so a text too short for the word compares unequal.
    // SkipSpaces returns no position past the end when given one within it, which keeps substr
    // from throwing.
    return text.substr(at, word.size()) == word ? at + word.size() : std::string_view::npos;
}

// None means no block for the token is left. Broken means the header matched but the forms after
// it could not be read, which callers must not treat as plain text without a block.
enum class Found { None, Block, Broken };

// The first "{token, plural, ...}" at or after `from`.
Found FindBlock(std::string_view text, std::string_view token, std::size_t from, PluralBlock& block)
{
    // Tries each opening brace in turn, including those inside the forms of another token's block,
    // so a nested "{B, plural, ...}" is found when B is the token. The comma expected after the
    // token keeps "count" from matching "{counter, plural, ...}".
    for (std::size_t open = text.find('{', from); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        std::size_t at = Expect(text, open + 1, token);
        if (at != std::string_view::npos) {
            at = Expect(text, at, ",");
        }
        if (at != std::string_view::npos) {
            at = Expect(text, at, "plural");
        }
        if (at != std::string_view::npos) {
            at = Expect(text, at, ",");
        }
        if (at == std::string_view::npos) {
            continue;
        }
        // The caller reuses one block across calls, so the forms of the previous match have to go
        // first.
        block = PluralBlock{};
        block.begin = open;
        while (true) {
            at = SkipSpaces(text, at);
            if (at >= text.size()) {
                return Found::Broken;
            }
            if (text[at] == '}') {
                block.end = at + 1;
                // A block without forms counts as broken. ChooseForm relies on this, because it
                // takes the last form as its fallback.
                return block.forms.empty() ? Found::Broken : Found::Block;
            }
            const std::size_t selectorStart = at;
            while (at < text.size() && !IsSpace(text[at]) && text[at] != '{' && text[at] != '}') {
                ++at;
            }
            std::string selector(text.substr(selectorStart, at - selectorStart));
            at = SkipSpaces(text, at);
            if (selector.empty() || at >= text.size() || text[at] != '{') {
                return Found::Broken;
            }
            // Counts braces so that a message may hold braces of its own: for "one {a {b} c}" the
            // message is "a {b} c". When the loop ends at depth 0, `at` is one past the closing
            // brace, hence the -1 in the length below.
            int depth = 1;
            const std::size_t messageStart = ++at;
            while (at < text.size() && depth > 0) {
                depth += text[at] == '{' ? 1 : text[at] == '}' ? -1 : 0;
                ++at;
            }
            if (depth != 0) {
                return Found::Broken;
            }
            block.forms.emplace_back(std::move(selector),
                                     std::string(text.substr(messageStart, at - 1 - messageStart)));
        }
    }
    return Found::None;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A separator between digit groups: ',', '.', an apostrophe, a space, a no-break space or a
// narrow no-break space (UTF-8). Its length in bytes, 0 when none starts at `at`.
std::size_t SeparatorAt(std::string_view text, std::size_t at)
{
    static constexpr std::array<std::string_view, 6> kSeparators = {
        ",", ".", "'", " ", "\xC2\xA0", "\xE2\x80\xAF"};
    for (std::string_view separator : kSeparators) {
        // None of the separators is the beginning of another, so their order in the table does not
        // matter.
        if (text.substr(at, separator.size()) == separator) {
            return separator.size();
        }
    }
    return 0;
}

// "1,234", "1.234", "1 234" -> "1234"; "12,5" -> "12.5"; empty for anything that is not a plain
// number, such as "1.2 K" or words.
std::string PlainNumber(std::string_view value)
{
    // Splits the digits at the separators first and decides afterwards what the last separator
    // meant. "1.234,56" gives the groups 1, 234 and 56, and from them "1234.56".
    std::vector<std::string> groups(1);
    std::size_t at = 0;
    while (at < value.size()) {
        if (IsDigit(value[at])) {
            groups.back() += value[at++];
            continue;
        }
        const std::size_t length = SeparatorAt(value, at);
        // A separator must stand between two digits. A leading or trailing one, two in a row, a
        // sign or a letter gives the empty result.
        if (length == 0 || groups.back().empty() || at + length >= value.size() ||
            !IsDigit(value[at + length])) {
            return {};
        }
        groups.emplace_back();
        at += length;
    }
    // Only an empty value gets here with an empty first group, since the loop has already refused
    // a leading separator.
    if (groups.front().empty()) {
        return {};
    }
    std::string number;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Groups of three after the first are thousands; a shorter last group is decimals.
        const bool decimals = i + 1 == groups.size() && i > 0 && groups[i].size() != 3;
        if (decimals) {
            number += '.';
        } else if (i > 0 && groups[i].size() != 3) {
            // A group in the middle must have three digits, so "1,23,456" is not taken as a
            // number.
            return {};
        }
        number += groups[i];
    }
    return number;
}

// Picks an exact "=N" form first, then the form of the category, then "other", then the last one.
// The result refers into the block, so it must be copied before the block is filled again.
const std::string& ChooseForm(const PluralBlock& block, std::string_view number,
                              const std::string& category)
{
    // Exact forms get a pass of their own so that "=1" wins over "one" wherever it stands in the
    // block. The comparison is of text: "=1" matches "1" but not "1.0".
    for (const auto& [selector, message] : block.forms) {
        if (!number.empty() && selector.size() > 1 && selector[0] == '=' &&
            std::string_view(selector).substr(1) == number) {
            return message;
        }
    }
    const std::string* other = &block.forms.back().second;
    for (const auto& [selector, message] : block.forms) {
        if (selector == category) {
            return message;
        }
        if (selector == "other") {
            other = &message;
        }
    }
    return *other;
}

// Builds a new text rather than replacing in place: g++ 12 at -O3 misreads an in-place replace
// as an overlapping copy.
void ReplaceAll(std::string& text, std::string_view token, std::string_view value)
{
    // An empty token would be found at the same position again and again, and the loop below would
    // never end.
    if (token.empty() || text.find(token) == std::string::npos) {
        return;
    }
    std::string result;
    std::size_t from = 0;
    // Continues after the token in the source text, so a value that itself contains the token is
    // not expanded again.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, from)) {
        result.append(text, from, at - from);
        result.append(value);
        from = at + token.size();
    }
    result.append(text, from);
    text = std::move(result);
}

} // namespace

std::string Localization::LocaleOf(std::string_view language)
{
    const std::string_view code = engine::LanguageCode(language);
    return code.empty() ? std::string("en") : std::string(code);
}

// Resolves the plural blocks of the token from left to right, then replaces the plain tokens that
// remain. With token N and value "1,234", the block "{N, plural, =1 {# coin} other {# coins}}"
// becomes "1,234 coins" when the category is "other".
std::string Localization::Fill(std::string_view text, std::string_view token,
                               std::string_view value)
{
    std::string result(text);
    PluralBlock block;
    std::size_t from = 0;
    std::string number;
    std::string category;
    while (true) {
        const Found found = FindBlock(result, token, from, block);
        if (found == Found::None) {
            break;
        }
        if (found == Found::Broken) {
            engine::log::Warning("[Localization] A plural form of '{}' does not parse: {}", token,
                                 text);
            // Only the search for blocks stops here. Blocks already resolved stay so, and the
            // plain tokens are still replaced below.
            break;
        }
        // Worked out at the first block and kept for later ones, since the value is the same. A
        // text without blocks never has its value parsed.
        if (category.empty()) {
            number = PlainNumber(value);
            if (number.empty()) {
                // Amounts the reader hears in words still take the form their number needs.
                number = engine::NumberFormat::ParseSpelledOut(LocaleOf(GetLanguage()), value);
            }
            category = number.empty() ? std::string("other")
                                      : engine::PluralCategory(LocaleOf(GetLanguage()), number);
        }
        std::string form = ChooseForm(block, number, category);
        ReplaceAll(form, "#", value);
        // The offsets refer to `result` as it was just searched, so the form replaces the whole
        // block, braces included.
        result.replace(block.begin, block.end - block.begin, form);
        // Continues behind the inserted form, so braces that came in with the value are not read
        // as a block.
        from = block.begin + form.size();
    }
    // Also reaches tokens inside the chosen forms, which is why it comes after the blocks are
    // resolved.
    ReplaceAll(result, token, value);
    return result;
}

// Lists the selectors of the first block only, in text order. An empty list means there is no
// block for the token, while nullopt means there is one that does not parse.
std::optional<std::vector<std::string>> Localization::PluralSelectors(std::string_view text,
                                                                      std::string_view token)
{
    PluralBlock block;
    switch (FindBlock(text, token, 0, block)) {
    case Found::None:
        return std::vector<std::string>{};
    case Found::Broken:
        return std::nullopt;
    case Found::Block:
        break;
    }
    std::vector<std::string> selectors;
    for (const auto& form : block.forms) {
        selectors.push_back(form.first);
    }
    return selectors;
}
