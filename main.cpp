// Velmora's entry: load the engine, hand it the game's procedures and run its loop.
#include "engine/vexor.h"
#include "game/startup.h"

int main() {
    LoadEngine("Data\\Engine\\VEXOR.dll");
    // Without the engine nothing can be drawn or played: the message has been shown.
    if (EngineModule == nullptr) return 1;
    RunEngine();
    return 0;
}
