/*
 * These tests drive the queue with a scripted voice that holds each text until told to finish, so
 * what is being spoken and what waits can be checked at a chosen moment. The parameterised test
 * puts one text in the voice and others behind it, adds a new one with an interrupt mask, and
 * compares what was cut and what is left. The remaining tests fix the mask values, the speaking
 * order with a timed pause, and the effect of clearing.
 */
#include "ScriptedSpeech.h"
#include "accessibility/Orvane_AudioQueue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using accessibility_test::ScriptedSpeech;
using Type = Orvane_AudioQueue::EAudioType;
using Interrupt = Orvane_AudioQueue::EInterrupt;

TEST(AudioQueueTest, MasksHaveTheirBits)
{
    EXPECT_EQ(static_cast<unsigned>(Interrupt::None), 0u);
    // 79 is 64 + 8 + 4 + 2 + 1, while 127 sets all seven low bits, so All adds exactly 16 and 32
    // to Elements.
    EXPECT_EQ(static_cast<unsigned>(Interrupt::Elements), 79u);
    EXPECT_EQ(static_cast<unsigned>(Interrupt::All), 127u);
    const unsigned elements =
        static_cast<unsigned>(Type::Pause) | static_cast<unsigned>(Type::Element_Text) |
        static_cast<unsigned>(Type::Element_Type) | static_cast<unsigned>(Type::Element_Hint) |
        static_cast<unsigned>(Type::Skippable);
    EXPECT_EQ(elements, static_cast<unsigned>(Interrupt::Elements));
}

struct Queued {
    std::string text;
    Type type;
    bool canBeInterrupted;
};

struct MaskCase {
    const char* name;
    Queued current;              // being spoken when the new text arrives
    std::vector<Queued> waiting; // queued behind it
    Interrupt mask;
    std::string newText;
    // True when the new text's arrival must end the current speech.
    bool currentCut;
    // In queue order. When the current text is cut, its successor counts here as the first entry
    // although it is already being spoken.
    std::vector<std::string> waitingAfter; // texts still waiting, the new one included
};

class InterruptMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(InterruptMaskTest, CutsWhatTheMaskNames)
{
    const MaskCase& c = GetParam();
    ScriptedSpeech voice;
    // Without holding, the first text could finish before the others are queued, and there would
    // be nothing to interrupt.
    voice.holding = true;
    Orvane_AudioQueue queue(&voice);
    // Mask None keeps the setup from cutting anything, whatever the types are.
    queue.Add({c.current.text, c.current.type, c.current.canBeInterrupted}, Interrupt::None);
    for (const Queued& q : c.waiting) {
        queue.Add({q.text, q.type, q.canBeInterrupted}, Interrupt::None);
    }
    // Confirms the starting point: only the current text has reached the voice, and the rest are
    // behind it.
    ASSERT_EQ(voice.said, std::vector<std::string>{c.current.text});

    queue.Add({c.newText, Type::App, true}, c.mask);

    std::vector<std::string> waiting;
    for (const auto& item : queue.Waiting()) {
        waiting.push_back(item.m_Text);
    }
    if (c.currentCut) {
        // The next text takes over at once and tells the voice to drop the old one.
        if (c.waitingAfter.empty() && c.newText.empty()) {
            EXPECT_FALSE(queue.Current().has_value());
            EXPECT_EQ(voice.stops, 1);
        } else {
            // Two texts said means the old one and its successor. In WaitingUninterruptibleKept
            // that is "Reward", not the new "Sold", which still waits.
            ASSERT_EQ(voice.said.size(), 2u);
            EXPECT_TRUE(voice.interrupts.back());
            // An assertion rather than an expectation, because Current() is dereferenced below.
            ASSERT_TRUE(queue.Current().has_value());
            // What took over is no longer waiting.
            waiting.insert(waiting.begin(), queue.Current()->m_Text);
        }
    } else {
        ASSERT_TRUE(queue.Current().has_value());
        EXPECT_EQ(queue.Current()->m_Text, c.current.text);
        // Nothing further may reach the voice while the current text goes on.
        EXPECT_EQ(voice.said.size(), 1u);
    }
    EXPECT_EQ(waiting, c.waitingAfter);
}

