/*
 * Keeps coroutine routines and delayed calls in lists that Update steps once per frame, calls
 * first. Run resumes the innermost frame of a routine until it waits or ends, and IsDue decides in
 * later Updates whether that wait is over. Work added during an Update or while a routine runs
 * goes to pending lists, which the next Update merges in. Stopped and cancelled items are flagged,
 * and Compact erases them once no code is using them.
 */
#include "engine/Routines.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

// Absorbs float rounding in summed frame times, so 60 frames of 1/60 s make one second.
constexpr double kTimeEpsilon = 1e-6;

std::unique_ptr<RoutineScheduler>& SchedulerSlot()
{
    static std::unique_ptr<RoutineScheduler> instance;
    return instance;
}

} // namespace

// Lives on the heap, so references stay valid while the lists grow or the entry changes lists. The
// stack holds raw handles that free nothing by themselves, so it must be emptied before the entry
// is erased.
struct RoutineScheduler::Entry {
    RoutineHandle handle;
    const void* owner = nullptr;
    std::vector<Routine::Handle> stack; // the routine and the children it awaits, innermost last
    detail::Wait wait;
    bool started = false;
    bool running = false;
    bool ended = false;
};

struct RoutineScheduler::Invocation {
    const void* owner = nullptr;
    std::string name;
    double remaining = 0.0;
    double interval = -1.0; // below 0: call once
    std::function<void()> fn;
    bool cancelled = false;
};

void Routine::promise_type::unhandled_exception() noexcept
{
    // Run reads this once the frame is done and then ends the whole stack, so a parent never sees
    // its child's exception.
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error("[Routines] A routine ended with an exception: {}", e.what());
    } catch (...) {
        log::Error("[Routines] A routine ended with an unknown exception");
    }
}

