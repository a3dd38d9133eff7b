// The game's shared variables and their reset.
#include "u_game.h"

#include "content/u_const.h"
#include "gui/vexorgui.h"

int32_t GameState = gsIntro;
float CamX = 0, CamY = 0;
int32_t CurrentMemory = -1;
int32_t NoticeTime = 0;
int32_t CheckpointZone = -1;
int32_t RewindTime = 0;
int32_t SequenceTime = 0;
float MemViewX = 0, MemViewY = 0;
int32_t MemTargetX = 0, MemTargetY = 0;
int32_t MemOpenTime = 0;
int32_t SelectedMemory = 0;
int32_t IntroCard = 0, IntroTicks = 0;

float PlayerX = 0, PlayerY = 0;
float PlayerSpeedY = 0;
int32_t JumpDelay = 0;
bool InWater = false;
int32_t WaterRegion = 0;
int32_t WaterTicks = 0;
bool FallCried = false;
float StartX = 0, StartY = 0;

int32_t ConversationHero = 0;
std::string ConversationText;

VexTexture* TexCursor = nullptr;
VexTexture* TexShow = nullptr;
VexTexture* TexBackdrop = nullptr;
VexTexture* TexLevel = nullptr;
VexFont* GameFont = nullptr;
int32_t SndDeath = 0, SndOo = 0, SndDow = 0, SndTheGame = 0, SndJump = 0, SndHhh = 0,
        SndEfforts = 0, SndExplo = 0;
int32_t SndPong[5] = {};
int32_t SndWater = 0, SndInWater = 0;

void ResetGame() {
    ResetContent();
    GUI_Reset();
    GameState = gsIntro;
    CamX = CamY = 0;
    CurrentMemory = -1;
    NoticeTime = 0;
    CheckpointZone = -1;
    RewindTime = 0;
    SequenceTime = 0;
    MemViewX = MemViewY = 0;
    MemTargetX = MemTargetY = 0;
    MemOpenTime = 0;
    SelectedMemory = 0;
    IntroCard = IntroTicks = 0;
    PlayerX = PlayerY = 0;
    PlayerSpeedY = 0;
    JumpDelay = 0;
    InWater = false;
    WaterRegion = 0;
    WaterTicks = 0;
    FallCried = false;
    StartX = StartY = 0;
    ConversationHero = 0;
    ConversationText.clear();
    TexCursor = TexShow = TexBackdrop = TexLevel = nullptr;
    GameFont = nullptr;
    SndDeath = SndOo = SndDow = SndTheGame = SndJump = SndHhh = SndEfforts = SndExplo = 0;
    for (int32_t& s : SndPong)
        s = 0;
    SndWater = SndInWater = 0;
}
