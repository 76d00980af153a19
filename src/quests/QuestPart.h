#pragma once
// The quests as a part of the catalogue: the quest objects with their state, read from
// quests.json with the rest of the catalogue.
#include "core/CataloguePart.h"
#include "quests/Quest.h"

#include <memory>
#include <vector>

class QuestPart final : public CataloguePart {
public:
    static constexpr Kind kKind = Kind::Quests;

    void LoadFromFiles(Database& catalogue, const CatalogueFileReader& read) override;
    std::vector<const BoostBase*> Definitions() const override;

    // Generated quests first, then hand-made ones; stable addresses for requirement links.
    std::vector<std::unique_ptr<Quest>> m_Quests;
};
