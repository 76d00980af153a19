#pragma once
// A part of the catalogue that a layer above it keeps: the quick boosts and the quests. The
// catalogue reads a part with its own files and owns it; the definitions themselves are known
// only to the layer that made the part.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BoostBase;
class Database;

// The text of one data file by its name, or nullopt when there is no such file.
using CatalogueFileReader = std::function<std::optional<std::string>(std::string_view fileName)>;

class CataloguePart {
public:
    // In the order the catalogue reads them: quests link requirements on quick boosts.
    enum class Kind : std::size_t { QuickBoosts, Quests, Count };

    CataloguePart() = default;
    virtual ~CataloguePart() = default;
    CataloguePart(const CataloguePart&) = default;
    CataloguePart& operator=(const CataloguePart&) = default;
    CataloguePart(CataloguePart&&) = default;
    CataloguePart& operator=(CataloguePart&&) = default;

    // Reads the part's file into the catalogue (Database::LoadQuickBoostsFromFiles,
    // Database::LoadQuestsFromFiles), which keeps the errors.
    virtual void LoadFromFiles(Database& catalogue, const CatalogueFileReader& read) = 0;
    // After the definitions were changed by hand.
    virtual void RebuildLookups() {}
    // Every definition, in catalogue order.
    virtual std::vector<const BoostBase*> Definitions() const = 0;
};
