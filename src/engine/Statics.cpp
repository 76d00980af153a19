/*
 * Keeps one process-wide list of named reset callbacks and runs them in order on request.
 * Registering a known name swaps the callback in place, so names stay unique and keep their
 * position. Nothing here takes a lock.
 */
#include "engine/Statics.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

std::vector<Entry>& Registered()
{
    // Built on first use, so static initializers in other source files can already register.
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

void Statics::Register(std::string_view name, std::function<void()> reset)
{
    auto& entries = Registered();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.name == name; });
    if (found != entries.end()) {
        found->reset = std::move(reset);
    } else {
        entries.push_back({std::string(name), std::move(reset)});
    }
}

void Statics::ResetAll()
{
    // A reset may register others; those run in the next call.
    const std::vector<Entry> entries = Registered();
    for (const Entry& entry : entries) {
        // Calling an empty std::function throws, so an entry without a callback is skipped.
        if (entry.reset) {
            entry.reset();
        }
    }
}

std::vector<std::string> Statics::Names()
{
    std::vector<std::string> names;
    names.reserve(Registered().size());
    for (const Entry& entry : Registered()) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace engine
