#pragma once
// A part of the catalogue that a layer above it keeps: the quick boosts and the quests. The
// catalogue reads a part with its own files and owns it; the definitions themselves are known
// only to the layer that made the part.
#include <cstddef>
#include <filesystem>
#include <vector>

class BoostBase;
class Database;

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

    // Reads the part's file of the folder into the catalogue (Database::LoadQuickBoostsFromFolder,
    // Database::LoadQuestsFromFolder), which keeps the errors.
    virtual void LoadFromFolder(Database& catalogue, const std::filesystem::path& folder) = 0;
    // After the definitions were changed by hand.
    virtual void RebuildLookups() {}
    // Every definition, in catalogue order.
    virtual std::vector<const BoostBase*> Definitions() const = 0;
};
