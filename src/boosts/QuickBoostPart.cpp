// The catalogue's quick boosts: reading them with the catalogue and finding one by its ID.
#include "boosts/QuickBoostPart.h"

#include "boosts/QuickBoostCatalogue.h"
#include "core/Database.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kBoostsFile = "boosts.json";

// Size and last eight characters of an ID: boost IDs share their front ("Boost_"), so this
// tells them apart in a compare or two before any full comparison.
std::size_t Fingerprint(std::string_view id)
{
    std::uint64_t tail = 0;
    const std::size_t n = std::min<std::size_t>(id.size(), sizeof(tail));
    std::memcpy(&tail, id.data() + id.size() - n, n);
    return static_cast<std::size_t>(tail ^ (static_cast<std::uint64_t>(id.size()) << 56));
}

} // namespace

void QuickBoostPart::LoadFromFiles(Database& catalogue, const CatalogueFileReader& read)
{
    catalogue.LoadQuickBoostsFromFiles(read);
}

void QuickBoostPart::RebuildLookups()
{
    m_Hashes.clear();
    for (const QuickBoost& boost : m_QuickBoosts) {
        m_Hashes.push_back(Fingerprint(boost.m_ID));
    }
}

std::vector<const BoostBase*> QuickBoostPart::Definitions() const
{
    std::vector<const BoostBase*> definitions;
    definitions.reserve(m_QuickBoosts.size());
    for (const QuickBoost& boost : m_QuickBoosts) {
        definitions.push_back(&boost);
    }
    return definitions;
}

const QuickBoost* QuickBoostPart::Find(std::string_view id) const
{
    if (m_Hashes.size() <= m_QuickBoosts.size()) {
        const std::size_t hash = Fingerprint(id);
        for (std::size_t i = 0; i < m_Hashes.size(); ++i) {
            if (m_Hashes[i] == hash && m_QuickBoosts[i].m_ID == id) {
                return &m_QuickBoosts[i];
            }
        }
        // Boosts added after the index was built are looked at one by one.
        for (std::size_t i = m_Hashes.size(); i < m_QuickBoosts.size(); ++i) {
            if (m_QuickBoosts[i].m_ID == id) {
                return &m_QuickBoosts[i];
            }
        }
        return nullptr;
    }
    for (const QuickBoost& boost : m_QuickBoosts) {
        if (boost.m_ID == id) {
            return &boost;
        }
    }
    return nullptr;
}

// ---- the catalogue's quick-boost operations ----

bool Database::LoadQuickBoostsFromFolder(const std::filesystem::path& folder)
{
    return LoadQuickBoostsFromFiles(FolderReader(folder));
}

bool Database::LoadQuickBoostsFromFiles(const FileReader& read)
{
    std::vector<QuickBoost>& boosts = EditQuickBoosts();
    boosts.clear();
    const std::optional<std::string> text = read(kBoostsFile);
    if (!text) {
        engine::log::Warning("Found no boosts in the database");
        return true;
    }
    std::string error;
    auto catalogue = QuickBoostCatalogue::LoadFromText(*text, kBoostsFile, error);
    if (!catalogue) {
        engine::log::Error("[Database] {}", error);
        m_Errors.push_back(error);
        return false;
    }
    boosts = std::move(catalogue->m_QuickBoosts);
    return true;
}

const QuickBoost* Database::GetQuickBoostByID(std::string_view id) const
{
    const QuickBoostPart* part = FindPart<QuickBoostPart>();
    return part != nullptr ? part->Find(id) : nullptr;
}

const std::vector<QuickBoost>& Database::GetQuickBoosts() const
{
    static const std::vector<QuickBoost> none;
    const QuickBoostPart* part = FindPart<QuickBoostPart>();
    return part != nullptr ? part->m_QuickBoosts : none;
}

std::vector<QuickBoost>& Database::EditQuickBoosts()
{
    return AttachedPart<QuickBoostPart>().m_QuickBoosts;
}
