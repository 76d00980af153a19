#pragma once
// Named-message broadcast over a tree of receivers: Broadcast(root, "UpdateStorage") calls every
// handler for that name in the root's subtree, none required. A widget (or any object) owns a
// MessageNode placed under its parent's node and keeps Subscriptions, which unsubscribe when
// destroyed. Nodes and handlers that go away during a broadcast are skipped safely; nodes and
// handlers added during it are not called by it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class MessageNode;

// Unsubscribes its handler when destroyed or reset; safe after the node is gone.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset();
    bool IsActive() const;

private:
    friend class MessageNode;
    struct Handler;
    explicit Subscription(std::weak_ptr<Handler> handler) : m_Handler(std::move(handler)) {}
    std::weak_ptr<Handler> m_Handler;
};

class MessageNode {
public:
    explicit MessageNode(MessageNode* parent = nullptr);
    // Leaves its parent; its children become roots of their own.
    ~MessageNode();
    MessageNode(const MessageNode&) = delete;
    MessageNode& operator=(const MessageNode&) = delete;

    // Moves the node (with its subtree) under another parent, or makes it a root. A parent inside
    // the node's own subtree is refused (returns false).
    bool SetParent(MessageNode* parent);
    MessageNode* Parent() const;
    std::size_t ChildCount() const;

    Subscription Subscribe(std::string message, std::function<void()> handler);
    bool Handles(std::string_view message) const;

private:
    friend void Broadcast(MessageNode& root, std::string_view message);
    struct State;
    static void BroadcastFrom(const std::shared_ptr<State>& node, std::string_view message);
    std::shared_ptr<State> m_State;
};

// Calls the handlers for `message` in the subtree of root, root first, depth first, each node's
// handlers in subscription order. Returns nothing: no receiver is required.
void Broadcast(MessageNode& root, std::string_view message);

} // namespace engine
