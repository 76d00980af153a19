/*
 * Builds the options menu as three pages in one frame, the main page, the accessibility page and
 * the backups page, of which one is visible at a time. The constructor makes the widgets and fills
 * in their words; Init then sets the switches from the settings in force. A press on a switch goes
 * out as a player action, and most handlers afterwards read the real setting back, so a switch
 * cannot show a wish that was not granted. A new language is broadcast to the widget tree and
 * comes back to this menu through OnMessage.
 */
#include "ui/screens/options/OptionsMenuWindow.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "options/GameAudio.h"
#include "options/OptionsMenu.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"
#include "ui/AccessibleWidgets.h"
#include "ui/GameActions.h"
#include "ui/SceneReload.h"
#include "ui/ScreenSpeech.h"
#include "ui/screens/options/OptionsWidgets.h"
#include "ui/screens/options/StatisticsWindow.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>

namespace {

constexpr float kOptionsMenuFrameWidth = 520.0f;
constexpr ui::Vec2 kSwitchSize{232, 62};
// A switch's name keeps clear of the icon on its left and of the tick on its right.
constexpr float kSwitchTextLeft = 58.0f;
constexpr float kSwitchTextRight = 46.0f;
constexpr ui::Vec2 kLanguageSize{146, 40};
constexpr float kLanguageGap = 6.0f;
constexpr int kLanguageColumns = 3;
constexpr ui::Color kOffRed{0.815f, 0.0f, 0.0f, 1.0f};
constexpr ui::Vec2 kPageSwitchSize{440, 62};
constexpr float kPageSwitchStep = 70.0f;

// A switch and its off marker showing what is in force.
void ShowSwitch(ui::Toggle& toggle, ui::Sprite& offMarker, bool on)
{
    // The handlers call this while they are dealing with a change of the same toggle, so setting
    // it here must not start them again.
    toggle.SetOn(on, false);
    offMarker.SetVisible(!on);
}

// The widget name, the sprite and the text key of one comfort switch.
struct ComfortTile {
    const char* name;
    const char* icon;
    const char* key;
};
// In the order of ComfortSetting.
constexpr ComfortTile kComfortTiles[] = {
    {"ReducedMotionToggle", "icon_hourglass", "Options_ReducedMotion"},
    {"LargerTextToggle", "icon_scroll", "Options_LargerText"},
    {"HighContrastToggle", "icon_star", "Options_HighContrast"},
};
// The table is indexed by the setting's value, so a new setting without a tile would read past its
// end; this stops the build instead. It compares only the counts, so the order still has to be
// kept by hand.
static_assert(std::size(kComfortTiles) == kComfortSettings.size());

// A switch tile: icon, name, a tick while on, and the off marker (a red cross over the icon)
// returned through `offMarker`.
ui::Toggle& SwitchTile(ui::Widget& page, std::string name, const std::string& icon, ui::Vec2 at,
                       ui::Sprite*& offMarker)
{
    auto& toggle = page.Add<ui::Toggle>(std::move(name), "ui_frame_inner", "icon_checkmark");
    toggle.Place(ui::Anchor::Top(), at, kSwitchSize);
    toggle.Background().SetSlices({24, 24, 24, 24}, 0.5f);
    toggle.SetFocusable(true);
    auto& picture = toggle.Add<ui::Sprite>(icon, "Icon");
    picture.Place(ui::Anchor::Left(), {12, 0}, {40, 40});
    picture.SetPreserveAspect(true);
    // The marker covers the icon's lower right part: the icon reaches from 12 to 52 and the marker
    // from 34 to 58, which is where the text begins.
    offMarker = &toggle.Add<ui::Sprite>("icon_cross", "OffMarker");
    offMarker->Place(ui::Anchor::Left(), {34, 12}, {24, 24});
    offMarker->SetColor(kOffRed);
    offMarker->SetPreserveAspect(true);
    // The toggle brings its own tick, which is moved here to the right edge. It takes 14 + 28 = 42
    // units, within the 46 that the text leaves free.
    ui::Sprite& check = toggle.CheckMark();
    check.SetAnchor(ui::Anchor::Right());
    check.SetMargins({});
    check.SetPosition({-14, 0});
    check.SetSize({28, 28});
    check.SetPreserveAspect(true);
    ui::Label& label = toggle.SetText("", 18.0f);
    label.SetMargins({kSwitchTextLeft, 0, kSwitchTextRight, 2});
    label.SetAlignment(ui::HAlign::Left);
    label.SetColor(window_style::kDarkText);
    label.SetFontStyle(ui::FontStyle::Bold);
    return toggle;
}

// Letters (code points) of a UTF-8 text.
std::size_t Letters(std::string_view text)
{
    // In UTF-8 every byte of a character after its first has the form 10xxxxxx. Counting the bytes
    // that do not have it gives the characters, so an é of two bytes counts as one.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A font size at which `letters` bold letters fit `width`, between `smallest` and `largest`;
// some languages' words are twice as long as English ones.
float FittingSize(std::size_t letters, float width, float largest, float smallest = 13.0f)
{
    constexpr float kBoldLetterWidth = 0.64f; // of the font size, an average letter
    // In a width of 128, 12 letters give 128 / (0.64 * 12) = 16.7. Ten letters would allow 20 and
    // are held at a largest size of 18, while 20 letters would need 10 and are raised to the
    // smallest size, so they may still run over. An empty text counts as one letter, which avoids
    // a division by zero.
    const float fits =
        width / (kBoldLetterWidth * static_cast<float>(std::max<std::size_t>(1, letters)));
    return std::clamp(fits, smallest, largest);
}

// A label on two lines at most: its longest word must fit the width.
void SetWrappedText(ui::Label& label, const std::string& text, float width, float largest)
{
    // Walks through the words between spaces. The last word has no space after it, so its end is
    // the end of the text, and start then moves past the size and ends the loop. An empty text
    // passes once with a word of length 0.
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(' ', start), text.size());
        longest = std::max(longest, Letters(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    label.SetText(text);
    label.SetFontSize(FittingSize(longest, width, largest, 11.0f));
}

} // namespace

namespace options_widgets {

// The button is made without words; SetButtonText supplies them and chooses the font size to go
// with them.
ui::Button& PageButton(ui::Widget& page, std::string name, window_style::ButtonKind kind,
                       ui::Vec2 at, float width)
{
    ui::Button& button =
        window_style::StyledButton(page, std::move(name), "", kind, {width, 58}, 22.0f);
    button.Place(ui::Anchor::Top(), at, {width, 58});
    button.SetFocusable(true);
    return button;
}

// The size is worked out anew for each text, from the button's width less 32 units of edge. On a
// button 232 wide that leaves 200, where 14 letters keep the full size of 22 and 15 shrink to
// about 20.8.
void SetButtonText(ui::Button& button, const std::string& key)
{
    if (ui::Label* label = button.GetLabel()) {
        const std::string text = Localization::Get(key);
        label->SetText(text);
        label->SetFontSize(FittingSize(Letters(text), button.Size().x - 32.0f, 22.0f));
    }
}

} // namespace options_widgets

using options_widgets::PageButton;
using options_widgets::SetButtonText;

// The base class is constructed before the member, so the language is still whole when the
// widget's name is made from it, and only then moved away.
LanguageButton::LanguageButton(std::string language)
    : ui::Toggle("Language_" + language, "ui_button_secondary"), m_Language(std::move(language))
{
    // The lit button is the current language; there is no tick to draw.
    CheckMark().SetColor({0, 0, 0, 0});
    const std::string name = Localization::Get("Language_" + m_Language);
    ui::Label& label = SetText(name, FittingSize(Letters(name), kLanguageSize.x - 12.0f, 19.0f));
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetMargins({6, 0, 6, 3});
    label.SetWrap(false);
    SetFocusable(true);
}

// The background does not follow the toggle's state by itself, so this has to be called after each
// SetOn.
void LanguageButton::ShowLit()
{
    Background().SetSprite(IsOn() ? "ui_button_primary" : "ui_button_secondary");
}

void OptionsMenuWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<OptionsMenuWindow>(); });
}

