#pragma once
// Frame-stepped routines on C++20 coroutines, and delayed named calls, both stepped once per frame
// by a scheduler. A routine is a function returning `Routine` that co_awaits the waits below:
//
//     engine::Routine _Blink(Widget* w, int times)   // parameters by value; no capturing lambdas
//     {
//         for (int i = 0; i < times; ++i) {
//             w->Toggle();
//             co_await engine::WaitSeconds{0.5f};
//         }
//     }
//     auto handle = scheduler.Start(_Blink(widget, 3), widget);
//
// Start runs the routine at once up to its first wait, as a call would; a routine started while
// another routine runs, or while Update runs, begins at the next Update. A waiting routine is
// resumed from the scheduler's loop, never from inside another routine, so long chains of waits
// or of child routines that finish at once do not grow the stack. A stopped routine never resumes;
// its coroutine frames are destroyed (at once, or when it next waits if it stopped itself).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;

// Names one started routine; the default value names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
// What a suspended routine waits for.
struct Wait {
    enum class Kind { None, Frames, Seconds, Until, Routine };
    Kind kind = Kind::None;
    int frames = 0;
    double remaining = 0.0;
    bool scaled = true;
    std::function<bool()> until;
    RoutineHandle routine;
};
} // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::Wait wait;
        std::coroutine_handle<promise_type> child;
        RoutineScheduler* scheduler = nullptr;
        RoutineHandle self;
        bool failed = false;

        Routine get_return_object() noexcept
        {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept; // logged; the whole routine ends
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(m_Handle); }

    // `co_await Child(...)` inside a routine runs the child to its end, then continues.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept { parent.promise().child = child; }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : m_Handle(handle) {}
    Handle Release() { return std::exchange(m_Handle, {}); }
    void Reset()
    {
        if (m_Handle) {
            std::exchange(m_Handle, {}).destroy();
        }
    }

    Handle m_Handle;
};

// Resumes at the frames-th next Update; 0 or less does not wait at all.
struct [[nodiscard]] WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const noexcept
    {
        auto& w = h.promise().wait;
        w.kind = detail::Wait::Kind::Frames;
        w.frames = frames;
    }
    void await_resume() const noexcept {}
};

inline WaitFrames NextFrame()
{
    return WaitFrames{1};
}

// Resumes at the first Update after which this much scaled time has passed; 0 or less (or NaN)
// does not wait.
struct [[nodiscard]] WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return !(seconds > 0.0f); }
    void await_suspend(Routine::Handle h) const noexcept
    {
        auto& w = h.promise().wait;
        w.kind = detail::Wait::Kind::Seconds;
        w.remaining = seconds;
        w.scaled = true;
    }
    void await_resume() const noexcept {}
};

// As WaitSeconds, in real (unscaled) time.
struct [[nodiscard]] WaitSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return !(seconds > 0.0f); }
    void await_suspend(Routine::Handle h) const noexcept
    {
        auto& w = h.promise().wait;
        w.kind = detail::Wait::Kind::Seconds;
        w.remaining = seconds;
        w.scaled = false;
    }
    void await_resume() const noexcept {}
};

// Resumes at the first Update where the condition holds; no wait when it already holds.
struct [[nodiscard]] WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Routine::Handle h)
    {
        auto& w = h.promise().wait;
        w.kind = detail::Wait::Kind::Until;
        w.until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// Resumes at the first Update where the other routine no longer runs; no wait when it does not.
struct [[nodiscard]] WaitForRoutine {
    RoutineHandle handle;
    bool await_ready() const noexcept { return !handle; }
    bool await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Steps routines and delayed calls once per frame. Tests make their own; the game uses Instance.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The owner (any object address, or none) only serves StopAll(owner).
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    void Stop(RoutineHandle handle); // unknown or finished handles are ignored
    void StopAll(const void* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // Calls fn once after delaySeconds of scaled time, counted from the next Update. Several calls
    // under the same owner and name may be pending at once.
    void Invoke(const void* owner, std::string name, float delaySeconds, std::function<void()> fn);
    // As Invoke, then again every intervalSeconds (each frame when 0 or less) until cancelled.
    void InvokeRepeating(const void* owner, std::string name, float delaySeconds,
                         float intervalSeconds, std::function<void()> fn);
    void CancelInvoke(const void* owner, std::string_view name);
    void CancelInvoke(const void* owner); // every call of the owner
    bool IsInvoking(const void* owner, std::string_view name) const;
    bool IsInvoking(const void* owner) const;

    // One frame: due delayed calls in the order they were made, then every routine in start order.
    // Reads the frame's time from engine::Time.
    void Update();

    // The scheduler the game uses; ResetInstance destroys it with every routine and call in it.
    static RoutineScheduler& Instance();
    static void ResetInstance();

private:
    struct Entry;
    struct Invocation;

    void Run(Entry& entry);
    bool IsDue(Entry& entry);
    void DestroyFrames(Entry& entry);
    void Compact();
    Entry* Find(RoutineHandle handle) const;

    std::vector<std::unique_ptr<Entry>> m_Routines;
    std::vector<std::unique_ptr<Entry>> m_Pending;
    std::vector<std::unique_ptr<Invocation>> m_Invocations;
    std::vector<std::unique_ptr<Invocation>> m_PendingInvocations;
    std::uint64_t m_NextId = 1;
    int m_Busy = 0; // routines running or frames being destroyed: no compaction, starts wait
    bool m_InUpdate = false;
    bool m_Destroying = false;
};

} // namespace engine
