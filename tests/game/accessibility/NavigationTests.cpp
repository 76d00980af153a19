/*
 * Drives the screen reader through its public calls and checks what a scripted voice was told,
 * where the focus went and which callbacks ran. The fixture installs the voice and a preference
 * store before each test and resets the shared static state afterwards, so tests can't affect one
 * another. Screens are plain structs whose elements join a layer on construction and leave with it
 * on destruction, which makes opening and closing a window a matter of C++ scope. Tests that check
 * speech switch the reader on first; the rest check that keys, focus and ordering work without it.
 */
#include "ScriptedSpeech.h"
#include "accessibility/Orvane_AccessibilityManager.h"
#include "accessibility/Orvane_BaseElement_3D.h"
#include "core/Localization.h"
#include "engine/NumberFormat.h"
#include "engine/PreferenceStore.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using accessibility_test::ScriptedSpeech;
using Key = Orvane_AccessibilityManager::EKey;
using Manager = Orvane_AccessibilityManager;

// A fresh reader speaking into a scripted voice, a fresh store, and everything reset after.
class ReaderTest : public ::testing::Test {
protected:
    ReaderTest()
    {
        auto voice = std::make_unique<ScriptedSpeech>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr null.
        // Ownership goes to Services, so m_Voice must not be used after SetSpeech(nullptr).
        m_Voice = voice.get();
        engine::Services::SetSpeech(std::move(voice));
        engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
        Manager::ResetStatics();
    }
    // Language and number culture are process-wide and some tests change them, so they are put
    // back here even for tests that never touched them. The reader is reset first, while its voice
    // and store are still installed.
    ~ReaderTest() override
    {
        Manager::ResetStatics();
        Localization::Reset();
        engine::NumberFormat::SetCulture("en_US");
        engine::Services::SetSpeech(nullptr);
        engine::PreferenceStore::SetInstance(nullptr);
    }

    // Hands over the texts spoken since the last call and empties the record, so a test can check
    // one phase at a time.
    std::vector<std::string> TakeSaid()
    {
        auto said = std::move(m_Voice->said);
        // A moved-from vector is valid but its contents are unspecified; the clear guarantees that
        // the next phase starts empty.
        m_Voice->said.clear();
        return said;
    }

    ScriptedSpeech* m_Voice = nullptr;
};

// The title screen: a heading, a play and an options button; the options window holds a music
// switch, a volume slider and a close button.
struct TitleScreen {
    // The callbacks capture this, so a screen must stay where it was built and not be copied or
    // moved. The log belongs to the test and has to outlive the screen.
    explicit TitleScreen(std::vector<std::string>* log) : m_Log(log)
    {
        title.m_Text = "Hollowmere";
        title.m_Role = EAccessibleRole::Heading;
        play.m_Text = "Play";
        play.m_OnActivate = [this] { return Log("play"); };
        options.m_Text = "Options";
        options.m_OnActivate = [this] { return Log("options"); };
        // The order of attaching is the order in which Tab walks the elements: title, play,
        // options.
        for (auto* e : {&title, &play, &options}) {
            e->AttachTo(layer);
        }
    }
    // Returning true reports the activation as handled.
    bool Log(const char* what)
    {
        m_Log->push_back(what);
        return true;
    }

    std::vector<std::string>* m_Log;
    // Declared before the elements on purpose: members are destroyed in reverse order, so the
    // elements go while their layer still exists.
    Orvane_ElementLayer layer{"Title"};
    Orvane_BaseElement title{EAccessibleRole::Heading};
    Orvane_BaseElement play{EAccessibleRole::Button};
    Orvane_BaseElement options{EAccessibleRole::Button};
};

struct OptionsWindow {
    OptionsWindow()
    {
        music.m_Text = "Music";
        // Evaluated whenever the value is read, so after a toggle the reader gets the new state
        // without being told of it.
        music.m_ValueText = [this] { return musicOn ? "on" : "off"; };
        music.m_OnActivate = [this] {
            musicOn = !musicOn;
            return true;
        };
        volume.m_Text = "Volume";
        volume.m_ValueText = [this] { return std::to_string(level) + "%"; };
        // Moves ten points a step, held within 0 to 100, and returns whether the level changed.
        // From 90, one step up gives 100 and true; the next is clamped from 110 back to 100 and
        // gives false, which lets the arrow key move the focus instead.
        volume.m_OnAdjust = [this](int steps) {
            const int next = std::clamp(level + 10 * steps, 0, 100);
            const bool changed = next != level;
            level = next;
            return changed;
        };
        close.m_Text = "Close";
        for (auto* e : {&music, &volume, &close}) {
            e->AttachTo(layer);
        }
    }

