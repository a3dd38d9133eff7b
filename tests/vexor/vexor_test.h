// Helpers of the engine's tests: an open headless engine, screen pixels, pictures on disk.
#pragma once

#include "vexor/api/exports.h"
#include "vexor/api/loop.h"
#include "vexor/platform/draw.h"
#include "vexor/platform/platform.h"
#include "vexor/platform/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(_WIN32)
// The C runtime on Windows changes its environment with _putenv_s; an empty value removes a
// variable. The engine reads it with getenv from the same runtime.
inline int setenv(const char* name, const char* value, int) {
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}
#endif

// Puts the per-user folder (where SDL's pref path lies on Linux) under DIR while it lives, and
// back to the system's when it goes, also when an assertion ends the test early.
class UserFolderUnder {
  public:
    explicit UserFolderUnder(const std::string& dir) { setenv("XDG_DATA_HOME", dir.c_str(), 1); }
    ~UserFolderUnder() { unsetenv("XDG_DATA_HOME"); }
    UserFolderUnder(const UserFolderUnder&) = delete;
    UserFolderUnder& operator=(const UserFolderUnder&) = delete;
};

// An engine opened headless with a black screen for each test, closed after it.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// The screen pixel at (x, y) as 0xRRGGBB.
uint32_t ScreenRGB(int x, int y);
// One channel of a 0xRRGGBB value.
inline int Red(uint32_t rgb) {
    return rgb >> 16 & 0xFF;
}
inline int Green(uint32_t rgb) {
    return rgb >> 8 & 0xFF;
}
inline int Blue(uint32_t rgb) {
    return rgb & 0xFF;
}

// A fresh empty directory for this test's files.
std::string TestDir();
// Writes bytes to a file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// A picture of w x h ARGB pixels (row by row) written as TGA (24 or 32 bit, plain or
// run-length), BMP (24 bit) or PNG.
void WriteTga(const std::string& path, int w, int h, const std::vector<uint32_t>& argb, int bits,
              bool rle);
void WriteBmp(const std::string& path, int w, int h, const std::vector<uint32_t>& argb);
void WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb);
// A mono 16-bit WAV of `ms` milliseconds of a quiet tone.
void WriteWav(const std::string& path, int ms);
// Reads a whole text file.
std::string ReadText(const std::string& path);
