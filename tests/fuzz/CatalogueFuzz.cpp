// The catalogue's data files: the first byte picks the file the rest of the input replaces and
// whether the shipped files stand beside it (one time in eight: reading them all is slow); a broken
// file is refused with its name and loads nothing of itself, and every price and time formula
// answers on whatever was loaded.
#include "FuzzSupport.h"
#include "boosts/QuickBoostPart.h"
#include "core/Database.h"
#include "quests/QuestPart.h"
#include "services/ServicesSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using LocationTypes = Database::LocationTypes;
using Products = Database::Products;

constexpr std::array<const char*, 6> kFiles{"locations.json", "price_tables.json", "products.json",
                                            "boosts.json",    "homestead.json",    "quests.json"};

std::map<std::string, std::string, std::less<>> ShippedFiles()
{
    std::map<std::string, std::string, std::less<>> files;
    for (const char* name : kFiles) {
        std::ifstream in(Database::DefaultFolder() / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files[name] = text.str();
    }
    return files;
}

// Holdings far past the end of the price tables, so that their growth by the last step is reached.
class Holdings final : public CatalogueContext {
public:
    explicit Holdings(std::int32_t count) : m_Count(count) {}
    std::int32_t GetSlotCountForLocation(LocationTypes) const override { return m_Count; }
    std::int32_t GetAutomationCount(LocationTypes) const override { return m_Count; }
    std::int32_t GetPunchCardStampLevel() const override { return m_Count % 11; }

private:
    std::int32_t m_Count;
};

void AskEveryFormula(const Database& db)
{
    for (std::int32_t l = 0; l < Database::sLocationCount; ++l) {
        const auto location = static_cast<LocationTypes>(l);
        (void)db.GetBuildingPrice(location);
        (void)db.GetAutomationPrice(location);
        (void)db.GetAutomationPrice_Gems(location);
        (void)db.GetLocationPrice(location);
        (void)db.GetDefaultBuildingCount(location);
        (void)db.GetProductListForDepartment(location);
    }
    for (std::int32_t p = 0; p < Database::sProductCount; ++p) {
        const auto product = static_cast<Products>(p);
        (void)db.GetProductSalePrice(product);
        (void)db.GetProductRecipePrice(product);
        fuzz::Check(db.GetProductionTime(product) >= 1.0f, "a cycle takes at least a second");
        fuzz::Check(db.GetIngredientsForProduct(product).size() ==
                        db.GetIngredientsCountForProduct(product).size(),
                    "one count per ingredient");
    }
    for (std::int32_t level = 0; level < 20; ++level)
        (void)db.GetHomesteadLevelPrice(level);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto shipped = [] {
        fuzz::QuietLog();
        return ShippedFiles();
    }();
    static Database db;
    // The layers above attach the quick boosts and the quests; without them neither file is read.
    static const bool parts = [] {
        db.AttachedPart<QuickBoostPart>();
        db.AttachedPart<QuestPart>();
        return true;
    }();
    (void)parts;
    if (size == 0)
        return 0;
    const std::size_t pick = data[0] % (kFiles.size() + 1);
    const bool alone = (data[0] / (kFiles.size() + 1)) % 8 != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (pick == kFiles.size()) {
        std::vector<std::string> errors;
        (void)ServicesSettings::FromText(text, "services.json", &errors);
        for (const std::string& error : errors)
            fuzz::Check(error.find("services.json") != std::string::npos,
                        "an error names the file");
        return 0;
    }
    const std::string_view name = kFiles[pick];
    const bool loaded = db.LoadFromFiles([&](std::string_view file) -> std::optional<std::string> {
        if (file == name)
            return std::string(text);
        if (alone)
            return std::nullopt;
        return shipped.find(file)->second;
    });
    fuzz::Check(loaded == db.Errors().empty(), "false exactly when an error is listed");
    for (const std::string& error : db.Errors())
        fuzz::Check(error.find(".json: ") != std::string::npos, "an error names its file");
    // A quick boost waiting on an unknown quest is named under boosts.json but found after both
    // files are read.
    if (!loaded && db.Errors().front().starts_with(name) &&
        db.Errors().front().find("requires the unknown quest") == std::string::npos) {
        const bool nothing =
            (pick == 0 && db.m_Departments.empty()) ||
            (pick == 1 && db.m_DepartmentPriceTables.empty()) ||
            (pick == 2 && db.m_Products.empty()) || (pick == 3 && db.GetQuickBoosts().empty()) ||
            (pick == 4 && db.m_HomesteadLevels.empty()) || (pick == 5 && db.GetQuests().empty());
        fuzz::Check(nothing, "a broken file loads nothing of itself");
    }
    const Holdings holdings(static_cast<std::int32_t>(data[size - 1]) * 40);
    db.SetContext(nullptr);
    AskEveryFormula(db);
    db.SetContext(&holdings);
    AskEveryFormula(db);
    db.SetContext(nullptr);
    return 0;
}