    bool musicOn = true;
    // One step below the maximum, so a single Right reaches the end and a second one shows what
    // happens there.
    int level = 90;
    // The second argument makes the layer keep the focus: Tab cycles inside the window and doesn't
    // reach the title screen behind it.
    Orvane_ElementLayer layer{"Options", true};
    Orvane_BaseElement music{EAccessibleRole::Toggle};
    Orvane_BaseElement volume{EAccessibleRole::Slider};
    Orvane_BaseElement close{EAccessibleRole::Button};
};

struct KeyPress {
    Key key;
    bool shift = false;
};

// One row of the key table: keys are pressed in order, spoken lists every text the voice must get,
// including the layer's name, and actions lists the title screen buttons that must fire.
struct NavCase {
    const char* name;
    bool withWindow;
    std::vector<KeyPress> keys;
    std::vector<std::string> spoken;
    std::vector<std::string> actions;
};

class KeyNavigationTest : public ReaderTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(KeyNavigationTest, SpeaksWhatTheKeysReach)
{
    const NavCase& c = GetParam();
    std::vector<std::string> actions;
    TitleScreen screen(&actions);
    std::unique_ptr<OptionsWindow> window;
    // Built after the title screen so that its layer is the newer one and takes the focus.
    if (c.withWindow) {
        window = std::make_unique<OptionsWindow>();
    }
    // The second argument is false to leave out the spoken "Screen reader on", which would
    // otherwise head every expected list.
    Manager::EnableAccessibility(true, false);
    for (const KeyPress& k : c.keys) {
        Manager::HandleKey(k.key, k.shift);
    }
    EXPECT_EQ(TakeSaid(), c.spoken);
    EXPECT_EQ(actions, c.actions);
}

