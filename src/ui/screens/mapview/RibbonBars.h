#pragma once
// The two ribbon bars of the world map view: the kingdom's banner with how many of the eight
// production locations the player owns ("UIElements/RibbonBar"), and the buttons to the market,
// the castle (claimed of active quests, a mark while a reward waits) and the princess (time to
// her next gift, green and blinking once it is ready) ("UIElements/RibbonBar_PermanentLocations").
// The screen system shows them on the map view only, each with a fresh fade-in.
#include "core/Identifiers.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/WidgetTweens.h"

#include <vector>

namespace ribbon_bars {

void Register(ScreenSystem::Registry& registry);

// Production locations owned, of all there are.
std::pair<int, int> OwnedProductionLocations();
// The owned production locations where a building cannot produce, in map order.
std::vector<DatabaseIdentifiers::LocationTypes> LocationsWithProductionErrors();

} // namespace ribbon_bars

// A shortcut on a ribbon. While it gives way to the map under it, taps go through to the map;
// the keyboard still reaches it.
class RibbonButton : public ui::Button {
public:
    explicit RibbonButton(std::string name);
    bool HitTest(ui::Vec2 point) const override;

    bool m_GivingWay = false;
};

class RibbonBar : public ui::Widget {
public:
    RibbonBar();
    void Start() override;
    void Update(float dt) override;
    void OnMessage(std::string_view message) override;

    ui::Label* m_Title = nullptr;
    ui::Label* m_Count = nullptr;
    // Shown while a building of an owned location cannot produce.
    ui::Widget* m_WarningSprite = nullptr;

private:
    void Refresh();
    float m_RefreshTimer = 0.0f;
};

class RibbonBar_PermanentLocations : public ui::Widget {
public:
    RibbonBar_PermanentLocations();
    void Start() override;
    void Update(float dt) override;
    void OnMessage(std::string_view message) override;

    ui::Button* m_MarketButton = nullptr;
    ui::Button* m_QuestsButton = nullptr;
    ui::Button* m_PrincessButton = nullptr;
    ui::Label* m_QuestAmountLabel = nullptr;
    ui::Widget* m_QuestWarningSprite = nullptr;
    ui::Label* m_PrincessTimerLabel = nullptr;
    ui::AlphaTween* m_PrincesTimeTween = nullptr;

private:
    void RefreshTexts();
    void RefreshStatus();
    float m_StatusTimer = 0.0f;
};