// The pages are built before RefreshTexts, which writes to widgets on all of them without checking
// for null. The close button and the version label belong to the frame and not to a page, so they
// stay in view on all three.
OptionsMenuWindow::OptionsMenuWindow() : GameWindow("OptionsMenu")
{
    m_MainContainer = &window_style::Frame(
        *this, {kOptionsMenuFrameWidth, window_style::ScreenHeightShare(1.35f)});
    m_MainPage = &m_MainContainer->Add<ui::Widget>("MainPage");
    m_MainPage->SetAnchor(ui::Anchor::Fill());
    m_HeadingLabel = &window_style::Heading(*m_MainPage, "");
    m_HeadingLabel->SetMargins({70, 0, 70, 0});
    m_CloseButton = &purchase_window::CloseButton(*m_MainContainer);
    m_CloseButton->SetName("CloseButton");
    Keep(m_CloseButton->OnClick().Subscribe([this](ui::Widget&) { OnClose(); }));

    BuildSwitches(*m_MainPage);
    BuildLanguages(*m_MainPage);
    BuildSaveButtons(*m_MainPage);
    BuildAccessibilityPage();
    BuildBackupsPage();

    m_VersionLabel = &m_MainContainer->Add<ui::Label>("", 16.0f, "VersionLabel");
    // In the top corner: the save buttons need the bottom of the frame on a phone.
    m_VersionLabel->Place(ui::Anchor::TopLeft(), {22, 18}, {90, 24});
    m_VersionLabel->SetColor(window_style::kDarkText);
    m_VersionLabel->SetFocusable(true);

    // Closing is only started by OnClose; the menu is taken down by this callback of the tween.
    m_ClosingTween = &window_style::AddCloseTween(*m_MainContainer, ui::Vec2{},
                                                  [] { ScreenSystem::ShowOptionsMenu(false); });
    window_style::PlayOpenAnimation(*m_MainContainer);
    RefreshTexts();
}

