// Sound: sounds with a fixed number of simultaneous copies, one streamed music, the player's
// volumes.
#include "vexor/platform/sound.h"

#include "vexor/platform/save_file.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One loaded sound: `copies` mixer channels from `firstChannel` are its instances.
struct VxSound {
    char name[256];   // the path it was loaded from, as the game gave it (for the trace)
    Mix_Chunk* chunk; // null for a silent sound
    int firstChannel; // first of its mixer channels
    int copies;       // how many instances may play at once
};

// Largest number of sounds and of mixer channels; instances of one sound at most.
constexpr int MaxSounds = 512;
constexpr int MaxChannels = 512;
constexpr int MaxCopies = 32;
// Quietest volume, in hundredths of a decibel: silence.
constexpr int Silent = -10000;

// Everything the sound keeps.
struct SoundState {
    // Sounds by handle - 1, and their count.
    VxSound sounds[MaxSounds] = {};
    int soundCount = 0;
    // Mixer channels handed out to sounds so far.
    int channelsUsed = 0;
    // When each channel last started (a counter of plays): the oldest is restarted.
    uint64_t channelStarted[MaxChannels] = {};
    uint64_t plays = 0;
    // The mixer volume (0..128) each channel was given by the game, before the player's volume.
    int channelVolume[MaxChannels] = {};
    // True once the mixer has an output (a device, or the dummy one when headless).
    bool mixerOpen = false;
    // The music playing or paused, or null.
    Mix_Music* music = nullptr;
    // The music the game asked for last and its loop flag (empty after Media_Stop): played again
    // after a continued session's catch-up, which plays none.
    char lastMusic[1024] = "";
    int32_t lastMusicLoop = 0;
    // The player's volumes, percent.
    int musicVolume = 100, soundVolume = 100;
};
SoundState Sound;

} // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

namespace {

// Hundredths of a decibel to the mixer's 0..128.
int VxMixVolume(int32_t volume) {
    if (volume >= 0) return MIX_MAX_VOLUME;
    if (volume <= Silent) return 0;
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::pow(10.0, volume / 2000.0)));
}

// Pan in hundredths of a decibel: below 0 the right side is quieter, above 0 the left.
void VxPan(int channel, int32_t pan) {
    auto side = [](int32_t cut) {
        return cut <= Silent ? 0
                             : static_cast<int>(std::lround(255 * std::pow(10.0, cut / 2000.0)));
    };
    int left = pan > 0 ? side(-pan) : 255, right = pan < 0 ? side(pan) : 255;
    Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
}

// Gives a channel the game's volume scaled by the player's sound volume.
void VxSetChannelVolume(int channel, int mix_volume) {
    Sound.channelVolume[channel] = mix_volume;
    Mix_Volume(channel, mix_volume * Sound.soundVolume / 100);
}

// Applies the player's volumes to the mixer, to what plays now too.
void ApplyVolumes() {
    if (!Sound.mixerOpen) return;
    Mix_VolumeMusic(MIX_MAX_VOLUME * Sound.musicVolume / 100);
    for (int c = 0; c < Sound.channelsUsed; ++c)
        if (Mix_Playing(c)) VxSetChannelVolume(c, Sound.channelVolume[c]);
}

} // namespace

