// Buying, producing, selling and grants on a small new game.
#include "actions/ActionsFixture.h"

#include <string>

namespace progression_test {
namespace {

using actions::Payment;

// Rows that exercise buying, selecting, automating, tapping, storing, selling and granting. Each
// row gives a name, a setup, a function that builds the action, the refusal it expects (or
// nullopt) and a check of the result. PlayerActionsTable runs them: it calls the setup, builds the
// action, takes a snapshot and performs the action. For a refused row it compares the reason and
// the snapshot, so the last field stays empty; for an accepted row it calls the check. Setup and
// action are called without a test for empty, so a row must fill both.
const ActionCase kCases[] = {
    {"BuyLocationWithGold", Nothing,
     [](ActionsFixture&) {
         return actions::BuyLocation{Location::Lumberyard, Payment::Gold};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_TRUE(f.game().OwnsLocation(Location::Lumberyard));
         // A new game holds 1000 gold and the lumberyard takes 500, which leaves 500.
         EXPECT_EQ(f.game().GetMoney(), 1000u - 500u);
         // The purchase brings one building with it, which is why BuyBuilding below expects 2 and
         // not 1.
         EXPECT_EQ(f.game().GetLocation(Location::Lumberyard)->GetSlotCount(), 1);
     }},
    {"BuyLocationWithGems", [](ActionsFixture& f) { f.game().Wallet().SetGemCount(50); },
     [](ActionsFixture&) {
         return actions::BuyLocation{Location::Farm, Payment::Gems};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_TRUE(f.game().OwnsLocation(Location::Farm));
         // The price comes from the database, so this row holds when the farm's gem price changes,
         // as long as the 50 gems of the setup cover it.
         EXPECT_EQ(f.game().GetPlayerGemCount(),
                   50u - f.db().GetLocationPrice_Gems(Location::Farm));
         // Paying in gems must leave the starting gold whole.
         EXPECT_EQ(f.game().GetMoney(), 1000u);
     }},
    {"BuyLocationThatIsNotForSale",
     Nothing,
     [](ActionsFixture&) { return actions::BuyLocation{Location::City}; },
     RefusalReason::NotForSale,
     {}},
    {"BuyLocationAlreadyOwned",
     [](ActionsFixture& f) { f.Own(Location::Lumberyard); },
     [](ActionsFixture&) { return actions::BuyLocation{Location::Lumberyard}; },
     RefusalReason::AlreadyOwned,
     {}},
    {"BuyLocationWithoutTheGold",
     PoorWithoutGems,
     [](ActionsFixture&) { return actions::BuyLocation{Location::Lumberyard}; },
     RefusalReason::NotEnoughGold,
     {}},
    {"BuyLocationWithoutTheGems",
     PoorWithoutGems,
     [](ActionsFixture&) {
         return actions::BuyLocation{Location::Farm, Payment::Gems};
     },
     RefusalReason::NotEnoughGems,
     {}},
    {"BuyBuilding", RichLumberyard,
     [](ActionsFixture&) { return actions::BuyBuilding{Location::Lumberyard}; }, std::nullopt,
     [](ActionsFixture& f) {
         // One building came with the location and one was bought.
         EXPECT_EQ(f.game().GetLocation(Location::Lumberyard)->GetSlotCount(), 2);
     }},
    {"BuyBuildingWhereNothingIsOwned",
     Nothing,
     [](ActionsFixture&) { return actions::BuyBuilding{Location::Farm}; },
     RefusalReason::NotOwned,
     {}},
    {"BuyBuildingWithoutTheGold",
     [](ActionsFixture& f) {
         // The location must be owned, or the refusal would be NotOwned as in the row above. The
         // gold is cleared last, so that nothing done while taking ownership can leave some over.
         f.Own(Location::Lumberyard);
         f.game().m_Money = 0;
     },
     [](ActionsFixture&) { return actions::BuyBuilding{Location::Lumberyard}; },
     RefusalReason::NotEnoughGold,
     {}},
    {"SelectProduct", RichLumberyard,
     [](ActionsFixture&) {
         return actions::SelectProduct{Location::Lumberyard, 0, Product::Logs};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.Slot0(Location::Lumberyard).GetProduct(), Product::Logs);
     }},
    {"SelectProductOfAnotherLocation",
     RichLumberyard,
     [](ActionsFixture&) {
         // The slot exists and the location is owned, so the product is what gets refused.
         return actions::SelectProduct{Location::Lumberyard, 0, Product::Grain};
     },
     RefusalReason::WrongLocation,
     {}},
    {"SelectProductWithoutItsRecipe",
     RichLumberyard,
     [](ActionsFixture&) {
         // Timber needs a recipe that BuyRecipe sells, while Logs, a base product, can be selected
         // at once.
         return actions::SelectProduct{Location::Lumberyard, 0, Product::Timber};
     },
     RefusalReason::RecipeMissing,
     {}},
    {"SelectProductInAMissingSlot",
     RichLumberyard,
     [](ActionsFixture&) {
         // Slots count from 0 and this lumberyard has one building, so index 5 lies past the end.
         return actions::SelectProduct{Location::Lumberyard, 5, Product::Logs};
     },
     RefusalReason::NoSuchBuilding,
     {}},
    {"BuyRecipe", RichLumberyard,
     [](ActionsFixture&) { return actions::BuyRecipe{Product::Timber}; }, std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_TRUE(f.game().HasRecipe(Product::Timber));
         // RichLumberyard leaves 10,000,000 gold and the recipe costs 400, so 9,999,600 remain.
         EXPECT_EQ(f.game().GetMoney(), 10'000'000u - 400u);
     }},
    {"BuyRecipeOutOfOrder",
     RichLumberyard,
     [](ActionsFixture&) { return actions::BuyRecipe{Product::Ladder}; },
     RefusalReason::RecipeOrder,
     {}},
    {"BuyRecipeOfABaseProduct",
     Nothing,
     [](ActionsFixture&) { return actions::BuyRecipe{Product::Logs}; },
     RefusalReason::AlreadyOwned,
     {}},
    {"BuyRecipeWithoutTheGold",
     PoorWithoutGems,
     [](ActionsFixture&) { return actions::BuyRecipe{Product::Timber}; },
     RefusalReason::NotEnoughGold,
     {}},
    {"AutomateWithGold", RichLumberyard,
     [](ActionsFixture&) {
         return actions::Automate{Location::Lumberyard, 0, Payment::Gold};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_FALSE(f.Slot0(Location::Lumberyard).IsManual());
         EXPECT_EQ(f.game().GetBuildingsAutomated(), 1);
         // Automation costs 7,500 gold here: 10,000,000 becomes 9,992,500.
         EXPECT_EQ(f.game().GetMoney(), 10'000'000u - 7500u);
     }},
    {"AutomateWithGems", RichLumberyard,
     [](ActionsFixture&) {
         return actions::Automate{Location::Lumberyard, 0, Payment::Gems};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_FALSE(f.Slot0(Location::Lumberyard).IsManual());
         EXPECT_EQ(f.game().GetPlayerGemCount(), 99u);
         // The gem payment shows in the gem count above; the gold must still be the full amount
         // from the setup.
         EXPECT_EQ(f.game().GetMoney(), 10'000'000u);
     }},
    {"AutomateTwice",
     [](ActionsFixture& f) {
         RichLumberyard(f);
         // The machine is made on the slot itself, not through the action, so the action under
         // test is the second automation and pays for nothing.
         f.Slot0(Location::Lumberyard).MakeMachine();
     },
     [](ActionsFixture&) {
         return actions::Automate{Location::Lumberyard, 0};
     },
     RefusalReason::AlreadyAutomated,
     {}},
    {"AutomateWithoutTheGems",
     [](ActionsFixture& f) {
         f.Own(Location::Lumberyard);
         // Gems are cleared after the location is taken, which leaves the payment as the reason to
         // refuse.
         f.game().Wallet().SetGemCount(0);
     },
     [](ActionsFixture&) {
         return actions::Automate{Location::Lumberyard, 0, Payment::Gems};
     },
     RefusalReason::NotEnoughGems,
     {}},
    {"TapStartsACycle",
     [](ActionsFixture& f) {
         RichLumberyard(f);
         // Without a selected product the tap would be refused with NoProductSelected, as the next
         // row shows.
         f.Slot0(Location::Lumberyard).SelectProduct(Product::Logs);
     },
     [](ActionsFixture&) {
         return actions::Tap{Location::Lumberyard, 0};
     },
     std::nullopt,
     [](ActionsFixture& f) { EXPECT_FALSE(f.Slot0(Location::Lumberyard).m_Interactable); }},
    {"TapWithoutAProduct",
     RichLumberyard,
     [](ActionsFixture&) {
         return actions::Tap{Location::Lumberyard, 0};
     },
     RefusalReason::NoProductSelected,
     {}},
    {"RefreshWorker",
     [](ActionsFixture& f) {
         RichLumberyard(f);
         f.Slot0(Location::Lumberyard).SelectProduct(Product::Logs);
         // The building has to be automated first, since RefreshWorker refuses a manual one with
         // NotAutomated; only then is its automation stopped, so that there is something to
         // refresh.
         f.Slot0(Location::Lumberyard).MakeMachine();
         f.Slot0(Location::Lumberyard).StopAutomation();
     },
     [](ActionsFixture&) {
         return actions::RefreshWorker{Location::Lumberyard, 0};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         // Only a time above zero is asked for, so the row does not depend on how long a refreshed
         // worker stays awake.
         EXPECT_GT(f.Slot0(Location::Lumberyard).GetRemainingWakeTime(), 0.0f);
     }},
    {"RefreshAManualBuilding",
     RichLumberyard,
     [](ActionsFixture&) {
         return actions::RefreshWorker{Location::Lumberyard, 0};
     },
     RefusalReason::NotAutomated,
     {}},
    {"RefreshAllBeforeItIsUnlocked",
     RichLumberyard,
     [](ActionsFixture&) { return actions::RefreshAll{Location::Lumberyard}; },
     RefusalReason::Locked,
     {}},
    {"BuyStorage", RichLumberyard, [](ActionsFixture&) { return actions::BuyStorage{}; },
     std::nullopt, [](ActionsFixture& f) { EXPECT_EQ(f.game().m_Storage, 200); }},
    {"BuyStorageWithoutTheGold",
     PoorWithoutGems,
     [](ActionsFixture&) { return actions::BuyStorage{}; },
     RefusalReason::NotEnoughGold,
     {}},
    {"SellUpToWhatIsStored",
     [](ActionsFixture& f) {
         // With no gold at the start, the balance afterwards is exactly what the sale brought in.
         f.game().m_Money = 0;
         f.game().AddProduct(Product::Logs, 7);
     },
     [](ActionsFixture&) {
         // Ten are asked for and seven are stored: the sale goes through with seven instead of
         // being refused.
         return actions::Sell{Product::Logs, 10u};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         EXPECT_EQ(f.game().GetProductCountInStorage(Product::Logs), 0.0f);
         // Payment follows the seven logs sold, not the ten requested.
         EXPECT_EQ(f.game().GetMoney(), 7u * f.db().GetProductSalePrice(Product::Logs));
         EXPECT_EQ(f.game().GetProductSold(Product::Logs), 7);
     }},
    {"SellWhatIsNotStored",
     Nothing,
     [](ActionsFixture&) {
         // No amount is given here, and an empty storage is still a refusal, not a sale of zero.
         return actions::Sell{Product::Logs, std::nullopt};
     },
     RefusalReason::NothingInStorage,
     {}},
    {"Grant", Nothing,
     [](ActionsFixture&) {
         return actions::Grant{5, 3};
     },
     std::nullopt,
     [](ActionsFixture& f) {
         // The first number of Grant is gold and the second gems: 1000 + 5 and 10 + 3.
         EXPECT_EQ(f.game().GetMoney(), 1005u);
         EXPECT_EQ(f.game().GetPlayerGemCount(), 13u);
     }},
};

// The name of each row becomes the test's suffix in place of an index. GoogleTest wants these
// names unique within the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Economy, PlayerActionsTable, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace progression_test
