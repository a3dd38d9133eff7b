// The game's fixed texts in the player's language: the built-in ones, each replaced by its
// key's value in the section [Texts] of Data/Lang/<code>/texts.ini where the key is there ("|"
// starts a new line, as in the story). A missing folder, file or key leaves the built-in text,
// and nothing is told; in the game's own language no file is read.
#pragma once

#include <string>

// Puts the built-in fixed texts back into Texts, then reads GameLanguage's texts.ini under the
// Data directory dataDir over them, key by key. Called by LoadContent with "Data", after
// AskLanguage.
void LoadFixedTexts(const std::string& dataDir);