void VxPauseAudio(bool pause) {
    if (!Sound.mixerOpen) return;
    if (pause) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

namespace {

VxSound* VxSoundOf(int32_t handle) {
    return handle >= 1 && handle <= Sound.soundCount ? &Sound.sounds[handle - 1] : nullptr;
}

void VxStopMusic() {
    if (Sound.music == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(Sound.music);
    Sound.music = nullptr;
}

} // namespace

const char* VxSoundName(int32_t handle, char* buf, size_t size) {
    const VxSound* s = VxSoundOf(handle);
    if (s != nullptr) return s->name;
    std::snprintf(buf, size, "#%d", handle);
    return buf;
}

void VxCloseSound() {
    VxStopMusic();
    Sound.lastMusic[0] = '\0';
    if (Sound.mixerOpen) Mix_HaltChannel(-1);
    for (int i = 0; i < Sound.soundCount; ++i)
        if (Sound.sounds[i].chunk != nullptr) Mix_FreeChunk(Sound.sounds[i].chunk);
    Sound.soundCount = 0;
    Sound.channelsUsed = 0;
    if (!Sound.mixerOpen) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Sound.mixerOpen = false;
}

// ---------------------------------------------------------------------------------------------
// Sounds and music

void VxSoundInit() {
    if (Sound.mixerOpen) return;
    const char* headless = std::getenv("VEXOR_HEADLESS");
    if (headless != nullptr && headless[0] != '\0' && std::strcmp(headless, "0") != 0)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "VEXOR: no sound: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(MaxChannels);
    Sound.mixerOpen = true;
    ApplyVolumes();
}

int32_t VxSoundLoad(const char* path, int32_t copies) {
    if (Sound.soundCount >= MaxSounds) return 0;
    VxSound& s = Sound.sounds[Sound.soundCount++];
    s = VxSound{};
    std::snprintf(s.name, sizeof s.name, "%s", path != nullptr ? path : "");
    int want = copies < 1 ? 1 : copies > MaxCopies ? MaxCopies : copies;
    if (MaxChannels - Sound.channelsUsed < want) want = MaxChannels - Sound.channelsUsed;
    s.firstChannel = Sound.channelsUsed;
    s.copies = want;
    Sound.channelsUsed += want;
    if (Sound.mixerOpen && path != nullptr && want > 0) {
        char file[1024];
        VxContentPath(path, file, sizeof file);
        s.chunk = Mix_LoadWAV(file);
    }
    return Sound.soundCount;
}

void VxSoundPlay(int32_t sound, int32_t pan, int32_t volume, int32_t loop) {
    VxSound* s = VxSoundOf(sound);
    if (s == nullptr || s->chunk == nullptr) return;
    // A free instance, or else the one that started longest ago.
    int channel = s->firstChannel;
    for (int c = s->firstChannel; c < s->firstChannel + s->copies; ++c) {
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
        if (Sound.channelStarted[c] < Sound.channelStarted[channel]) channel = c;
    }
    Mix_HaltChannel(channel);
    VxSetChannelVolume(channel, VxMixVolume(volume));
    VxPan(channel, pan);
    Mix_PlayChannel(channel, s->chunk, loop != 0 ? -1 : 0);
    Sound.channelStarted[channel] = ++Sound.plays;
}

void VxSoundChange(int32_t sound, int32_t instance, int32_t pan, int32_t volume) {
    VxSound* s = VxSoundOf(sound);
    if (s == nullptr || s->chunk == nullptr) return;
    for (int i = 0; i < s->copies; ++i) {
        int c = s->firstChannel + i;
        if ((instance != 0 && instance != i + 1) || !Mix_Playing(c)) continue;
        VxSetChannelVolume(c, VxMixVolume(volume));
        VxPan(c, pan);
    }
}

void VxSoundStop(int32_t sound) {
    VxSound* s = VxSoundOf(sound);
    if (s == nullptr || s->chunk == nullptr) return;
    for (int c = s->firstChannel; c < s->firstChannel + s->copies; ++c)
        Mix_HaltChannel(c);
}

void VxMusicPlay(const char* path, int32_t loop, bool audible) {
    VxStopMusic();
    std::snprintf(Sound.lastMusic, sizeof Sound.lastMusic, "%s", path != nullptr ? path : "");
    Sound.lastMusicLoop = loop;
    if (!Sound.mixerOpen || path == nullptr || !audible) return;
    char file[1024];
    VxContentPath(path, file, sizeof file);
    Sound.music = Mix_LoadMUS(file);
    // A missing or unreadable file leaves silence.
    if (Sound.music != nullptr) Mix_PlayMusic(Sound.music, loop != 0 ? -1 : 0);
}

void VxMusicStop() {
    VxStopMusic();
    Sound.lastMusic[0] = '\0';
}

void VxResumeMusic() {
    VxStopMusic();
    if (!Sound.mixerOpen || Sound.lastMusic[0] == '\0') return;
    char file[1024];
    VxContentPath(Sound.lastMusic, file, sizeof file);
    Sound.music = Mix_LoadMUS(file);
    if (Sound.music != nullptr) Mix_PlayMusic(Sound.music, Sound.lastMusicLoop != 0 ? -1 : 0);
}

void VxSoundVolumes(int music, int sound) {
    Sound.musicVolume = music;
    Sound.soundVolume = sound;
    ApplyVolumes();
}
