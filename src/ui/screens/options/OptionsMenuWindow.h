#pragma once
// The options menu: music, sound effects, reminders and the screen reader, the fifteen
// languages, the save a player can take away (export), bring in (import) and undo (restore),
// the version, an accessibility page and a page of the kept backups of the save. Every switch takes
// effect and is stored at once.
#include "options/OptionsMenu.h"
#include "persistence/SaveBackups.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Button.h"
#include "ui/windows/WindowInit.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {
class Label;
class PositionTween;
class Sprite;
} // namespace ui

// One language of the menu: its name written in that language, lit while it is the current one.
class LanguageButton : public ui::Toggle {
public:
    explicit LanguageButton(std::string language);
    void ShowLit();
    // The dictionary name ("Portoguese").
    const std::string m_Language;
};

class OptionsMenuWindow : public GameWindow, public WindowInitializer<> {
public:
    static constexpr const char* kResourcePath = "UIElements/Options/OptionsMenu";
    static void Register(ScreenSystem::Registry& registry);

    OptionsMenuWindow();

    void Init() override;
    void ToggleMusic();
    void ToggleSFX();
    void ToggleNotifications();
    void ToggleAccessibility();
    void OnAccessibilityConfirmed();
    void OnAccessibilityCanceled();
    void OnLanguageButton(const std::string& language);
    void OnExportSaveButton();
    void OnImportSaveButton();
    void OnRestoreSaveButton();
    // The backups page: every kept copy of the save, one to choose and restore.
    void GoToBackups();
    void BackFromBackups();
    void OnBackupRow(std::size_t row);
    void ToggleVoiceNotificationForVideoAd();
    void ToggleComfortSetting(ComfortSetting setting);
    void GoToAccesibilityOptions();
    void BackToMainPage();
    void OnClose();
    void OnResolutionChanged();

    // Imports the text and tells the player how it went: the reason in words when refused.
    static void TriggerLoadFromString(const std::string& loadString);
    // The player's words for an import's refusal message.
    static std::string ImportRefusalText(const std::string& message);

    void OnMessage(std::string_view message) override;
    // Back from the accessibility page, else the menu closes.
    void OnBack() override;

    ui::Widget* m_MainContainer = nullptr;
    ui::Widget* m_MainPage = nullptr;
    ui::Widget* m_LanguageButtonContainer = nullptr;
    std::vector<LanguageButton*> m_AllLanguageButtons;
    ui::PositionTween* m_ClosingTween = nullptr;
    ui::Toggle* m_SFXEnabled = nullptr;
    ui::Toggle* m_MusicEnabled = nullptr;
    ui::Toggle* m_NotificationsEnabled = nullptr;
    ui::Toggle* m_AccesibilityEnabled = nullptr;
    ui::Sprite* m_SFXOffSprite = nullptr;
    ui::Sprite* m_MusicOffSprite = nullptr;
    ui::Sprite* m_NotificationsOffSprite = nullptr;
    ui::Sprite* m_AccessibilityOffSprite = nullptr;
    ui::Label* m_VersionLabel = nullptr;
    // Consent is not asked for in this game, so the button stays hidden.
    ui::Button* m_PrivacyOptionsButton = nullptr;
    ui::Widget* m_AccesibilityOptionsContainer = nullptr;

    // Not part of the design's fields: the menu's own buttons.
    ui::Label* m_HeadingLabel = nullptr;
    ui::Label* m_LanguageCaption = nullptr;
    ui::Button* m_CloseButton = nullptr;
    ui::Button* m_ExportButton = nullptr;
    ui::Button* m_ImportButton = nullptr;
    ui::Button* m_RestoreButton = nullptr;
    ui::Button* m_AccessibilityPageButton = nullptr;
    ui::Label* m_AccessibilityHeading = nullptr;
    ui::Toggle* m_VoiceNotificationToggle = nullptr;
    // Reduced motion, larger text and high contrast, in the order of ComfortSetting.
    std::array<ui::Toggle*, kComfortSettings.size()> m_ComfortToggles{};
    ui::Toggle& ComfortToggle(ComfortSetting setting)
    {
        return *m_ComfortToggles[static_cast<std::size_t>(setting)];
    }
    ui::Button* m_BackToMainButton = nullptr;
    ui::Button* m_BackupsButton = nullptr;
    ui::Widget* m_BackupsContainer = nullptr;
    ui::Label* m_BackupsHeading = nullptr;
    ui::Label* m_NoBackupsLabel = nullptr;
    std::array<ui::Button*, save_backups::kKept> m_BackupRows{};
    // The backup each row shows, 0 for a hidden row.
    std::array<std::int32_t, save_backups::kKept> m_BackupRowIDs{};
    ui::Button* m_BackupsBackButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;

private:
    void BuildSwitches(ui::Widget& page);
    void BuildLanguages(ui::Widget& page);
    void BuildSaveButtons(ui::Widget& page);
    void BuildAccessibilityPage();
    void BuildBackupsPage();
    void RefreshBackupsTexts();
    void ShowBackups();
    void RefreshTexts();
    void ShowSwitchStates();
    bool IsClosing() const;
};
