// Files: the game's paths in this platform's form, the content as the run's language finds it,
// the folder of the player's files, and replacing a player's file (settings, screenshots, the
// running session) so that it is never left half written: the new bytes go to a temporary file
// beside it, reach the disk, and only then take the old file's name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#pragma GCC visibility push(hidden)

// The name of the player's settings file; one standing beside the executable makes the game
// portable: the player's files are kept beside it.
constexpr const char* SettingsName = "settings.ini";

// Converts a game path (backslashes allowed) into this platform's form in `out`.
void VxPlatformPath(const char* path, char* out, size_t size);

// The game's own language, whose content is Data/ itself.
constexpr const char* OwnLanguage = "ru";
// True for a language code: exactly two lowercase letters (it goes into a path).
bool VxLanguageCode(const char* code);
// The language of the run's content: files under Data/ are looked up under Data/Lang/<code>/
// first. A code that is not a language code gives the game's own; "ru" when VE_Init begins.
void VxSetContentLanguage(const char* code);
const char* VxContentLanguage();
// The file a game path of the content names in the run's language, in the game's form: for a
// path under Data/ (or Data\) and a language other than "ru", the same path under
// Data/Lang/<code>/ when a file stands there; else the path itself.
std::string VxLanguageFile(const char* path);
// VxPlatformPath of VxLanguageFile: the file to open for a path of the game's content.
void VxContentPath(const char* path, char* out, size_t size);
// The folder for the player's files (settings, the running session, screenshots): beside the
// executable when a settings file stands there (portable mode), else the platform's per-user
// data folder; empty when neither is known. Ends with the separator.
std::string VxPickFolder();

// Writes `size` bytes of `data` as the whole of the file at `path`: a temporary file beside
// it is written, flushed and synced, then renamed over the old one. On any failure (a full
// disk, a read-only folder, a name taken by a folder) the old file stays exactly as it was,
// the temporary file is removed, one line on standard error says what failed, and the result
// is false. A read-only file is never replaced (the same line, false). A new file gets the usual
// mode for the user's files; a replaced one keeps its own.
bool VxReplaceFile(const std::string& path, const void* data, size_t size);
// Flushes an open file and writes it through to the disk; false when the system says its bytes
// are not there.
bool VxSyncFile(FILE* f);
// Puts the finished file `from` in the place of `to` in one step, the folder's entry written
// through too: `to` is the old file whole or the new one whole whenever the game or the machine
// stops. False when the system refuses; `from` then stays where it was.
bool VxMoveOver(const std::string& from, const std::string& to);
// Copies the file `from` whole over `to` through VxReplaceFile; false when either fails.
bool VxCopyFile(const std::string& from, const std::string& to);
// After a file of the player's reached the disk (synced, or put in place): in a web browser,
// whose disk is the page's memory, the page is asked to keep the player's folder in the
// browser's storage now; elsewhere the disk has it already and nothing is done.
void VxKeepPlayerFiles();
// The folder for the player's screenshots, ending with the separator: the player's folder; in a
// web browser a folder of the page's memory, each picture handed over as a download.
std::string VxShotsFolder(const std::string& player_folder);
// Hands the file at `path` to the player as a download, in a web browser (true); elsewhere
// there is no such thing (false), and the file stays where it is.
bool VxOfferDownload(const std::string& path);
// True when a file stands at `path` that is read-only: not writable for us, or its owner took
// the write permission away.
bool VxReadOnlyFile(const std::string& path);

#pragma GCC visibility pop
