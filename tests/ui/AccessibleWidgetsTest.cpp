/*
 * Drives a small widget tree with key events and checks two results: which widget has the
 * toolkit's focus and what the screen reader said. The fixture installs a recorder as the speech
 * service, builds a title screen and registers it as a layer, then the tests press keys and
 * compare the recorded texts. The reader's state, the preferences and the speech service are
 * global, so the fixture sets them up and clears them around each test. Tests start with the
 * reader off unless they enable it.
 */
#include "ui/AccessibleWidgets.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "engine/PreferenceStore.h"
#include "engine/testing/RecordingServices.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/Slider.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ui {
namespace {

KeyEvent Key(SDL_Keycode key, std::uint16_t mods = 0)
{
    KeyEvent e;
    e.key = key;
    e.mods = mods;
    return e;
}

// A title screen of widgets with its options window, the reader speaking into a recorder.
struct ReaderScene : ::testing::Test {
    UiRoot root;
    std::unique_ptr<AccessibleInterface> access;
    // Not owned: the speech service holds the recorder, so this pointer must not be used after the
    // destructor replaces the service.
    engine::testing::RecordingSpeech* voice = nullptr;
    Panel* screen = nullptr;
    Button* play = nullptr;
    Button* options = nullptr;
    int plays = 0;

    ReaderScene()
    {
        engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
        auto recording = std::make_unique<engine::testing::RecordingSpeech>();
        // The pointer has to be taken before the move, which leaves the local one empty.
        voice = recording.get();
        engine::Services::SetSpeech(std::move(recording));
        Orvane_AccessibilityManager::ResetStatics();
        root.Resize(540, 960);
        access = std::make_unique<AccessibleInterface>(root);

        screen = &root.Tree().Add<Panel>("screen", 0);
        auto& title = screen->Add<Label>("title");
        title.SetText("Hollowmere");
        play = &screen->Add<Button>("play");
        play->SetText("Play");
        play->Place(Anchor::TopLeft(), {20, 300}, {200, 80});
        options = &screen->Add<Button>("options");
        options->SetText("Options");
        options->Place(Anchor::TopLeft(), {20, 400}, {200, 80});
        m_Subscription = play->OnClick().Subscribe([this](Widget&) { ++plays; });
        // Called once the widgets are in place. A widget added afterwards has no element until
        // AttachSubtree is run, as a test below shows.
        AccessibleInterface::MakeLayer(*screen, "Title");
        root.Layout();
    }
    ~ReaderScene() override
    {
        // Goes first, while the tree it was built on and the global services are still there. The
        // tree itself is a member and outlives this body.
        access.reset();
        Orvane_AccessibilityManager::ResetStatics();
        engine::Services::SetSpeech(nullptr);
        engine::PreferenceStore::SetInstance(nullptr);
    }

    // Returns what was spoken since the last call and clears it, so a bare call throws away speech
    // that a test does not care about.
    std::vector<std::string> Said()
    {
        std::vector<std::string> texts;
        for (const auto& u : voice->said) {
            texts.push_back(u.text);
        }
        voice->said.clear();
        return texts;
    }

