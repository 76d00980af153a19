/*
 * Checks that destroying, adding and moving widgets while UiRoot::Update runs takes effect at the
 * end of that frame. Probe widgets carry the frame tests: a hook run from their Update changes the
 * tree, and the test looks at Find, handles and counters during the frame and after it. Between
 * the change and the frame's end a destroyed widget is still in the tree but marked, and gets
 * neither updates nor presses. The remaining tests cover what hangs on a widget's life, such as
 * handles and subscriptions, and messages broadcast down the tree.
 */
#include "ui/toolkit/Button.h"
#include "ui/toolkit/UiRoot.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Builds one half of a tap; a press needs a Down and then an Up with the same pointer number.
PointerEvent Tap(PointerEvent::Type type, Vec2 at, std::int64_t pointer = 0)
{
    PointerEvent e;
    e.type = type;
    e.position = at;
    e.pointer = pointer;
    e.source = PointerEvent::Source::Touch;
    return e;
}

// A widget that counts its frames and can run code in its update.
struct Probe : Widget {
    using Widget::Widget;
    int updates = 0;
    int destroyed = 0;
    std::function<void()> onUpdate;
    void Update(float) override
    {
        ++updates;
        // Calling an empty std::function throws, so probes without a hook skip it.
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDestroy() override { ++destroyed; }
};

TEST(DeferredTree, DestroyTakesEffectAtTheEndOfTheFrame)
{
    UiRoot root;
    auto& a = root.Tree().Add<Probe>("a");
    auto& b = root.Tree().Add<Probe>("b");
    auto& child = b.Add<Probe>("child");
    auto handle = b.Handle<Probe>();
    auto childHandle = child.Handle<Probe>();
    // Starts false, so the test also fails if the hook never runs.
    bool seenDuringFrame = false;
    a.onUpdate = [&] {
        b.Destroy();
        // Still there for the rest of the frame, but marked.
        seenDuringFrame =
            root.Tree().Find("b") == &b && handle && b.IsDestroying() && child.IsDestroying();
    };
    root.Update(1.0f / 60);
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_EQ(root.Tree().Find("b"), nullptr);
    // Both handles were taken before the destruction; the child's goes null too, although only its
    // parent was destroyed.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(root.Tree().Children().size(), 1u);
}

TEST(DeferredTree, ADestroyedWidgetIsNotUpdatedInTheSameFrame)
{
    UiRoot root;
    auto& first = root.Tree().Add<Probe>("first");
    auto& second = root.Tree().Add<Probe>("second");
    int secondUpdates = 0;
    // `first` was added earlier and updates earlier, so `second` is marked before its turn comes
    // in the same frame.
    first.onUpdate = [&] { second.Destroy(); };
    // Counted outside the widget, because `second` must not be read once Update has removed it.
    second.onUpdate = [&] { ++secondUpdates; };
    auto secondHandle = second.Handle<Probe>();
    root.Update(1.0f / 60);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(secondUpdates, 0);
    EXPECT_FALSE(secondHandle);
}

TEST(DeferredTree, OnDestroyReachesTheWholeSubtreeOnce)
{
    UiRoot root;
    auto& parent = root.Tree().Add<Probe>("parent");
    auto& child = parent.Add<Probe>("child");
    int total = 0;
    // Counts into an int owned by the test, which is still there after the widgets are gone. One
    // counter sits directly under `parent` and one a level deeper, so a full pass gives 2 and a
    // repeated one would give 4.
    struct Counter : Probe {
        int* total;
        explicit Counter(int* t) : total(t) {}
        void OnDestroy() override { ++*total; }
    };
    parent.Add<Counter>(&total);
    child.Add<Counter>(&total);
    parent.Destroy();
    parent.Destroy(); // twice is once
    root.Update(0);
    EXPECT_EQ(total, 2);
}

TEST(DeferredTree, ChildrenAddedDuringTheFrameJoinAtItsEnd)
{
    UiRoot root;
    auto& host = root.Tree().Add<Probe>("host");
    Probe* added = nullptr;
    host.onUpdate = [&] {
        // Adds only once; otherwise the second Update would add another child. The reference from
        // Add is usable at once, though Find does not see the child until the frame ends.
        if (!added) {
            added = &host.Add<Probe>("late");
            EXPECT_EQ(host.Find("late"), nullptr);
        }
    };
    root.Update(1.0f / 60);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(host.Find("late"), added);
    EXPECT_EQ(added->updates, 0);
    root.Update(1.0f / 60);
    EXPECT_EQ(added->updates, 1);
}

TEST(DeferredTree, ReparentWaitsAndRefusesCycles)
{
    UiRoot root;
    auto& a = root.Tree().Add<Probe>("a");
    auto& b = root.Tree().Add<Probe>("b");
    auto& moving = a.Add<Probe>("moving");
    a.onUpdate = [&] { moving.Reparent(b); };
    root.Update(0);
    a.onUpdate = nullptr;
    EXPECT_EQ(a.Find("moving"), nullptr);
    EXPECT_EQ(b.Find("moving"), &moving);
    // The move has been made by now, so the condition holds and `a` is given itself as its parent.
    a.Reparent(moving.Parent() == &b ? a : b); // onto itself: refused
    b.Reparent(moving);                        // into its own child: refused
    EXPECT_EQ(moving.Parent(), &b);
    EXPECT_EQ(b.Parent(), &root.Tree());
}

TEST(DeferredTree, AClosedWindowsButtonIsNeverPressedInTheSameFrame)
{
    UiRoot root;
    root.Resize(540, 960);
    auto& window = root.Tree().Add<Widget>("window");
    window.Place(Anchor::TopLeft(), {0, 0}, {540, 960});
    auto& close = window.Add<Button>("close");
    close.Place(Anchor::TopLeft(), {0, 0}, {100, 100});
    int clicks = 0;
    // The subscription must be held in `sub`: it ends when its Subscription object goes.
    auto sub = close.OnClick().Subscribe([&](Widget&) {
        ++clicks;
        window.Destroy();
    });
    // Two taps arrive in one frame: the second must not reach the closing window.
    root.HandlePointer(Tap(PointerEvent::Type::Down, {50, 50}, 1));
    // The click runs inside this call and marks the window. No Update comes before the second tap,
    // so the window is still in the tree and only its mark keeps the tap out.
    root.HandlePointer(Tap(PointerEvent::Type::Up, {50, 50}, 1));
    root.HandlePointer(Tap(PointerEvent::Type::Down, {50, 50}, 2));
    root.HandlePointer(Tap(PointerEvent::Type::Up, {50, 50}, 2));
    EXPECT_EQ(clicks, 1);
    root.Update(0);
    EXPECT_EQ(root.Tree().Find("window"), nullptr);
}

TEST(Handles, ReadNullAfterDestructionAndSubscriptionsEndWithTheirOwner)
{
    UiRoot root;
    Signal<int> signal;
    int heard = 0;
    {
        auto& listener = root.Tree().Add<Widget>("listener");
        // Keep gives the subscription to the listener, so it ends with the widget at the end of
        // the frame. The later Emit(10) therefore adds nothing and `heard` stays 1.
        listener.Keep(signal.Subscribe([&](int v) { heard += v; }));
        signal.Emit(1);
        listener.Destroy();
        root.Update(0);
    }
    signal.Emit(10);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(signal.Empty());
}

TEST(Handles, ListenersMayLeaveWhileTheSignalIsEmitting)
{
    Signal<> signal;
    int calls = 0;
    Subscription second;
    auto first = signal.Subscribe([&] {
        ++calls;
        // Ends the other subscription in the middle of Emit, before its turn, so its listener must
        // be skipped and `calls` stays 1.
        second.Reset();
    });
    second = signal.Subscribe([&] { ++calls; });
    signal.Emit();
    EXPECT_EQ(calls, 1);
}

TEST(Broadcast, ReachesEveryDescendant)
{
    struct Listener : Widget {
        int* count;
        explicit Listener(int* c) : count(c) {}
        // The comparison adds 1 for the expected message and 0 for another, so the second
        // broadcast leaves the count alone.
        void OnMessage(std::string_view m) override { *count += m == "UpdateStorage"; }
    };
    UiRoot root;
    int count = 0;
    // Add returns the new widget, so the second listener is a child of the first; the third stands
    // beside them. The broadcast has to go down more than one level to reach 3.
    root.Tree().Add<Listener>(&count).Add<Listener>(&count);
    root.Tree().Add<Listener>(&count);
    root.Tree().Broadcast("UpdateStorage");
    root.Tree().Broadcast("OnResolutionChanged");
    EXPECT_EQ(count, 3);
}

} // namespace
} // namespace ui
