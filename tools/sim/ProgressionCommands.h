#pragma once
// The simulator's progression features: attached to every new game, and their state printed
// with the game's. Their actions are in the simulator's action table.
#include "SimScript.h"

#include <memory>

class ProgressionAttachment;

class ProgressionCommands final : public SimCommandSet {
public:
    ProgressionCommands();
    ~ProgressionCommands() override;

    void OnNewGame(GameHost& host) override;
    void OnGameEnds() override;
    void AddState(GameHost& host, nlohmann::ordered_json& state) const override;

private:
    std::unique_ptr<ProgressionAttachment> m_Attachment;
};
