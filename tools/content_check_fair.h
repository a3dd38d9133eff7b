// content_check's rules of a fair first play: places a first player cannot get past or out of
// without knowing more than the game shows him. The checker calls CheckFairPlay once, after
// the story and the level are loaded into the game's globals.
#pragma once

#include "content/bmp.h"

#include <string>

// How the checker reports: a finding (error or warning) at a place in the files, and the
// place of a section and key of the story file ("Other/story.ini [Mem_3] X1 (line 40)").
struct TFairReporter {
    void (*Report)(bool error, const std::string& where, const std::string& text);
    std::string (*Where)(const std::string& section, const std::string& key);
};

// Runs every rule below; picture is the level picture as read (its colours), empty when it
// could not be read (the rules on the level are then skipped).
//  - jumps: every ledge that a jump can reach has a take-off place below it from which the
//    head can rise high enough to land on it;
//  - pools: a pool deeper than the figure does not show a pale floor near its surface (it
//    would look shallow enough to stand in);
//  - dead ends: every place that can only be left with R (no way on to the hero who starts
//    the ending) has a checkpoint zone near where one falls in;
//  - memory texts: the memory screen's plate (the first and the last 13 characters) and the
//    notice (the first 41) cut every text at the end of a word.
void CheckFairPlay(const TFairReporter& reporter, const TBmpImage& picture);