// The layer's name comes once, before the first element read. With nothing focused, Tab starts at
// the first element and Shift+Tab at the last. Activating a plain button speaks nothing, while a
// switch reads just its new value. In the slider case Right lifts 90% to 100%, the second Right
// can't change it and moves on to Close, and Left on Close, which has no adjust handler, goes back
// to the slider, still at 100%.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNavigationTest,
    ::testing::Values(NavCase{"TabReadsFirstThenNext",
                              false,
                              {{Key::Tab}, {Key::Tab}, {Key::Tab}},
                              {"Title", "Hollowmere, heading", "Play, button", "Options, button"},
                              {}},
                      NavCase{"TabWrapsAround",
                              false,
                              {{Key::End}, {Key::Tab}},
                              {"Title", "Options, button", "Hollowmere, heading"},
                              {}},
                      NavCase{"ShiftTabGoesBack",
                              false,
                              {{Key::Tab, true}, {Key::Tab, true}},
                              {"Title", "Options, button", "Play, button"},
                              {}},
                      NavCase{"ArrowsMoveToo",
                              false,
                              {{Key::Down}, {Key::Down}, {Key::Up}, {Key::Right}},
                              {"Title", "Hollowmere, heading", "Play, button",
                               "Hollowmere, heading", "Play, button"},
                              {}},
                      NavCase{"EnterAndSpaceActivate",
                              false,
                              {{Key::Down}, {Key::Down}, {Key::Enter}, {Key::Down}, {Key::Space}},
                              {"Title", "Hollowmere, heading", "Play, button", "Options, button"},
                              {"play", "options"}},
                      NavCase{"EnterOnALabelDoesNothing",
                              false,
                              {{Key::Home}, {Key::Enter}},
                              {"Title", "Hollowmere, heading"},
                              {}},
                      NavCase{"WindowKeepsTheFocus",
                              true,
                              {{Key::Tab}, {Key::Tab}, {Key::Tab}, {Key::Tab}},
                              {"Options", "Music, switch, on", "Volume, slider, 90%",
                               "Close, button", "Music, switch, on"},
                              {}},
                      NavCase{"ToggleReadsItsNewState",
                              true,
                              {{Key::Tab}, {Key::Enter}},
                              {"Options", "Music, switch, on", "off"},
                              {}},
                      NavCase{"SliderAdjustsThenMovesAtItsEnd",
                              true,
                              {{Key::Tab}, {Key::Tab}, {Key::Right}, {Key::Right}, {Key::Left}},
                              {"Options", "Music, switch, on", "Volume, slider, 90%",
                               "Volume, slider, 100%", "Close, button", "Volume, slider, 100%"},
                              {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// With the reader off, Say is dropped but focus and activation go on: the first Tab passes over
// the heading to Play, the second reaches Options, and Enter fires it. SelectItem then moves the
// focus back to Play in silence.
TEST_F(ReaderTest, ReaderOffSpeaksNothingButTheKeyboardStillWorks)
{
    std::vector<std::string> actions;
    TitleScreen screen(&actions);
    Manager::Say("Hello");
    Manager::HandleKey(Key::Tab); // labels are skipped without the reader
    EXPECT_EQ(Manager::GetFocusedElement(), &screen.play);
    Manager::HandleKey(Key::Tab);
    Manager::HandleKey(Key::Enter);
    screen.play.SelectItem(false);
    // Runs an update before the check, so that a text merely waiting in the queue would have its
    // chance to come out.
    Manager::Update(1.0f);
    EXPECT_TRUE(TakeSaid().empty());
    EXPECT_EQ(actions, std::vector<std::string>{"options"});
    EXPECT_EQ(Manager::GetFocusedElement(), &screen.play);
}

// The inner block is the window's lifetime; leaving it destroys the layer and must give the focus
// back to the element that had it before.
TEST_F(ReaderTest, ClosingAWindowReturnsTheFocus)
{
    std::vector<std::string> actions;
    TitleScreen screen(&actions);
    Manager::EnableAccessibility(true, false);
    screen.options.SelectItem(false);
    {
        OptionsWindow window;
        Manager::HandleKey(Key::Tab);
        EXPECT_EQ(Manager::GetFocusedElement(), &window.music);
        // Drops what was said so far, so the final check sees just the speech caused by the
        // closing: the layer's name again, then the element.
        TakeSaid();
    }
    EXPECT_EQ(Manager::GetFocusedElement(), &screen.options);
    EXPECT_EQ(TakeSaid(), (std::vector<std::string>{"Title", "Options, button"}));
}

// The reader stays off here, so the handlers don't depend on it. When focus moves, the old element
// hears its loss before the new one hears its gain, and clearing the focus with null still reports
// the last loss.
TEST_F(ReaderTest, FocusHandlersHearGainAndLoss)
{
    std::vector<std::string> actions;
    TitleScreen screen(&actions);
    std::vector<std::string> changes;
    screen.play.m_OnFocusChanged = [&](bool f) { changes.push_back(f ? "play+" : "play-"); };
    screen.options.m_OnFocusChanged = [&](bool f) { changes.push_back(f ? "opt+" : "opt-"); };
    Manager::HandleKey(Key::Tab);
    Manager::HandleKey(Key::Tab);
    Manager::SetFocusSilently(nullptr);
    EXPECT_EQ(changes, (std::vector<std::string>{"play+", "play-", "opt+", "opt-"}));
}

// Selecting the element that already has the focus is silent unless forced. Three selections
// therefore give two readings, and the layer's name isn't repeated for the forced one.
TEST_F(ReaderTest, SelectItemRepeatsOnlyWhenForced)
{
    std::vector<std::string> actions;
    TitleScreen screen(&actions);
    Manager::EnableAccessibility(true, false);
    screen.title.SelectItem(false);
    screen.title.SelectItem(false);
    Manager::SelectElement(&screen.title, true);
    EXPECT_EQ(TakeSaid(),
              (std::vector<std::string>{"Title", "Hollowmere, heading", "Hollowmere, heading"}));
}

TEST_F(ReaderTest, BackAndGestureKeys)
{
    int backs = 0;
    int taps = 0;
    EXPECT_FALSE(Manager::HandleKey(Key::Escape)); // no back handler: the key stays unused
    // The pre-increment makes both handlers count their calls and return true, which HandleKey
    // passes on as "key used".
    Manager::SetBackHandler([&] { return ++backs > 0; });
    Manager::SetMagicTapHandler([&] { return ++taps > 0; });
    EXPECT_TRUE(Manager::HandleKey(Key::Escape));
    EXPECT_FALSE(Manager::HandleKey(Key::Backspace));
    EXPECT_FALSE(Manager::HandleKey(Key::Enter, false, true));
    // Backspace as back and Enter with the third argument set are ignored until gestures are
    // enabled, hence two backs (Escape, Backspace) and one tap.
    Manager::EnableMagicGestures(true);
    EXPECT_TRUE(Manager::HandleKey(Key::Backspace));
    EXPECT_TRUE(Manager::HandleKey(Key::Enter, false, true));
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(taps, 1);
}

TEST_F(ReaderTest, PositionOrderReadsRowsLeftToRight)
{
    Orvane_ElementLayer layer("", false, Orvane_ElementLayer::EOrder::Position);
    struct Spot {
        const char* text;
        float x, y;
    };
    // A, B and C have tops at 400, 395 and 402 and count as one row although they differ by a few
    // units; sorting strictly by y would give "BACD". They are attached as C, D, A, B, so attach
    // order can't pass by accident either.
    const Spot spots[] = {{"C", 300, 402}, {"D", 10, 800}, {"A", 10, 400}, {"B", 150, 395}};
    // Held by pointer so that an element's address stays the same while the vector grows.
    std::vector<std::unique_ptr<Orvane_BaseElement>> elements;
    for (const Spot& s : spots) {
        auto e = std::make_unique<Orvane_BaseElement>(EAccessibleRole::Button);
        e->m_Text = s.text;
        e->m_Bounds = {s.x, s.y, 100, 60};
        e->AttachTo(layer);
        elements.push_back(std::move(e));
    }
    std::string order;
    for (const auto* e : Manager::NavigableElements()) {
        order += e->m_Text;
    }
    EXPECT_EQ(order, "ABCD");
}

TEST_F(ReaderTest, TextsFromKeysWithPrefixAndDimmedControls)
{
    ASSERT_TRUE(Localization::LoadTableText("KEY,English,German\nGems,gems,Edelsteine\n",
                                            "test.csv", true));
    Orvane_BaseElement label;
    label.m_Text = "Gems";
    label.m_IsLocalizationKey = true;
    // A prefix containing {0} is a pattern that the text is put into; one without it, like "Neu: "
    // below, is simply set in front.
    label.m_Prefix = "{0} +2";
    EXPECT_EQ(label.Reading(), "gems +2");
    Localization::SetLanguage("German");
    label.m_Prefix = "Neu: ";
    EXPECT_EQ(label.Reading(), "Neu: Edelsteine");

    // "Farm" isn't marked as a key and is read as it stands, while the role and the unavailable
    // state follow the current language.
    AccessibleButton_3D button;
    button.m_Text = "Farm";
    button.m_Interactable = false;
    EXPECT_EQ(button.Reading(), "Farm, Schaltfläche, nicht verfügbar");
    bool shown = false;
    // The predicate is asked on each IsActive call, so changing the captured flag is enough.
    button.m_ReferenceObjectActive = [&] { return shown; };
    EXPECT_FALSE(button.IsActive());
    shown = true;
    EXPECT_TRUE(button.IsActive());
    EXPECT_EQ(button.GetElementType(), Orvane_BaseElement_3D::EButton);
}

TEST_F(ReaderTest, ModeIsStoredAndAnnounced)
{
    Manager::EnableAccessibility(true, true);
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt(Manager::kEnabledKey), 1);
    EXPECT_EQ(TakeSaid(), std::vector<std::string>{"Screen reader on"});
    // Clears the mode in memory but not in the store; LoadState then has to bring it back from the
    // stored 1.
    Manager::ResetStatics();
    EXPECT_FALSE(Manager::IsEnabled());
    Manager::LoadState();
    EXPECT_TRUE(Manager::IsEnabled());
    Manager::EnableAccessibility(false, false);
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt(Manager::kEnabledKey), 0);
}

TEST_F(ReaderTest, ScreenChangeSilencesElementsButNotRewards)
{
    // The voice keeps speaking its first text, so later ones stay in the queue where they can be
    // inspected.
    m_Voice->holding = true;
    Manager::EnableAccessibility(true, false);
    Manager::Say("You gained 5 gems", false);
    Manager::Say("Gold, 120");
    Manager::Say("");
    EXPECT_EQ(Manager::Queue().Current()->m_Text, "You gained 5 gems");
    // App texts are not element speech: the empty text leaves the queued one too.
    EXPECT_EQ(Manager::Queue().Waiting().size(), 1u);
}

struct NumberCase {
    const char* culture;
    std::uint64_t value;
    const char* text;
};

class NumberTextTest : public ReaderTest, public ::testing::WithParamInterface<NumberCase> {};

// The fixture's destructor puts the culture back to en_US after each case.
TEST_P(NumberTextTest, GroupsInTheCulture)
{
    engine::NumberFormat::SetCulture(GetParam().culture);
    EXPECT_EQ(Manager::FormatNumberToCurrentLocale(GetParam().value), GetParam().text);
}

// The longest en_US value is the largest 64-bit unsigned number. 9007199254740993 is 2^53 + 1,
// which a double can't hold, so formatting by way of floating point would end in 992.
INSTANTIATE_TEST_SUITE_P(
    Cultures, NumberTextTest,
    ::testing::Values(NumberCase{"en_US", 0, "0"}, NumberCase{"en_US", 1234567, "1,234,567"},
                      NumberCase{"de_DE", 1234567, "1.234.567"},
                      NumberCase{"en_US", 18446744073709551615ull, "18,446,744,073,709,551,615"},
                      NumberCase{"de_DE", 9007199254740993ull, "9.007.199.254.740.993"}));

} // namespace