// The four tiles stand in two columns around the middle. Each is 232 wide and sits 116 + 6 = 122
// from the centre, which leaves 12 between them.
void OptionsMenuWindow::BuildSwitches(ui::Widget& page)
{
    constexpr float left = -(kSwitchSize.x / 2 + 6);
    constexpr float right = kSwitchSize.x / 2 + 6;
    m_MusicEnabled = &SwitchTile(page, "MusicToggle", "icon_music", {left, 86}, m_MusicOffSprite);
    m_SFXEnabled = &SwitchTile(page, "SFXToggle", "icon_sound", {right, 86}, m_SFXOffSprite);
    m_NotificationsEnabled = &SwitchTile(page, "NotificationsToggle", "icon_bell", {left, 156},
                                         m_NotificationsOffSprite);
    m_AccesibilityEnabled = &SwitchTile(page, "AccessibilityToggle", "icon_speaker", {right, 156},
                                        m_AccessibilityOffSprite);
    Keep(m_MusicEnabled->OnChanged().Subscribe([this](bool) { ToggleMusic(); }));
    Keep(m_SFXEnabled->OnChanged().Subscribe([this](bool) { ToggleSFX(); }));
    Keep(m_NotificationsEnabled->OnChanged().Subscribe([this](bool) { ToggleNotifications(); }));
    Keep(m_AccesibilityEnabled->OnChanged().Subscribe([this](bool) { ToggleAccessibility(); }));
}

void OptionsMenuWindow::BuildLanguages(ui::Widget& page)
{
    m_LanguageCaption = &page.Add<ui::Label>("", 22.0f, "LanguageCaption");
    m_LanguageCaption->Place(ui::Anchor::TopStretch(), {0, 228}, {0, 30});
    m_LanguageCaption->SetFontStyle(ui::FontStyle::Bold);
    m_LanguageCaption->SetColor(window_style::kHeadingText);

    const auto& languages = Localization::SupportedLanguages();
    // Rounds up to whole rows: 9 languages give 11 / 3 = 3 rows and 10 give 12 / 3 = 4.
    const int rows = (static_cast<int>(languages.size()) + kLanguageColumns - 1) / kLanguageColumns;
    m_LanguageButtonContainer = &page.Add<ui::Widget>("LanguageButtonContainer");
    // The grid starts at 262 with 46 units to a row, and the save buttons start at 500. Five rows
    // end at 492 and fit, so more than 15 languages would need the buttons below to move.
    m_LanguageButtonContainer->Place(ui::Anchor::Top(), {0, 262},
                                     {kLanguageColumns * (kLanguageSize.x + kLanguageGap),
                                      static_cast<float>(rows) * (kLanguageSize.y + kLanguageGap)});
    for (std::size_t i = 0; i < languages.size(); ++i) {
        auto& button = m_LanguageButtonContainer->Add<LanguageButton>(languages[i]);
        // Whole rows and columns of the grid.
        const int columnIndex = static_cast<int>(i) % kLanguageColumns;
        const int rowIndex = static_cast<int>(i) / kLanguageColumns;
        const auto column = static_cast<float>(columnIndex);
        const auto row = static_cast<float>(rowIndex);
        // Half a gap on the left centres the columns in the container. The language with index 4
        // is in column 1 and row 1, at 152 + 3 = 155 across and 46 down.
        button.Place(ui::Anchor::TopLeft(),
                     {column * (kLanguageSize.x + kLanguageGap) + kLanguageGap / 2.0f,
                      row * (kLanguageSize.y + kLanguageGap)},
                     kLanguageSize);
        // The callback keeps its own copy of the language's name, since it runs long after this
        // loop.
        Keep(button.OnClick().Subscribe(
            [this, language = languages[i]](ui::Widget&) { OnLanguageButton(language); }));
    }
}

