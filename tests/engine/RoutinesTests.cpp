/*
 * Tests coroutine routines and delayed calls in simulated time. FrameDriver steps the clock and
 * the scheduler frame by frame, and the scheduler resumes routines whose wait is over, so the
 * expected results are exact frame numbers. Most routines hold a Guard or count their steps, which
 * shows when they ran and when their frames were destroyed. Time is static and is reset around
 * each test of the fixture. The later tests cover calls scheduled by owner and name, which share
 * the scheduler's update with the routines.
 */
#include "engine/FrameDriver.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::RoutineScheduler;
using engine::Time;

// Counts live coroutine frames: one per routine that holds a Guard local.
struct Guard {
    int* alive;
    explicit Guard(int* a) : alive(a) { ++*alive; }
    ~Guard() { --*alive; }
    // A copy would count down in its destructor without having counted up, so copying is ruled
    // out.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

class RoutinesTest : public testing::Test {
protected:
    // Expected values are absolute frame numbers, so the clock has to start at frame 0.
    void SetUp() override { Time::Reset(); }
    // Stopping everything must destroy every frame, so the count is checked right after it; a test
    // that leaks a frame fails here.
    void TearDown() override
    {
        scheduler.StopAll();
        EXPECT_EQ(alive, 0);
        Time::Reset();
    }

    // Before the scheduler, so frames destroyed with it still find them.
    int alive = 0;
    int steps = 0;
    RoutineScheduler scheduler;
    // Declared after the scheduler it steps, so it is also destroyed before it.
    engine::FrameDriver driver{scheduler};
};

enum class WaitKind { Frames, Seconds, Realtime };

// Records the frame count at each resume.
Routine _RecordResumes(std::vector<std::int64_t>* log, WaitKind kind, float amount, int times)
{
    for (int i = 0; i < times; ++i) {
        log->push_back(Time::FrameCount());
        switch (kind) {
        case WaitKind::Frames:
            // One float parameter serves all three kinds of wait; here it is a whole number of
            // frames.
            co_await engine::WaitFrames{static_cast<int>(amount)};
            break;
        case WaitKind::Seconds:
            co_await engine::WaitSeconds{amount};
            break;
        case WaitKind::Realtime:
            co_await engine::WaitSecondsRealtime{amount};
            break;
        }
    }
    // Without this last entry the end of the final wait would go unseen; a finished run with n
    // waits leaves n + 1 entries.
    log->push_back(Time::FrameCount());
}

// One row: two equal waits are run with this time scale and frame length, and the frame numbers of
// the start and of both resumes are compared.
struct WaitCase {
    const char* name;
    WaitKind kind;
    float amount;
    float timeScale;
    float frameSeconds;
    std::vector<std::int64_t> resumes; // frame count at start and after each of two waits
};

class RoutineWaits : public RoutinesTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeOnTheExpectedFrame)
{
    const auto& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    driver.SetFrameSeconds(c.frameSeconds);
    std::vector<std::int64_t> log;
    auto handle = scheduler.Start(_RecordResumes(&log, c.kind, c.amount, 2));
    // Far more than the 120 frames the longest row needs, so an extra or late resume would show up
    // too.
    driver.Step(400);
    EXPECT_EQ(log, c.resumes);
    // Three entries mean the routine has finished; the paused row stops at one entry and must
    // still be running.
    EXPECT_EQ(scheduler.IsRunning(handle), c.resumes.size() < 3);
}

