#pragma once
// Every cell of the shipped text tables, for the checks that run over all keys and languages.
#include "core/Localization.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace text_tables {

struct Cell {
    std::string table;
    std::string key;
    std::string language;
    std::string text;
};

// Every (key, language) of every table, English included.
inline std::vector<Cell> ShippedCells()
{
    std::vector<Cell> cells;
    for (const auto& file : LocalizationLoader::TablesInFolder(
             std::filesystem::path(HM_ASSETS_DIR) / "localization")) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto rows = Localization::ParseCsv(text.str(), error);
        if (!rows || rows->empty()) {
            ADD_FAILURE() << file << ": " << error;
            continue;
        }
        const auto& header = rows->front();
        for (std::size_t r = 1; r < rows->size(); ++r) {
            const auto& row = (*rows)[r];
            if (row.empty() || row[0].empty()) {
                continue;
            }
            for (std::size_t c = 1; c < header.size(); ++c) {
                cells.push_back({file.filename().string(), row[0], header[c],
                                 c < row.size() ? row[c] : std::string()});
            }
        }
    }
    return cells;
}

} // namespace text_tables
