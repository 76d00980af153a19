#pragma once
// The quick boosts that can be started, one entry each; a tap starts the boost at once, free, in
// the slot chosen on the quests screen and goes back there. Boosts still locked are listed
// greyed with what unlocks them.
#include "ui/GameScreen.h"
#include "ui/screens/castle/CastleStyle.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"

#include <vector>

class QuickBoost;

class BoostListEntry : public ui::Widget {
public:
    static constexpr const char* kResourcePath = "UIElements/BoostListEntry";
    static constexpr float kRowHeight = 132.0f;

    BoostListEntry();

    void Init(const QuickBoost* boost);
    void BoostSlected();
    void ActivateBoost();
    void CompleteBoostActivation(int slotIndex);

    ui::Button* m_Container = nullptr;
    ui::Label* m_Title = nullptr;
    ui::Label* m_Description = nullptr;
    ui::Sprite* m_Icon = nullptr;
    ui::Sprite* m_GemIcon = nullptr;
    ui::Label* m_GemAmount = nullptr;
    ui::Sprite* m_LockIcon = nullptr;
    const QuickBoost* m_Boost = nullptr;
};

class BoostsScreen : public GameScreen {
public:
    // The slot chosen for the next start; -1 when none.
    static int CurrentSlotIndex;

    BoostsScreen();
    ~BoostsScreen() override;

    static void Register(ScreenSystem::Registry& registry);
    static BoostsScreen* Instance() { return s_Instance; }

    // What unlocks a locked boost, in the player's words.
    static std::string RequirementText(const QuickBoost& boost);

    void OnBack() override;
    std::string AccessibleText() const override;
    void Update(float dt) override;

    ui::Label* m_InfoText = nullptr;
    castle_style::List m_List;
    std::vector<BoostListEntry*> m_AllAvailableBoosts;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    void SetUpList();

    static BoostsScreen* s_Instance;
    int m_SetUpFrames = 0;
    float m_ListWidth = 0.0f;
};
