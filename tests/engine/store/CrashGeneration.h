#pragma once
// The data the crash writer saves, over and over: generation g is a set of keys whose values all
// encode g, plus the key "generation". A reader can tell a whole generation from a torn one.
#include <charconv>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace store_test {

constexpr int kCrashKeyCount = 20;
constexpr const char* kGenerationKey = "generation";

inline std::string CrashKey(int index)
{
    std::string key = "key00";
    key[3] = static_cast<char>('0' + index / 10);
    key[4] = static_cast<char>('0' + index % 10);
    return key;
}

// Fixed width for every generation, so that a file overwritten in place keeps its layout.
inline std::string CrashValue(int generation, int keyIndex, std::size_t bytes)
{
    std::string value(1, 'g');
    value += std::to_string(generation);
    value += '/';
    value += std::to_string(keyIndex);
    value += ':';
    while (value.size() < bytes) {
        value += value; // doubling keeps even unoptimised builds quick
    }
    value.resize(bytes);
    return value;
}

// What a reader found: every key it could read, by name.
using CrashSnapshot = std::map<std::string, std::string>;

struct CrashVerdict {
    bool whole = false;  // one complete generation, or nothing at all
    int generation = 0;  // 0 for an empty store
    std::string problem; // why it is not whole
};

inline CrashVerdict JudgeSnapshot(const CrashSnapshot& snapshot, std::size_t valueBytes)
{
    if (snapshot.empty()) {
        return {true, 0, {}};
    }
    auto it = snapshot.find(kGenerationKey);
    int generation = 0;
    if (it == snapshot.end()) {
        return {false, 0, "no generation key"};
    }
    const std::string& text = it->second;
    if (std::from_chars(text.data(), text.data() + text.size(), generation).ec != std::errc{} ||
        generation <= 0) {
        return {false, 0, "unreadable generation \"" + text + "\""};
    }
    if (snapshot.size() != kCrashKeyCount + 1) {
        return {false, generation, "holds " + std::to_string(snapshot.size()) + " keys"};
    }
    for (int k = 0; k < kCrashKeyCount; ++k) {
        auto value = snapshot.find(CrashKey(k));
        if (value == snapshot.end()) {
            return {false, generation, "missing " + CrashKey(k)};
        }
        if (value->second != CrashValue(generation, k, valueBytes)) {
            // Appended in place: GCC 12 reads a temporary's concatenation as out of bounds.
            std::string why = CrashKey(k);
            why.append(" is not of generation ").append(text);
            return {false, generation, why};
        }
    }
    return {true, generation, {}};
}

} // namespace store_test
