// Walks the shipped catalogue for the rules the content is designed by.
#include "core/Database.h"
#include "core/Localization.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <numeric>

namespace {

using P = Database::Products;
using L = Database::LocationTypes;

// Loads the catalogue once and shares it between the tests of the suite. They just read from it; a
// test that changed a record would alter what the others see, depending on the order they run in.
class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        catalogue = std::make_unique<Database>();
        // The result is kept rather than asserted here, so that LoadsWithoutProblems can report a
        // failed load as its own failure.
        loaded = catalogue->LoadFromFolder(Database::DefaultFolder());
    }
    // Frees the catalogue when the suite ends instead of leaving it to the destruction of statics
    // at exit.
    static void TearDownTestSuite() { catalogue.reset(); }
    static inline std::unique_ptr<Database> catalogue;
    static inline bool loaded = false;
};

// Builds the list from the numbers 3 to 10, which gives the eight locations that make products.
// Renumbering LocationTypes would silently change what the tests below walk over.
std::vector<L> ProductionLocations()
{
    std::vector<L> all;
    for (int v = 3; v <= 10; ++v) {
        all.push_back(static_cast<L>(v));
    }
    return all;
}

TEST_F(ContentTest, LoadsWithoutProblems)
{
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(catalogue->Errors().empty());
    // Each problem becomes a failure of its own, so one run shows them all.
    for (const std::string& problem : catalogue->Validate()) {
        ADD_FAILURE() << problem;
    }
    // The counts belong together: 8 locations with 4 products each make 32.
    EXPECT_EQ(catalogue->m_Departments.size(), 8u);
    EXPECT_EQ(catalogue->m_Products.size(), 32u);
    EXPECT_EQ(catalogue->m_DepartmentPriceTables.size(), 8u);
}

TEST_F(ContentTest, EveryLocationMakesOneGroupOfFourWithItsBaseProductFirst)
{
    for (const L location : ProductionLocations()) {
        const auto products = catalogue->GetProductListForDepartment(location);
        ASSERT_EQ(products.size(), 4u) << Database::LocationTypeName(location);
        const int first = static_cast<int>(products[0]);
        // Product numbers come in blocks of four starting at 1, so a base product is 1, 5, 9 and
        // so on: (9 - 1) % 4 = 0. The loop below then expects the other three to follow without a
        // gap.
        EXPECT_EQ((first - 1) % 4, 0) << Database::LocationTypeName(location);
        std::uint32_t previousRecipe = 0;
        for (std::size_t k = 0; k < products.size(); ++k) {
            EXPECT_EQ(static_cast<int>(products[k]), first + static_cast<int>(k));
            const ProductData& data = *catalogue->GetProductData(products[k]);
            // Recipes are unlocked in list order, so each costs more than the one before.
            if (k > 0) {
                EXPECT_GT(static_cast<std::uint32_t>(data.m_RecipePrice), previousRecipe)
                    << Database::ProductTypeName(products[k]);
            }
            previousRecipe = static_cast<std::uint32_t>(data.m_RecipePrice);
        }
    }
}

TEST_F(ContentTest, IngredientsAreConsumedExactlyWhereRecipesAreRequired)
{
    for (const ProductData& data : catalogue->m_Products) {
        // Comparing two booleans checks both directions: no ingredients without required recipes,
        // and no required recipes without ingredients.
        EXPECT_EQ(!data.m_Ingredients.empty(),
                  catalogue->DepartmentRequiresRecipes(data.m_Department))
            << Database::ProductTypeName(data.m_Product);
        // The two lists are parallel. The next test uses one index for both, so a shorter count
        // list would be read past its end.
        EXPECT_EQ(data.m_Ingredients.size(), data.m_IngredientCount.size());
    }
}