void OptionsMenuWindow::BuildSaveButtons(ui::Widget& page)
{
    using window_style::ButtonKind;
    constexpr float left = -118;
    constexpr float right = 118;
    // The buttons stand in pairs on rows 66 units apart, which leaves 8 between buttons of height
    // 58.
    m_ExportButton = &PageButton(page, "ExportSaveButton", ButtonKind::Primary, {left, 500});
    m_ImportButton = &PageButton(page, "ImportSaveButton", ButtonKind::Primary, {right, 500});
    m_AccessibilityPageButton =
        &PageButton(page, "AccessibilityOptionsButton", ButtonKind::Secondary, {left, 566});
    m_BackupsButton = &PageButton(page, "BackupsButton", ButtonKind::Secondary, {right, 566});
    // The restore shows only after an import or a restart, so it shares its row.
    m_StatisticsButton = &PageButton(page, "StatisticsButton", ButtonKind::Secondary, {left, 632});
    m_RestoreButton = &PageButton(page, "RestoreSaveButton", ButtonKind::Danger, {right, 632});
    m_PrivacyOptionsButton =
        &PageButton(page, "PrivacyOptionsButton", ButtonKind::Secondary, {0, 698});
    m_PrivacyOptionsButton->SetVisible(false);
    Keep(m_StatisticsButton->OnClick().Subscribe([this](ui::Widget&) { OnStatisticsButton(); }));
    Keep(m_ExportButton->OnClick().Subscribe([this](ui::Widget&) { OnExportSaveButton(); }));
    Keep(m_ImportButton->OnClick().Subscribe([this](ui::Widget&) { OnImportSaveButton(); }));
    Keep(m_RestoreButton->OnClick().Subscribe([this](ui::Widget&) { OnRestoreSaveButton(); }));
    Keep(m_BackupsButton->OnClick().Subscribe([this](ui::Widget&) { GoToBackups(); }));
    Keep(m_AccessibilityPageButton->OnClick().Subscribe(
        [this](ui::Widget&) { GoToAccesibilityOptions(); }));
}

// Builds the page hidden; GoToAccesibilityOptions puts it in the main page's place. The comfort
// switches are made from the table above, so adding one takes no new code here.
void OptionsMenuWindow::BuildAccessibilityPage()
{
    m_AccesibilityOptionsContainer = &m_MainContainer->Add<ui::Widget>("AccessibilityOptions");
    m_AccesibilityOptionsContainer->SetAnchor(ui::Anchor::Fill());
    m_AccesibilityOptionsContainer->SetVisible(false);
    m_AccessibilityHeading = &window_style::Heading(*m_AccesibilityOptionsContainer, "");
    m_AccessibilityHeading->SetMargins({70, 0, 70, 0});
    // The tick says on and off here; these switches have no off marker.
    auto pageSwitch = [this](std::string name, const std::string& icon, float y) -> ui::Toggle& {
        // SwitchTile always makes an off marker and returns it through this pointer. It is hidden
        // at once and not kept, so nothing can show it again.
        ui::Sprite* unused = nullptr;
        ui::Toggle& toggle =
            SwitchTile(*m_AccesibilityOptionsContainer, std::move(name), icon, {0, y}, unused);
        toggle.SetSize(kPageSwitchSize);
        unused->SetVisible(false);
        return toggle;
    };
    float y = 96;
    m_VoiceNotificationToggle = &pageSwitch("VoiceNotificationToggle", "icon_video", y);
    Keep(m_VoiceNotificationToggle->OnChanged().Subscribe(
        [this](bool) { ToggleVoiceNotificationForVideoAd(); }));
    for (const ComfortSetting setting : kComfortSettings) {
        const ComfortTile& tile = kComfortTiles[static_cast<std::size_t>(setting)];
        // The first switch is at 96, so the three comfort switches come to 166, 236 and 306 and
        // the back button to 390.
        y += kPageSwitchStep;
        ui::Toggle& toggle = pageSwitch(tile.name, tile.icon, y);
        // Stored under the setting's value, the same index that the table of tiles uses.
        m_ComfortToggles[static_cast<std::size_t>(setting)] = &toggle;
        Keep(
            toggle.OnChanged().Subscribe([this, setting](bool) { ToggleComfortSetting(setting); }));
    }
    m_BackToMainButton = &PageButton(*m_AccesibilityOptionsContainer, "BackToMainButton",
                                     window_style::ButtonKind::Secondary, {0, y + 84});
    Keep(m_BackToMainButton->OnClick().Subscribe([this](ui::Widget&) { BackToMainPage(); }));
}

