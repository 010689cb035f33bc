#include "world/save_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const char TempPrefix[] = "save.dat.tmp.";
constexpr int TempPrefixLength = sizeof TempPrefix - 1;
constexpr int TempRandomLength = SaveTempNameSize - 1 - TempPrefixLength;
const char TempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int TempLetterCount = sizeof TempLetters - 1;
// Names are random: only a folder crowded with our own leftovers would need
// more tries, and the next save removes those.
constexpr int TempNameTries = 100;

// ---- The player's folder ----

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// $XDG_DATA_HOME/mwk/<game folder's name>, or $HOME/.local/share/mwk/<name>;
// a relative XDG_DATA_HOME counts as unset. False when there is no home, the
// game folder has no name (the root) or the path does not fit.
bool playerFolderPath(char (&path)[SavePathSize]) {
    char gameFolder[SavePathSize];
    if (getcwd(gameFolder, sizeof gameFolder) == nullptr) return false;  // links resolved
    const char* name = std::strrchr(gameFolder, '/');
    name = name == nullptr ? gameFolder : name + 1;
    if (name[0] == '\0') return false;
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    int length = 0;
    if (isAbsolute(data))
        length = std::snprintf(path, sizeof path, "%s/mwk/%s", data, name);
    else if (isAbsolute(home))
        length = std::snprintf(path, sizeof path, "%s/.local/share/mwk/%s", home, name);
    else
        return false;
    return length > 0 && length < static_cast<int>(sizeof path);
}

// Makes the folder and every missing one above it, private to the player, as
// mkdir -p does; then opens it. Returns the descriptor, or -1.
int openMadeFolder(char (&path)[SavePathSize]) {
    for (char* slash = std::strchr(path + 1, '/'); slash != nullptr;
         slash = std::strchr(slash + 1, '/')) {
        *slash = '\0';
        mkdir(path, 0700);  // an existing folder is fine; a real failure shows at the open
        *slash = '/';
    }
    mkdir(path, 0700);
    return open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// ---- The temporary file ----

void fillRandomLetters(char* out) {
    unsigned char bytes[TempRandomLength];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) * 2654435761UL ^
                            static_cast<unsigned long>(getpid());
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(mix >>= 5);
    }
    for (int k = 0; k < TempRandomLength; ++k) out[k] = TempLetters[bytes[k] % TempLetterCount];
}

// Creates a new regular file under a fresh temporary name in the folder,
// never through an existing name or link, readable by all but for the umask.
// Returns its descriptor, or -1 with errno set.
int createTempFile(int folder, char (&name)[SaveTempNameSize]) {
    std::memcpy(name, TempPrefix, TempPrefixLength);
    name[SaveTempNameSize - 1] = '\0';
    for (int attempt = 0; attempt < TempNameTries; ++attempt) {
        fillRandomLetters(name + TempPrefixLength);
        int file = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file >= 0) {
            // Held until the rename: another save's clean-up leaves a locked file alone.
            flock(file, LOCK_EX | LOCK_NB);
            return file;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool isTempName(const char* name) {
    if (std::strncmp(name, TempPrefix, TempPrefixLength) != 0) return false;
    const char* letters = name + TempPrefixLength;
    if (std::strlen(letters) != TempRandomLength) return false;
    for (int k = 0; k < TempRandomLength; ++k)
        if (std::strchr(TempLetters, letters[k]) == nullptr) return false;
    return true;
}

// Removes the temporary file `name` when it is a regular file that no save
// holds: one an interrupted save left. Links and everything else stay.
void removeIfAbandoned(int folder, const char* name) {
    struct stat status;
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
        return;
    int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return;
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && flock(file, LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder, name, 0);
    close(file);
}

// `own` is the temporary file of the save in progress.
void removeAbandonedTempFiles(int folder, const char* own) {
    int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = fdopendir(listing);
    if (entries == nullptr) {
        close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries))
        if (isTempName(entry->d_name) && std::strcmp(entry->d_name, own) != 0)
            removeIfAbandoned(folder, entry->d_name);
    closedir(entries);
}

// True for the errors that say the folder does not take new files from us.
bool notWritable(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Opens the folder for the save and creates the temporary file in it: the
// working directory's, or the player's folder when that one is not writable.
// Returns the file's descriptor, or -1.
int openFolderAndTempFile(PendingSave& save) {
    save.folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int file = save.folder < 0 ? -1 : createTempFile(save.folder, save.tempName);
    if (file >= 0 || !notWritable(errno)) return file;
    if (save.folder >= 0) close(save.folder);
    char path[SavePathSize];
    save.folder = playerFolderPath(path) ? openMadeFolder(path) : -1;
    return save.folder < 0 ? -1 : createTempFile(save.folder, save.tempName);
}

}  // namespace

bool beginSave(PendingSave& save, const char* name) {
    save.file = nullptr;
    save.name = name;
    int file = openFolderAndTempFile(save);
    if (file >= 0) save.file = fdopen(file, "w");
    if (save.file != nullptr) {
        removeAbandonedTempFiles(save.folder, save.tempName);
        return true;
    }
    if (file >= 0) {
        close(file);
        unlinkat(save.folder, save.tempName, 0);
    }
    if (save.folder >= 0) close(save.folder);
    return false;
}

bool finishSave(PendingSave& save, bool written) {
    bool placed = written && std::fflush(save.file) == 0 && !std::ferror(save.file) &&
                  fsync(fileno(save.file)) == 0 &&
                  renameat(save.folder, save.tempName, save.folder, save.name) == 0;
    if (placed)
        fsync(save.folder);  // keeps the rename over a power cut; the new save is in place anyway
    else
        unlinkat(save.folder, save.tempName, 0);
    std::fclose(save.file);  // after the rename, so the lock covers the file until then
    close(save.folder);
    return placed;
}

const char* saveToLoad(char (&buffer)[SavePathSize], const char* name) {
    char folder[SavePathSize];
    if (access(".", W_OK) == 0 || !playerFolderPath(folder)) return name;
    int length = std::snprintf(buffer, sizeof buffer, "%s/%s", folder, name);
    bool fits = length > 0 && length < static_cast<int>(sizeof buffer);
    return fits && access(buffer, F_OK) == 0 ? buffer : name;
}
