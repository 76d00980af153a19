/*
 * Checks that the sound player obeys the two sound switches and that each switch is stored as 1 or
 * 0. The tests flip a switch through OptionsMenu, then read the result back from the player, the
 * GameAudio flags and the stored integers. Flags, store and player instance are reached
 * statically, so the fixture resets the first two around every test and a player lives only inside
 * its test's scope.
 */
#include "ui/SoundPlayer.h"

#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "options/GameAudio.h"
#include "options/OptionsMenu.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A fresh store and switchboard; the dummy audio driver stands in for a sound card.
class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest()
    {
        // The 1 overwrites a driver already set in the environment. This must come before a test
        // opens the mixer, because SDL picks its driver when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
        ::GameAudio::ResetStatics();
    }
    ~SoundPlayerTest() override
    {
        OptionsMenu::ResetStatics();
        Localization::Reset();
        engine::PreferenceStore::SetInstance(nullptr);
    }
    static engine::PreferenceStore& Store() { return engine::PreferenceStore::Instance(); }
};

TEST_F(SoundPlayerTest, EffectsFollowTheirSwitchAndItIsStored)
{
    ui::SoundPlayer audio(platform::AudioMixer::Open());
    EXPECT_EQ(ui::SoundPlayer::Instance(), &audio);
    // The result goes unchecked because the mixer may be null here; the count below rises either
    // way.
    audio.PlayEffect("tap");
    OptionsMenu::SetSFXEnabled(false);
    EXPECT_FALSE(audio.PlayEffect("coin"));
    EXPECT_EQ(audio.EffectsPlayed(), 1);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Store().GetInt("Option_SFXEnabled", -1), 0);
    // Music is a switch of its own.
    EXPECT_TRUE(::GameAudio::m_MusicEnabled);
    OptionsMenu::SetSFXEnabled(true);
    EXPECT_EQ(Store().GetInt("Option_SFXEnabled", -1), 1);
    audio.PlayEffect("sale");
    EXPECT_EQ(audio.EffectsPlayed(), 2);
}

TEST_F(SoundPlayerTest, MusicPausesAndResumesWithItsSwitch)
{
    auto mixer = platform::AudioMixer::Open();
    if (!mixer) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    // The player takes the mixer over, so the null check has to come first.
    ui::SoundPlayer audio(std::move(mixer));
    audio.SetMusicTrack(ui::SoundPlayer::DefaultSoundsFolder() / "level_up.wav");
    EXPECT_TRUE(audio.IsMusicPlaying());
    OptionsMenu::SetMusicEnabled(false);
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(Store().GetInt("Option_MusicEnabled", -1), 0);
    EXPECT_TRUE(::GameAudio::m_SFXEnabled);
    OptionsMenu::SetMusicEnabled(true);
    EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(SoundPlayerTest, StoredSwitchesAreOnOnlyWhenExactlyOne)
{
    const struct {
        int stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        Store().SetInt("Option_MusicEnabled", c.stored);
        Store().SetInt("Option_SFXEnabled", c.stored);
        OptionsMenu::LoadOptions();
        EXPECT_EQ(::GameAudio::m_MusicEnabled, c.on) << c.stored;
        EXPECT_EQ(::GameAudio::m_SFXEnabled, c.on) << c.stored;
    }
    // The last case left both flags false, so true below can only come from loading with the keys
    // absent.
    Store().DeleteAll();
    OptionsMenu::LoadOptions();
    EXPECT_TRUE(::GameAudio::m_MusicEnabled);
    EXPECT_TRUE(::GameAudio::m_SFXEnabled);
}

TEST_F(SoundPlayerTest, SilentWithoutADevice)
{
    {
        ui::SoundPlayer audio(nullptr);
        EXPECT_FALSE(audio.PlayEffect("tap"));
        // The count covers effects the switch let through, heard or not.
        EXPECT_EQ(audio.EffectsPlayed(), 1);
        audio.SetMusicTrack("anything.ogg");
        EXPECT_FALSE(audio.IsMusicPlaying());
    }
    // Leaving the inner scope destroyed the player, which also clears the instance.
    EXPECT_EQ(ui::SoundPlayer::Instance(), nullptr);
}

} // namespace
