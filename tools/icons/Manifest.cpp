/*
 * Scans the sprite folder, maps file stems to relative paths and writes the result with the slice
 * borders to manifest.json. WriteManifest drives the other two functions: a name clash in
 * CollectSprites stops it before anything is written, while a file without borders is merely left
 * out of the slices.
 */
#include "Manifest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

namespace icons {

std::optional<std::map<std::string, std::string>>
CollectSprites(const std::filesystem::path& spriteDir, std::string& error)
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(spriteDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Lower case lets "A.PNG" match too; std::tolower needs the unsigned char, as a negative
        // value is undefined there.
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (it->is_regular_file(ec) && (ext == ".png" || ext == ".svg")) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        error = spriteDir.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified, so sorting makes a clash report the same two files each
    // time.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> sprites;
    for (const auto& file : files) {
        const std::string relative = file.lexically_relative(spriteDir).generic_string();
        // Only the stem counts: map/coin.svg and ui/coin.png clash, and `it` then points at the
        // entry added first.
        const auto [it, added] = sprites.emplace(file.stem().string(), relative);
        if (!added) {
            error =
                "the sprite name '" + it->first + "' is used by " + it->second + " and " + relative;
            return std::nullopt;
        }
    }
    return sprites;
}

std::optional<std::array<int, 4>> ReadSlices(const std::filesystem::path& svgFile)
{
    std::ifstream in(svgFile);
    // The attribute has to lie within the first 512 bytes. A file that cannot be opened leaves
    // this empty and so has no borders.
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::string key = "data-slices=\"";
    const auto at = head.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    // Values are separated by white space: "12 8 12 8" works, while a comma, a negative number or
    // a missing value means no borders.
    std::istringstream values(head.substr(at + key.size()));
    std::array<int, 4> slices{};
    for (int& v : slices) {
        if (!(values >> v) || v < 0) {
            return std::nullopt;
        }
    }
    return slices;
}

bool WriteManifest(const std::filesystem::path& spriteDir, std::string& error)
{
    const auto sprites = CollectSprites(spriteDir, error);
    if (!sprites) {
        return false;
    }
    // The ordered type keeps keys in the order of insertion; creating both objects first leaves
    // "slices" as {} when no picture has borders.
    nlohmann::ordered_json root;
    root["sprites"] = nlohmann::ordered_json::object();
    root["slices"] = nlohmann::ordered_json::object();
    for (const auto& [name, file] : *sprites) {
        root["sprites"][name] = file;
        if (const auto slices = ReadSlices(spriteDir / file)) {
            root["slices"][name] = {{"left", (*slices)[0]},
                                    {"top", (*slices)[1]},
                                    {"right", (*slices)[2]},
                                    {"bottom", (*slices)[3]}};
        }
    }
    std::ofstream out(spriteDir / "manifest.json", std::ios::trunc);
    out << root.dump(2) << '\n';
    if (!out) {
        error = "cannot write " + (spriteDir / "manifest.json").string();
        return false;
    }
    return true;
}

} // namespace icons
