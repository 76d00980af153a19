/*
 * Writes integers out as English or German words and cuts pieces off the front or middle of
 * strings. The English side recurses, passing along the words already built for the higher digits.
 * The German side loops over groups of three digits from the lowest up and puts each new group in
 * front. Zero is answered in the public entry points, because the inner functions produce no word
 * for it. The string helpers change the text they are given, so repeated calls work through it.
 */
#include "core/Formatting.h"

#include <algorithm>
#include <utility>

namespace {

// An index past the end gives the last entry, so a lookup never leaves the table.
template <std::size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, std::uint64_t index)
{
    return table[std::min<std::uint64_t>(index, N - 1)];
}

} // namespace

const std::array<std::string_view, 10> HumanFriendlyInteger::ones = {
    "", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
const std::array<std::string_view, 10> HumanFriendlyInteger::teens = {
    "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
    "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const std::array<std::string_view, 8> HumanFriendlyInteger::tens = {
    "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
const std::array<std::string_view, 8> HumanFriendlyInteger::thousandsGroups = {
    "",          " Thousand",    " Million",     " Billion",
    " Trillion", " Quadrillion", " Quintillion", " Sextillion"};
const std::array<std::string_view, 10> HumanFriendlyInteger::einer = {
    "", "ein", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"};
const std::array<std::string_view, 10> HumanFriendlyInteger::teens_g = {
    "zehn",     "elf",      "zwölf",    "dreizehn", "vierzehn",
    "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
const std::array<std::string_view, 8> HumanFriendlyInteger::zehner = {
    "zwanzig", "dreissig", "vierzig", "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};
const std::array<std::string_view, 11> HumanFriendlyInteger::tausendergruppen = {"",
                                                                                 "tausend ",
                                                                                 " Millionen ",
                                                                                 " Milliarden ",
                                                                                 " Billionen ",
                                                                                 " Billiarden ",
                                                                                 " Trillionen ",
                                                                                 " Trillliarden ",
                                                                                 " Quadrillionen ",
                                                                                 " Quintillionen ",
                                                                                 " Sextillionen "};

std::string HumanFriendlyInteger::IntegerToWritten(std::uint64_t n)
{
    if (n == 0) {
        return "Zero";
    }
    return FriendlyInteger(n, {}, 0);
}

std::string HumanFriendlyInteger::IntegerToWritten_German(std::uint64_t n)
{
    if (n == 0) {
        return "Null";
    }
    return FriendlyInteger_German(n);
}

// leftDigits holds the words to the left of n, and thousands says which group name follows n. For
// 12345, the inner call turns 12 into "Twelve Thousand", which becomes leftDigits for 345 and
// yields "Twelve Thousand Three Hundred Forty Five".
std::string HumanFriendlyInteger::FriendlyInteger(std::uint64_t n, std::string leftDigits,
                                                  int thousands)
{
    // Must come before the space is added, so that 20 ends as "Twenty" without a trailing space.
    if (n == 0) {
        return leftDigits;
    }
    if (!leftDigits.empty()) {
        leftDigits += ' ';
    }
    std::string result;
    if (n < 10) {
        result = leftDigits + std::string(Entry(ones, n));
    } else if (n < 20) {
        result = leftDigits + std::string(Entry(teens, n - 10));
    } else if (n < 100) {
        // The tens table starts at twenty, hence the minus 2: 42 reads entry 2, "Forty".
        result = leftDigits + FriendlyInteger(n % 10, std::string(Entry(tens, n / 10 - 2)), 0);
    } else if (n < 1000) {
        result = leftDigits +
                 FriendlyInteger(n % 100, std::string(Entry(ones, n / 100)) + " Hundred", 0);
    } else {
        result =
            leftDigits + FriendlyInteger(n % 1000, FriendlyInteger(n / 1000, {}, thousands + 1), 0);
        // The higher digits already carry their group name. For 1000000 the middle call has n =
        // 1000, and without this return it would append " Thousand" to "One Million".
        if (n % 1000 == 0) {
            return result;
        }
    }
    const auto group = static_cast<std::uint64_t>(std::max(thousands, 0));
    return result + std::string(Entry(thousandsGroups, group));
}

std::string HumanFriendlyInteger::FriendlyInteger_German(std::uint64_t n)
{
    std::string text;
    int thousands = 0;
    while (n != 0) {
        // The three lowest digits left. Empty groups add no words, so 1000000 gets no "tausend".
        const std::uint64_t a = n % 1000;
        if (a != 0) {
            // Since n shrinks with each round, n < 1000 in the first round means the whole number
            // has a single group.
            if (thousands > 0 || n < 1000 || a > 20) {
                std::string group = dreiergruppe(a, thousands);
                group += Entry(tausendergruppen, static_cast<std::uint64_t>(thousands));
                group += ' ';
                group += text;
                text = std::move(group);
            } else {
                // The lowest group of 1 to 20 below higher groups joins without a space.
                text = dreiergruppe(a, 0) + std::string(Entry(tausendergruppen, 0));
            }
        }
        n /= 1000;
        ++thousands;
    }
    return text;
}

std::string HumanFriendlyInteger::dreiergruppe(std::uint64_t n, int thousands)
{
    if (n <= 99) {
        return zweiergruppe(n, thousands);
    }
    // Expects n below 1000, which the caller's remainder ensures: 342 gives "dreihundert
    // zweiundvierzig".
    return std::string(Entry(einer, n / 100)) + "hundert " + zweiergruppe(n % 100, thousands);
}

std::string HumanFriendlyInteger::zweiergruppe(std::uint64_t n, int thousands)
{
    // The word for one depends on its group: "eins" at the end of a number, "ein" before
    // "tausend", "eine" from the millions up.
    if (n == 1) {
        if (thousands == 1) {
            return "ein";
        }
        return thousands >= 2 ? "eine" : "eins";
    }
    // Zero also lands here and gives an empty string, so whole hundreds get no further word.
    if (n <= 9) {
        return std::string(Entry(einer, n));
    }
    if (n <= 19) {
        return std::string(Entry(teens_g, n - 10));
    }
    std::string ten(Entry(zehner, n / 10 - 2));
    if (n % 10 != 0) {
        // German puts the unit before the ten: 42 gives "zweiundvierzig". The unit comes from
        // einer, so 21 starts with "ein" rather than "eins".
        return std::string(Entry(einer, n % 10)) + "und" + ten;
    }
    return ten;
}

namespace formatting {

// Takes the next field off the front of text and drops the symbol: "a;b" split at ';' returns "a"
// and leaves "b".
std::string GetNextStringToSymbol(char symbol, std::string& text)
{
    const auto i = text.find(symbol);
    if (i == std::string::npos) {
        std::string all = std::move(text);
        // A moved-from string has unspecified content, so it is emptied explicitly; callers then
        // see that nothing is left.
        text.clear();
        return all;
    }
    if (i == 0) {
        text.erase(0, 1);
        return {};
    }
    std::string field = text.substr(0, i);
    text.erase(0, i + 1);
    return field;
}

std::string RemoveSubstring(int startIndex, int count, std::string& text)
{
    // The sign is tested before the cast, which would turn a negative start into a huge one.
    // Invalid ranges leave text unchanged.
    if (startIndex < 0 || count <= 0 || static_cast<std::size_t>(startIndex) >= text.size()) {
        return {};
    }
    const auto start = static_cast<std::size_t>(startIndex);
    // Limits the count to what is left: start 4 and count 10 on "abcdef" return "ef" and leave
    // "abcd". The check above keeps the subtraction from wrapping.
    const auto length = std::min(static_cast<std::size_t>(count), text.size() - start);
    std::string part = text.substr(start, length);
    text.erase(start, length);
    return part;
}

} // namespace formatting