// Runs at the end of the constructor and again after a change of language. The font sizes are
// worked out anew as well, since the same text can be much longer in another language. The names
// on the language buttons are not set here but in OnMessage.
void OptionsMenuWindow::RefreshTexts()
{
    m_HeadingLabel->SetText(Localization::Get("Options"));
    // This comes to 232 - 58 - 46 = 128 units, in which a word of 11 letters still gets the full
    // size of 18.
    constexpr float labelWidth = kSwitchSize.x - kSwitchTextLeft - kSwitchTextRight;
    SetWrappedText(*m_MusicEnabled->GetLabel(), Localization::Get("Music"), labelWidth, 18.0f);
    SetWrappedText(*m_SFXEnabled->GetLabel(), Localization::Get("SoundEffects"), labelWidth, 18.0f);
    SetWrappedText(*m_NotificationsEnabled->GetLabel(), Localization::Get("Notifications"),
                   labelWidth, 18.0f);
    SetWrappedText(*m_AccesibilityEnabled->GetLabel(), Localization::Get("Accessibility"),
                   labelWidth, 18.0f);
    m_LanguageCaption->SetText(Localization::Get("Language"));
    SetButtonText(*m_ExportButton, "Options_ExportSave");
    SetButtonText(*m_ImportButton, "Options_ImportSave");
    SetButtonText(*m_RestoreButton, "Options_RestoreSave");
    SetButtonText(*m_AccessibilityPageButton, "Options_AccessibilityPage");
    SetButtonText(*m_PrivacyOptionsButton, "Options_Privacy");
    SetButtonText(*m_StatisticsButton, "Statistics_Button");
    m_AccessibilityHeading->SetText(Localization::Get("Options_AccessibilityPage"));
    constexpr float pageLabelWidth = kPageSwitchSize.x - 98.0f;
    SetWrappedText(*m_VoiceNotificationToggle->GetLabel(),
                   Localization::Get("Options_VoiceNotificationForVideoAd"), pageLabelWidth, 18.0f);
    for (const ComfortSetting setting : kComfortSettings) {
        SetWrappedText(*ComfortToggle(setting).GetLabel(),
                       Localization::Get(kComfortTiles[static_cast<std::size_t>(setting)].key),
                       pageLabelWidth, 18.0f);
    }
    SetButtonText(*m_BackToMainButton, "Options_Back");
    RefreshBackupsTexts();
    m_CloseButton->SetAccessibleText(Localization::Get("Close"));
    m_VersionLabel->SetText("v" + std::string(HM_VERSION));
}

ui::Widget* OptionsMenuWindow::FirstFocus()
{
    return m_MusicEnabled;
}

// Brings the built menu in line with the settings in force, setting each toggle directly and not
// through its handler. The language buttons are collected from the container, and the list is
// emptied first so that a second run does not hold them twice.
void OptionsMenuWindow::Init()
{
    m_AllLanguageButtons.clear();
    const std::string& current = Localization::GetLanguage();
    for (const auto& child : m_LanguageButtonContainer->Children()) {
        if (auto* button = dynamic_cast<LanguageButton*>(child.get())) {
            m_AllLanguageButtons.push_back(button);
            button->SetOn(button->m_Language == current, false);
            button->ShowLit();
        }
    }
    OnResolutionChanged();
    ShowSwitchStates();
    // Consent is not asked for here, so there are no privacy options to show.
    m_PrivacyOptionsButton->SetVisible(false);
    // There is something to restore only while the save from before an import is kept.
    m_RestoreButton->SetVisible(SaveGame::HasImportBackup());
    m_VoiceNotificationToggle->SetOn(
        OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd, false);
    for (const ComfortSetting setting : kComfortSettings) {
        ComfortToggle(setting).SetOn(OptionsMenu::m_GameSettings.Get(setting), false);
    }
    ScreenSystem::BlurScreen(true);
}

