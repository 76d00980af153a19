#pragma once
// What performing a player action gave: either why it was refused, or what its apply returned.
#include "actions/Refusal.h"

#include <optional>
#include <utility>
#include <variant>

template <class T> class Outcome {
public:
    Outcome(Refusal refusal) : m_Refusal(std::move(refusal)) {}
    Outcome(T value) : m_Value(std::move(value)) {}

    explicit operator bool() const { return !m_Refusal; }
    const std::optional<Refusal>& Refused() const { return m_Refusal; }
    // Only meaningful when the action was done.
    const T& Value() const { return m_Value; }

private:
    std::optional<Refusal> m_Refusal;
    T m_Value{};
};

namespace actions {
// An apply that returns nothing.
using Done = std::monostate;
} // namespace actions
