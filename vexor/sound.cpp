// Sound: sounds with a fixed number of simultaneous copies, and one streamed music.
#include "vx_internal.h"

#include "settings.h"

#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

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

namespace {

// Sounds by handle - 1, and their count.
VxSound VxSounds[MaxSounds];
int VxSoundCount = 0;
// Mixer channels handed out to sounds so far.
int VxChannelsUsed = 0;
// When each channel last started (a counter of Snd_Play calls): the oldest is restarted.
uint64_t VxChannelStarted[MaxChannels];
uint64_t VxPlays = 0;
// The mixer volume (0..128) each channel was given by the game, before the player's volume.
int VxChannelVolume[MaxChannels];
// True once the mixer has an output (a device, or the dummy one when headless).
bool VxMixerOpen = false;
// The music playing or paused, or null.
Mix_Music* VxMusic = nullptr;
// The music the game asked for last and its loop flag (empty after Media_Stop): played again
// after a continued session's catch-up, which plays none.
char VxLastMusic[1024];
int32_t VxLastMusicLoop = 0;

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
    VxChannelVolume[channel] = mix_volume;
    Mix_Volume(channel, mix_volume * VxSet.soundVolume / 100);
}

} // namespace

void VxApplyVolumes() {
    if (!VxMixerOpen) return;
    Mix_VolumeMusic(MIX_MAX_VOLUME * VxSet.musicVolume / 100);
    for (int c = 0; c < VxChannelsUsed; ++c)
        if (Mix_Playing(c)) VxSetChannelVolume(c, VxChannelVolume[c]);
}

void VxPauseAudio(bool pause) {
    if (!VxMixerOpen) return;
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
    return handle >= 1 && handle <= VxSoundCount ? &VxSounds[handle - 1] : nullptr;
}

// The sound's name for the trace.
const char* VxSoundName(int32_t handle, char* buf, size_t size) {
    const VxSound* s = VxSoundOf(handle);
    if (s != nullptr) return s->name;
    std::snprintf(buf, size, "#%d", handle);
    return buf;
}

void VxStopMusic() {
    if (VxMusic == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(VxMusic);
    VxMusic = nullptr;
}

} // namespace

void VxCloseSound() {
    VxStopMusic();
    VxLastMusic[0] = '\0';
    if (VxMixerOpen) Mix_HaltChannel(-1);
    for (int i = 0; i < VxSoundCount; ++i)
        if (VxSounds[i].chunk != nullptr) Mix_FreeChunk(VxSounds[i].chunk);
    VxSoundCount = 0;
    VxChannelsUsed = 0;
    if (!VxMixerOpen) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    VxMixerOpen = false;
}

// ---------------------------------------------------------------------------------------------
// Entry points

VX_API void Snd_Init(void) {
    VxHashCall(VxTag("Snd_Init"));
    if (VxMixerOpen) return;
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
    VxMixerOpen = true;
    VxApplyVolumes();
}

VX_API int32_t Snd_LoadFromFile(const char* path, int32_t copies) {
    VxHashCall(VxTag("Snd_LoadFromFile"), path, copies);
    VxNoteContent(path);
    if (VxSoundCount >= MaxSounds) return 0;
    VxSound& s = VxSounds[VxSoundCount++];
    s = VxSound{};
    std::snprintf(s.name, sizeof s.name, "%s", path != nullptr ? path : "");
    int want = copies < 1 ? 1 : copies > MaxCopies ? MaxCopies : copies;
    if (MaxChannels - VxChannelsUsed < want) want = MaxChannels - VxChannelsUsed;
    s.firstChannel = VxChannelsUsed;
    s.copies = want;
    VxChannelsUsed += want;
    if (VxMixerOpen && path != nullptr && want > 0) {
        char file[1024];
        VxPlatformPath(path, file, sizeof file);
        s.chunk = Mix_LoadWAV(file);
    }
    return VxSoundCount;
}

