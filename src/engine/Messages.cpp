/*
 * Delivers named messages to handlers along a tree of nodes, from the starting node downwards. A
 * node keeps its handlers and links in a shared State, which a broadcast can hold on to even when
 * the node itself is destroyed meanwhile. The node's list owns the handlers, while a Subscription
 * only refers to one weakly and ends it by clearing its flag.
 */
#include "engine/Messages.h"

#include "engine/Log.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace engine {

struct Subscription::Handler {
    std::string message;
    std::function<void()> fn;
    bool active = true;
};

// `owner` becomes null when the node is destroyed. `parent` is a plain pointer, which stays valid
// because a dying node clears it in its children.
struct MessageNode::State {
    MessageNode* owner = nullptr;
    State* parent = nullptr;
    std::vector<std::weak_ptr<State>> children;
    std::vector<std::shared_ptr<Subscription::Handler>> handlers;
};

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // Ends the subscription held so far before taking over the other one.
        Reset();
        m_Handler = std::move(other.m_Handler);
    }
    return *this;
}

void Subscription::Reset()
{
    // The node drops inactive handlers lazily; a broadcast in progress sees the flag.
    if (auto handler = m_Handler.lock()) {
        handler->active = false;
    }
    m_Handler.reset();
}

bool Subscription::IsActive() const
{
    auto handler = m_Handler.lock();
    return handler && handler->active;
}

MessageNode::MessageNode(MessageNode* parent) : m_State(std::make_shared<State>())
{
    m_State->owner = this;
    SetParent(parent);
}

// Children are not destroyed but become roots. Clearing the handlers' flags keeps a broadcast in
// progress from calling the ones it has not reached yet.
MessageNode::~MessageNode()
{
    SetParent(nullptr);
    for (auto& weakChild : m_State->children) {
        if (auto child = weakChild.lock()) {
            child->parent = nullptr;
        }
    }
    for (auto& handler : m_State->handlers) {
        handler->active = false;
    }
    m_State->owner = nullptr;
}

bool MessageNode::SetParent(MessageNode* parent)
{
    State* newParent = parent ? parent->m_State.get() : nullptr;
    // Walks up from the new parent to refuse a loop. With A above B above C, A.SetParent(C) meets
    // A on the way and returns false, leaving the tree as it was.
    for (State* p = newParent; p; p = p->parent) {
        if (p == m_State.get()) {
            return false;
        }
    }
    if (State* old = m_State->parent) {
        auto& siblings = old->children;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [&](const std::weak_ptr<State>& w) {
                                          auto s = w.lock();
                                          return !s || s == m_State;
                                      }),
                       siblings.end());
    }
    m_State->parent = newParent;
    if (newParent) {
        // Appends at the end, so setting the same parent again moves the node behind its siblings
        // in broadcast order.
        newParent->children.push_back(m_State);
    }
    return true;
}

MessageNode* MessageNode::Parent() const
{
    return m_State->parent ? m_State->parent->owner : nullptr;
}

std::size_t MessageNode::ChildCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_State->children.begin(), m_State->children.end(),
                      [](const std::weak_ptr<State>& w) { return !w.expired(); }));
}

Subscription MessageNode::Subscribe(std::string message, std::function<void()> handler)
{
    auto& handlers = m_State->handlers;
    // Inactive handlers are removed here rather than in Reset. This is possible during a
    // broadcast, which iterates over its own copy.
    handlers.erase(
        std::remove_if(handlers.begin(), handlers.end(), [](const auto& h) { return !h->active; }),
        handlers.end());
    auto entry = std::make_shared<Subscription::Handler>();
    entry->message = std::move(message);
    entry->fn = std::move(handler);
    handlers.push_back(entry);
    return Subscription{entry};
}

// Looks at this node only, not at its children.
bool MessageNode::Handles(std::string_view message) const
{
    return std::any_of(m_State->handlers.begin(), m_State->handlers.end(),
                       [&](const auto& h) { return h->active && h->message == message; });
}

void MessageNode::BroadcastFrom(const std::shared_ptr<State>& node, std::string_view message)
{
    // Snapshots: handlers and children added during the broadcast are not part of it, and
    // shared ownership keeps each handler alive while it runs even if it unsubscribes itself.
    std::vector<std::shared_ptr<Subscription::Handler>> handlers;
    for (const auto& h : node->handlers) {
        if (h->active && h->message == message) {
            handlers.push_back(h);
        }
    }
    const std::vector<std::weak_ptr<State>> children = node->children;
    for (const auto& h : handlers) {
        // Checked again because an earlier handler may have ended this subscription since the
        // snapshot was taken.
        if (!h->active || !h->fn) {
            continue;
        }
        // A handler that throws is logged, and the remaining handlers and children still get the
        // message.
        try {
            h->fn();
        } catch (const std::exception& e) {
            log::Error("[Messages] Handler of \"{}\" threw: {}", message, e.what());
        }
    }
    for (const auto& weakChild : children) {
        auto child = weakChild.lock();
        // A child destroyed or moved elsewhere during the broadcast is skipped.
        if (child && child->owner && child->parent == node.get()) {
            BroadcastFrom(child, message);
        }
    }
}

void Broadcast(MessageNode& root, std::string_view message)
{
    auto state = root.m_State; // the root itself may be destroyed by a handler
    MessageNode::BroadcastFrom(state, message);
}

} // namespace engine
