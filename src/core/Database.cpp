/*
 * Answers lookups on the catalogue's records and holds the registration of the current instance.
 * Most lookups scan a list in stored order and return the first match. Product lookups first try
 * m_ProductIndex, which RebuildLookups fills, and use FindProductData when the index has no valid
 * answer. The name, ingredient and department queries build on those lookups and turn a missing
 * record into a default. Returned pointers and spans refer to the catalogue's own storage, so
 * changing the lists can invalidate them.
 */
#include "core/Database.h"

#include "core/Localization.h"

namespace {

// Returns a reference so that the constructor and destructor can write the pointer. As a
// function-local static it is ready on first use, even for a Database built during static
// initialisation.
Database*& Registered()
{
    static Database* instance = nullptr;
    return instance;
}

} // namespace

Database::Database()
{
    // Zero would name the first record, so empty entries need -1. Until RebuildLookups runs,
    // product lookups use the scan.
    m_ProductIndex.fill(-1);
    Registered() = this;
}

Database::~Database()
{
    // A later Database takes over the registration, and destroying the earlier one must not clear
    // it.
    if (Registered() == this) {
        Registered() = nullptr;
    }
}

Database* Database::Instance()
{
    return Registered();
}

const DepartmentData* Database::GetDepartmentData(LocationTypes location) const
{
    for (const DepartmentData& data : m_Departments) {
        if (data.m_DepartmentType == location) {
            return &data;
        }
    }
    return nullptr;
}

void Database::AttachPart(CataloguePart::Kind kind, std::unique_ptr<CataloguePart> part)
{
    // An out-of-range kind, Kind::Count included, makes at() throw. The assignment destroys the
    // part held before, so pointers from an earlier GetPart die with it.
    m_Parts.at(static_cast<std::size_t>(kind)) = std::move(part);
}

CataloguePart* Database::GetPart(CataloguePart::Kind kind) const
{
    return m_Parts.at(static_cast<std::size_t>(kind)).get();
}

std::vector<const BoostBase*> Database::GetDefinitions(CataloguePart::Kind kind) const
{
    const CataloguePart* part = GetPart(kind);
    return part != nullptr ? part->Definitions() : std::vector<const BoostBase*>{};
}

void Database::RebuildLookups()
{
    for (const auto& part : m_Parts) {
        if (part) {
            part->RebuildLookups();
        }
    }
    m_ProductIndex.fill(-1);
    // Runs backwards so the first record of a product is written last and wins: with duplicates at
    // 7 and 2, position 2 remains. The test comes before the decrement, so an empty list never
    // wraps around.
    for (std::size_t i = m_Products.size(); i-- > 0;) {
        const std::int32_t value = Index(m_Products[i].m_Product);
        // Positions must fit std::int16_t. Records from 0x7fff on stay out of the index and are
        // found by the scan.
        if (value >= 0 && value < sProductCount && i < 0x7fff) {
            m_ProductIndex[static_cast<std::size_t>(value)] = static_cast<std::int16_t>(i);
        }
    }
}

const ProductData* Database::FindProductData(Products product) const
{
    for (const ProductData& data : m_Products) {
        if (data.m_Product == product) {
            return &data;
        }
    }
    return nullptr;
}

const DepartmentPriceTable* Database::GetPriceTableForLocation(LocationTypes location) const
{
    for (const DepartmentPriceTable& table : m_DepartmentPriceTables) {
        if (table.m_Location == location) {
            return &table;
        }
    }
    return nullptr;
}

const HomesteadLevels* Database::GetHomesteadLevelPrice(std::int32_t newLevel) const
{
    // Without the root flag there are no levels, even if the list has entries.
    if (newLevel < 0 || !m_HasHomesteadLevelsRoot ||
        static_cast<std::size_t>(newLevel) >= m_HomesteadLevels.size()) {
        return nullptr;
    }
    return &m_HomesteadLevels[static_cast<std::size_t>(newLevel)];
}

std::string Database::GetLocationName(LocationTypes location) const
{
    return Localization::Get(GetLocationNameRaw(location));
}

std::string Database::GetLocationNameRaw(LocationTypes location)
{
    // This name is also the localization key, both plain and behind "FlavorText_", so changing it
    // changes which texts are found.
    return std::string(LocationTypeName(location));
}

std::string Database::GetLocationDescription(LocationTypes location) const
{
    if (location == LocationTypes::None) {
        return Localization::Get("None");
    }
    return Localization::Get("FlavorText_" + GetLocationNameRaw(location));
}

std::int32_t Database::GetDefaultBuildingCount(LocationTypes location) const
{
    const DepartmentData* data = GetDepartmentData(location);
    return data != nullptr ? data->m_DefaultBuildingCount : 1;
}

bool Database::DepartmentRequiresRecipes(LocationTypes location) const
{
    const DepartmentData* data = GetDepartmentData(location);
    return data != nullptr && data->m_RequiresRecipes;
}

std::string Database::GetProductName(Products product) const
{
    if (GetProductData(product) == nullptr) {
        return "<Product Not Found>";
    }
    return Localization::Get("Product_" + std::string(ProductTypeName(product)));
}

std::string Database::GetProductSpriteName(Products product) const
{
    const ProductData* data = GetProductData(product);
    return data != nullptr ? data->m_IconName : "ReplaceMe";
}

Database::LocationTypes Database::GetProductLocation(Products product) const
{
    const ProductData* data = GetProductData(product);
    return data != nullptr ? data->m_Department : LocationTypes::None;
}

std::span<const Database::Products> Database::GetIngredientsForProduct(Products product) const
{
    const ProductData* data = GetProductData(product);
    // A view into the record, where entry i belongs to entry i of GetIngredientsCountForProduct.
    return data != nullptr ? std::span<const Products>(data->m_Ingredients)
                           : std::span<const Products>();
}

std::span<const std::int32_t> Database::GetIngredientsCountForProduct(Products product) const
{
    const ProductData* data = GetProductData(product);
    return data != nullptr ? std::span<const std::int32_t>(data->m_IngredientCount)
                           : std::span<const std::int32_t>();
}

std::vector<Database::Products> Database::GetProductListForDepartment(LocationTypes location) const
{
    std::vector<Products> list;
    // Walks product values rather than records, so the list is in enum order and duplicate records
    // add nothing. Products without a record count as LocationTypes::None.
    for (std::int32_t value = 0; value < sProductCount; ++value) {
        const auto product = static_cast<Products>(value);
        if (GetProductLocation(product) == location) {
            list.push_back(product);
        }
    }
    return list;
}

std::string_view Database::GetProductionSFXForLocation(LocationTypes location) const
{
    // The size serves as "no own sound". The final bounds check also covers a shortened list: with
    // two entries, Quarry's index 2 gets the default.
    std::size_t index = m_ProductionSounds.size();
    switch (location) {
    case LocationTypes::Lumberyard:
        index = 0;
        break;
    case LocationTypes::Farm:
        index = 1;
        break;
    case LocationTypes::Quarry:
        index = 2;
        break;
    default:
        break;
    }
    return index < m_ProductionSounds.size() ? std::string_view(m_ProductionSounds[index])
                                             : std::string_view(m_ProductionSoundDefault);
}