const Queued kElement{"Play, button", Type::Element_Text, true};
const Queued kApp{"You gained 5 gems", Type::App, true};
// Same type as kApp, so under mask All only the false flag decides that it survives.
const Queued kReward{"Reward", Type::App, false};

// The last argument names each test after its case; GoogleTest needs these names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Masks, InterruptMaskTest,
    ::testing::Values(
        MaskCase{"NoneQueuesBehind", kElement, {}, Interrupt::None, "Sold", false, {"Sold"}},
        MaskCase{
            "ElementsCutsElementSpeech", kElement, {}, Interrupt::Elements, "Sold", true, {"Sold"}},
        MaskCase{"ElementsSparesAppTexts", kApp, {}, Interrupt::Elements, "Sold", false, {"Sold"}},
        MaskCase{"AllCutsAppTexts", kApp, {}, Interrupt::All, "Sold", true, {"Sold"}},
        MaskCase{
            "UninterruptibleSurvivesAll", kReward, {}, Interrupt::All, "Sold", false, {"Sold"}},
        MaskCase{"WaitingElementsDropped",
                 kApp,
                 {{"Hint", Type::Element_Hint, true}, {"Gold", Type::Element_Text, true}},
                 Interrupt::Elements,
                 "Sold",
                 false,
                 {"Sold"}},
        MaskCase{"WaitingUninterruptibleKept",
                 kElement,
                 {{"Reward", Type::Element_Text, false}, {"Skip me", Type::Skippable, true}},
                 Interrupt::Elements,
                 "Sold",
                 true,
                 {"Reward", "Sold"}},
        MaskCase{"ContainerNamesSurviveElements",
                 kApp,
                 {{"Options", Type::Container_Name, true}},
                 Interrupt::Elements,
                 "Sold",
                 false,
                 {"Options", "Sold"}},
        MaskCase{"EmptyTextOnlySilences",
                 kElement,
                 {{"Gold", Type::Element_Text, true}},
                 Interrupt::Elements,
                 "",
                 true,
                 {}},
        MaskCase{"EmptyTextSparesApp", kApp, {}, Interrupt::Elements, "", false, {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(AudioQueueTest, SpeaksInOrderAsTheVoiceFinishes)
{
    ScriptedSpeech voice;
    voice.holding = true;
    Orvane_AudioQueue queue(&voice);
    queue.Add({"one", Type::App, true}, Interrupt::None);
    queue.Add({"two", Type::App, true}, Interrupt::None);
    queue.AddPause(0.5f);
    queue.Add({"three", Type::App, true}, Interrupt::None);
    // The voice is still holding "one", so this update must not start "two".
    queue.Update(0.1f);
    EXPECT_EQ(voice.said, (std::vector<std::string>{"one"}));
    voice.Finish();
    queue.Update(0.1f);
    EXPECT_EQ(voice.said, (std::vector<std::string>{"one", "two"}));
    voice.Finish();
    queue.Update(0.1f); // the pause starts
    // The pause lasts 0.5 seconds: 0.3 is too short, even with the 0.1 of the update that began
    // it, and the second 0.3 takes it past the end.
    queue.Update(0.3f);
    EXPECT_EQ(voice.said.size(), 2u);
    queue.Update(0.3f);
    EXPECT_EQ(voice.said, (std::vector<std::string>{"one", "two", "three"}));
    // Moving on after a finished text must not tell the voice to drop anything.
    EXPECT_FALSE(voice.interrupts.back());
}

TEST(AudioQueueTest, ClearStopsTheVoice)
{
    ScriptedSpeech voice;
    voice.holding = true;
    Orvane_AudioQueue queue(&voice);
    // Both texts refuse interruption, which shows that Clear ignores the flag.
    queue.Add({"one", Type::App, false}, Interrupt::None);
    queue.Add({"two", Type::App, false}, Interrupt::None);
    queue.Clear();
    EXPECT_TRUE(queue.IsIdle());
    // One stop is enough for two texts, since "two" never reached the voice.
    EXPECT_EQ(voice.stops, 1);
}

} // namespace
