#pragma once
// The simulator's progression features: their state printed with the game's. The host builds
// them with every game; their actions are in the simulator's action table.
#include "SimScript.h"

class ProgressionCommands final : public SimCommandSet {
public:
    void AddState(GameHost& host, nlohmann::ordered_json& state) const override;
};
