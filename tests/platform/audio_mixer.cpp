/*
 * Checks the game's sound files with SDL's own WAV loader, then plays them through the mixer on
 * SDL's dummy audio driver. The suite sets that driver before any test opens a mixer, and a test
 * skips itself if even then no device opens. Effects, music and voice are driven through the same
 * mixer type, and the voice test also asks SDL_mixer for the device's real format to work out how
 * much sound should have been mixed.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::filesystem::path kSounds = std::filesystem::path(HM_ASSETS_DIR) / "sounds";
// File names without their ending. The list feeds the file checks and is also the count
// LoadEffects has to return, so it must match what is loaded from the folder.
const char* const kEffects[] = {"tap", "coin", "sale", "error", "level_up", "chest", "boost"};

class SoundFileTest : public ::testing::TestWithParam<const char*> {};

// Every effect is 16-bit mono 44.1 kHz, short, audible without clipping, and starts and ends at
// silence so that it never clicks.
TEST_P(SoundFileTest, IsAShortCleanEffect)
{
    const auto file = kSounds / (std::string(GetParam()) + ".wav");
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &wav, &data, &bytes), nullptr) << SDL_GetError();
    const auto* samples = reinterpret_cast<const Sint16*>(data);
    // Two bytes per sample, which holds only for the 16-bit mono format checked just below. At
    // 44100 Hz the length limits then mean more than 1323 and fewer than 88200 samples.
    const std::size_t count = bytes / 2;
    EXPECT_EQ(wav.freq, 44100);
    EXPECT_EQ(wav.format, AUDIO_S16LSB);
    EXPECT_EQ(wav.channels, 1);
    const double seconds = static_cast<double>(count) / wav.freq;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 2.0);
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(int{samples[i]}));
    }
    // Multiplied before dividing, as 3 / 10 alone would be 0 in whole numbers. The peak has to lie
    // between 9830 and 31128.
    EXPECT_GT(peak, 32767 * 3 / 10);
    EXPECT_LT(peak, 32767 * 95 / 100);
    // Fatal, because the next lines read the first and last sample, and count - 1 would wrap
    // around for an empty file.
    ASSERT_GT(count, 2u);
    EXPECT_LT(std::abs(int{samples[0]}), 100);
    EXPECT_LT(std::abs(int{samples[count - 1]}), 100);
    SDL_FreeWAV(data);
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundFileTest, ::testing::ValuesIn(kEffects));

class AudioMixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(AudioMixerTest, PlaysLoadedEffectsByName)
{
    auto mixer = platform::AudioMixer::Open();
    if (!mixer) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    EXPECT_EQ(mixer->LoadEffects(kSounds), static_cast<int>(std::size(kEffects)));
    for (const char* name : kEffects) {
        EXPECT_TRUE(mixer->HasEffect(name)) << name;
    }
    EXPECT_TRUE(mixer->PlayEffect("coin", 0.5f));
    EXPECT_GE(mixer->PlayingEffects(), 1);
    mixer->StopEffects();
    EXPECT_EQ(mixer->PlayingEffects(), 0);
    EXPECT_FALSE(mixer->PlayEffect("no_such_sound"));
}

TEST_F(AudioMixerTest, MusicStartsPausesAndStops)
{
    auto mixer = platform::AudioMixer::Open();
    if (!mixer) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    EXPECT_FALSE(mixer->PlayMusic(kSounds / "missing.ogg"));
    // A sound effect serves as the music, so the test needs no file beyond those already checked.
    ASSERT_TRUE(mixer->PlayMusic(kSounds / "level_up.wav"));
    EXPECT_TRUE(mixer->IsMusicPlaying());
    // Paused music counts as not playing, though it can be resumed, unlike after StopMusic.
    mixer->PauseMusic(true);
    EXPECT_FALSE(mixer->IsMusicPlaying());
    mixer->PauseMusic(false);
    EXPECT_TRUE(mixer->IsMusicPlaying());
    mixer->StopMusic();
    EXPECT_FALSE(mixer->IsMusicPlaying());
}

// The voice arrives converted to the device's own format and rate, after what was waiting, and
// plays on while the effects are silenced.
TEST_F(AudioMixerTest, TheVoiceIsMixedIntoTheSameDeviceInItsFormat)
{
    auto mixer = platform::AudioMixer::Open();
    if (!mixer) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // A quarter of a second of a tone at half the device's rate, queued in two parts.
    const std::vector<std::int16_t> tone(static_cast<std::size_t>(rate / 8), 8000);
    EXPECT_TRUE(mixer->QueueVoice(tone, rate / 2));
    EXPECT_TRUE(mixer->QueueVoice(tone, rate / 2));
    EXPECT_TRUE(mixer->IsVoicePlaying());
    // Called while the voice is still queued: the byte count below comes out right only if none of
    // it was dropped.
    mixer->StopEffects();
    // The deadline ends the wait if the device never drains the queue, so the test fails instead
    // of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer->IsVoicePlaying() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(mixer->IsVoicePlaying());
    // One frame holds a sample for each channel, for example 2 * 16 / 8 = 4 bytes in 16-bit
    // stereo.
    const double frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8.0;
    // At a device rate of 44100, each part has 5512 samples and plays at 22050 Hz, so both last
    // half a second. Converted, that is about 22050 frames, with 441 allowed either way for
    // rounding and padding.
    EXPECT_NEAR(static_cast<double>(mixer->VoiceBytesMixed()) / frameBytes, rate / 2.0,
                rate / 100.0);

    EXPECT_TRUE(mixer->QueueVoice(tone, rate / 2));
    mixer->ClearVoice();
    EXPECT_FALSE(mixer->IsVoicePlaying());
    // An empty block is accepted as a success, so a caller need not filter it out.
    EXPECT_TRUE(mixer->QueueVoice({}, rate));
}

TEST_F(AudioMixerTest, AMissingFolderLoadsNothing)
{
    auto mixer = platform::AudioMixer::Open();
    if (!mixer) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    EXPECT_EQ(mixer->LoadEffects(kSounds / "nowhere"), 0);
}

} // namespace
