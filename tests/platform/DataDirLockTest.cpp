/*
 * Checks that a folder's lock has one holder at a time, and that a second attempt is told the
 * holder's process id and leaves a knock which the holder takes once. The fixture gives each test
 * a folder of its own under a unique path.
 */
#include "platform/DataDirLock.h"

#include "support/TempPath.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using platform::DataDirLock;
using Outcome = DataDirLock::Attempt::Outcome;

class DataDirLockTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_Dir); }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    const std::filesystem::path m_Dir = test_support::UniqueTempPath("hm_lock");
};

TEST_F(DataDirLockTest, ASecondHolderIsToldWhoRunsKnocksAndGetsItOnceTheFirstLets)
{
    DataDirLock::Attempt first = DataDirLock::Acquire(m_Dir);
    ASSERT_EQ(first.outcome, Outcome::Acquired) << first.error;
    ASSERT_TRUE(first.lock);
    EXPECT_FALSE(first.lock->TakeKnock());

    // Every open of the file is its own holder, also within one process.
    const DataDirLock::Attempt second = DataDirLock::Acquire(m_Dir);
    EXPECT_EQ(second.outcome, Outcome::Running);
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.holder, ::getpid());
    EXPECT_TRUE(first.lock->TakeKnock());
    EXPECT_FALSE(first.lock->TakeKnock()) << "one knock is seen once";

    // Destroying the lock object is what frees the folder: without this reset the third attempt
    // would be told Running, as the second was.
    first.lock.reset();
    const DataDirLock::Attempt third = DataDirLock::Acquire(m_Dir);
    EXPECT_EQ(third.outcome, Outcome::Acquired);
}

TEST_F(DataDirLockTest, AFolderThatCannotHoldTheFileIsAFailureThatSaysWhy)
{
    // The fixture made m_Dir but not this subfolder, so the file cannot be created there.
    const DataDirLock::Attempt attempt = DataDirLock::Acquire(m_Dir / "missing");
    EXPECT_EQ(attempt.outcome, Outcome::Failed);
    EXPECT_NE(attempt.error.find(DataDirLock::kFileName), std::string::npos);
}

} // namespace
