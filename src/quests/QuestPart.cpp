/*
 * Connects the catalogue with its quest list: QuestPart owns the quests but hands loading back to
 * Database, whose accessors at the end reach into the part's list.
 */
#include "quests/QuestPart.h"

#include "core/Database.h"

void QuestPart::LoadFromFiles(Database& catalogue, const CatalogueFileReader& read)
{
    catalogue.LoadQuestsFromFiles(read);
}

std::vector<const BoostBase*> QuestPart::Definitions() const
{
    std::vector<const BoostBase*> definitions;
    definitions.reserve(m_Quests.size());
    for (const auto& quest : m_Quests) {
        definitions.push_back(quest.get());
    }
    return definitions;
}

// ---- the catalogue's access to its quests ----

const std::vector<std::unique_ptr<Quest>>& Database::GetQuests() const
{
    // A lasting empty list, so the returned reference stays valid when no quest part is found.
    static const std::vector<std::unique_ptr<Quest>> none;
    const QuestPart* part = FindPart<QuestPart>();
    return part != nullptr ? part->m_Quests : none;
}

std::vector<std::unique_ptr<Quest>>& Database::EditQuests()
{
    return AttachedPart<QuestPart>().m_Quests;
}
