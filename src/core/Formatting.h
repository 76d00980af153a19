#pragma once
// Number words for spoken amounts (English and German) and the two small text operations that
// split the older cloud-save text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class HumanFriendlyInteger {
public:
    static const std::array<std::string_view, 10> ones;
    static const std::array<std::string_view, 10> teens;
    static const std::array<std::string_view, 8> tens;
    static const std::array<std::string_view, 8> thousandsGroups;
    static const std::array<std::string_view, 10> einer;
    static const std::array<std::string_view, 10> teens_g;
    static const std::array<std::string_view, 8> zehner;
    static const std::array<std::string_view, 11> tausendergruppen;

    static std::string IntegerToWritten(std::uint64_t n);        // "Zero" for 0
    static std::string IntegerToWritten_German(std::uint64_t n); // "Null" for 0

    static std::string FriendlyInteger(std::uint64_t n, std::string leftDigits, int thousands);
    static std::string FriendlyInteger_German(std::uint64_t n);
    static std::string dreiergruppe(std::uint64_t n, int thousands);
    static std::string zweiergruppe(std::uint64_t n, int thousands);
};

namespace formatting {

// Takes the next field off the front of `text` up to `symbol`, dropping the separator.
std::string GetNextStringToSymbol(char symbol, std::string& text);
// Returns the `count` characters at `startIndex` and removes them from `text` (clamped to it).
std::string RemoveSubstring(int startIndex, int count, std::string& text);

} // namespace formatting
