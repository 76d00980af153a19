#pragma once
// What the player's claimed quests, running boosts, homestead and princess add up to: a general
// group and one per production location with something to show, each a collapsible list of
// values, the changed ones highlighted.
#include "ui/GameScreen.h"
#include "ui/screens/castle/CastleStyle.h"
#include "ui/screens/castle/UpgradeValues.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <vector>

class UpgradeEntry : public ui::Widget {
public:
    static constexpr const char* kResourcePath = "UIElements/UpgradeEntry";
    static constexpr float kHeight = 52.0f;

    UpgradeEntry();
    void Init(const upgrade_values::SUpgrade& upgrade);

    ui::Sprite* m_Icon = nullptr;
    ui::Label* m_Name = nullptr;
    ui::Label* m_Value = nullptr;
};

class UpgradeButton : public ui::Widget {
public:
    static constexpr const char* kResourcePath = "UIElements/UpgradeButton";
    static constexpr float kTitleHeight = 70.0f;

    UpgradeButton();

    void Init(const std::string& locName);
    void AddEntry(const upgrade_values::SUpgrade& upgrade);
    void UpdateEntryVisibility();
    void OnButtonClicked();
    void OnOpenCloseTweenFinished();

    ui::Widget* m_Container = nullptr;
    ui::Button* m_TitleButton = nullptr;
    ui::Label* m_QuestDescription = nullptr;
    ui::Widget* m_EntryTable = nullptr;
    ui::Widget* m_Entrycontainer = nullptr;
    ui::Sprite* m_Arrow = nullptr;
    ui::ScaleTween* m_OpenCloseTween = nullptr;
    bool m_IsOpened_Button = false;
    bool m_IsOpened_Tween = false;
    bool m_IsOpen = false;
    std::vector<UpgradeEntry*> m_AllEntries;
};

class UpgradesScreen : public GameScreen {
public:
    UpgradesScreen();
    ~UpgradesScreen() override;

    static void Register(ScreenSystem::Registry& registry);
    static UpgradesScreen* Instance() { return s_Instance; }

    void RebuildGroups();
    // Lays the groups out one under another after one opened or closed.
    void Relayout();
    void OnRestartButton();
    void OnBack() override;
    void Resume() override;
    std::string AccessibleText() const override;
    void Update(float dt) override;

    ui::ScrollView* m_ScrollView = nullptr;
    ui::Widget* m_UpgradeTable = nullptr;
    std::vector<UpgradeButton*> m_AllUpgrades;
    bool m_NeedsUpdate = false;
    ui::Button* m_RestartButton = nullptr;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    static UpgradesScreen* s_Instance;
    float m_ListWidth = 0.0f;
};
