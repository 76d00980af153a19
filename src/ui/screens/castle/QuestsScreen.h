#pragma once
// The castle: the round's quests with their progress, claim and reroll, the four quick-boost
// slots, and the ways on to the upgrades and to the restart with rewards.
#include "ui/GameScreen.h"
#include "ui/screens/castle/CastleStyle.h"

#include <array>
#include <vector>

class BoostButton;
class QuestButton;

class QuestsScreen : public GameScreen {
public:
    QuestsScreen();
    ~QuestsScreen() override;

    // The castle's screens, rows and windows.
    static void Register(ScreenSystem::Registry& registry);
    static QuestsScreen* Instance() { return s_Instance; }

    void OnUpgradesButton();
    void OnRestartButton();
    void OnBack() override;
    std::string AccessibleText() const override;
    void Update(float dt) override;

    std::array<BoostButton*, 4> m_BoostButtons{};
    ui::Widget* m_HelpArrowTarget = nullptr;
    castle_style::List m_List;
    std::vector<QuestButton*> m_AllQuests;
    ui::Button* m_UpgradesButton = nullptr;
    ui::Button* m_RestartButton = nullptr;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    void BuildRows();
    void SetUpList();

    static QuestsScreen* s_Instance;
    ui::Label* m_SlotsTitle = nullptr;
    ui::Label* m_EmptyLabel = nullptr;
    int m_SetUpFrames = 0;
    float m_ListWidth = 0.0f;
};
