// Reading the catalogue's data files. Each file is read whole and checked entry by entry; a
// broken file loads nothing, and its error names the file and the entry at fault.
#include "core/Database.h"
#include "engine/Log.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::json;
using LocationTypes = Database::LocationTypes;
using Products = Database::Products;

constexpr const char* kLocationsFile = "locations.json";
constexpr const char* kPriceTablesFile = "price_tables.json";
constexpr const char* kProductsFile = "products.json";
constexpr const char* kHomesteadFile = "homestead.json";

// Reads one entry's fields; the first problem is kept and later reads do nothing.
class EntryReader {
public:
    EntryReader(const json& entry, std::string where) : m_Entry(entry), m_Where(std::move(where))
    {
        if (!m_Entry.is_object()) {
            Fail("is not an object");
        }
    }

    bool Ok() const { return m_Error.empty(); }
    const std::string& Error() const { return m_Error; }

    std::int32_t Int(const char* key, std::optional<std::int32_t> fallback, std::int32_t min)
    {
        const json* value = Find(key, fallback.has_value());
        if (value == nullptr) {
            return fallback.value_or(0);
        }
        if (!value->is_number_integer() || value->get<std::int64_t>() < min ||
            value->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            Fail(fmt::format("'{}' must be a whole number of at least {}", key, min));
            return fallback.value_or(0);
        }
        return static_cast<std::int32_t>(value->get<std::int64_t>());
    }

    bool Bool(const char* key, bool fallback)
    {
        const json* value = Find(key, true);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_boolean()) {
            Fail(fmt::format("'{}' must be true or false", key));
            return fallback;
        }
        return value->get<bool>();
    }

    std::string String(const char* key, const std::optional<std::string>& fallback)
    {
        const json* value = Find(key, fallback.has_value());
        if (value == nullptr) {
            return fallback.value_or("");
        }
        if (!value->is_string()) {
            Fail(fmt::format("'{}' must be a text", key));
            return fallback.value_or("");
        }
        return value->get<std::string>();
    }

    LocationTypes ProductionLocation(const char* key)
    {
        const std::string name = String(key, std::nullopt);
        if (!Ok()) {
            return LocationTypes::None;
        }
        const auto location = Database::LocationTypeFromName(name);
        if (!location || !Database::IsProductionLocation(*location)) {
            Fail(fmt::format("'{}' names no production location: '{}'", key, name));
            return LocationTypes::None;
        }
        return *location;
    }

    Products Product(const json& value, const char* key)
    {
        if (!value.is_string()) {
            Fail(fmt::format("'{}' must be a product name", key));
            return Products::None;
        }
        const auto product = Database::ProductFromName(value.get<std::string>());
        if (!product || *product == Products::None) {
            Fail(fmt::format("'{}' names no product: '{}'", key, value.get<std::string>()));
            return Products::None;
        }
        return *product;
    }

    std::vector<std::int32_t> IntList(const char* key)
    {
        std::vector<std::int32_t> list;
        const json* value = Find(key, true);
        if (value == nullptr) {
            return list;
        }
        if (!value->is_array()) {
            Fail(fmt::format("'{}' must be a list of whole numbers", key));
            return list;
        }
        for (const json& item : *value) {
            if (!item.is_number_integer() || item.get<std::int64_t>() < 0 ||
                item.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
                Fail(fmt::format("'{}' must hold whole numbers of at least 0", key));
                return {};
            }
            list.push_back(static_cast<std::int32_t>(item.get<std::int64_t>()));
        }
        return list;
    }

    const json* Find(const char* key, bool optional)
    {
        if (!Ok()) {
            return nullptr;
        }
        const auto it = m_Entry.find(key);
        if (it == m_Entry.end()) {
            if (!optional) {
                Fail(fmt::format("'{}' is missing", key));
            }
            return nullptr;
        }
        return &*it;
    }

    void Fail(const std::string& what)
    {
        if (Ok()) {
            m_Error = m_Where + ": " + what;
        }
    }

private:
    const json& m_Entry;
    std::string m_Where;
    std::string m_Error;
};

std::string EntryName(const json& entry, const char* key, std::size_t index)
{
    std::string name;
    if (entry.is_object() && entry.contains(key) && entry[key].is_string()) {
        name = " (" + entry[key].get<std::string>() + ")";
    }
    return "entry " + std::to_string(index + 1) + name;
}

// The file's list under `listKey`; nullopt when the file is missing (warned by the caller).
// On a broken file `error` names it.
std::optional<json> ReadList(const Database::FileReader& read, const char* name,
                             const char* listKey, std::string& error)
{
    const std::optional<std::string> text = read(name);
    if (!text) {
        return std::nullopt;
    }
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        error = std::string(name) + ": not readable as JSON";
        return json::array();
    }
    if (!root.is_object() || !root.contains(listKey) || !root[listKey].is_array()) {
        error = std::string(name) + ": expected an object with the list '" + listKey + "'";
        return json::array();
    }
    return root[listKey];
}

