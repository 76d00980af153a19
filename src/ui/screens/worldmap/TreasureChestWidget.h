#pragma once
// The treasure chest as the player sees it: a closed chest glinting at its spot on the map until
// it is tapped or fades away; opened, it rises above everything to the middle of the screen,
// bursts coins or gems and shows what it held, then goes. What it holds and the payment are the
// progression's chest; this is only the look.
#include "accessibility/Orvane_BaseElement_3D.h"
#include "progression/TreasureChest.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <functional>
#include <memory>
#include <vector>

class Orvane_ElementLayer;

class TreasureChestWidget : public ui::Panel {
public:
    static constexpr const char* kResourcePath = "UIElements/TreasureChest";
    static constexpr const char* kMoneyPopupPath = "UIElements/TreasureChestRewardPopup2D";
    static constexpr const char* kGemPopupPath = "UIElements/TreasureChestRewardPopup2DGems";
    static constexpr ui::Vec2 kSize{96, 84};
    // The overlay's drawing layer, above the map and the menus.
    static constexpr int kOpenedDepth = 10;

    TreasureChestWidget();
    ~TreasureChestWidget() override;

    // The chest's appearance at `picturePlace` of the map picture.
    void Appear(MapPoint position, ui::Vec2 picturePlace);
    void AttachAccessibility(Orvane_ElementLayer& layer, std::function<bool()> shown);
    // The player's tap: the game decides whether it counts.
    void OnClickChest();
    // The game opened it: the look of opening with what it held.
    void PlayOpened(bool gems, std::uint32_t amount, bool screenReader);
    // Not opened in time: fades, then goes.
    void Remove();

    bool m_ChestHasGems = false;
    std::uint32_t m_GoldValue = 0;
    std::int32_t m_GemValue = 0;
    MapPoint m_Position;
    ui::Widget* m_Widget = nullptr;
    ui::Sprite* m_ClosedChest = nullptr;
    ui::Sprite* m_OpenedChest = nullptr;
    ui::ParticleBurst* m_CoinsFX = nullptr;
    ui::ParticleBurst* m_GemsFX = nullptr;
    std::string m_ClickedSFX = "coin";
    std::string m_CoinsSFX = "chest";
    std::string m_AccessibleSFX = "boost";
    ui::PositionTween* m_CenterOnScreenTween = nullptr;
    ui::AlphaTween* m_FadeOutTween = nullptr;
    bool m_WasOpened = false;
    std::unique_ptr<AccessibleButton_3D> m_Access;

    void Update(float dt) override;

private:
    void After(float seconds, std::function<void()> action);
    void ShowPopup(bool gems, std::uint32_t amount);

    struct Delayed {
        float seconds;
        std::function<void()> action;
    };
    std::vector<Delayed> m_Delayed;
    ui::Sprite* m_Glow = nullptr;
    bool m_Removing = false;
};

// The text that rises from an opened chest: "+2" beside a gem, or the money beside a coin.
class TreasureChestRewardPopup : public ui::Widget {
public:
    explicit TreasureChestRewardPopup(bool gems);
    void Init(const std::string& text);

    ui::Label* m_Label = nullptr;
    ui::Sprite* m_Icon = nullptr;
};