TEST_F(ContentTest, CraftedGoodsAreWorthClearlyMoreThanTheirIngredients)
{
    for (const ProductData& data : catalogue->m_Products) {
        std::uint64_t ingredients = 0;
        for (std::size_t i = 0; i < data.m_Ingredients.size(); ++i) {
            ingredients += static_cast<std::uint64_t>(data.m_IngredientCount[i]) *
                           catalogue->GetProductSalePrice(data.m_Ingredients[i]);
        }
        // Asks for at least 1.25 times the ingredients' worth, multiplied out to stay in whole
        // numbers. Ingredients worth 100 need a price of 125, as 125 x 4 = 500 = 100 x 5. Goods
        // without ingredients pass with 0 on the right.
        EXPECT_GE(catalogue->GetProductSalePrice(data.m_Product) * 4, ingredients * 5)
            << Database::ProductTypeName(data.m_Product);
    }
}

TEST_F(ContentTest, NothingIsADeadEnd)
{
    // An ingredient's location costs no more than what unlocking the product that needs it
    // costs (its location and its recipe), so whoever can make it can also feed it.
    for (const ProductData& data : catalogue->m_Products) {
        // Widened before adding so the sum can't overflow. With a location at 1000 and a recipe at
        // 400, an ingredient's location may cost up to 1400.
        const std::int64_t unlock =
            static_cast<std::int64_t>(catalogue->GetLocationPrice(data.m_Department)) +
            catalogue->GetProductRecipePrice(data.m_Product);
        for (const P ingredient : data.m_Ingredients) {
            const L source = catalogue->GetProductLocation(ingredient);
            EXPECT_LE(catalogue->GetLocationPrice(source), unlock)
                << Database::ProductTypeName(data.m_Product) << " needs "
                << Database::ProductTypeName(ingredient);
        }
    }
}

TEST_F(ContentTest, PricesRiseAlongTheGame)
{
    std::vector<L> byPrice = ProductionLocations();
    std::sort(byPrice.begin(), byPrice.end(), [](L a, L b) {
        return catalogue->GetLocationPrice(a) < catalogue->GetLocationPrice(b);
    });
    EXPECT_EQ(byPrice.front(), L::Lumberyard);
    for (std::size_t i = 1; i < byPrice.size(); ++i) {
        // Strictly less, so two locations with equal prices fail too. Sorting by one price and
        // comparing both makes sure the two orders agree.
        EXPECT_LT(catalogue->GetLocationPrice(byPrice[i - 1]),
                  catalogue->GetLocationPrice(byPrice[i]));
        // Gem prices order the locations the same way.
        EXPECT_LT(catalogue->GetLocationPrice_Gems(byPrice[i - 1]),
                  catalogue->GetLocationPrice_Gems(byPrice[i]));
    }
    for (const DepartmentPriceTable& table : catalogue->m_DepartmentPriceTables) {
        // CatalogueFormulaTest relies on a third building price being in the table.
        EXPECT_GE(table.m_BuildingPrices.size(), 3u);
        EXPECT_GT(table.m_BuildingPrices_LastDelta, 0);
        EXPECT_GT(table.m_AutomationPrices_LastDelta, 0);
    }
}

TEST_F(ContentTest, EveryNameHasEnglishAndGermanText)
{
    Localization::Reset();
    ASSERT_TRUE(Localization::LoadTable(
        std::filesystem::path(HM_ASSETS_DIR) / "localization" / "Catalogue.csv", true));
    std::vector<std::string> keys;
    // Starts at 1 because number 0 stands for no product; sProductCount itself is outside the
    // range.
    for (int v = 1; v < Database::sProductCount; ++v) {
        keys.push_back("Product_" + std::string(Database::ProductTypeName(static_cast<P>(v))));
    }
    // Goes beyond the production locations, since the others are named to the player as well.
    // Number 0 has a name but no flavour text.
    for (int v = 0; v <= 13; ++v) {
        const std::string name(Database::LocationTypeName(static_cast<L>(v)));
        keys.push_back(name);
        if (v != 0) {
            keys.push_back("FlavorText_" + name);
        }
    }
    for (const std::string& key : keys) {
        for (const char* language : {"English", "German"}) {
            // Find is used because Get falls back to English, which would hide a missing German
            // text.
            const auto text = Localization::Find(key, language);
            EXPECT_TRUE(text.has_value() && !text->empty()) << key << " in " << language;
        }
    }
    // The tables are static, so they are emptied again for whichever test runs next.
    Localization::Reset();
}

} // namespace
