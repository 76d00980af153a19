#pragma once
// The process-wide state that the game's Instance() registrations and settings keep, in one list,
// so that a host or a test puts all of it back at once instead of naming each piece.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Statics {
public:
    // Adds `reset` under `name`; a second registration of the name replaces the first.
    static void Register(std::string_view name, std::function<void()> reset);
    // Every registered reset, in the order of first registration.
    static void ResetAll();
    static std::vector<std::string> Names();
};

} // namespace engine
