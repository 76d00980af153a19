#pragma once
// The quick-boost list of the catalogue, read from a data file (assets/data/boosts.json) and
// checked entry by entry; lookups return the first match in file order.
#include "boosts/QuickBoost.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QuickBoostCatalogue {
public:
    // Reads and validates the file. On failure returns nullopt and `error` names the file and the
    // entry at fault; nothing is half loaded.
    static std::optional<QuickBoostCatalogue> LoadFromFile(const std::filesystem::path& file,
                                                           std::string& error);
    static std::optional<QuickBoostCatalogue>
    LoadFromText(std::string_view text, std::string_view fileName, std::string& error);
    // The shipped file under the assets folder.
    static std::filesystem::path DefaultFile();

    const QuickBoost* GetQuickBoostByID(std::string_view id) const;
    const std::vector<QuickBoost>& All() const { return m_QuickBoosts; }
    std::vector<QuickBoost>& All() { return m_QuickBoosts; }

    std::vector<QuickBoost> m_QuickBoosts;
};
