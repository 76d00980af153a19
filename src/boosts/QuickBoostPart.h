#pragma once
// The quick boosts as a part of the catalogue: the list read from boosts.json and the index that
// finds a running boost by its ID.
#include "boosts/QuickBoost.h"
#include "core/CataloguePart.h"

#include <cstddef>
#include <string_view>
#include <vector>

class QuickBoostPart final : public CataloguePart {
public:
    static constexpr Kind kKind = Kind::QuickBoosts;

    void LoadFromFiles(Database& catalogue, const CatalogueFileReader& read) override;
    void RebuildLookups() override;
    std::vector<const BoostBase*> Definitions() const override;
    // The first boost of that ID, or null.
    const QuickBoost* Find(std::string_view id) const;

    std::vector<QuickBoost> m_QuickBoosts;

private:
    // Fingerprint of each boost's ID, parallel to m_QuickBoosts.
    std::vector<std::size_t> m_Hashes;
};