VX_API void Snd_Play(int32_t sound, int32_t pan, int32_t volume, int32_t frequency, int32_t loop) {
    VxHashCall(VxTag("Snd_Play"), sound, pan, volume, frequency, loop);
    char buf[64], args[400];
    std::snprintf(args, sizeof args, "%s %d %d %d %d", VxSoundName(sound, buf, sizeof buf), pan,
                  volume, frequency, loop);
    VxTrace("Snd_Play", args);
    VxSound* s = VxSoundOf(sound);
    if (s == nullptr || s->chunk == nullptr || VxCatchingUp) return;
    // A free instance, or else the one that started longest ago.
    int channel = s->firstChannel;
    for (int c = s->firstChannel; c < s->firstChannel + s->copies; ++c) {
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
        if (VxChannelStarted[c] < VxChannelStarted[channel]) channel = c;
    }
    Mix_HaltChannel(channel);
    VxSetChannelVolume(channel, VxMixVolume(volume));
    VxPan(channel, pan);
    Mix_PlayChannel(channel, s->chunk, loop != 0 ? -1 : 0);
    VxChannelStarted[channel] = ++VxPlays;
}

VX_API void Snd_ChangeParam(int32_t sound, int32_t instance, int32_t pan, int32_t volume,
                            int32_t frequency) {
    VxHashCall(VxTag("Snd_ChangeParam"), sound, instance, pan, volume, frequency);
    char buf[64], args[400];
    std::snprintf(args, sizeof args, "%s %d %d %d %d", VxSoundName(sound, buf, sizeof buf),
                  instance, pan, volume, frequency);
    VxTrace("Snd_ChangeParam", args);
    VxSound* s = VxSoundOf(sound);
    if (s == nullptr || s->chunk == nullptr) return;
    for (int i = 0; i < s->copies; ++i) {
        int c = s->firstChannel + i;
        if ((instance != 0 && instance != i + 1) || !Mix_Playing(c)) continue;
        VxSetChannelVolume(c, VxMixVolume(volume));
        VxPan(c, pan);
    }
}

VX_API void Snd_Stop(int32_t sound) {
    VxHashCall(VxTag("Snd_Stop"), sound);
    char buf[64];
    VxTrace("Snd_Stop", VxSoundName(sound, buf, sizeof buf));
    VxSound* s = VxSoundOf(sound);
    if (s == nullptr || s->chunk == nullptr) return;
    for (int c = s->firstChannel; c < s->firstChannel + s->copies; ++c)
        Mix_HaltChannel(c);
}

VX_API void Media_Play(const char* path, int32_t loop) {
    VxHashCall(VxTag("Media_Play"), path, loop);
    VxNoteContent(path);
    char args[1100];
    std::snprintf(args, sizeof args, "%s %d", path != nullptr ? path : "", loop);
    VxTrace("Media_Play", args);
    VxStopMusic();
    std::snprintf(VxLastMusic, sizeof VxLastMusic, "%s", path != nullptr ? path : "");
    VxLastMusicLoop = loop;
    if (!VxMixerOpen || path == nullptr || VxCatchingUp) return;
    char file[1024];
    VxPlatformPath(path, file, sizeof file);
    VxMusic = Mix_LoadMUS(file);
    // A missing or unreadable file leaves silence.
    if (VxMusic != nullptr) Mix_PlayMusic(VxMusic, loop != 0 ? -1 : 0);
}

VX_API void Media_Stop(void) {
    VxHashCall(VxTag("Media_Stop"));
    VxTrace("Media_Stop", "");
    VxStopMusic();
    VxLastMusic[0] = '\0';
}

void VxResumeMusic() {
    VxStopMusic();
    if (!VxMixerOpen || VxLastMusic[0] == '\0') return;
    char file[1024];
    VxPlatformPath(VxLastMusic, file, sizeof file);
    VxMusic = Mix_LoadMUS(file);
    if (VxMusic != nullptr) Mix_PlayMusic(VxMusic, VxLastMusicLoop != 0 ? -1 : 0);
}