bool WaitForRoutine::await_suspend(Routine::Handle h) const noexcept
{
    auto& promise = h.promise();
    // A child's promise carries the handle of the routine it belongs to, so a child waiting for
    // its own parent routine is caught here too. Returning false resumes the coroutine at once.
    if (handle == promise.self) {
        log::Error("[Routines] A routine cannot wait for itself; not waiting");
        return false;
    }
    if (!promise.scheduler || !promise.scheduler->IsRunning(handle)) {
        return false;
    }
    promise.wait.kind = detail::Wait::Kind::Routine;
    promise.wait.routine = handle;
    return true;
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler()
{
    // Makes Start and InvokeRepeating refuse new work and Compact return at once, so destructors
    // of frames cannot change the lists walked below.
    m_Destroying = true;
    for (auto* list : {&m_Routines, &m_Pending}) {
        for (auto& entry : *list) {
            DestroyFrames(*entry);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner)
{
    if (!routine || m_Destroying) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->handle = RoutineHandle{m_NextId++};
    entry->owner = owner;
    auto frame = routine.Release();
    frame.promise().scheduler = this;
    frame.promise().self = entry->handle;
    entry->stack.push_back(frame);
    // Copied now, because the entry is moved away below and Compact may erase it if the routine
    // ends at once.
    const RoutineHandle handle = entry->handle;
    if (m_InUpdate || m_Busy > 0) {
        m_Pending.push_back(std::move(entry));
        return handle;
    }
    Entry& started = *entry;
    m_Routines.push_back(std::move(entry));
    started.started = true;
    Run(started);
    if (!m_InUpdate && m_Busy == 0) {
        Compact();
    }
    return handle;
}

// Resumes frames in a loop rather than from one another, which keeps the call stack flat. With a
// child that never waits, one call resumes the parent, pushes the child, runs and pops it, then
// resumes the parent again.
void RoutineScheduler::Run(Entry& entry)
{
    ++m_Busy;
    entry.running = true;
    while (!entry.ended && !entry.stack.empty()) {
        const Routine::Handle frame = entry.stack.back();
        frame.resume();
        if (entry.ended) {
            break;
        }
        auto& promise = frame.promise();
        if (frame.done()) {
            // Read before destroy, since the promise lives inside the frame.
            const bool failed = promise.failed;
            entry.stack.pop_back();
            frame.destroy();
            if (failed) {
                entry.ended = true;
                break;
            }
            continue; // the parent goes on in this same frame
        }
        if (promise.child) {
            // Cleared so that the parent's next suspension is not taken for another child.
            auto child = std::exchange(promise.child, {});
            child.promise().scheduler = this;
            child.promise().self = entry.handle;
            entry.stack.push_back(child);
            continue;
        }
        // Only the innermost frame's wait counts, so it moves to the entry, where IsDue reads it.
        // The reset below is needed because a move leaves kind and the numbers as they were.
        entry.wait = std::move(promise.wait);
        promise.wait = {};
        break;
    }
    entry.running = false;
    --m_Busy;
    if (entry.ended || entry.stack.empty()) {
        entry.ended = true;
        DestroyFrames(entry);
    }
}

void RoutineScheduler::DestroyFrames(Entry& entry)
{
    ++m_Busy;
    entry.ended = true;
    // Destroying a frame runs its destructors, which may call back into the scheduler.
    auto stack = std::move(entry.stack);
    // With the stack now in a local, a nested call for this entry finds nothing and no frame is
    // destroyed twice.
    entry.stack.clear();
    entry.wait = {};
    while (!stack.empty()) {
        // Innermost first, since a child may refer to locals of its parent.
        auto frame = stack.back();
        stack.pop_back();
        frame.destroy();
    }
    --m_Busy;
}

// Call it once per entry and Update, as it counts the wait down: WaitFrames{2} goes to 1 and keeps
// waiting, then to 0 and is due.
bool RoutineScheduler::IsDue(Entry& entry)
{
    auto& w = entry.wait;
    switch (w.kind) {
    case detail::Wait::Kind::None:
        return true;
    case detail::Wait::Kind::Frames:
        return --w.frames <= 0;
    case detail::Wait::Kind::Seconds:
        w.remaining -= w.scaled ? Time::DeltaTime() : Time::UnscaledDeltaTime();
        return w.remaining <= kTimeEpsilon;
    case detail::Wait::Kind::Until: {
        // A copy: the condition may stop this very routine, which drops the original.
        auto until = w.until;
        try {
            return !until || until();
        } catch (const std::exception& e) {
            log::Error("[Routines] A wait condition threw: {}", e.what());
            return true;
        }
    }
    case detail::Wait::Kind::Routine:
        // If the other routine ends during its turn in Update, a waiter listed after it resumes in
        // that same Update and one listed before it in the next.
        return !IsRunning(w.routine);
    }
    return true;
}

void RoutineScheduler::Update()
{
    if (m_InUpdate) {
        log::Error("[Routines] Update called from inside Update; ignored");
        return;
    }
    m_InUpdate = true;

    // Whatever starts from here on begins at the next Update.
    for (auto& pending : m_Pending) {
        m_Routines.push_back(std::move(pending));
    }
    m_Pending.clear();
    const std::size_t routineCount = m_Routines.size();

    for (auto& pending : m_PendingInvocations) {
        m_Invocations.push_back(std::move(pending));
    }
    m_PendingInvocations.clear();
    for (std::size_t i = 0; i < m_Invocations.size(); ++i) {
        Invocation& call = *m_Invocations[i];
        if (call.cancelled) {
            continue;
        }
        // A call merged just above already loses this frame's time here, so one with delay 0 runs
        // now.
        call.remaining -= Time::DeltaTime();
        if (call.remaining > kTimeEpsilon) {
            continue;
        }
        if (call.interval < 0.0) {
            // Marked before fn runs, so inside it IsInvoking no longer reports this call.
            call.cancelled = true;
        } else {
            // Carries the overshoot over to keep the pace: with interval 0.5, remaining -0.1
            // becomes 0.4. After a very long frame the sum is held at 0, so a call runs at most
            // once per Update and repeats do not pile up.
            call.remaining = std::max(0.0, call.remaining + call.interval);
        }
        // Keep the function alive while it runs, even if it cancels itself.
        auto fn = call.fn;
        try {
            if (fn) {
                fn();
            }
        } catch (const std::exception& e) {
            log::Error("[Routines] Delayed call \"{}\" threw: {}", call.name, e.what());
        }
    }

    for (std::size_t i = 0; i < routineCount; ++i) {
        Entry& entry = *m_Routines[i];
        if (entry.ended) {
            continue;
        }
        if (!entry.started) {
            entry.started = true;
            Run(entry);
        } else if (IsDue(entry) && !entry.ended) {
            // The wait condition in IsDue may have stopped this routine, hence the second look at
            // ended.
            Run(entry);
        }
    }

    m_InUpdate = false;
    Compact();
}

// Erasing frees the entries, so it must wait until no Run, DestroyFrames or Update holds a
// reference to one. The remaining items keep their order, on which the order of Update rests.
void RoutineScheduler::Compact()
{
    if (m_Busy > 0 || m_InUpdate || m_Destroying) {
        return;
    }
    auto ended = [](const std::unique_ptr<Entry>& e) { return e->ended; };
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(), ended), m_Routines.end());
    m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(), ended), m_Pending.end());
    auto cancelled = [](const std::unique_ptr<Invocation>& c) { return c->cancelled; };
    m_Invocations.erase(std::remove_if(m_Invocations.begin(), m_Invocations.end(), cancelled),
                        m_Invocations.end());
    m_PendingInvocations.erase(
        std::remove_if(m_PendingInvocations.begin(), m_PendingInvocations.end(), cancelled),
        m_PendingInvocations.end());
}

