// The offer to continue the last session, shown before anything of the game runs, and the start
// of the session it decides.
#pragma once

#include "vexor/automation/session.h"

#include <cstdint>

#pragma GCC visibility push(hidden)

// Shows the offer to continue until the player chooses: Up/Down, Left/Right, Tab or the pad's
// d-pad move, Enter, Space or the pad's A take; a click takes the choice under the pointer;
// Esc and the pad's B take a new game; closing the window answers Close. For a session that
// cannot be continued it says why, in the player's language, and offers a new game or keeping
// the session for later (Esc and B keep it).
VxAnswer VxOffer(VxSessionFault fault = VxSessionFault::None);
// When VE_Init begins, after the notice: finds the last session's recording; when that session
// did not end by the game's quit and its recording is good, offers to continue it (or answers
// without asking: VEXOR_CONTINUE, headless). Then starts recording this session. Returns the
// step at which the catch-up ends (0: a new game), or -1 when the player closed the window at
// the offer: the game is to end, the recording left as it was.
int64_t VxSessionStart();

#pragma GCC visibility pop