std::vector<DepartmentData> ReadLocations(const json& list, const std::string& file,
                                          std::string& error)
{
    std::vector<DepartmentData> records;
    for (std::size_t i = 0; i < list.size() && error.empty(); ++i) {
        EntryReader entry(list[i], file + ": " + EntryName(list[i], "location", i));
        DepartmentData data;
        data.m_DepartmentType = entry.ProductionLocation("location");
        data.m_DepartmentPrice = entry.Int("price", std::nullopt, 0);
        data.m_DefaultBuildingCount = entry.Int("defaultBuildings", 1, 1);
        data.m_RequiresRecipes = entry.Bool("requiresRecipes", false);
        if (!entry.Ok()) {
            error = entry.Error();
            break;
        }
        records.push_back(data);
    }
    return records;
}

std::vector<DepartmentPriceTable> ReadPriceTables(const json& list, const std::string& file,
                                                  std::string& error)
{
    std::vector<DepartmentPriceTable> records;
    for (std::size_t i = 0; i < list.size() && error.empty(); ++i) {
        EntryReader entry(list[i], file + ": " + EntryName(list[i], "location", i));
        DepartmentPriceTable table;
        table.m_Location = entry.ProductionLocation("location");
        table.m_BuildingPrices = entry.IntList("buildingPrices");
        table.m_AutomationPrices = entry.IntList("automationPrices");
        if (!entry.Ok()) {
            error = entry.Error();
            break;
        }
        table.ComputeLastDeltas();
        records.push_back(std::move(table));
    }
    return records;
}

std::vector<ProductData> ReadProducts(const json& list, const std::string& file, std::string& error)
{
    std::vector<ProductData> records;
    for (std::size_t i = 0; i < list.size() && error.empty(); ++i) {
        const json& item = list[i];
        EntryReader entry(item, file + ": " + EntryName(item, "product", i));
        ProductData data;
        if (entry.Ok()) {
            const json* name = entry.Find("product", false);
            if (name != nullptr) {
                data.m_Product = entry.Product(*name, "product");
            }
        }
        data.m_Department = entry.ProductionLocation("location");
        data.m_ProductSalePrice = entry.Int("salePrice", std::nullopt, 0);
        data.m_RecipePrice = entry.Int("recipePrice", 0, 0);
        data.m_ProductionTime = entry.Int("productionTime", std::nullopt, 1);
        data.m_IconName = entry.String("icon", std::string());
        if (const json* ingredients = entry.Find("ingredients", true)) {
            if (!ingredients->is_array()) {
                entry.Fail("'ingredients' must be a list");
            }
            for (std::size_t k = 0; entry.Ok() && k < ingredients->size(); ++k) {
                EntryReader part((*ingredients)[k], "");
                const json* product = part.Find("product", false);
                const std::int32_t count = part.Int("count", std::nullopt, 1);
                if (!part.Ok()) {
                    entry.Fail(fmt::format("ingredient {}{}", k + 1, part.Error()));
                    break;
                }
                data.m_Ingredients.push_back(entry.Product(*product, "ingredients"));
                data.m_IngredientCount.push_back(count);
            }
        }
        if (!entry.Ok()) {
            error = entry.Error();
            break;
        }
        records.push_back(std::move(data));
    }
    return records;
}

std::vector<HomesteadLevels> ReadHomestead(const json& list, const std::string& file,
                                           std::string& error)
{
    std::vector<HomesteadLevels> records;
    for (std::size_t i = 0; i < list.size() && error.empty(); ++i) {
        EntryReader entry(list[i], file + ": entry " + std::to_string(i + 1));
        HomesteadLevels level;
        level.m_Level = entry.Int("level", std::nullopt, 1);
        if (const json* needs = entry.Find("requirements", true)) {
            if (!needs->is_array() || needs->size() > 3) {
                entry.Fail("'requirements' must be a list of at most three entries");
            }
            for (std::size_t k = 0; entry.Ok() && k < needs->size(); ++k) {
                EntryReader part((*needs)[k], "");
                level.m_ProductCount[k] = part.Int("count", std::nullopt, 0);
                const std::string name = part.String("product", std::string("None"));
                const auto product = Database::ProductFromName(name);
                if (!part.Ok() || !product) {
                    entry.Fail(
                        fmt::format("requirement {}{}", k + 1,
                                    part.Ok() ? ": unknown product '" + name + "'" : part.Error()));
                    break;
                }
                level.m_Products[k] = *product;
            }
        }
        if (!entry.Ok()) {
            error = entry.Error();
            break;
        }
        records.push_back(level);
    }
    return records;
}

} // namespace

std::filesystem::path Database::DefaultFolder()
{
    return std::filesystem::path(HM_ASSETS_DIR) / "data";
}

Database::FileReader Database::FolderReader(const std::filesystem::path& folder)
{
    return [folder](std::string_view fileName) -> std::optional<std::string> {
        const std::filesystem::path file = folder / fileName;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            return std::nullopt;
        }
        // A file that is there but cannot be read is broken, not missing: its empty text is
        // refused with the file's name.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return std::string();
        }
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

bool Database::LoadFromFolder(const std::filesystem::path& folder)
{
    return LoadFromFiles(FolderReader(folder));
}

