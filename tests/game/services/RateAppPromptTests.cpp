/*
 * Tests when the request to rate the app appears, what each answer does, and how the answer is
 * kept. The static answer methods act on the RateAppPrompt that is alive at the moment; without
 * one they do nothing. A gained level starts a delay that runs on the RoutineScheduler, so the
 * tests move time frame by frame until the presenter is called. Answers go into a record, held in
 * memory for most tests and backed by a SaveGame in the last, and the flag in it decides whether
 * the prompt may return.
 */
#include "engine/PreferenceStore.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "engine/testing/RecordingServices.h"
#include "persistence/SaveGame.h"
#include "services/RateAppPrompt.h"
#include "services/SaveGameRateAppRecord.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Counts showings instead of opening a window; tests set the count back to zero before they wait
// for another one.
class RecordingRatePresenter final : public RateAppPresenter {
public:
    void ShowRateWindow() override { ++shown; }
    int shown = 0;
};

class RateAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Services::Reset();
        engine::Time::Reset();
        auto opener = std::make_unique<engine::testing::RecordingUrlOpener>();
        urls = opener.get();
        engine::Services::SetUrlOpener(std::move(opener));
        auto analytics = std::make_unique<engine::testing::RecordingAnalytics>();
        events = analytics.get();
        engine::Services::SetAnalytics(std::move(analytics));
        settings.m_RatePageDesktop = "https://hollowmere.example/rate";
        settings.m_MoreGamesStorePage = "https://hollowmere.example/more";
        prompt = std::make_unique<RateAppPrompt>(scheduler, record, settings, &presenter);
        // The query reads the fixture's flag whenever it is called, so a test can switch the
        // screen reader on after SetUp.
        prompt->SetScreenReaderQuery([this] { return screenReader; });
    }
    void TearDown() override
    {
        prompt.reset();
        engine::Services::Reset();
        engine::Time::Reset();
    }

    // The number of frames of 0.05 s until the prompt showed, or -1 within the limit.
    int FramesUntilShown(int limit)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            engine::Time::BeginFrame(0.05f);
            scheduler.Update();
            if (presenter.shown > 0) {
                return frame;
            }
        }
        return -1;
    }

    engine::RoutineScheduler scheduler;
    MemoryRateAppRecord record;
    RecordingRatePresenter presenter;
    ServicesSettings settings;
    // Built from the scheduler, record, settings and presenter above. Members are destroyed in
    // reverse order, so the prompt goes before them.
    std::unique_ptr<RateAppPrompt> prompt;
    engine::testing::RecordingUrlOpener* urls = nullptr;
    engine::testing::RecordingAnalytics* events = nullptr;
    bool screenReader = false;
};

// One answer with the flag it must leave, whether it opens the rating page, and whether the prompt
// may come back.
struct AnswerCase {
    const char* name;
    std::function<void()> answer;
    std::int32_t flag;
    bool opensRatingPage;
    bool comesBack;
};

class RateAnswers : public RateAppTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RateAnswers, EachAnswerSetsAndWritesTheFlag)
{
    const AnswerCase& c = GetParam();
    ASSERT_TRUE(RateAppPrompt::CanShowWindow());
    c.answer();
    EXPECT_EQ(record.m_SuppressRateAppScreen, c.flag);
    // Putting the decision off changes no flag but is still written once, like the other answers.
    EXPECT_EQ(record.m_Writes, 1);
    EXPECT_EQ(urls->opened.size(), c.opensRatingPage ? 1u : 0u);
    if (c.opensRatingPage) {
        EXPECT_EQ(urls->opened[0], "https://hollowmere.example/rate");
    }
    EXPECT_EQ(RateAppPrompt::CanShowWindow(), c.comesBack);
    // 200 frames are 10 s, far beyond the 2 s delay, so a prompt that hasn't shown by then was
    // held back by the flag.
    prompt->OnHomesteadLevelGained(false);
    EXPECT_EQ(FramesUntilShown(200) > 0, c.comesBack);
}

