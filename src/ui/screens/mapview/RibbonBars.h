#pragma once
// The two ribbon bars of the world map view: the kingdom's banner with how many of the eight
// production locations the player owns ("UIElements/RibbonBar"), and the buttons to the market
// and the quests ("UIElements/RibbonBar_PermanentLocations"); under the banner, the princess with
// her gift's countdown. The screen system shows them on
// the map view only, each with a fresh fade-in.
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/WidgetTweens.h"

namespace ribbon_bars {

void Register(ScreenSystem::Registry& registry);

// Production locations owned, of all there are.
std::pair<int, int> OwnedProductionLocations();

} // namespace ribbon_bars

class RibbonBar : public ui::Widget {
public:
    RibbonBar();
    void Start() override;
    void Update(float dt) override;
    void OnMessage(std::string_view message) override;

    ui::Label* m_Title = nullptr;
    ui::Label* m_Count = nullptr;
    ui::Button* m_PrincessButton = nullptr;
    // "00:00" in green, blinking, while a gift waits; else the time to the next one.
    ui::Label* m_PrincessTimerLabel = nullptr;
    ui::AlphaTween* m_PrincesTimeTween = nullptr;

private:
    void Refresh();
    void UpdatePrincess();
    float m_RefreshTimer = 0.0f;
};

class RibbonBar_PermanentLocations : public ui::Widget {
public:
    RibbonBar_PermanentLocations();
    void Start() override;
    void OnMessage(std::string_view message) override;

    ui::Button* m_MarketButton = nullptr;
    ui::Button* m_QuestsButton = nullptr;

private:
    void RefreshTexts();
};
