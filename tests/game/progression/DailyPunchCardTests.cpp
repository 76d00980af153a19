/*
 * Tests a gift card that can be stamped once every 22 hours. The wait follows from m_StampLevel
 * and m_LastSavedTimeStamp measured against engine::Clock, so the tests set those fields or move
 * the clock and then read the getters. The stamp level, at most 50, raises both the gifts and the
 * sale prices. Stamping and loading also write the card to records().princessData, and the last
 * tests follow it through a save, a reload and a clock that was turned back.
 */
#include "ProgressionFixture.h"
#include "engine/Random.h"

#include <cmath>

namespace progression_test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

class PunchCardTest : public ProgressionFixture {};

TEST_F(PunchCardTest, TheWaitIsTwentyTwoHoursFromTheLastStampAndNeverMore)
{
    struct Case {
        const char* what;
        std::int32_t stamps;
        // The last stamp relative to now; nullopt for an empty text.
        std::optional<seconds> stampedAgo;
        // In seconds; 22 hours are 79200.
        float wait;
    };
    // The wait is 79200 minus the age of the stamp, kept between 0 and 79200. An hour ago gives
    // 79200 - 3600 = 75600, while a stamp 30 hours ahead would give 187200 and is held at 79200.
    const Case cases[] = {
        {"a new card", 0, std::nullopt, 0.0f},
        {"stamps but no time", 3, std::nullopt, 0.0f},
        {"just stamped", 1, seconds(0), 79200.0f},
        {"an hour ago", 1, hours(1), 75600.0f},
        {"one second short", 4, hours(22) - seconds(1), 1.0f},
        {"exactly 22 hours", 4, hours(22), 0.0f},
        {"24 hours", 4, hours(24), 0.0f},
        {"30 hours in the future", 4, -hours(30), 79200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card().m_StampLevel = c.stamps;
        card().m_LastSavedTimeStamp =
            c.stampedAgo ? engine::FormatDateValue(engine::Clock::UtcNow() - *c.stampedAgo) : "";
        EXPECT_FLOAT_EQ(card().GetTimeUntilNextVisitInSeconds(), c.wait);
        EXPECT_EQ(card().CanBePunched(), c.wait <= 0.0f);
    }
    // A text that is no date counts like an empty one, so a broken stamp cannot lock the gift
    // away.
    card().m_StampLevel = 2;
    card().m_LastSavedTimeStamp = "not a date";
    EXPECT_TRUE(card().CanBePunched());
}

TEST_F(PunchCardTest, StampsComeEveryTwentyTwoHoursAndTheFactorStopsAtFifty)
{
    EXPECT_TRUE(card().CanBePunched()) << "the first gift of a game is there at once";
    // Stamping updates the saved record at once, without a full save.
    card().PunchCard();
    EXPECT_EQ(card().GetPrincessLevel(), 1);
    EXPECT_EQ(records().princessData.m_StampLevel, 1);
    EXPECT_EQ(records().princessData.m_LastSavedTimeStamp, card().m_LastSavedTimeStamp);
    EXPECT_EQ(recorder().CountEvents("DailyGiftClaimed"), 1);

    card().PunchCard();
    EXPECT_EQ(card().GetPrincessLevel(), 1) << "no second stamp within 22 hours";
    // The limit is inclusive: one second short still refuses, and exactly 22 hours allows.
    engine::Clock::Advance(hours(22) - seconds(1));
    EXPECT_FALSE(card().CanBePunched());
    engine::Clock::Advance(seconds(1));
    EXPECT_TRUE(card().CanBePunched());

    // The 22 hours have passed, so the stamp below is held back by the limit of 50 and not by the
    // wait. The factor is 1 + 50 / 50 = 2.
    card().m_StampLevel = 50;
    EXPECT_FLOAT_EQ(card().GetPunchCardRewardModifier(), 2.0f);
    card().PunchCard();
    EXPECT_EQ(card().GetPrincessLevel(), 50);
    EXPECT_FLOAT_EQ(card().GetPunchCardRewardModifier(), 2.0f);
}

TEST_F(PunchCardTest, EveryStampRaisesSalePrices)
{
    const std::uint32_t plain = db().GetProductSalePrice(Product::Metal);
    card().m_StampLevel = 25;
    EXPECT_FLOAT_EQ(card().GetPunchCardRewardModifier(), 1.5f);
    EXPECT_GT(db().GetProductSalePrice(Product::Metal), plain);
}

// The money gift's bounds before the price step, from its formula.
std::pair<std::int32_t, std::int32_t> MoneyBounds(std::int32_t stamps)
{
    // For 10 stamps the share is 0.2 and f is 0.04 * 1.5 + 0.5 = 0.56, which gives 0.56 * 5000 *
    // 11 = 30800 and 0.56 * 50000 * 10 = 280000. Without stamps the upper bound is 0 and lies
    // below the lower one, 2500, so a caller must not assume that the pair is ordered.
    const float level = static_cast<float>(stamps);
    const float share = level / 50.0f;
    const float f = share * share * 1.5f + 0.5f;
    return {static_cast<std::int32_t>(std::ceil(f * 5000.0f * (level + 1.0f))),
            static_cast<std::int32_t>(std::ceil(f * 50000.0f * level))};
}

TEST_F(PunchCardTest, GiftsStayWithinTheirBoundsForEveryStampLevel)
{
    struct Case {
        std::int32_t stamps, low, high;
        std::uint32_t gemsLow, gemsHigh;
    };
    // The most gems grow with the stamps: 2 up to level 20, 3 at 21 and 5 at 41. The least stays
    // at 2.
    const Case cases[] = {
        {0, 2500, 0, 2, 2},        {1, 5006, 25030, 2, 2},
        {10, 30800, 280000, 2, 2}, {20, 77700, 740000, 2, 2},
        {21, 0, 0, 2, 3},          {30, 161200, 1560000, 2, 3},
        {41, 0, 0, 2, 5},          {50, 510000, 5000000, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamps);
        card().m_StampLevel = c.stamps;
        const auto [low, high] = MoneyBounds(c.stamps);
        // A low of 0 marks a row that is there for its gems; its money is still checked against
        // the formula below.
        if (c.low != 0) {
            EXPECT_EQ(low, c.low);
            EXPECT_EQ(high, c.high);
        }
        // Rounded up to the next price step: never below the lower bound, at most one step
        // (a tenth at most) above the upper.
        const std::uint32_t floor = static_cast<std::uint32_t>(low);
        // The larger bound is used because the two are reversed at 0 stamps: 2500 * 11 / 10 + 5 =
        // 2755. At 50 stamps the product is 55,000,000, which still fits 32 bits.
        const std::uint32_t ceiling =
            static_cast<std::uint32_t>(std::max(low, high)) * 11u / 10u + 5u;
        // Starting values outside the expected range, so the first draw replaces both.
        std::uint32_t gemsSeenLow = 99, gemsSeenHigh = 0;
        for (int i = 0; i < 300; ++i) {
            const std::uint32_t money = card().GetRandomizedCoinRewardAmount();
            // Means at least floor; the condition keeps the unsigned subtraction from wrapping at
            // 0.
            EXPECT_GT(money, floor - (floor > 0 ? 1 : 0));
            EXPECT_LE(money, ceiling);
            const std::uint32_t gems = card().GetRandomizedGemRewardAmount();
            gemsSeenLow = std::min(gemsSeenLow, gems);
            gemsSeenHigh = std::max(gemsSeenHigh, gems);
        }
        // Equality, not a range: both the least and the most gems have to turn up within the 300
        // draws.
        EXPECT_EQ(gemsSeenLow, c.gemsLow);
        EXPECT_EQ(gemsSeenHigh, c.gemsHigh);
    }
}

TEST_F(PunchCardTest, OpeningTheGiftPaysItThenStamps)
{
    const std::uint64_t money = game().GetMoney();
    const std::uint32_t gems = game().GetPlayerGemCount();
    const auto gift = OpenPrincessGift(game(), card());
    ASSERT_TRUE(gift.has_value());
    // Either kind of gift is accepted, and each branch checks its own balance. The amount also
    // proves the order: 2550 comes from the bound for 0 stamps, whereas a gift worked out after
    // stamping would be at least 5006.
    if (gift->m_IsMoney) {
        EXPECT_EQ(gift->m_Amount, 2550u) << "the first money gift pays its lower bound, stepped";
        EXPECT_EQ(game().GetMoney(), money + gift->m_Amount);
    } else {
        EXPECT_EQ(gift->m_Amount, 2u);
        EXPECT_EQ(game().GetPlayerGemCount(), gems + 2u);
    }
    EXPECT_EQ(card().GetPrincessLevel(), 1);
    EXPECT_FALSE(OpenPrincessGift(game(), card()).has_value());
}

TEST_F(PunchCardTest, TheCardComesBackWithTheGame)
{
    card().PunchCard();
    const std::string stamp = card().m_LastSavedTimeStamp;
    game().SaveGame_Full();
    // The card is wiped after the save, so the values checked at the end must have come from the
    // reload.
    card().m_StampLevel = 0;
    card().m_LastSavedTimeStamp.clear();
    game().SetNotActivelyPlaying();
    game().ContinueGame(false);
    host().FinishCatchup();
    EXPECT_EQ(card().GetPrincessLevel(), 1);
    EXPECT_EQ(card().m_LastSavedTimeStamp, stamp);
    EXPECT_FALSE(card().CanBePunched());
}

// The card as it comes back from a save: stamps and the last stamp as the clock can have left
// them.
TEST_F(PunchCardTest, ALoadedCardIsWithinItsStampsAndTheClock)
{
    struct Case {
        const char* what;
        std::int32_t stamps;
        // Positive is the future here, the reverse of stampedAgo in the first test.
        seconds stampedAhead; // of the clock at load
        std::int32_t loadedStamps;
        float wait;
    };
    // Two hours old leaves 20 hours, 72000 seconds. Stamp counts are brought into 0 to 50, and a
    // stamp 30 hours old leaves no wait.
    const Case cases[] = {
        {"as saved", 3, -hours(2), 3, 72000.0f},
        {"too many stamps", 80, -hours(30), 50, 0.0f},
        {"fewer than none", -4, -hours(30), 0, 0.0f},
        // Stamped while the clock ran a year ahead, then set right: 22 hours from now, not a year.
        {"a year ahead", 5, hours(24 * 365), 5, 79200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records().princessData.m_StampLevel = c.stamps;
        records().princessData.m_LastSavedTimeStamp =
            engine::FormatDateValue(engine::Clock::UtcNow() + c.stampedAhead);
        card().LoadPrincess(records());
        EXPECT_EQ(card().GetPrincessLevel(), c.loadedStamps);
        EXPECT_FLOAT_EQ(card().GetTimeUntilNextVisitInSeconds(), c.wait);
        EXPECT_EQ(records().princessData.m_StampLevel, c.loadedStamps) << "and saved so";
    }
    // The card still holds the last case. Capping the wait alone would not be enough, since a
    // stamp a year ahead would show 22 hours again after this step; loading has to move the stamp
    // itself to the present.
    engine::Clock::Advance(hours(22));
    EXPECT_TRUE(card().CanBePunched()) << "the gift of the year-ahead stamp comes after 22 hours";
}

TEST_F(PunchCardTest, AClockTurnedBackWhileTheGameWasAwayHoldsTheGiftNoLongerThan22Hours)
{
    const auto now = engine::Clock::UtcNow();
    engine::Clock::SetNow(now + hours(24 * 365));
    card().PunchCard();
    // The clock changes between losing and regaining focus, so the stamp has to be corrected on
    // return, without a reload.
    game().OnApplicationFocus(false);
    engine::Clock::SetNow(now);
    game().OnApplicationFocus(true);
    host().FinishCatchup();
    // Less the seconds the catch-up's own frames took.
    EXPECT_NEAR(card().GetTimeUntilNextVisitInSeconds(), 79200.0f, 5.0f);
    // The corrected stamp is in the record too, so a later save does not bring the future one
    // back.
    EXPECT_EQ(records().princessData.m_LastSavedTimeStamp, card().m_LastSavedTimeStamp);
    engine::Clock::Advance(hours(22));
    EXPECT_TRUE(card().CanBePunched());
}

} // namespace
} // namespace progression_test