// The four values live in different places, and the menu keeps no copy of them.
void OptionsMenuWindow::ShowSwitchStates()
{
    ShowSwitch(*m_MusicEnabled, *m_MusicOffSprite, GameAudio::m_MusicEnabled);
    ShowSwitch(*m_SFXEnabled, *m_SFXOffSprite, GameAudio::m_SFXEnabled);
    ShowSwitch(*m_NotificationsEnabled, *m_NotificationsOffSprite,
               Gameplay::m_NotificationsAllowed);
    ShowSwitch(*m_AccesibilityEnabled, *m_AccessibilityOffSprite,
               Orvane_AccessibilityManager::IsEnabled());
}

void OptionsMenuWindow::ToggleMusic()
{
    // The toggle has already changed when this runs, so its state is what the player wishes for,
    // and that is passed on.
    game_actions::Perform(actions::SetMusicEnabled{m_MusicEnabled->IsOn()});
    // Without a running game the switch shows what is in force.
    ShowSwitch(*m_MusicEnabled, *m_MusicOffSprite, GameAudio::m_MusicEnabled);
}

void OptionsMenuWindow::ToggleSFX()
{
    game_actions::Perform(actions::SetSFXEnabled{m_SFXEnabled->IsOn()});
    // Without a running game the switch shows what is in force.
    ShowSwitch(*m_SFXEnabled, *m_SFXOffSprite, GameAudio::m_SFXEnabled);
}

void OptionsMenuWindow::ToggleNotifications()
{
    game_actions::Perform(actions::SetNotificationsEnabled{m_NotificationsEnabled->IsOn()});
    // Without a running game the switch shows what is in force.
    ShowSwitch(*m_NotificationsEnabled, *m_NotificationsOffSprite,
               Gameplay::m_NotificationsAllowed);
}

// Switching off takes effect at once, but switching on is asked about first. Until the answer
// comes the toggle is on while its off marker still shows, and the two answers bring them together
// again: one hides the marker, the other turns the toggle off.
void OptionsMenuWindow::ToggleAccessibility()
{
    if (!m_AccesibilityEnabled->IsOn()) {
        m_AccessibilityOffSprite->SetVisible(true);
        game_actions::Perform(actions::SetScreenReaderEnabled{false});
        return;
    }
    // Already in force, so there is nothing to ask and only the marker needs to follow.
    if (Orvane_AccessibilityManager::IsEnabled()) {
        m_AccessibilityOffSprite->SetVisible(false);
        return;
    }
    // The menu may be gone by the time the answer comes (a reload closes every window).
    ui::WidgetHandle<> self = Handle();
    ScreenSystem::ShowConfirmationWindow(
        Localization::Get("Accessibility"), Localization::Get("Accessibility_Confirmation"), true,
        [self]() mutable {
            if (auto* menu = dynamic_cast<OptionsMenuWindow*>(self.Get())) {
                menu->OnAccessibilityConfirmed();
            }
        },
        [self]() mutable {
            if (auto* menu = dynamic_cast<OptionsMenuWindow*>(self.Get())) {
                menu->OnAccessibilityCanceled();
            }
        });
}

// The reload has to be the last step: it closes this menu, so no member may be used after it. The
// setting is made before it, so the scene starts again with the reader on.
void OptionsMenuWindow::OnAccessibilityConfirmed()
{
    game_actions::Perform(actions::SetScreenReaderEnabled{true});
    m_AccessibilityOffSprite->SetVisible(false);
    scene_reload::ReloadFirstScene();
}

// The toggle is set back without a new change event, which would otherwise perform the switching
// off as an action. The focus returns from the question to the switch it was about.
void OptionsMenuWindow::OnAccessibilityCanceled()
{
    m_AccesibilityEnabled->SetOn(false, false);
    m_AccessibilityOffSprite->SetVisible(true);
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_AccesibilityEnabled);
    }
}

