// Content loading: every asset of the game, in one fixed order, when the engine asks for it.
#include "loading.h"

#include "engine/vexor.h"
#include "game/u_game.h"
#include "gui/vexorgui.h"
#include "language.h"
#include "level.h"
#include "story.h"
#include "texts.h"

#include <iterator>

namespace {

// The handle of each sound of ContentFiles, from Death to InWater; the drop sounds are
// numbered from 1.
int32_t* const SoundHandles[] = {
    &SndDeath, &SndOo,      &SndDow,     &SndTheGame, &SndJump,    &SndHhh,   &SndEfforts,
    &SndExplo, &SndPong[1], &SndPong[2], &SndPong[3], &SndPong[4], &SndWater, &SndInWater,
};
static_assert(std::size(SoundHandles) == ContentFile::InWater - ContentFile::Death + 1);

} // namespace

void LoadContent() {
    namespace F = ContentFile;
    // The player's language, once, and its fixed texts.
    AskLanguage();
    LoadFixedTexts("Data");
    // The GUI, which also starts the sound system.
    GUI_Init("Data/Gui");
    // Textures.
    TexCursor = Tex_LoadFromFile(ContentFiles[F::Cursor].Path, -1, 0);
    TexShow = Tex_LoadFromFile(ContentFiles[F::Show].Path, -1, 0);
    // The game font: its picture, then its description.
    GameFont = Text_LoadFontFromFile(ContentFiles[F::FontPicture].Path,
                                     ContentFiles[F::FontInfo].Path, 0, GameFontFlags);
    // Sounds, each with its copies: two, and eight of the splash.
    for (int f = F::Death; f <= F::InWater; ++f)
        *SoundHandles[f - F::Death] =
            Snd_LoadFromFile(ContentFiles[f].Path, ContentFiles[f].Copies);
    // The story, then the level.
    LoadStory("story");
    LoadLevel("level");
}
