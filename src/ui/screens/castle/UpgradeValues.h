#pragma once
// What the upgrades screen lists: every claimed quest, running boost, homestead level and
// princess stamp summed into one entry per value, grouped by location. Computed from the game
// on each rebuild; nothing here is kept.
#include "core/Identifiers.h"

#include <string>
#include <vector>

class Database;
class Gameplay;

namespace upgrade_values {

// One entry before it is shown.
struct SUpgrade {
    std::string m_SpriteName;
    std::string m_Name;
    std::string m_Text;
};

struct Group {
    DatabaseIdentifiers::LocationTypes m_Location = DatabaseIdentifiers::LocationTypes::None;
    std::string m_Title;
    std::vector<SUpgrade> m_Entries;
};

// The groups in screen order: the general group, then each production location that the player
// owns or that something changes. `markers` writes highlighted values in green markup.
std::vector<Group> BuildGroups(const Gameplay& game, const Database& database, bool markers);

// x * 100 without decimals and "%", the way every factor reads.
std::string Percent(float factor);

} // namespace upgrade_values
