#pragma once
// The generic yes/no window, and its variant with a one-line text input (save import). Both
// slide out below the screen when answered and call back once the window is gone, so a callback
// may open the next confirmation.
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
class PositionTween;
class Sprite;
} // namespace ui
class TextInputField;

class ConfirmationWindow : public GameWindow {
public:
    using GenericCallbackFunc = ScreenSystem::GenericCallbackFunc;

    ConfirmationWindow();

    void Init(const std::string& heading, const std::string& text, bool showCancelButton,
              GenericCallbackFunc onOKCallback, GenericCallbackFunc onCancelCallback);
    void OnOK();
    void OnCancel();
    void CloseWindow();
    // Cancel when the window offers it, else its only button.
    void OnBack() override;
    virtual void CloseTweenDone();
    bool IsClosing() const;

    ui::Label* m_HeadingLabel = nullptr;
    ui::Label* m_TextLabel = nullptr;
    ui::Button* m_OKButton_Right = nullptr;
    ui::Button* m_OKButton_Center = nullptr;
    ui::Button* m_CancelButton = nullptr;
    ui::Widget* m_MainContainer = nullptr;
    ui::PositionTween* m_ClosingTween = nullptr;
    GenericCallbackFunc m_OnOKCallback;
    GenericCallbackFunc m_OnCancelCallback;
    bool m_WasCanceled = false;

    // The frame's height: a quarter of the UI root's height, whole units.
    static float FrameHeight();

    ui::Widget* FirstFocus() override;
    ui::Widget* Heading() override;
    ui::Widget* Message() override;

protected:
    // Builds the frame and the parts both variants share.
    void BuildFrame();
};

class ConfirmationWindow_SaveGame : public ConfirmationWindow {
public:
    ConfirmationWindow_SaveGame();

    void Init(const std::string& startingText, std::function<void(const std::string&)> onOK,
              GenericCallbackFunc onCancel);
    void CloseTweenDone() override;
    // Shows the text for the player to take away instead of asking for one: a note under it,
    // a copy button beside OK, no cancel.
    void ShowAsExport(const std::string& heading, const std::string& note);
    void OnCopy();
    // Exporting: the text into a dated file of the data folder. Importing: a list of those files,
    // the one chosen filling the text.
    void OnFileButton();

    ui::Button* m_OKButton = nullptr;
    ui::Button* m_CopyButton = nullptr;
    ui::Button* m_FileButton = nullptr;
    bool m_Exporting = false;
    TextInputField* m_InputField = nullptr;
    std::function<void(const std::string&)> m_OnOKCallback;
    GenericCallbackFunc m_OnCancelCallback;

    ui::Widget* FirstFocus() override;

private:
    // The folder of the store's file; none for a store in memory.
    static std::optional<std::filesystem::path> DataFolder();
};
