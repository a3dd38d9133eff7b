// Content loading: every asset of the game, in one fixed order, when the engine asks for it.
#include "loading.h"

#include "engine/vexor.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"
#include "level.h"
#include "story.h"

#include <string>

void LoadContent() {
    // The GUI, which also starts the sound system.
    GUI_Init("Data/Gui");
    // Textures.
    TexCursor = Tex_LoadFromFile("Data/Textures/Cursor.tga", -1, 0);
    TexShow = Tex_LoadFromFile("Data/Textures/Show.gif", -1, 0);
    // The game font: its picture, then its description.
    GameFont =
        Text_LoadFontFromFile("Data/Fonts/Font.tga", "Data/Fonts/FontInfo.vfi", 0, GameFontFlags);
    // Sounds, two copies each.
    SndDeath = Snd_LoadFromFile("Data/Sound/death.wav", 2);
    SndOo = Snd_LoadFromFile("Data/Sound/Oo.wav", 2);
    SndDow = Snd_LoadFromFile("Data/Sound/Dow.wav", 2);
    SndTheGame = Snd_LoadFromFile("Data/Sound/TheGame.wav", 2);
    SndJump = Snd_LoadFromFile("Data/Sound/Jump.wav", 2);
    SndHhh = Snd_LoadFromFile("Data/Sound/Hhh.wav", 2);
    SndEfforts = Snd_LoadFromFile("Data/Sound/Efforts.wav", 2);
    SndExplo = Snd_LoadFromFile("Data/Sound/Explo.wav", 2);
    // The four drop sounds, numbered from 1.
    for (int i = 1; i <= 4; ++i) {
        const std::string path = "Data/Sound/pong" + std::to_string(i) + ".wav";
        SndPong[i] = Snd_LoadFromFile(path.c_str(), 2);
    }
    // The splash, eight copies.
    SndWater = Snd_LoadFromFile("Data/Sound/Water.wav", 8);
    // The underwater sound.
    SndInWater = Snd_LoadFromFile("Data/Sound/inwater.wav", 2);
    // The story, then the level.
    LoadStory("story");
    LoadLevel("level");
}