// At scale 2 each frame of 1/60 s counts as 1/30 s, so one second passes in 30 frames; at scale 0
// scaled time stands still and only the realtime wait ends. The row with thirds guards against
// rounding: three steps of 1/3 s must count as a full second and not need a fourth frame. Waits of
// zero finish on the spot, so all entries are 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineWaits,
    testing::Values(
        WaitCase{"NextFrame", WaitKind::Frames, 1, 1, 1 / 60.f, {0, 1, 2}},
        WaitCase{"ThreeFrames", WaitKind::Frames, 3, 1, 1 / 60.f, {0, 3, 6}},
        WaitCase{"ZeroFramesDoesNotWait", WaitKind::Frames, 0, 1, 1 / 60.f, {0, 0, 0}},
        WaitCase{"OneSecond", WaitKind::Seconds, 1, 1, 1 / 60.f, {0, 60, 120}},
        WaitCase{"ThirdsAddUpToOneSecond", WaitKind::Seconds, 1, 1, 1 / 3.f, {0, 3, 6}},
        WaitCase{"DoubleSpeedHalvesFrames", WaitKind::Seconds, 1, 2, 1 / 60.f, {0, 30, 60}},
        WaitCase{"PausedNeverEnds", WaitKind::Seconds, 1, 0, 1 / 60.f, {0}},
        WaitCase{"RealtimeIgnoresScale", WaitKind::Realtime, 1, 0, 1 / 60.f, {0, 60, 120}},
        WaitCase{"ZeroSecondsDoesNotWait", WaitKind::Seconds, 0, 1, 1 / 60.f, {0, 0, 0}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Runs until it is stopped. Its guard lives in the coroutine frame, so alive falls when the frame
// is destroyed, and steps counts the start plus one for each resume.
Routine _Forever(int* alive, int* steps)
{
    Guard guard(alive);
    for (;;) {
        ++*steps;
        co_await engine::NextFrame();
    }
}

TEST_F(RoutinesTest, StoppedRoutineNeverResumesAndItsFrameIsGone)
{
    auto handle = scheduler.Start(_Forever(&alive, &steps));
    EXPECT_EQ(steps, 1); // ran at once up to its first wait
    driver.Step(2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(scheduler.IsRunning(handle));
    EXPECT_EQ(alive, 1);

    // The frame is destroyed inside this call and not at the next update, as the count two lines
    // below shows.
    scheduler.Stop(handle);
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(alive, 0);
    driver.Step(3);
    EXPECT_EQ(steps, 3);
    scheduler.Stop(handle); // a second stop and a default handle are harmless
    scheduler.Stop(RoutineHandle{});
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

// Takes a pointer to its handle because the handle exists only once Start has returned. The first
// wait gives the caller time to store it before it is read.
Routine _StopsItself(RoutineScheduler* s, RoutineHandle* self, int* alive, int* steps)
{
    Guard guard(alive);
    co_await engine::NextFrame();
    ++*steps;
    // The frame is in use by the running body, so it cannot be destroyed yet; it goes away at the
    // next wait. That is why steps reaches 2 and the last increment is not executed.
    s->Stop(*self);
    ++*steps; // the body goes on to its next wait, then ends
    co_await engine::NextFrame();
    ++*steps;
}

TEST_F(RoutinesTest, RoutineCanStopItself)
{
    RoutineHandle self;
    self = scheduler.Start(_StopsItself(&scheduler, &self, &alive, &steps));
    driver.Step(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(scheduler.IsRunning(self));
}

// Also gets a pointer, and reads the handle only when it stops the other routine one frame after
// its start.
Routine _StopsOther(RoutineScheduler* s, RoutineHandle* other)
{
    co_await engine::NextFrame();
    s->Stop(*other);
}

TEST_F(RoutinesTest, RoutineCanStopAnotherWaitingOne)
{
    RoutineHandle victim = scheduler.Start(_Forever(&alive, &steps));
    scheduler.Start(_StopsOther(&scheduler, &victim));
    driver.Step(1);
    // The victim ran first in this frame (start order), then was stopped.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(alive, 0);
    driver.Step(2);
    EXPECT_EQ(steps, 2);
}

// Starts a routine while it is itself being run by the scheduler; the new one is queued instead of
// being run inside it.
Routine _Starter(RoutineScheduler* s, int* alive, int* steps, RoutineHandle* started)
{
    *started = s->Start(_Forever(alive, steps));
    co_return;
}

TEST_F(RoutinesTest, RoutineStartedFromARoutineBeginsAtTheNextUpdate)
{
    RoutineHandle inner;
    scheduler.Start(_Starter(&scheduler, &alive, &steps, &inner));
    // The handle already counts as running although the body has not executed a single line.
    EXPECT_TRUE(scheduler.IsRunning(inner));
    EXPECT_EQ(steps, 0);
    driver.Step(1);
    EXPECT_EQ(steps, 1);
    driver.Step(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutinesTest, RoutineStartedInsideUpdateBeginsAtTheNextUpdate)
{
    RoutineHandle started;
    // A zero delay makes the call fire in the next update, so Start is called from the middle of
    // that update. Like a start from a routine, it has to wait for the following one.
    scheduler.Invoke(nullptr, "start", 0.0f,
                     [&] { started = scheduler.Start(_Forever(&alive, &steps)); });
    driver.Step(1);
    EXPECT_TRUE(scheduler.IsRunning(started));
    EXPECT_EQ(steps, 0);
    driver.Step(1);
    EXPECT_EQ(steps, 1);
}

// Uses three kinds of wait that are already over when awaited, so the loop runs through without
// giving up its turn.
Routine _ManyImmediateWaits(int count, int* done)
{
    for (int i = 0; i < count; ++i) {
        co_await engine::WaitFrames{0};
        co_await engine::WaitSeconds{0.0f};
        co_await engine::WaitUntil{[] { return true; }};
    }
    ++*done;
}

// A child that ends without waiting, which takes the path where a parent continues at once.
Routine _Nothing(int* count)
{
    ++*count;
    co_return;
}

Routine _ManyChildren(int count, int* childRuns, int* done)
{
    for (int i = 0; i < count; ++i) {
        co_await _Nothing(childRuns);
    }
    ++*done;
}

// Deep chains of waits that complete at once must not grow the stack, in any build.
TEST_F(RoutinesTest, HundredThousandImmediateWaitsAndChildrenRunFlat)
{
    int done = 0, childRuns = 0;
    // Both routines finish inside Start, before any frame is stepped. If each completed wait or
    // child resumed the next one on top of its own call, a hundred thousand levels would pile up.
    scheduler.Start(_ManyImmediateWaits(100000, &done));
    scheduler.Start(_ManyChildren(100000, &childRuns, &done));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(childRuns, 100000);
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

// The wait of two frames separates its two log entries, so the parent's entry can be seen to come
// after the second.
Routine _Child(std::vector<std::string>* log, int* alive)
{
    Guard guard(alive);
    log->push_back("child start");
    co_await engine::WaitFrames{2};
    log->push_back("child end");
}

// Awaiting the child runs it as part of this routine: the parent stays suspended until the child
// has ended, and both frames exist meanwhile.
Routine _Parent(std::vector<std::string>* log, int* alive)
{
    Guard guard(alive);
    log->push_back("parent start");
    co_await _Child(log, alive);
    log->push_back("parent after child");
    co_await engine::NextFrame();
    log->push_back("parent end");
}

TEST_F(RoutinesTest, AwaitedChildRunsToItsEndFirst)
{
    std::vector<std::string> log;
    scheduler.Start(_Parent(&log, &alive));
    // Start ran the parent into the child and the child up to its first wait, so both guards are
    // alive.
    EXPECT_EQ(alive, 2);
    // In frame 2 the child ends and the parent goes on in the same update, up to its own wait. The
    // child's frame is gone by then, leaving one guard.
    driver.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end",
                                             "parent after child"}));
    EXPECT_EQ(alive, 1);
    driver.Step(1);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutinesTest, StoppingAParentDestroysTheChildItAwaits)
{
    std::vector<std::string> log;
    auto handle = scheduler.Start(_Parent(&log, &alive));
    // The caller holds a handle for the parent alone; the child goes with it, and the log keeps
    // just the two start entries.
    scheduler.Stop(handle);
    EXPECT_EQ(alive, 0);
    driver.Step(5);
    EXPECT_EQ(log.size(), 2u);
}

// Stores the frame in which the wait ended, so a test can tell at once from later.
Routine _WaitFor(RoutineHandle other, std::int64_t* resumedAt)
{
    co_await engine::WaitForRoutine{other};
    *resumedAt = Time::FrameCount();
}

Routine _Frames(int n)
{
    co_await engine::WaitFrames{n};
}

TEST_F(RoutinesTest, WaitForRoutineAndWaitUntil)
{
    std::int64_t resumedAt = -1, untilAt = -1;
    auto other = scheduler.Start(_Frames(3));
    scheduler.Start(_WaitFor(other, &resumedAt));
    driver.Step(5);
    // The other routine was started first and ends in frame 3; the one waiting for it is resumed
    // in that same frame, not one later.
    EXPECT_EQ(resumedAt, 3);

    std::int64_t finished = -1;
    scheduler.Start(_WaitFor(RoutineHandle{}, &finished)); // nothing to wait for
    // A default handle names no running routine, so the wait is over inside Start, while the clock
    // still shows frame 5.
    EXPECT_EQ(finished, 5);

    bool flag = false;
    // A static function gets the pointers as parameters, which are copied into the coroutine
    // frame. A lambda with captures would keep them in the lambda object, which could be gone
    // before the routine resumes.
    struct Local {
        static Routine Run(bool* flag, std::int64_t* at)
        {
            co_await engine::WaitUntil{[flag] { return *flag; }};
            *at = Time::FrameCount();
        }
    };
    scheduler.Start(Local::Run(&flag, &untilAt));
    // Frames 6 and 7 pass with the flag still false; it is set after that, so the wait ends in
    // frame 8.
    driver.Step(2);
    EXPECT_EQ(untilAt, -1);
    flag = true;
    driver.Step(1);
    EXPECT_EQ(untilAt, 8);
}

// Waits a frame before it throws, so the exception comes up during an update and not inside the
// call to Start.
Routine _Throws(int* alive)
{
    Guard guard(alive);
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
}

// Awaits the thrower without catching, so nothing after the wait may run.
Routine _ParentOfThrower(int* alive, bool* continued)
{
    co_await _Throws(alive);
    *continued = true;
}

TEST_F(RoutinesTest, ExceptionEndsTheWholeRoutineAndIsLogged)
{
    engine::testing::LogCapture capture;
    bool continued = false;
    auto handle = scheduler.Start(_ParentOfThrower(&alive, &continued));
    driver.Step(2);
    EXPECT_FALSE(continued);
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(alive, 0);
    // Logged once for the whole routine, not again for the parent that the exception passes
    // through.
    EXPECT_EQ(capture.Count(engine::log::Level::Error, "boom"), 1);
}

TEST_F(RoutinesTest, StopAllByOwnerAndDestroyingTheSchedulerFreeFrames)
{
    // Owners are told apart by address alone, so plain ints will do.
    int ownerA = 0, ownerB = 0;
    {
        RoutineScheduler local;
        auto a1 = local.Start(_Forever(&alive, &steps), &ownerA);
        auto a2 = local.Start(_Forever(&alive, &steps), &ownerA);
        auto b = local.Start(_Forever(&alive, &steps), &ownerB);
        local.StopAll(&ownerA);
        EXPECT_FALSE(local.IsRunning(a1));
        EXPECT_FALSE(local.IsRunning(a2));
        EXPECT_TRUE(local.IsRunning(b));
        EXPECT_EQ(alive, 1);
        // The starter overwrites b with the handle of the queued routine. The routine b named
        // before is still running, so the scheduler goes out of scope with one running and one not
        // yet begun.
        local.Start(_Starter(&local, &alive, &steps, &b)); // leaves one pending start
    }
    EXPECT_EQ(alive, 0);
}

// A frame whose destruction stops another routine, which in turn must not pull the rug.
struct StopOnDestroy {
    RoutineScheduler* scheduler;
    RoutineHandle other;
    // Runs while the scheduler is destroying this frame, so Stop is entered again before the outer
    // call has returned.
    ~StopOnDestroy() { scheduler->Stop(other); }
};

// The stopper is a local, so it exists once the routine has run to its first wait and acts when
// the frame is destroyed.
Routine _StopsOnDestroy(RoutineScheduler* s, RoutineHandle other)
{
    StopOnDestroy stopper{s, other};
    for (;;) {
        co_await engine::NextFrame();
    }
}

TEST_F(RoutinesTest, StopCascadeFromFrameDestructorsIsSafe)
{
    auto victim = scheduler.Start(_Forever(&alive, &steps));
    auto first = scheduler.Start(_StopsOnDestroy(&scheduler, victim));
    auto second = scheduler.Start(_StopsOnDestroy(&scheduler, first));
    // One call sets off a chain: second's frame stops first, whose frame stops the victim. All
    // three must be gone when it returns.
    scheduler.Stop(second);
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    EXPECT_EQ(alive, 0);
    // Repeats the nested stop from inside StopAll, this time with a handle that names nothing; the
    // step afterwards checks that the scheduler can still update.
    scheduler.Start(_StopsOnDestroy(&scheduler, RoutineHandle{}));
    scheduler.StopAll();
    driver.Step(1);
}

TEST_F(RoutinesTest, InstanceIsResettable)
{
    auto& first = RoutineScheduler::Instance();
    auto handle = first.Start(_Forever(&alive, &steps));
    EXPECT_TRUE(RoutineScheduler::Instance().IsRunning(handle));
    // The shared scheduler is not covered by TearDown, so without this the routine would keep
    // pointers into the finished test.
    RoutineScheduler::ResetInstance();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(RoutineScheduler::Instance().RunningCount(), 0u);
    // The check above fetched the instance again, so it is reset once more to leave nothing
    // behind.
    RoutineScheduler::ResetInstance();
}

// Delayed calls.

TEST_F(RoutinesTest, InvokeFiresOnceAfterItsDelay)
{
    int owner = 0;
    std::vector<std::int64_t> firedAt;
    // Half a second is 30 frames of 1/60 s. The call with zero delay waits for the next update, so
    // it fires in frame 1 and not inside Invoke.
    scheduler.Invoke(&owner, "Hide", 0.5f, [&] { firedAt.push_back(Time::FrameCount()); });
    scheduler.Invoke(&owner, "Now", 0.0f, [&] { firedAt.push_back(Time::FrameCount()); });
    EXPECT_TRUE(scheduler.IsInvoking(&owner, "Hide"));
    EXPECT_FALSE(scheduler.IsInvoking(&owner, "Show"));
    driver.Step(60);
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{1, 30}));
    // Without a name the question covers every call of this owner.
    EXPECT_FALSE(scheduler.IsInvoking(&owner));
}

TEST_F(RoutinesTest, CancelInvokeByNameOrOwner)
{
    int a = 0, b = 0;
    std::vector<std::string> fired;
    scheduler.Invoke(&a, "X", 0.1f, [&] { fired.push_back("aX"); });
    scheduler.Invoke(&a, "X", 0.2f, [&] { fired.push_back("aX2"); });
    scheduler.Invoke(&a, "Y", 0.1f, [&] { fired.push_back("aY"); });
    scheduler.Invoke(&b, "X", 0.1f, [&] { fired.push_back("bX"); });
    scheduler.Invoke(&b, "Z", 0.1f, [&] { fired.push_back("bZ"); });
    // Removes both calls named "X" of this owner; the one of the other owner stays until it is
    // cancelled by owner below.
    scheduler.CancelInvoke(&a, "X");
    EXPECT_FALSE(scheduler.IsInvoking(&a, "X"));
    EXPECT_TRUE(scheduler.IsInvoking(&a, "Y"));
    scheduler.CancelInvoke(&b);
    EXPECT_FALSE(scheduler.IsInvoking(&b));
    // 30 frames are half a second, longer than every delay used here, so a call that survived by
    // mistake would have fired.
    driver.Step(30);
    EXPECT_EQ(fired, (std::vector<std::string>{"aY"}));
}

TEST_F(RoutinesTest, InvokeCallbacksMayCancelAndScheduleDuringUpdate)
{
    int owner = 0;
    std::vector<std::string> fired;
    scheduler.Invoke(&owner, "first", 0.0f, [&] {
        fired.push_back("first");
        // "second" is due in this same update, and cancelling it must still keep it from running.
        scheduler.CancelInvoke(&owner, "second");
        // Scheduled during the update with no delay, "third" waits for the next one; otherwise a
        // call that schedules itself again could keep one update going without end.
        scheduler.Invoke(&owner, "third", 0.0f, [&] { fired.push_back("third"); });
    });
    scheduler.Invoke(&owner, "second", 0.0f, [&] { fired.push_back("second"); });
    driver.Step(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(scheduler.IsInvoking(&owner, "third"));
    driver.Step(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "third"}));
}

TEST_F(RoutinesTest, InvokeRepeatingUntilCancelledFromItsOwnCall)
{
    int owner = 0, calls = 0;
    // The first number is the delay before the first call, the second the gap between calls.
    // Frames of 0.25 s put the calls in frames 2, 3 and 4.
    scheduler.InvokeRepeating(&owner, "Tick", 0.5f, 0.25f, [&] {
        if (++calls == 3) {
            scheduler.CancelInvoke(&owner, "Tick");
        }
    });
    driver.SetFrameSeconds(0.25f);
    // Ten frames would allow nine calls, so a cancel from inside the callback that had no effect
    // would show.
    driver.Step(10);
    EXPECT_EQ(calls, 3); // at 0.5 s, 0.75 s and 1.0 s
    EXPECT_FALSE(scheduler.IsInvoking(&owner));
}

TEST_F(RoutinesTest, ThrowingDelayedCallIsLoggedAndOthersRun)
{
    engine::testing::LogCapture capture;
    bool ran = false;
    // Scheduled first so that it throws before the good call has had its turn in the same update.
    scheduler.Invoke(nullptr, "Bad", 0.0f, [] { throw std::runtime_error("bad call"); });
    scheduler.Invoke(nullptr, "Good", 0.0f, [&] { ran = true; });
    driver.Step(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(capture.Count(engine::log::Level::Error, "bad call"), 1);
}

TEST_F(RoutinesTest, FrameDriverOrderAndStepHelpers)
{
    std::vector<std::string> order;
    scheduler.Invoke(nullptr, "call", 0.0f, [&] { order.push_back("scheduler"); });
    driver.SetCallback([&] { order.push_back("callback " + std::to_string(Time::FrameCount())); });
    driver.Step(1);
    // The driver's callback comes after the scheduler's update and sees the new frame number.
    EXPECT_EQ(order, (std::vector<std::string>{"scheduler", "callback 1"}));
    // The result is the number of frames stepped: one second at 1/60 s makes 60, on top of the one
    // before.
    EXPECT_EQ(driver.StepSeconds(1.0), 60);
    EXPECT_EQ(Time::FrameCount(), 61);
    // The condition is met after nine more frames, well within the limit of 100. The call below
    // runs out of its three frames and returns false.
    EXPECT_TRUE(driver.StepUntil([] { return Time::FrameCount() >= 70; }, 100));
    EXPECT_FALSE(driver.StepUntil([] { return false; }, 3));
}

} // namespace
