/*
 * Tests speech from language names and the environment's choice down to the sound an AudioMixer
 * plays. EspeakVoice turns text into samples, EspeakSpeech plays them through the mixer, and
 * CreateSpeech picks a backend, falling back to another when the chosen one cannot be had.
 * Environment variables steer part of this and belong to the whole process, so ScopedEnv sets them
 * before the code under test runs. Tests that need voice data or a sound device skip where the
 * machine has none.
 */
#include "engine/NumberFormat.h"
#include "engine/testing/LogCapture.h"
#include "platform/audio/AudioMixer.h"
#include "platform/speech/EspeakSpeech.h"
#include "platform/speech/Speech.h"
#include "platform/speech/SpeechDispatcherSpeech.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        // Copied before the change below, because the pointer from getenv may no longer hold the
        // old value after setenv or unsetenv.
        if (const char* old = std::getenv(name)) {
            m_Old = old;
            m_HadOld = true;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_HadOld) {
            setenv(m_Name, m_Old.c_str(), 1);
        } else {
            unsetenv(m_Name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* m_Name;
    std::string m_Old;
    // Tells a variable that was unset from one set to an empty value: m_Old is empty for both, but
    // only the first must be unset again.
    bool m_HadOld = false;
};

TEST(SpeechLanguage, DictionaryNamesMapToIsoCodes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"English", "en"}, {"German", "de"}, {"Portoguese", "pt"},
        {"Chinese", "zh"}, {"Czech", "cs"},  {"Klingon", ""},
        {"", ""}};
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(engine::LanguageCode(name), code) << name;
    }
}

TEST(SpeechChoice, ReadFromTheEnvironment)
{
    const std::pair<const char*, platform::SpeechChoice> cases[] = {
        {"speechd", platform::SpeechChoice::SpeechDispatcher},
        {"espeak", platform::SpeechChoice::Espeak},
        {"log", platform::SpeechChoice::Log},
        {"nonsense", platform::SpeechChoice::Auto}};
    for (const auto& [value, choice] : cases) {
        // Destroyed at the end of each pass, so one value is gone before the next is set.
        ScopedEnv env("HM_SPEECH", value);
        EXPECT_EQ(platform::SpeechChoiceFromEnvironment(), choice) << value;
    }
    // A null value removes the variable, so the default is tested even where the developer has
    // HM_SPEECH set.
    ScopedEnv unset("HM_SPEECH", nullptr);
    EXPECT_EQ(platform::SpeechChoiceFromEnvironment(), platform::SpeechChoice::Auto);
}

TEST(LogSpeech, WritesEachText)
{
    engine::testing::LogCapture log;
    platform::LogSpeech speech;
    speech.Say("Play, button", false);
    EXPECT_TRUE(log.Contains("[Accessibility] Say: Play, button"));
    EXPECT_FALSE(speech.IsSpeaking());
}

TEST(EspeakVoice, SynthesisesAudibleSamples)
{
    auto voice = platform::EspeakVoice::Open();
    if (!voice) {
        GTEST_SKIP() << "espeak-ng has no voice data here";
    }
    EXPECT_GT(voice->SampleRate(), 8000);
    for (const char* code : {"en", "de"}) {
        // A language the machine lacks is passed over, so the other one is still checked.
        if (!voice->SetLanguage(code)) {
            continue;
        }
        const auto samples = voice->Synthesize("Play, button");
        // Well over a tenth of a second, and not silence.
        EXPECT_GT(samples.size(), static_cast<std::size_t>(voice->SampleRate() / 10)) << code;
        // Compares by distance from zero, since sound swings both ways: -3000 counts as louder
        // than 2000.
        const auto loudest = std::max_element(samples.begin(), samples.end(), [](auto a, auto b) {
            return std::abs(int{a}) < std::abs(int{b});
        });
        // Stops the test on an empty result, whose end iterator must not be dereferenced below;
        // the size check above lets the test go on.
        ASSERT_NE(loudest, samples.end());
        EXPECT_GT(std::abs(int{*loudest}), 1000) << code;
    }
    EXPECT_TRUE(voice->Synthesize("").empty());
    EXPECT_FALSE(voice->SetLanguage(""));
}