    // Declared after the tree, so it is destroyed before it: the click handler is released while
    // the button still exists.
    Subscription m_Subscription;
};

TEST_F(ReaderScene, KeysMoveTheFocusAndSpeakIt)
{
    Orvane_AccessibilityManager::EnableAccessibility(true, false);
    EXPECT_TRUE(root.HandleKey(Key(SDLK_TAB)));
    EXPECT_TRUE(root.HandleKey(Key(SDLK_TAB)));
    EXPECT_EQ(root.Focus(), play); // the focus ring follows the reader
    EXPECT_TRUE(root.HandleKey(Key(SDLK_RETURN)));
    EXPECT_TRUE(root.HandleKey(Key(SDLK_TAB, KMOD_LSHIFT)));
    // Four keys, but Return adds no speech: it only clicks Play. The first line is the layer's
    // name, spoken once on entering it, and the plain label is a stop as well.
    EXPECT_EQ(Said(),
              (std::vector<std::string>{"Title", "Hollowmere", "Play, button", "Hollowmere"}));
    EXPECT_EQ(plays, 1);
}

// With the reader off the first Tab lands on Play, skipping the title label that the reader stops
// at in the test above. The arrow key moves the focus as well.
TEST_F(ReaderScene, WithTheReaderOffTheKeyboardStillReachesEveryControl)
{
    root.HandleKey(Key(SDLK_TAB));
    EXPECT_EQ(root.Focus(), play);
    root.HandleKey(Key(SDLK_SPACE));
    root.HandleKey(Key(SDLK_DOWN));
    EXPECT_EQ(root.Focus(), options);
    EXPECT_TRUE(Said().empty());
    EXPECT_EQ(plays, 1);
}

TEST_F(ReaderScene, AWindowHoldsTheFocusAndGivesItBack)
{
    Orvane_AccessibilityManager::EnableAccessibility(true, false);
    root.HandleKey(Key(SDLK_END));
    EXPECT_EQ(root.Focus(), options);
    auto& window = root.Tree().Add<Panel>("window", 10);
    auto& music = window.Add<Toggle>("music");
    music.SetText("Music");
    music.SetOn(true, false);
    auto& volume = window.Add<Slider>("volume");
    volume.SetAccessibleText("Volume");
    volume.SetStep(0.1f);
    volume.SetValue(0.5f, false);
    AccessibleInterface::MakeLayer(window, "Options", true);
    root.Layout();
    // Drops what was said while the focus moved and the window was built.
    Said();

    root.HandleKey(Key(SDLK_TAB));
    root.HandleKey(Key(SDLK_RETURN));
    root.HandleKey(Key(SDLK_TAB));
    root.HandleKey(Key(SDLK_RIGHT));
    root.HandleKey(Key(SDLK_TAB));
    // One text per key, with the window's name before the first. Return flips the switch and
    // speaks just the new state, Right adds one step of 0.1 to 0.5, and the last Tab wraps round
    // to the switch instead of leaving for the title screen.
    EXPECT_EQ(Said(), (std::vector<std::string>{"Options", "Music, switch, on", "off",
                                                "Volume, slider, 50%", "Volume, slider, 60%",
                                                "Music, switch, off"}));
    window.Destroy();
    // The checks on the returned focus come after the pending removal has been applied.
    root.ApplyPendingChanges();
    EXPECT_EQ(root.Focus(), options);
    // Going back to the first layer speaks its name again before the control that had the focus.
    EXPECT_EQ(Said(), (std::vector<std::string>{"Title", "Options, button"}));
}

TEST_F(ReaderScene, WidgetsAddedLaterJoinTheirLayer)
{
    auto& more = screen->Add<Button>("more");
    more.SetText("More games");
    EXPECT_EQ(AccessibleInterface::ElementOf(more), nullptr);
    AccessibleInterface::AttachSubtree(*screen);
    ASSERT_NE(AccessibleInterface::ElementOf(more), nullptr);
    EXPECT_EQ(AccessibleInterface::ElementOf(more)->Layer(), AccessibleInterface::LayerOf(*screen));
    // A button's own label is part of the button, not an element of its own.
    EXPECT_EQ(AccessibleInterface::ElementOf(*more.GetLabel()), nullptr);
    more.SetVisible(false);
    // The two are Play and Options. The new button is hidden, and the reader is off here, so the
    // title label is not counted.
    EXPECT_EQ(Orvane_AccessibilityManager::NavigableElements().size(), 2u);
}

TEST_F(ReaderScene, ACardReadsTheControlsAndSpokenTextsOnIt)
{
    // A pressable card holding a button of its own, a text with its own spoken text and a
    // caption that is only part of the card's picture.
    auto& card = screen->Add<Button>("card");
    card.SetAccessibleText("Production slot 1");
    card.Place(Anchor::TopLeft(), {20, 500}, {240, 300});
    auto& details = card.Add<Button>("details");
    details.SetAccessibleText("Details");
    auto& output = card.Add<Label>("output");
    output.SetText("4s");
    output.SetAccessibleText("Makes 1 log every 4 seconds");
    auto& caption = card.Add<Label>("caption");
    caption.SetText("Logs");
    // Run after the spoken texts are set, since they decide which labels become elements: the
    // output has one and gets an element, the caption has none and does not.
    AccessibleInterface::AttachSubtree(*screen);
    root.Layout();

    ASSERT_NE(AccessibleInterface::ElementOf(details), nullptr);
    ASSERT_NE(AccessibleInterface::ElementOf(output), nullptr);
    EXPECT_EQ(AccessibleInterface::ElementOf(caption), nullptr);
    Orvane_AccessibilityManager::EnableAccessibility(true, false);
    root.SetFocus(&card);
    // The layer's name is still expected below, so focusing the card from code does not use it up;
    // it comes with the first key.
    Said();
    root.HandleKey(Key(SDLK_TAB));
    EXPECT_EQ(root.Focus(), &details);
    root.HandleKey(Key(SDLK_TAB));
    EXPECT_EQ(Said(), (std::vector<std::string>{"Title", "Details, button",
                                                "Makes 1 log every 4 seconds"}));
}

TEST_F(ReaderScene, AFocusTheToolkitOnlyKeptDoesNotPullTheReaderBack)
{
    // An element that is no widget (a place on a map) after the widgets.
    Orvane_BaseElement place(EAccessibleRole::Button);
    place.m_Text = "Lumberyard";
    // Joins the layer after its widgets, so it is the stop that follows Options.
    place.AttachTo(*AccessibleInterface::LayerOf(*screen));
    Orvane_AccessibilityManager::EnableAccessibility(true, false);
    root.SetFocus(options);
    root.HandleKey(Key(SDLK_TAB));
    EXPECT_EQ(Orvane_AccessibilityManager::GetFocusedElement(), &place);
    EXPECT_EQ(root.Focus(), options); // the toolkit has nothing to show for it
    Said();
    root.HandleKey(Key(SDLK_TAB));
    root.HandleKey(Key(SDLK_TAB));
    // The reader goes on from the place and wraps to the title. Had it started again from Options,
    // where the toolkit's focus stayed, the first text would have been Lumberyard.
    EXPECT_EQ(Said(), (std::vector<std::string>{"Hollowmere", "Play, button"}));

    // A focus the toolkit was given since the last key is where the next one starts.
    root.SetFocus(options);
    // The reader was on Play, so reaching the place in one step shows that it started from
    // Options.
    root.HandleKey(Key(SDLK_TAB));
    EXPECT_EQ(Orvane_AccessibilityManager::GetFocusedElement(), &place);
    // The place is a local and the layer outlives it, so it has to leave the layer before it is
    // destroyed.
    place.Detach();
}

} // namespace
} // namespace ui
