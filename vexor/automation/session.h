// Continue where the player left off: the running session is recorded into the player's folder
// as it goes; when the last session did not end by the game's own quit, it can be continued: its
// recording is replayed on the virtual clock, muted and undrawn, up to its last good second.
//
// Starting a session has two halves with the player's answer between them (the offer is the
// player layer's): VxSessionFind reads what there is to continue, VxSessionBegin acts on the
// answer.
#pragma once

#include <cstdint>

#pragma GCC visibility push(hidden)

// The player's answer to the offer to continue: continue, a new game that replaces the last
// session, keeping the last session for later (this game is not recorded), closing the window.
enum class VxAnswer { Continue, NewGame, Keep, Close };
// Why the last session cannot be continued (None: it can).
enum class VxSessionFault { None, Damaged, OtherVersion, OtherContent };
// What the session has to tell the player, for a note.
enum class VxSessionNews {
    None,
    SecondCopy,  // another copy of the game records the session: this one does not
    NotRecorded, // the last session was kept for later: this game is not recorded
    Diverged,    // the last session went otherwise from a second on: kept aside
    NotSaved,    // the session's recording could not be written: this game is not saved
};

// What VxSessionFind found.
struct VxSessionFound {
    bool ask;             // there is a session to offer (one to continue, or one that cannot be)
    int64_t good;         // its last good second, in loop ms (0: nothing to continue)
    VxSessionFault fault; // why it cannot be continued
    VxSessionNews news;   // a note for the player (SecondCopy: sessions are off for this run)
};
// When VE_Init begins: takes the folder's lock and reads the last session's recording. Sessions
// are off (nothing to ask, no recording) headless without VEXOR_SESSION_DIR, without a folder,
// or while another copy of the game holds the folder.
VxSessionFound VxSessionFind();
// The language the last session was played in, as its recording names it ("ru" for one that
// names none); a continued session plays on in it. Read by VxSessionFind.
const char* VxSessionLanguage();
// The answer when nobody is to be asked: VEXOR_CONTINUE=1 continues and =0 starts a new game (a
// session that cannot be continued is replaced by either); headless, nobody can answer: a new
// game. False when the player is to be asked.
bool VxSessionAnswerUnasked(VxSessionFault fault, VxAnswer* answer);
// Acts on the answer: records this session beside the last one (continuing it, or a new game),
// keeps the last one and records nothing, or leaves everything (Close). Returns the step at
// which the catch-up ends (0: a new game), or -1 for Close: the game is to end, the recording
// left as it was. `news` is set for a note (NotRecorded).
int64_t VxSessionBegin(const VxSessionFound& found, VxAnswer answer, VxSessionNews* news);

// True while the last session's recording is replayed to continue it: sound muted, frames
// not drawn (inline: every step and every sound asks).
extern const bool& VxCatchingUpView;
inline bool VxCatchingUp() {
    return VxCatchingUpView;
}
// At each step of the catch-up, before the timers: applies the session's input of step t.
void VxSessionInput(int64_t t);
// At a whole second of the catch-up: compares the calls with the session's; a difference ends
// the catch-up there.
void VxSessionCheck(int64_t t, uint64_t hash);
// Writes the session's recording through to the disk (each second).
void VxSessionSync();
// When the catch-up of a continued session ends at step t (or a new game's loop starts, t 0):
// the catch-up is over, and the recording made beside the last session takes its place, in one
// step. Returns the second the last session diverged at when it was kept aside (a note), or -1.
int64_t VxSessionCaughtUp(int64_t t);
// What the session has to tell the player since it was last asked (NotSaved: its recording
// could not be written, at the start, the end of the catch-up or a second of play), or None.
VxSessionNews VxSessionTakeNews();
// When the loop ends: closes the session's recording; after the game's own quit it is kept as
// the last session's, not offered again.
void VxSessionStop(bool quit_by_game);
// Draws the catch-up's progress bar on the screen and shows it.
void VxDrawProgress(int64_t done, int64_t total);

#pragma GCC visibility pop