TEST(EspeakVoice, OnlyOneAtATime)
{
    auto first = platform::EspeakVoice::Open();
    if (!first) {
        GTEST_SKIP() << "espeak-ng has no voice data here";
    }
    EXPECT_EQ(platform::EspeakVoice::Open(), nullptr);
    first.reset();
    // This voice is a temporary that dies with the statement, so it does not block the next test's
    // Open.
    EXPECT_NE(platform::EspeakVoice::Open(), nullptr);
}

TEST(EspeakSpeech, PlaysUntilStopped)
{
    // Declared first and so destroyed last: the speech goes before the mixer it was given, and the
    // mixer before the driver setting.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto sound = platform::AudioMixer::Open();
    auto speech = sound ? platform::EspeakSpeech::Open(*sound) : nullptr;
    if (!speech) {
        GTEST_SKIP() << "no espeak-ng voice or audio device";
    }
    EXPECT_FALSE(speech->IsSpeaking());
    // Takes a dictionary name, where EspeakVoice::SetLanguage takes a code such as "de".
    speech->SetLanguage("German");
    speech->Say("Spielen, Schaltfläche", false);
    EXPECT_TRUE(speech->IsSpeaking());
    speech->Stop();
    EXPECT_FALSE(speech->IsSpeaking());
}

// The dummy driver opens one device only, as many real ones do: the game's sound holds it, and
// the voice is still heard, mixed into that same device to its end.
TEST(EspeakSpeech, SpeaksThroughTheGamesOneSoundDevice)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto sound = platform::AudioMixer::Open();
    // The voice opened here to probe for data closes again within the condition; held any longer,
    // it would keep CreateSpeech from opening its own.
    if (!sound || !platform::EspeakVoice::Open()) {
        GTEST_SKIP() << "no espeak-ng voice or audio device";
    }
    auto backend = platform::CreateSpeech(platform::SpeechChoice::Espeak, 1000ms, sound.get());
    // Another backend could come back from the fallback, and the checks below would then say
    // nothing about this voice.
    ASSERT_EQ(backend->Name(), "espeak-ng");
    // Both phrases add to the 88200 bytes (44100 * 2 * 2 / 2) that the mixer must exceed below.
    backend->Say("Play, button", false);
    backend->Say("Options, button", false);
    // A device that stalls fails the test after ten seconds instead of hanging it.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (backend->IsSpeaking() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_FALSE(backend->IsSpeaking()) << "the device never played the voice to its end";
    // Two short phrases: well over half a second of the device's own sound.
    EXPECT_GT(sound->VoiceBytesMixed(), 44100u * 2u * 2u / 2u);
    // The backend was given a plain pointer to the mixer, so it has to go first; the mixer must
    // then have no voice left playing.
    backend.reset();
    EXPECT_FALSE(sound->IsVoicePlaying());
}

TEST(SpeechChain, WithoutTheGamesSoundTheBundledVoiceIsNotTried)
{
    // Points at a socket that does not exist, so a daemon running on the developer's machine
    // cannot answer in place of the log.
    ScopedEnv address("SPEECHD_ADDRESS", "unix_socket:/nonexistent/hollowmere/speechd.sock");
    EXPECT_EQ(platform::CreateSpeech(platform::SpeechChoice::Espeak, 1000ms, nullptr)->Name(),
              "log");
}

TEST(SpeechDispatcher, AbsentDaemonFallsBackQuickly)
{
    ScopedEnv address("SPEECHD_ADDRESS", "unix_socket:/nonexistent/hollowmere/speechd.sock");
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(platform::SpeechDispatcherSpeech::Connect(1000ms), nullptr);
    auto backend = platform::CreateSpeech(platform::SpeechChoice::SpeechDispatcher, 1000ms);
    // Which fallback arrives depends on the machine, so the test asks only that there is one and
    // that it is not the daemon's.
    ASSERT_NE(backend, nullptr);
    EXPECT_NE(backend->Name(), "speech-dispatcher");
}

TEST(SpeechChain, LogIsTheLastResort)
{
    auto backend = platform::CreateSpeech(platform::SpeechChoice::Log);
    EXPECT_EQ(backend->Name(), "log");
    platform::InstalledSpeech installed(std::move(backend));
    engine::testing::LogCapture log;
    // Spoken through the engine's service, not the backend itself, which shows that the installed
    // speech is the one the game reaches.
    engine::Services::GetSpeech().Say("Options, button", false);
    EXPECT_TRUE(log.Contains("[Accessibility] Say: Options, button"));
}

} // namespace
