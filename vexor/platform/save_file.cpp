// Files: platform paths, the content in the run's language, the player's folder, and writing a
// player's file whole or not at all (temporary file, flush, sync, rename).
#include "vexor/platform/save_file.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The suffix of the temporary file, beside the file it replaces.
constexpr const char* TempSuffix = ".tmp";
// The per-user folder's name (the data folder of the platform holds it).
constexpr const char* AppFolder = "Velmora";
#if defined(__EMSCRIPTEN__)
// In a web browser: the folder of the page's memory where screenshots are made.
constexpr const char* WebShotsFolder = "/screenshots/";
#endif
// The content's folder, and the languages' folder in it.
constexpr const char* DataFolder = "Data";
constexpr const char* LanguagesFolder = "Lang";

// What the files keep: the language of the run's content.
struct FilesState {
    char language[3] = {'r', 'u', '\0'};
};
FilesState Files;

// Gives the new file the permission bits of the one it replaces (a file made only readable
// by its group stays so).
void KeepMode(const std::string& from, const std::string& to) {
#ifndef _WIN32
    struct stat st;
    if (stat(from.c_str(), &st) == 0) chmod(to.c_str(), st.st_mode & 07777);
#else
    (void)from;
    (void)to;
#endif
}

// Flushes an open file and writes it through to the disk.
bool SyncToDisk(FILE* f) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

// Writes the temporary file; on failure, `why` says what went wrong, and `made` whether the
// file was made (only then is it ours to remove).
bool WriteTemp(const std::string& temp, const void* data, size_t size, std::string* why,
               bool* made) {
    FILE* out = std::fopen(temp.c_str(), "wb");
    *made = out != nullptr;
    if (out == nullptr) {
        *why = std::string("cannot create ") + temp + " (" + std::strerror(errno) + ")";
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, out) == size;
    ok = ok && std::fflush(out) == 0;
    int err = errno;
    ok = ok && SyncToDisk(out); // the page keeps it once it has its name
    if (!ok && err == 0) err = errno;
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) *why = std::string("cannot write ") + temp + " (" + std::strerror(err) + ")";
    return ok;
}

} // namespace

void VxPlatformPath(const char* path, char* out, size_t size) {
    size_t n = 0;
    for (; path[n] != '\0' && n + 1 < size; ++n) {
#ifdef _WIN32
        out[n] = path[n];
#else
        out[n] = path[n] == '\\' ? '/' : path[n];
#endif
    }
    out[n] = '\0';
}

bool VxLanguageCode(const char* code) {
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    return code != nullptr && lower(code[0]) && lower(code[1]) && code[2] == '\0';
}

void VxSetContentLanguage(const char* code) {
    std::snprintf(Files.language, sizeof Files.language, "%s",
                  VxLanguageCode(code) ? code : OwnLanguage);
}

const char* VxContentLanguage() {
    return Files.language;
}

std::string VxLanguageFile(const char* path) {
    if (path == nullptr) return std::string();
    const size_t n = std::strlen(DataFolder);
    const bool content =
        std::strncmp(path, DataFolder, n) == 0 && (path[n] == '/' || path[n] == '\\');
    if (!content || std::strcmp(Files.language, OwnLanguage) == 0) return path;
    const std::string translated = std::string(DataFolder) + "/" + LanguagesFolder + "/" +
                                   Files.language + "/" + (path + n + 1);
    char file[1024];
    VxPlatformPath(translated.c_str(), file, sizeof file);
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? translated : std::string(path);
}

void VxContentPath(const char* path, char* out, size_t size) {
    VxPlatformPath(VxLanguageFile(path).c_str(), out, size);
}

std::string VxPickFolder() {
    if (char* base = SDL_GetBasePath()) {
        std::string beside = base;
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::exists(beside + SettingsName, ec)) return beside;
    }
    char* pref = SDL_GetPrefPath("", AppFolder);
    if (pref == nullptr) return std::string();
    std::string folder = pref;
    SDL_free(pref);
    return folder;
}

bool VxReadOnlyFile(const std::string& path) {
#ifdef _WIN32
    return _access(path.c_str(), 0) == 0 && _access(path.c_str(), 2) != 0;
#else
    // The owner's write bit too: an administrator may write anything, but a file its owner
    // made read-only is meant to stay as it is.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return access(path.c_str(), W_OK) != 0 || (st.st_mode & S_IWUSR) == 0;
#endif
}

bool VxSyncFile(FILE* f) {
    if (!SyncToDisk(f)) return false;
    VxKeepPlayerFiles();
    return true;
}

void VxKeepPlayerFiles() {
#if defined(__EMSCRIPTEN__)
    // The page's keeper (index.html): it writes the folder back to IndexedDB, one write at a
    // time, another after it when asked meanwhile.
    emscripten_run_script("if (typeof window == 'object' && window.velmoraStore) "
                          "window.velmoraStore();");
#endif
}

std::string VxShotsFolder(const std::string& player_folder) {
#if defined(__EMSCRIPTEN__)
    // Pictures would fill the browser's storage, which keeps only the settings and the session:
    // they stay in the page's memory until the page goes, each handed over as a download.
    (void)player_folder;
    std::error_code ec;
    std::filesystem::create_directories(WebShotsFolder, ec);
    return ec ? std::string() : WebShotsFolder;
#else
    return player_folder;
#endif
}

bool VxOfferDownload(const std::string& path) {
#if defined(__EMSCRIPTEN__)
    // The path goes into the page's script as a string: only the characters of our own names.
    for (char c : path)
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::strchr("/._-", c) == nullptr)
            return false;
    const std::string script = "if (typeof window == 'object' && window.velmoraDownload) "
                               "window.velmoraDownload('" +
                               path + "');";
    emscripten_run_script(script.c_str());
    return true;
#else
    (void)path;
    return false;
#endif
}

bool VxMoveOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    std::string folder = to.substr(0, to.find_last_of('/') + 1);
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    VxKeepPlayerFiles();
    return true;
#endif
}

bool VxCopyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) return false;
    std::vector<char> bytes;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    const bool read = !std::ferror(in);
    std::fclose(in);
    return read && VxReplaceFile(to, bytes.data(), bytes.size());
}

bool VxReplaceFile(const std::string& path, const void* data, size_t size) {
    if (VxReadOnlyFile(path)) {
        std::fprintf(stderr, "VEXOR: %s is read-only; it is kept as it is\n", path.c_str());
        return false;
    }
    std::string temp = path + TempSuffix;
    std::string why;
    std::error_code ec;
    bool made = false;
    bool ok = WriteTemp(temp, data, size, &why, &made);
    if (ok) {
        KeepMode(path, temp);
        ok = VxMoveOver(temp, path);
        if (!ok) why = "cannot replace " + path + " (" + std::strerror(errno) + ")";
    }
    if (ok) return true;
    if (made) std::filesystem::remove(temp, ec);
    std::fprintf(stderr, "VEXOR: %s; the old file is kept as it was\n", why.c_str());
    return false;
}