bool Database::LoadFromFiles(const FileReader& read)
{
    m_Errors.clear();
    const auto report = [this](const std::string& error) {
        engine::log::Error("[Database] {}", error);
        m_Errors.push_back(error);
    };

    // Each file is one root: read it whole, keep it only when every entry is sound.
    const auto load = [&](const char* name, const char* listKey, const char* missing, auto reader,
                          auto& target) {
        std::string error;
        const auto list = ReadList(read, name, listKey, error);
        target.clear();
        if (!list) {
            if (*missing != '\0') {
                engine::log::Warning("{}", missing);
            }
            return false;
        }
        decltype(reader(*list, std::string(name), error)) records;
        if (error.empty()) {
            records = reader(*list, std::string(name), error);
        }
        if (!error.empty()) {
            report(error);
            return true;
        }
        target = std::move(records);
        return true;
    };

    load(kLocationsFile, "locations", "Found no departments in the database", ReadLocations,
         m_Departments);
    load(kPriceTablesFile, "priceTables", "Found no department price tables in the database",
         ReadPriceTables, m_DepartmentPriceTables);
    load(kProductsFile, "products", "Found no products in the database", ReadProducts, m_Products);

    const auto loadPart = [&](CataloguePart::Kind kind) {
        if (CataloguePart* part = GetPart(kind)) {
            part->LoadFromFiles(*this, read);
        }
    };
    loadPart(CataloguePart::Kind::QuickBoosts);

    m_HasHomesteadLevelsRoot = load(kHomesteadFile, "levels", "", ReadHomestead, m_HomesteadLevels);
    if (!m_HasHomesteadLevelsRoot) {
        m_HomesteadLevels.clear();
    }

    loadPart(CataloguePart::Kind::Quests);

    RebuildLookups();
    for (const std::string& problem : Validate()) {
        engine::log::Warning("[Database] {}", problem);
    }
    return m_Errors.empty();
}

std::vector<std::string> Database::Validate() const
{
    std::vector<std::string> problems;
    const auto problem = [&](std::string text) { problems.push_back(std::move(text)); };

    std::set<LocationTypes> locations;
    for (const DepartmentData& data : m_Departments) {
        if (!locations.insert(data.m_DepartmentType).second) {
            problem(fmt::format("location {} is listed twice",
                                LocationTypeName(data.m_DepartmentType)));
        }
        if (GetPriceTableForLocation(data.m_DepartmentType) == nullptr) {
            problem(fmt::format("location {} has no price table",
                                LocationTypeName(data.m_DepartmentType)));
        }
    }
    std::set<LocationTypes> tables;
    for (const DepartmentPriceTable& table : m_DepartmentPriceTables) {
        if (!tables.insert(table.m_Location).second) {
            problem(fmt::format("price table of {} is listed twice",
                                LocationTypeName(table.m_Location)));
        }
        const auto rising = [&](const std::vector<std::int32_t>& prices, const char* what) {
            for (std::size_t i = 1; i < prices.size(); ++i) {
                if (prices[i] <= prices[i - 1]) {
                    problem(fmt::format("{} prices of {} do not rise at entry {}", what,
                                        LocationTypeName(table.m_Location), i + 1));
                    return;
                }
            }
        };
        rising(table.m_BuildingPrices, "building");
        rising(table.m_AutomationPrices, "automation");
        if (table.m_BuildingPrices.empty() || table.m_AutomationPrices.empty()) {
            problem(fmt::format("price table of {} has an empty list",
                                LocationTypeName(table.m_Location)));
        }
    }

    std::set<Products> products;
    for (const ProductData& data : m_Products) {
        const std::string_view name = ProductTypeName(data.m_Product);
        if (!products.insert(data.m_Product).second) {
            problem(fmt::format("product {} is listed twice", name));
        }
        if (GetDepartmentData(data.m_Department) == nullptr) {
            problem(fmt::format("product {} is made in {}, which is not a listed location", name,
                                LocationTypeName(data.m_Department)));
        }
        if (data.m_ProductSalePrice <= 0) {
            problem(fmt::format("product {} sells for nothing", name));
        }
        if (data.m_ProductionTime <= 0) {
            problem(fmt::format("product {} takes no time", name));
        }
        for (std::size_t k = 0; k < data.m_Ingredients.size(); ++k) {
            const Products ingredient = data.m_Ingredients[k];
            if (GetProductData(ingredient) == nullptr) {
                problem(fmt::format("product {} needs {}, which nothing makes", name,
                                    ProductTypeName(ingredient)));
            }
            if (ingredient == data.m_Product) {
                problem(fmt::format("product {} needs itself", name));
            }
        }
        if (data.m_Ingredients.size() > 3) {
            problem(fmt::format("product {} needs more than three ingredients", name));
        }
    }
    for (std::int32_t value = 1; value < sProductCount; ++value) {
        if (products.count(static_cast<Products>(value)) == 0) {
            problem(fmt::format("product {} has no record",
                                ProductTypeName(static_cast<Products>(value))));
        }
    }
    return problems;
}
