/*
 * Tests messages sent by name through a tree of nodes. Broadcast visits a node and then its
 * subtree, calling the handlers subscribed to that name; a Subscription ends its handler's
 * registration when reset, replaced or destroyed. The harder cases change the tree from inside a
 * handler, by destroying nodes, unsubscribing or adding, and check which handlers the running
 * broadcast still reaches. Handlers write tags into a list, so one comparison covers both who was
 * called and in what order.
 */
#include "engine/Messages.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Broadcast;
using engine::MessageNode;
using engine::Subscription;

// A little widget tree: root -> {a -> {a1}, b}.
struct Tree : testing::Test {
    // Members are destroyed in reverse order: subscriptions first, then the nodes from the leaves
    // up, and this list last, so handlers that write to it are gone before it is.
    std::vector<std::string> calls;
    MessageNode root;
    std::unique_ptr<MessageNode> a = std::make_unique<MessageNode>(&root);
    std::unique_ptr<MessageNode> a1 = std::make_unique<MessageNode>(a.get());
    std::unique_ptr<MessageNode> b = std::make_unique<MessageNode>(&root);
    std::vector<Subscription> subs;

    void Listen(MessageNode& node, const std::string& message, const std::string& tag)
    {
        // The tag is captured by value because the caller's string may be a temporary that is gone
        // before the handler runs.
        subs.push_back(node.Subscribe(message, [this, tag] { calls.push_back(tag); }));
    }
};

TEST_F(Tree, BroadcastReachesTheSubtreeOnlyForItsName)
{
    Listen(root, "UpdateStorage", "root");
    Listen(*a, "UpdateStorage", "a");
    Listen(*a1, "UpdateStorage", "a1");
    Listen(*a1, "OnLanguageChanged", "a1-lang");
    Listen(*b, "UpdateStorage", "b");

    Broadcast(root, "UpdateStorage");
    // Depth first with the parent before its children: a's whole branch is finished before its
    // sibling b.
    EXPECT_EQ(calls, (std::vector<std::string>{"root", "a", "a1", "b"}));
    calls.clear();
    Broadcast(*a, "OnLanguageChanged");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1-lang"}));
    calls.clear();
    Broadcast(*b, "OnLanguageChanged"); // no receiver: nothing happens
    Broadcast(root, "Unknown");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(a1->Handles("OnLanguageChanged"));
    EXPECT_FALSE(b->Handles("OnLanguageChanged"));
}

TEST_F(Tree, DestroyedSubscriptionOrNodeIsNotCalled)
{
    Listen(*a, "M", "a");
    Listen(*b, "M", "b");
    // Assigning an empty Subscription releases the one held before.
    subs[0] = Subscription{}; // unsubscribes a
    b.reset();
    Broadcast(root, "M");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(subs[1].IsActive()); // its node is gone; resetting it later is harmless
    subs.clear();
}

TEST_F(Tree, HandlersMayDestroyNodesAndUnsubscribeDuringABroadcast)
{
    // a's handler destroys a1 (its child) and b (a later sibling) and unsubscribes itself.
    subs.push_back(a->Subscribe("M", [this] {
        calls.push_back("a");
        a1.reset();
        b.reset();
        // Index 0 is this handler's own subscription, as it was pushed first; it ends while its
        // handler is still running.
        subs[0].Reset();
    }));
    Listen(*a1, "M", "a1");
    Listen(*b, "M", "b");
    Listen(root, "M", "root");
    Broadcast(root, "M");
    // The root comes first although it subscribed last, since order follows the tree. Then a runs,
    // and a1 and b are gone before their turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"root", "a"}));
    calls.clear();
    Broadcast(root, "M");
    EXPECT_EQ(calls, (std::vector<std::string>{"root"}));
}

TEST_F(Tree, HandlerMayDestroyTheRootOfTheBroadcast)
{
    auto top = std::make_unique<MessageNode>();
    MessageNode child(top.get());
    // Destroys the very node on which the broadcast was started, while its handler is being
    // called.
    auto s1 = top->Subscribe("M", [&] { top.reset(); });
    auto s2 = child.Subscribe("M", [&] { calls.push_back("child"); });
    Broadcast(*top, "M");
    EXPECT_TRUE(calls.empty()); // the child was cut off from the destroyed root
    EXPECT_EQ(child.Parent(), nullptr);
}

TEST_F(Tree, AddedDuringBroadcastWaitsForTheNextOne)
{
    std::unique_ptr<MessageNode> late;
    subs.push_back(root.Subscribe("M", [this, &late] {
        calls.push_back("root");
        if (!late) {
            late = std::make_unique<MessageNode>(&root);
            subs.push_back(late->Subscribe("M", [this] { calls.push_back("late"); }));
            // Both additions happen during the broadcast: a new child with a handler, and a second
            // handler on the node being visited. Neither may be called in this round.
            subs.push_back(root.Subscribe("M", [this] { calls.push_back("root2"); }));
        }
    }));
    Broadcast(root, "M");
    EXPECT_EQ(calls, (std::vector<std::string>{"root"}));
    calls.clear();
    Broadcast(root, "M");
    // "late" was subscribed before "root2" but comes after it, because a node's own handlers run
    // before those of its children.
    EXPECT_EQ(calls, (std::vector<std::string>{"root", "root2", "late"}));
    // Drops the handler that refers to the local variable late before that variable goes out of
    // scope.
    subs.clear();
}

TEST_F(Tree, ReparentingMovesTheSubtreeAndRefusesCycles)
{
    Listen(*a1, "M", "a1");
    // a1 is a child of a, so this would close a loop; the next call tries a as its own parent.
    EXPECT_FALSE(a->SetParent(a1.get()));
    EXPECT_FALSE(a->SetParent(a.get()));
    EXPECT_TRUE(a->SetParent(b.get()));
    EXPECT_EQ(a->Parent(), b.get());
    // The tree is now root, b, a, a1 in a single chain, which leaves root with b as its one child.
    EXPECT_EQ(root.ChildCount(), 1u);
    Broadcast(*b, "M");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    // Destroying a does not destroy a1, which has its own unique_ptr; it is cut loose and the
    // broadcast from root no longer finds it.
    a.reset(); // a1 becomes a root of its own
    EXPECT_EQ(a1->Parent(), nullptr);
    calls.clear();
    Broadcast(root, "M");
    EXPECT_TRUE(calls.empty());
}

} // namespace
