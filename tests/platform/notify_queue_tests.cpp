/*
 * Checks the queue of waiting reminders by itself, without a sender or a clock. Times are passed
 * in as arguments, so each test schedules from one fixed start and asks about a moment a chosen
 * number of seconds later. Entries leave through TakeDue, earliest first, or all at once through
 * Clear.
 */
#include "platform/notify/NotificationQueue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::NotificationQueue;
using std::chrono::seconds;

const NotificationQueue::TimePoint kStart{seconds(1000)};

// Reduces the entries to their titles in the order they came out, which is enough to compare both
// choice and order.
std::vector<std::string> Titles(const std::vector<NotificationQueue::Pending>& due)
{
    std::vector<std::string> titles;
    titles.reserve(due.size());
    for (const auto& p : due) {
        titles.push_back(p.title);
    }
    return titles;
}

struct DueCase {
    const char* name;
    std::vector<std::pair<std::string, std::int64_t>> scheduled; // title, delay
    std::int64_t checkAfter;
    std::vector<std::string> due;
    std::size_t stillPending;
};

class DueTimes : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueTimes, WhatIsDueComesOutEarliestFirst)
{
    const DueCase& c = GetParam();
    NotificationQueue queue;
    for (const auto& [title, delay] : c.scheduled) {
        queue.Schedule(title, "text", delay, kStart);
    }
    EXPECT_EQ(Titles(queue.TakeDue(kStart + seconds(c.checkAfter))), c.due);
    EXPECT_EQ(queue.Size(), c.stillPending);
    // Asking again at the same moment has to give nothing, since TakeDue removes what it returns.
    EXPECT_TRUE(queue.TakeDue(kStart + seconds(c.checkAfter)).empty()) << "each shown once";
}

// Equal times use b before a, so sorting by title would fail. A negative delay counts as due now:
// -5 comes out at second 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DueTimes,
    ::testing::Values(
        DueCase{"NothingScheduled", {}, 100, {}, 0},
        DueCase{"OneSecondEarly", {{"a", 3600}}, 3599, {}, 1},
        DueCase{"ExactlyDue", {{"a", 3600}}, 3600, {"a"}, 0},
        DueCase{"LongOverdue", {{"a", 60}}, 86400, {"a"}, 0},
        DueCase{"EarliestFirst", {{"late", 7200}, {"early", 1800}}, 9000, {"early", "late"}, 0},
        DueCase{"OnlyTheDueOne", {{"late", 7200}, {"early", 1800}}, 2000, {"early"}, 1},
        DueCase{"EqualTimesInSchedulingOrder", {{"b", 60}, {"a", 60}}, 60, {"b", "a"}, 0},
        DueCase{"NegativeDelayIsDueAtOnce", {{"a", -5}}, 0, {"a"}, 0},
        DueCase{"ZeroDelay", {{"a", 0}}, 0, {"a"}, 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(NotificationQueue, ClearDropsEverythingAndNextDueFollows)
{
    NotificationQueue queue;
    // An empty queue has no next time, which is told apart from any real one by an empty optional.
    EXPECT_FALSE(queue.NextDue().has_value());
    queue.Schedule("a", "t", 7200, kStart);
    queue.Schedule("b", "t", 1800, kStart);
    EXPECT_EQ(queue.NextDue(), kStart + seconds(1800));
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_TRUE(queue.TakeDue(kStart + seconds(10000)).empty());
}

TEST(NotificationQueue, AbsurdDelaysAreCutToAYear)
{
    NotificationQueue queue;
    // The largest delay there is would overflow when added to the start, so it has to be cut
    // before the addition and not after.
    queue.Schedule("a", "t", INT64_MAX, kStart);
    EXPECT_EQ(queue.NextDue(), kStart + seconds(NotificationQueue::kMaxDelaySeconds));
}

} // namespace