void OptionsMenuWindow::OnLanguageButton(const std::string& language)
{
    OptionsMenu::OnLanguageButton(language);
    for (LanguageButton* button : m_AllLanguageButtons) {
        // The buttons are compared with the language now in force and not with the one pressed.
        // Each is set again, so pressing the current language leaves it lit.
        button->SetOn(button->m_Language == Localization::GetLanguage(), false);
        button->ShowLit();
    }
    // Everything on show takes the new texts: the menu, the screen under it and the bars.
    if (ui::UiRoot* root = Root()) {
        // This also reaches the menu itself, whose OnMessage then renews its texts.
        root->Tree().Broadcast("OnLanguageChanged");
    }
    // A second set of receivers hangs on this node and not on the widget tree, so it needs its own
    // broadcast.
    if (engine::MessageNode* messages = ScreenSystem::MessageRoot()) {
        engine::Broadcast(*messages, "OnLanguageChanged");
    }
    // Spoken last, so both the words and the language's name are already the new ones.
    screen_speech::Say(Localization::Get("Language_" + Localization::GetLanguage()));
}

void OptionsMenuWindow::OnStatisticsButton()
{
    purchase_window::PlaySound("tap");
    StatisticsWindow::Show();
}

void OptionsMenuWindow::ToggleVoiceNotificationForVideoAd()
{
    game_actions::Perform(actions::SetVideoAdAnnouncement{m_VoiceNotificationToggle->IsOn()});
}

// One handler serves all the comfort switches; the setting captured with each subscription says
// which toggle to read and which value to change.
void OptionsMenuWindow::ToggleComfortSetting(ComfortSetting setting)
{
    ui::Toggle& toggle = ComfortToggle(setting);
    game_actions::Perform(actions::SetComfortSetting{setting, toggle.IsOn()});
    // Without a running game the switch shows what is stored.
    toggle.SetOn(OptionsMenu::m_GameSettings.Get(setting), false);
}

// Both pages fill the same frame, so one is hidden as the other appears. The heading is selected
// last, once the page is visible and attached, so that reading starts at its top.
void OptionsMenuWindow::GoToAccesibilityOptions()
{
    m_MainPage->SetVisible(false);
    m_AccesibilityOptionsContainer->SetVisible(true);
    ui::AccessibleInterface::AttachSubtree(*this);
    screen_speech::Select(*m_AccessibilityHeading);
}

// The focus returns to the button that led to the page, and the player goes on from there.
void OptionsMenuWindow::BackToMainPage()
{
    m_AccesibilityOptionsContainer->SetVisible(false);
    m_MainPage->SetVisible(true);
    screen_speech::Select(*m_AccessibilityPageButton);
}

// The tween is enabled only while the menu is on its way out, so it serves as the state and no
// separate flag is kept.
bool OptionsMenuWindow::IsClosing() const
{
    return m_ClosingTween->IsEnabled();
}

// A second press during the closing is ignored; it would play the sound and start the tween again.
void OptionsMenuWindow::OnClose()
{
    if (IsClosing()) {
        return;
    }
    purchase_window::PlaySound("tap");
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}

// Goes back one level at a time: from one of the inner pages to the main page, and only from there
// out of the menu.
void OptionsMenuWindow::OnBack()
{
    if (m_AccesibilityOptionsContainer->IsVisible()) {
        BackToMainPage();
    } else if (m_BackupsContainer->IsVisible()) {
        BackFromBackups();
    } else {
        OnClose();
    }
}

// The height is a share of the screen's, so it has to be taken again when the screen changes. Init
// calls this too, which covers a change between construction and opening.
void OptionsMenuWindow::OnResolutionChanged()
{
    m_MainContainer->SetSize({kOptionsMenuFrameWidth, window_style::ScreenHeightShare(1.35f)});
    engine::log::Debug("Options", "[Options] Resolution Change!");
}

// The base class sees each message first.
void OptionsMenuWindow::OnMessage(std::string_view message)
{
    GameWindow::OnMessage(message);
    if (message == "OnLanguageChanged") {
        RefreshTexts();
        // These labels are set apart from RefreshTexts because their keys come from the buttons
        // themselves. The list is filled by Init, so before that the loop has nothing to do.
        for (LanguageButton* button : m_AllLanguageButtons) {
            button->GetLabel()->SetText(Localization::Get("Language_" + button->m_Language));
        }
    } else if (message == "OnResolutionChanged") {
        OnResolutionChanged();
    }
}
