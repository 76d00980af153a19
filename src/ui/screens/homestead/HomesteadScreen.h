/*
 * Declares a screen with separate entry points for a request and its outcome. OnBuildoutButton and
 * OnGemButton take the two kinds of payment and return nothing, while OnLevelUpdated and
 * OnBuildoutFailed are overrides that can be called through a base class. The widget pointers
 * start as null, so code that uses them depends on the widgets having been set up first.
 */
#pragma once
// The homestead: the estate as it stands, what the next level asks for against what the player
// has, and the two ways to build it (goods and gold, or gems). Once the last level stands only
// the completion note is left.
#include "progression/Homestead.h"
#include "ui/GameScreen.h"

#include <array>
#include <cstdint>
#include <string>

class HomesteadPicture;

namespace ui {
class Button;
class Label;
class ScaleTween;
class PositionTween;
class Sprite;
} // namespace ui

class HomesteadScreen : public GameScreen, public HomesteadScreenListener {
public:
    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_Homestead";
    static constexpr const char* kUnlockFXPath = "Particles/EstateUnlockFX";
    static constexpr float kPriceRecheckSeconds = 0.5f;

    HomesteadScreen();
    ~HomesteadScreen() override;
    static void Register(ScreenSystem::Registry& registry);
    // Returns the static pointer as it stands and creates nothing. The caller gets a raw pointer
    // it does not own.
    static HomesteadScreen* Instance() { return s_Instance; }

    void UpdateLabels();
    void UpdateDescription();
    void OnBuildoutButton();
    void OnGemButton();
    void OnLevelUpdated() override;
    void OnBuildoutFailed() override;
    void OnBack() override;
    void Open() override;

    void Update(float dt) override;
    void OnMessage(std::string_view message) override;
    std::string AccessibleText() const override;

    struct Requirement {
        ui::Widget* row = nullptr;
        ui::Sprite* sprite = nullptr;
        ui::Label* name = nullptr;
        ui::Label* amount = nullptr;
        ui::ScaleTween* shake = nullptr;
    };
    // Has three entries, like m_Affordable, so a change to one size calls for a check of the
    // other.
    std::array<Requirement, 3> m_Requirements{};
    ui::Button* m_BuildoutButton = nullptr;
    ui::Button* m_GemButton = nullptr;
    ui::Label* m_CompletionLabel = nullptr;
    ui::Label* m_BuildoutPriceLabel = nullptr;
    ui::Label* m_GemPriceLabel = nullptr;
    ui::Label* m_StorageLabel = nullptr;
    ui::Widget* m_CompletelyDoneContainer = nullptr;
    ui::Widget* m_BuildoutContainer = nullptr;
    ui::PositionTween* m_NoMoneyTween = nullptr;
    ui::PositionTween* m_NoGemsTween = nullptr;
    std::string m_FailureSound = "error";
    HomesteadPicture* m_AllLayers = nullptr;
    ui::Widget* m_Description_Access = nullptr;

    // Starts as all true, so no requirement counts as short before the first check has run.
    std::array<bool, 3> m_Affordable{true, true, true};
    // Starts at 1.0, twice kPriceRecheckSeconds.
    float m_PriceRecheckTimer = 1.0f;
    bool m_IsWaitingForUpgradeCallback = false;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    void ShowLevelLayers();
    void PlayUnlockEffect(std::int32_t level);
    static Homestead* TheHomestead();

    static HomesteadScreen* s_Instance;
    ui::Label* m_DoneLabel = nullptr;
    ui::Label* m_NextLevelTitle = nullptr;
};
