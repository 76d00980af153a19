// The title screen and its options window with the screen reader on: the keys move the focus and
// the reader says where it is, as the screen system makes every screen and window a focus layer.
#include "UiTestApp.h"
#include "accessibility/Orvane_AccessibilityManager.h"
#include "engine/PreferenceStore.h"
#include "engine/testing/RecordingServices.h"
#include "ui/AccessibleWidgets.h"
#include "ui/screens/main/MainScreen.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ScreenReaderOnTitle : ::testing::Test {
    engine::testing::RecordingSpeech* voice = nullptr;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<ui::AccessibleInterface> access;

    ScreenReaderOnTitle()
    {
        auto recording = std::make_unique<engine::testing::RecordingSpeech>();
        voice = recording.get();
        engine::Services::SetSpeech(std::move(recording));
        Orvane_AccessibilityManager::ResetStatics();
        app = std::make_unique<GameApp>(ui_test::Options());
        Orvane_AccessibilityManager::EnableAccessibility(true, false);
        access = std::make_unique<ui::AccessibleInterface>(app->Root());
        app->Resize(540, 960);
        app->Start(nullptr);
        Step(120);
        auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen());
        EXPECT_NE(title, nullptr);
        if (title != nullptr) {
            title->m_FadeOutTween->Stop(); // stay on the title while the keys are tried
            // After a screen change the reader rests on the screen's name; start from Play.
            app->Root().SetFocus(title->m_PlayButton);
        }
        Said();
    }
    ~ScreenReaderOnTitle() override
    {
        access.reset();
        app.reset();
        Orvane_AccessibilityManager::ResetStatics();
        engine::Services::SetSpeech(nullptr);
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            app->Frame({}, false, ui_test::kFrame);
            Orvane_AccessibilityManager::Update(ui_test::kFrame);
            app->Root().Layout();
        }
    }
    void Key(SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        app->Frame({e}, false, ui_test::kFrame);
        e.type = SDL_KEYUP;
        app->Frame({e}, false, ui_test::kFrame);
        for (int i = 0; i < 30; ++i) { // let the queue hand every text to the voice
            Orvane_AccessibilityManager::Update(ui_test::kFrame);
        }
        app->Root().Layout();
    }
    std::string Said()
    {
        std::string all;
        for (const auto& u : voice->said) {
            all += u.text + "|";
        }
        voice->said.clear();
        return all;
    }
};

TEST_F(ScreenReaderOnTitle, TabReadsTheButtonsAndAWindowKeepsTheFocus)
{
    // Tab moves on from Play and says where it is.
    Key(SDLK_TAB);
    EXPECT_EQ(Said(), "Options, button|");
    Key(SDLK_RETURN);
    Step(30);
    ASSERT_TRUE(app->Screens().m_OptionsMenu);
    Said();

    // Inside the window the focus goes round its own elements and never reaches the title's.
    std::string heard;
    for (int i = 0; i < 4; ++i) {
        Key(SDLK_TAB);
        heard += Said();
    }
    EXPECT_NE(heard.find("Sound effects, switch"), std::string::npos) << heard;
    EXPECT_EQ(heard.find("Play"), std::string::npos) << heard;
}

TEST_F(ScreenReaderOnTitle, AWindowThatOpensSaysWhereTheFocusIsAndKeysGoOnFromThere)
{
    bool confirmed = false;
    ScreenSystem::ShowConfirmationWindow(
        "Sell all", "Sell every good?", true, [&confirmed] { confirmed = true; }, nullptr);
    Step(30);
    ASSERT_TRUE(ScreenSystem::IsConfirmationWindowOpen());
    // Before any key the reader names the window, reads its question and is inside it, on its
    // first answer.
    EXPECT_EQ(Said(), "Sell all|Sell every good?|OK, button|");
    const Orvane_BaseElement* focus = Orvane_AccessibilityManager::GetFocusedElement();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->Layer(),
              ui::AccessibleInterface::LayerOf(*app->Screens().m_ConfirmationWindow.Get()));
    Key(SDLK_RETURN);
    Step(60);
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(ScreenSystem::IsConfirmationWindowOpen());
}

} // namespace
