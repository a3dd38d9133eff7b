// The offer to continue the last session, shown before anything of the game runs, and the start
// of the session it decides.
#pragma once

#include "vexor/automation/session.h"

#include <cstdint>

#pragma GCC visibility push(hidden)

// Opens the offer to continue, which VxOfferPass then shows a pass at a time until the player
// chooses: Up/Down, Left/Right, Tab or the pad's d-pad move, Enter, Space or the pad's A take;
// a click takes the choice under the pointer; Esc and the pad's B take a new game; closing the
// window answers Close. For a session that cannot be continued it says why, in the player's
// language, and offers a new game or keeping the session for later (Esc and B keep it).
void VxOfferBegin(VxSessionFault fault = VxSessionFault::None);
// One pass of the offer: the input waiting taken, the offer drawn and shown. True once the
// player has chosen, with the choice in `answer`; the offer is then gone with what it loaded.
bool VxOfferPass(VxAnswer* answer);

// Starting the session, with the offer between its halves. When VE_Init begins, after the
// notice, VxSessionAsk finds the last session's recording; when that session did not end by
// the game's quit and its recording is good, it opens the offer to continue it (true), unless
// the answer is given without asking (VEXOR_CONTINUE, headless). VxSessionStart then acts on
// the answer and starts recording this session. It returns the step at which the catch-up ends
// (0: a new game), or -1 when the player closed the window at the offer: the game is to end,
// the recording left as it was.
bool VxSessionAsk();
// One pass of the offer VxSessionAsk opened; true once the player has chosen.
bool VxSessionOfferPass();
int64_t VxSessionStart();
#pragma GCC visibility pop
