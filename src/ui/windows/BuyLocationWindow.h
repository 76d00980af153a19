#pragma once
// The window that offers a location not owned yet: its picture, name, description and the four
// products it makes, a price in money and one in gems, each on its own buy button. A purchase
// the player cannot afford only shakes, sounds and says so.
#include "core/Identifiers.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowInit.h"

#include <array>
#include <cstdint>
#include <string>

namespace ui {
class Button;
class Label;
class PositionTween;
class Sprite;
} // namespace ui

// Pieces both purchase windows share.
namespace purchase_window {
// The game's red for a price the player cannot pay, white otherwise (labels on buttons).
void ShowPrice(ui::Label& label, bool tooExpensive);
// A short sideways shake of `widget` about where it stands, stopped until played.
ui::PositionTween& AddShake(ui::Widget& widget);
void PlayShake(ui::PositionTween& shake, ui::Widget& widget);
void PlaySound(const std::string& effect, float volume = 1.0f);
// A button with a currency icon and a price label; the label is returned.
ui::Label& PriceButton(ui::Button& button, const std::string& icon);
// A round button with a cross in the frame's top right corner.
ui::Button& CloseButton(ui::Widget& frame);
// "XX" in the localized text replaced by `value`.
std::string Fill(const std::string& key, const std::string& value);
} // namespace purchase_window

class BuyLocationWindow : public GameWindow,
                          public WindowInitializer<DatabaseIdentifiers::LocationTypes>,
                          public AnimatedClose {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;

    static constexpr const char* kResourcePath = "UIElements/BuyLocationWindow";
    static constexpr float kAffordabilityInterval = 1.0f;
    static void Register(ScreenSystem::Registry& registry);

    // The picture by location type; types without one get an empty name.
    static std::string LocationPicture(LocationTypes location);

    BuyLocationWindow();

    void Init(LocationTypes location) override;
    void UpdateAffordability();
    void OnBuy();
    void OnBuyForGems();
    void OnCancel();
    void CloseWindow() override;
    void OnBack() override { OnCancel(); }
    void CloseTweenDone();

    void Update(float dt) override;

    ui::Widget* m_MainContainer = nullptr;
    ui::Sprite* m_LocationTexture = nullptr;
    ui::Label* m_LocationName = nullptr;
    ui::Label* m_LocationGoldCost = nullptr;
    ui::Label* m_LocationGemCost = nullptr;
    ui::Label* m_LocationDescription = nullptr;
    ui::Button* m_BuyButton = nullptr;
    std::string m_BuyLocationSFX = "level_up";
    std::uint32_t m_LocationPrice = 0;
    std::uint32_t m_LocationGemPrice = 0;
    bool m_GoldTooExpensive = false;
    bool m_GemsTooExpensive = false;
    ui::Widget* m_ArrowTarget_BuyButtonGold = nullptr;
    float m_AffordabilityTimer = kAffordabilityInterval;
    LocationTypes m_Location = LocationTypes::None;
    ui::Sprite* m_Product1Texture = nullptr;
    ui::Sprite* m_Product2Texture = nullptr;
    ui::Sprite* m_Product3Texture = nullptr;
    ui::Sprite* m_Product4Texture = nullptr;
    std::array<ui::Widget*, 4> m_Products{};
    ui::PositionTween* m_NotEnoughMoneyTween = nullptr;
    ui::PositionTween* m_NotEnoughGemsTween = nullptr;
    ui::PositionTween* m_ClosingTween = nullptr;
    std::string m_ClosingSound = "tap";
    std::string m_ErrorSound = "error";

    // On its way out: answered, sliding off.
    bool IsClosing() const;

    // Not part of the window's state: the gem button and the cross.
    ui::Button* m_BuyForGemsButton = nullptr;
    ui::Button* m_CancelButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;
    ui::Widget* Heading() override;
};
