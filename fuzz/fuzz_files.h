// Helpers of the loader fuzz targets: a private Data directory in the temporary directory
// into which each input is written as one content file before the loader reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// The Data directory of this fuzzing process, made on first use.
inline const std::string& FuzzDataDir() {
    static const std::string dir = [] {
        const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                        ("velmora_fuzz_" + std::to_string(getpid())) / "Data";
        std::filesystem::create_directories(p / "Other");
        std::filesystem::create_directories(p / "Levels");
        return p.string();
    }();
    return dir;
}

// Writes an input as the file under the fuzzing Data directory.
inline void FuzzWriteFile(const std::string& relative, const uint8_t* data, size_t size) {
    const std::string path = FuzzDataDir() + "/" + relative;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}
