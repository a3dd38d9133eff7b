// The platform as a whole: closing every part of it, the screen last.
#include "vexor/platform/platform.h"

#include "vexor/platform/display.h"
#include "vexor/platform/draw.h"
#include "vexor/platform/input.h"
#include "vexor/platform/save_file.h"
#include "vexor/platform/screen.h"
#include "vexor/platform/sound.h"
#include "vexor/platform/text.h"
#include "vexor/platform/textures.h"

void VxClose() {
    VxDisplayClose();
    VxFreeFonts();
    VxFreeTextures();
    VxFreeStage();
    VxCloseSound();
    VxScreenClose();
    VxResetInput();
    VxSetContentLanguage(OwnLanguage);
}