// Looks through both lists, so a routine still waiting to begin counts as running. An ended one is
// not found even before Compact erases it.
RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const
{
    if (!handle) {
        return nullptr;
    }
    for (const auto* list : {&m_Routines, &m_Pending}) {
        for (const auto& entry : *list) {
            if (entry->handle == handle && !entry->ended) {
                return entry.get();
            }
        }
    }
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    Entry* entry = Find(handle);
    if (!entry) {
        return;
    }
    if (entry->running) {
        // It stopped itself (or a routine it awaits did): it ends when it next waits.
        entry->ended = true;
        return;
    }
    DestroyFrames(*entry);
    if (!m_InUpdate && m_Busy == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAll(const void* owner)
{
    // Handles are gathered first because Stop may compact the lists under the loop. Stop looks
    // each one up again, so routines that ended meanwhile are skipped. A null owner matches the
    // routines started without one.
    std::vector<RoutineHandle> handles;
    for (const auto* list : {&m_Routines, &m_Pending}) {
        for (const auto& entry : *list) {
            if (entry->owner == owner && !entry->ended) {
                handles.push_back(entry->handle);
            }
        }
    }
    for (auto handle : handles) {
        Stop(handle);
    }
}

// Delayed calls are left alone; CancelInvoke ends those.
void RoutineScheduler::StopAll()
{
    std::vector<RoutineHandle> handles;
    for (const auto* list : {&m_Routines, &m_Pending}) {
        for (const auto& entry : *list) {
            if (!entry->ended) {
                handles.push_back(entry->handle);
            }
        }
    }
    for (auto handle : handles) {
        Stop(handle);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    return Find(handle) != nullptr;
}

std::size_t RoutineScheduler::RunningCount() const
{
    std::size_t count = 0;
    for (const auto* list : {&m_Routines, &m_Pending}) {
        count += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const auto& e) { return !e->ended; }));
    }
    return count;
}

void RoutineScheduler::Invoke(const void* owner, std::string name, float delaySeconds,
                              std::function<void()> fn)
{
    InvokeRepeating(owner, std::move(name), delaySeconds, -1.0f, std::move(fn));
}

void RoutineScheduler::InvokeRepeating(const void* owner, std::string name, float delaySeconds,
                                       float intervalSeconds, std::function<void()> fn)
{
    if (m_Destroying) {
        return;
    }
    auto call = std::make_unique<Invocation>();
    call->owner = owner;
    call->name = std::move(name);
    // Negative and NaN delays become 0, which makes the call due at the next Update.
    call->remaining = delaySeconds > 0.0f ? delaySeconds : 0.0;
    call->interval = intervalSeconds < 0.0f ? -1.0 : intervalSeconds;
    call->fn = std::move(fn);
    m_PendingInvocations.push_back(std::move(call));
}

// Only sets flags, so a call may cancel itself or others while Update walks the list.
void RoutineScheduler::CancelInvoke(const void* owner, std::string_view name)
{
    for (auto* list : {&m_Invocations, &m_PendingInvocations}) {
        for (auto& call : *list) {
            if (call->owner == owner && call->name == name) {
                call->cancelled = true;
            }
        }
    }
}

void RoutineScheduler::CancelInvoke(const void* owner)
{
    for (auto* list : {&m_Invocations, &m_PendingInvocations}) {
        for (auto& call : *list) {
            if (call->owner == owner) {
                call->cancelled = true;
            }
        }
    }
}

bool RoutineScheduler::IsInvoking(const void* owner, std::string_view name) const
{
    for (const auto* list : {&m_Invocations, &m_PendingInvocations}) {
        for (const auto& call : *list) {
            if (!call->cancelled && call->owner == owner && call->name == name) {
                return true;
            }
        }
    }
    return false;
}

bool RoutineScheduler::IsInvoking(const void* owner) const
{
    for (const auto* list : {&m_Invocations, &m_PendingInvocations}) {
        for (const auto& call : *list) {
            if (!call->cancelled && call->owner == owner) {
                return true;
            }
        }
    }
    return false;
}

// Makes a new scheduler on first use and after ResetInstance, which leaves earlier references
// dangling.
RoutineScheduler& RoutineScheduler::Instance()
{
    auto& slot = SchedulerSlot();
    if (!slot) {
        slot = std::make_unique<RoutineScheduler>();
    }
    return *slot;
}

void RoutineScheduler::ResetInstance()
{
    // Move out first: destructors of routine frames may ask for the instance again.
    auto old = std::move(SchedulerSlot());
    old.reset();
}

} // namespace engine