// Both rating and refusing set the flag to 1 and end the requests; only rating opens a page.
INSTANTIATE_TEST_SUITE_P(
    Answers, RateAnswers,
    ::testing::Values(AnswerCase{"Rate", &RateAppPrompt::OnRate, 1, true, false},
                      AnswerCase{"Later", &RateAppPrompt::OnRateLater, 0, false, true},
                      AnswerCase{"DontRate", &RateAppPrompt::OnDontRate, 1, false, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(RateAppTest, ThePromptComesTwoSecondsAfterALevelOrLaterWithTheScreenReader)
{
    prompt->OnHomesteadLevelGained(false);
    EXPECT_EQ(FramesUntilShown(400), 40); // 2 s
    // Without this the next wait would end in its first frame.
    presenter.shown = 0;
    screenReader = true;
    prompt->OnHomesteadLevelGained(false);
    // 70 frames of 0.05 s, so the screen reader adds 1.5 s to the normal delay.
    EXPECT_EQ(FramesUntilShown(400), 70); // 3.5 s
}

TEST_F(RateAppTest, TheLastLevelNeverAsks)
{
    prompt->OnHomesteadLevelGained(true);
    EXPECT_EQ(FramesUntilShown(200), -1);
}

TEST_F(RateAppTest, ARestartsFreshRecordLetsThePromptComeBack)
{
    RateAppPrompt::OnDontRate();
    EXPECT_FALSE(RateAppPrompt::CanShowWindow());
    // CanShowWindow looks at the record on each call and keeps no copy of the answer, so clearing
    // the flag is enough.
    record.m_SuppressRateAppScreen = 0; // the restart recreates the low-frequency record
    EXPECT_TRUE(RateAppPrompt::CanShowWindow());
}

TEST_F(RateAppTest, WithoutAPromptNothingHappens)
{
    prompt.reset();
    EXPECT_FALSE(RateAppPrompt::CanShowWindow());
    // With no prompt alive there are neither settings nor a record to use, so no page opens and
    // nothing is written.
    RateAppPrompt::OnRate();
    EXPECT_TRUE(urls->opened.empty());
    EXPECT_EQ(record.m_Writes, 0);
}

TEST_F(RateAppTest, TheMoreGamesButtonReportsAndOpensThePromotedGame)
{
    MoreGames::MoreGamesScreenOpened();
    EXPECT_TRUE(MoreGames::GoToAppStore(settings));
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0].name, "MoreGamesScreenOpened");
    EXPECT_EQ(events->events[1].name, "MoreGame_TryButtonClicked");
    EXPECT_TRUE(events->events[1].parameters.empty());
    EXPECT_EQ(urls->opened, std::vector<std::string>{"https://hollowmere.example/more"});

    // An empty page makes the call return false before anything is opened; the count stays at the
    // one from above.
    settings.m_MoreGamesStorePage.clear();
    EXPECT_FALSE(MoreGames::GoToAppStore(settings));
    EXPECT_EQ(urls->opened.size(), 1u);
}

} // namespace

namespace {

// The record is made before any SaveGame and still reaches the one created later, so it looks for
// the current save when it is used.
TEST(SaveGameRateAppRecord, TheAnswerIsWrittenIntoTheLowFrequencyRecord)
{
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
    engine::RoutineScheduler scheduler;
    SaveGameRateAppRecord record;
    {
        RateAppPrompt prompt(scheduler, record);
        EXPECT_TRUE(RateAppPrompt::CanShowWindow()) << "no save game: the prompt may come";
        RateAppPrompt::OnDontRate(); // nothing to write into, nothing breaks
    }
    {
        SaveGame save;
        // Declared after the save, so the prompt is gone before the save it writes into.
        RateAppPrompt prompt(scheduler, record);
        RateAppPrompt::OnDontRate();
        EXPECT_EQ(save.playerData_LowFrequency.m_SuppressRateAppScreen, 1);
        // Reads the stored text as well as the field, to show that the answer was saved and not
        // just set in memory.
        const std::string stored =
            engine::PreferenceStore::Instance().GetString("Save_PlayerDataLF");
        EXPECT_NE(stored.find("\"m_SuppressRateAppScreen\":1"), std::string::npos) << stored;
        EXPECT_FALSE(RateAppPrompt::CanShowWindow());
    }
    engine::PreferenceStore::SetInstance(nullptr);
}

} // namespace
