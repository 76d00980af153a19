#pragma once
// The simulator's commands for quests and the progression features: claim and reroll quests,
// build the homestead, open the princess's gift and a chest, watch an ad, restart with rewards.
#include "simulation/SimScript.h"

#include <memory>

class ProgressionAttachment;

class ProgressionCommands final : public SimCommandSet {
public:
    ProgressionCommands();
    ~ProgressionCommands() override;

    void OnNewGame(GameHost& host) override;
    void OnGameEnds() override;
    std::optional<std::optional<std::string>>
    Execute(GameHost& host, const std::vector<std::string>& words) override;
    void AddState(GameHost& host, nlohmann::ordered_json& state) const override;
    static std::string HelpText();

private:
    std::unique_ptr<ProgressionAttachment> m_Attachment;
};
