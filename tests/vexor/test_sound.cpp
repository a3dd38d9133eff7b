// Sound: copies of a sound, volume, music, and files that are missing or broken.
#include "vexor_test.h"

#include <SDL_mixer.h>

// Checks sound effects and music by calling the engine's functions and then asking SDL_mixer what
// is really playing. The fixture starts the engine first and sound second, and each test writes
// its own small files into a test folder. Effects are loaded once and then driven through the
// returned handle, while music is started straight from a path.
class Sound : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Snd_Init();
    }
};

TEST_F(Sound, ALoadedSoundPlaysAtMostItsCopiesAndStopsEverywhere) {
    std::string dir = TestDir();
    WriteWav(dir + "/tone.wav", 3000);
    int32_t tone = Snd_LoadFromFile((dir + "/tone.wav").c_str(), 2);
    ASSERT_NE(tone, 0);
    // Mix_Playing(-1) counts busy channels over the whole mixer, so it must start at zero for the
    // later counts to be this tone's alone.
    ASSERT_EQ(Mix_Playing(-1), 0);
    Snd_Play(tone, 0, 0, 0, 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
    Snd_Play(tone, 0, -2000, 0, 0);
    Snd_Play(tone, 0, -10000, 0, 1); // a third play restarts the oldest
    EXPECT_EQ(Mix_Playing(-1), 2);
    Snd_ChangeParam(tone, 0, 0, -600, 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
    Snd_Stop(tone);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Sound, VolumeInHundredthsOfADecibel) {
    std::string dir = TestDir();
    WriteWav(dir + "/tone.wav", 3000);
    int32_t tone = Snd_LoadFromFile((dir + "/tone.wav").c_str(), 1);
    struct Case {
        int32_t volume;
        int lo, hi; // the mixer's 0..128
    };
    // Full volume is 128 and values above 0 are capped there. For example, -600 is -6 dB, a factor
    // of about 0.501, giving 64; -2000 gives 12.8, hence 12 or 13.
    const Case cases[] = {{0, 128, 128},   {500, 128, 128}, {-600, 63, 65},
                          {-2000, 12, 13}, {-10000, 0, 0},  {-99999, 0, 0}};
    for (const Case& c : cases) {
        Snd_Play(tone, 0, c.volume, 0, 0);
        int channel = -1;
        // The tone was loaded with one copy, so at most one channel is busy and the scan finds it.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) channel = ch;
        ASSERT_GE(channel, 0);
        int v = Mix_Volume(channel, -1);
        EXPECT_GE(v, c.lo) << c.volume;
        EXPECT_LE(v, c.hi) << c.volume;
    }
}

TEST_F(Sound, MissingAndBrokenFilesAreSilentAndHarmless) {
    std::string dir = TestDir();
    WriteBytes(dir + "/garbage.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    WriteBytes(dir + "/garbage.mp3", {0xFF, 0xFB, 0, 1, 2, 3, 4, 5});
    for (const std::string& path : {dir + "/none.wav", dir + "/garbage.wav"}) {
        int32_t s = Snd_LoadFromFile(path.c_str(), 3);
        // Even a failed load gives a nonzero handle, which the calls below must accept.
        EXPECT_NE(s, 0);
        Snd_Play(s, 0, 0, 0, 1);
        Snd_ChangeParam(s, 0, 0, -100, 0);
        Snd_Stop(s);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    for (int32_t never : {0, -1, 77777})
        Snd_Play(never, 0, 0, 0, 0), Snd_ChangeParam(never, 2, 0, 0, 0), Snd_Stop(never);
    Snd_LoadFromFile(nullptr, -5);
    for (const std::string& path : {dir + "/none.mp3", dir + "/garbage.mp3"}) {
        Media_Play(path.c_str(), 1);
        EXPECT_EQ(Mix_PlayingMusic(), 0) << path;
    }
    Media_Play(nullptr, 0);
    Media_Stop();
    Media_Stop();
}

TEST_F(Sound, MusicPlaysAndAMissingFileReplacesItWithSilence) {
    std::string dir = TestDir();
    WriteWav(dir + "/music.wav", 3000);
    Media_Play((dir + "/music.wav").c_str(), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The failed load must still end the track already playing.
    Media_Play((dir + "/none.mp3").c_str(), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    Media_Play((dir + "/music.wav").c_str(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Media_Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}
