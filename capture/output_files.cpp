#include "capture/output_files.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/random.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "capture/quoted_input.h"

namespace {

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What prepare() writes to see that the disk has room: a block, which a
// file system that is full (or a user at the end of a quota) refuses. It
// cannot promise room for the whole capture, whose size is unknown; a disk
// that fills up later still leaves nothing behind.
constexpr std::size_t roomChecked = 4096;

constexpr const char* probeName = "probe";

// A file's short name in the private directory: its index, in decimal.
// Written without the library, since the crash handler makes it too.
void formatShortName(std::size_t index, char (&name)[24]) {
    char reversed[24];
    std::size_t length = 0;
    do {
        reversed[length++] = static_cast<char>('0' + index % 10);
        index /= 10;
    } while (index != 0);
    for (std::size_t i = 0; i < length; ++i) name[i] = reversed[length - 1 - i];
    name[length] = '\0';
}

std::string shortName(std::size_t index) {
    char name[24];
    formatShortName(index, name);
    return name;
}

std::string backupName(std::size_t index) { return "keep-" + shortName(index); }

// Whether this process may override file ownership (CAP_FOWNER), from the
// kernel's own account of its capabilities; root is assumed to when /proc
// cannot tell.
bool mayOverrideOwnership() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr) return geteuid() == 0;
    char line[256];
    bool found = false;
    unsigned long long capabilities = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "CapEff:", 7) == 0) {
            char* end = nullptr;
            capabilities = std::strtoull(line + 7, &end, 16);
            found = end != line + 7;
            break;
        }
    }
    std::fclose(status);
    if (!found) return geteuid() == 0;
    return ((capabilities >> CAP_FOWNER) & 1U) != 0;
}

// A name nobody else is likely to have chosen; mkdirat's refusal of an
// existing one makes it safe all the same.
std::string randomStagingName() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t mixed = (static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ULL) ^
                              (static_cast<std::uint64_t>(getpid()) << 32) ^
                              static_cast<std::uint64_t>(now.tv_sec);
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(mixed);
            mixed = mixed * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    std::string name = ".drape-capture-";
    for (const unsigned char byte : bytes) name += letters[byte % (sizeof letters - 1)];
    return name;
}

bool writeAll(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// The OutputFiles whose files a crash removes, as the signal handler reads
// it: only atomics and a fixed buffer, set before the descriptors that make
// it live.
struct CrashCleanup {
    std::atomic<bool> taken{false};
    std::atomic<int> directory{-1};
    std::atomic<int> staging{-1};
    std::atomic<std::size_t> started{0};
    char stagingName[64] = {};
};
CrashCleanup crashCleanup;

// Async-signal-safe: system calls and the buffer above only.
void removeOutputsFromHandler() {
    const int staging = crashCleanup.staging.load();
    const int directory = crashCleanup.directory.load();
    if (staging < 0 || directory < 0) return;
    const std::size_t started = crashCleanup.started.load();
    char name[24];
    for (std::size_t index = 0; index < started; ++index) {
        formatShortName(index, name);
        unlinkat(staging, name, 0);
    }
    unlinkat(staging, probeName, 0);
    // Fails, and leaves the directory, only while publish() holds a file
    // that was replaced: better kept there than lost.
    unlinkat(directory, crashCleanup.stagingName, AT_REMOVEDIR);
}

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE};
struct sigaction previousActions[std::size(fatalSignals)];

void onFatalSignal(int signalNumber) {
    removeOutputsFromHandler();
    // The signal again, as the process would have had it: its default
    // action (a core file, for a debugger), or a handler that was there
    // before (a sanitizer's report). It arrives when this handler returns.
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        if (fatalSignals[i] != signalNumber) continue;
        struct sigaction previous = previousActions[i];
        if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN)
            previous.sa_handler = SIG_DFL;
        sigaction(signalNumber, &previous, nullptr);
    }
    raise(signalNumber);
}

// Room to run the handler when the main thread's stack is what ran out.
alignas(16) char alternateStack[64 * 1024];

}  // namespace

std::vector<int> framesToWrite(int frames, int every) {
    std::vector<int> written;
    if (every > 0) {
        for (int frame = every; frame < frames; frame += every) written.push_back(frame);
    }
    written.push_back(frames);
    return written;
}

std::string numberedPath(const std::string& path, int frame) {
    char number[16];
    std::snprintf(number, sizeof number, "-%06d", frame);
    const std::size_t dot = path.rfind('.');
    return path.substr(0, dot) + number + path.substr(dot);
}

bool stickyDirectoryKeepsFile(const struct stat& directory, const struct stat& file, uid_t user,
                              bool overridesOwnership) {
    if ((directory.st_mode & S_ISVTX) == 0) return false;
    return file.st_uid != user && directory.st_uid != user && !overridesOwnership;
}

OutputFiles::~OutputFiles() { discard(); }

std::string OutputFiles::cannotWrite(std::size_t index, int error) const {
    return "cannot write " + shownPath(paths_[index]) + ": " + std::strerror(error);
}

bool OutputFiles::prepare(const std::vector<std::string>& paths, std::string& error) {
    discard();
    if (paths.empty()) return true;
    paths_ = paths;
    const std::string directory = directoryOf(paths_[0]);
    for (const std::string& path : paths_) {
        if (directoryOf(path) != directory) {
            error = "cannot write " + shownPath(path) + ": not in the directory of " +
                    shownPath(paths_[0]);
            discard();
            return false;
        }
        names_.push_back(fileNameOf(path));
    }

    // O_PATH: a directory the user may write to and pass through but not
    // list is as good as any.
    directory_ = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat directoryStatus {};
    if (directory_ < 0 || fstat(directory_, &directoryStatus) != 0) {
        error = cannotWrite(0, errno);
        discard();
        return false;
    }
    struct statvfs fileSystem {};
    const unsigned long nameMax = fstatvfs(directory_, &fileSystem) == 0 && fileSystem.f_namemax > 0
                                      ? fileSystem.f_namemax
                                      : static_cast<unsigned long>(NAME_MAX);
    const uid_t user = geteuid();
    const bool overridesOwnership = mayOverrideOwnership();
    for (std::size_t index = 0; index < paths_.size(); ++index) {
        // The final names are used only at the end: their length is checked
        // here, since nothing else before then would find it.
        if (names_[index].size() > nameMax) {
            error = cannotWrite(index, ENAMETOOLONG);
            discard();
            return false;
        }
        struct stat existing {};
        if (fstatat(directory_, names_[index].c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;
            error = cannotWrite(index, errno);
            discard();
            return false;
        }
        if (S_ISDIR(existing.st_mode)) {
            error = "cannot write " + shownPath(paths_[index]) + ": it is a directory";
            discard();
            return false;
        }
        if (stickyDirectoryKeepsFile(directoryStatus, existing, user, overridesOwnership)) {
            error =
                cannotWrite(index, EPERM) +
                " (another user's file in a directory where only a file's owner may replace it)";
            discard();
            return false;
        }
    }

    // The private directory: making it is the one test that covers every
    // reason a file cannot be created there (no permission, a read-only
    // file system, no inodes left).
    int attempts = 0;
    for (;;) {
        std::string name = randomStagingName();
        if (mkdirat(directory_, name.c_str(), 0700) == 0) {
            stagingName_ = std::move(name);
            break;
        }
        if (errno != EEXIST || ++attempts == 100) {
            error = cannotWrite(0, errno);
            discard();
            return false;
        }
    }
    staging_ =
        openat(directory_, stagingName_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (staging_ < 0) {
        error = cannotWrite(0, errno);
        discard();
        return false;
    }
    if (!crashCleanup.taken.exchange(true)) {
        std::strncpy(crashCleanup.stagingName, stagingName_.c_str(),
                     sizeof crashCleanup.stagingName - 1);
        crashCleanup.started.store(0);
        crashCleanup.directory.store(directory_);
        crashCleanup.staging.store(staging_);
        crashCleanupSet_ = true;
    }

    const int probe = openat(staging_, probeName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (probe < 0) {
        error = cannotWrite(0, errno);
        discard();
        return false;
    }
    static const char zeros[roomChecked] = {};
    const bool wrote = writeAll(probe, zeros, sizeof zeros);
    const int writeError = errno;
    // Some file systems (over a network) tell of a full disk only on close.
    const bool closed = close(probe) == 0;
    const int closeError = errno;
    unlinkat(staging_, probeName, 0);
    if (!wrote || !closed) {
        error = cannotWrite(0, wrote ? closeError : writeError);
        discard();
        return false;
    }
    return true;
}

std::FILE* OutputFiles::start(std::size_t index, std::string& error) {
    if (stream_ != nullptr && !finish(error)) return nullptr;
    // Counted before the file exists, for a crash in between.
    if (index + 1 > started_) {
        started_ = index + 1;
        if (crashCleanupSet_) crashCleanup.started.store(started_);
    }
    // The mode a plain open gives, from the umask or the directory's
    // default ACL: the kernel applies them, so the umask need not be read.
    const int descriptor =
        openat(staging_, shortName(index).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        error = cannotWrite(index, errno);
        return nullptr;
    }
    stream_ = fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        error = cannotWrite(index, errno);
        close(descriptor);
        return nullptr;
    }
    streamIndex_ = index;
    return stream_;
}

bool OutputFiles::finish(std::string& error) {
    if (stream_ == nullptr) return true;
    const bool flushed = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(stream_) == 0;
    const int closeError = errno;
    stream_ = nullptr;
    if (!flushed || !closed) {
        error = cannotWrite(streamIndex_, flushed ? closeError : flushError);
        return false;
    }
    return true;
}

void OutputFiles::rollBack(std::size_t published, const std::vector<Backup>& backups) {
    for (std::size_t index = published; index-- > 0;) {
        const char* name = names_[index].c_str();
        if (backups[index] == Backup::none) {
            unlinkat(directory_, name, 0);
        } else {
            // Over the new file: the old one has its name again.
            renameat(staging_, backupName(index).c_str(), directory_, name);
        }
    }
}

bool OutputFiles::publish(std::string& error) {
    if (paths_.empty()) return true;
    if (!finish(error)) {
        discard();
        return false;
    }
    const std::size_t count = paths_.size();
    std::vector<Backup> backups(count, Backup::none);
    for (std::size_t index = 0; index < count; ++index) {
        const std::string temporary = shortName(index);
        const char* name = names_[index].c_str();
        struct stat old {};
        const bool existed = fstatat(directory_, name, &old, AT_SYMLINK_NOFOLLOW) == 0;
        int failure = 0;
        if (existed && S_ISDIR(old.st_mode)) {
            // Made since prepare(): rename() would say so too, but a
            // directory must not be moved aside as a file would be below.
            failure = EISDIR;
        } else if (existed && S_ISREG(old.st_mode)) {
            // Keep the owner and group where the user may give them (root
            // rewriting a user's file), then the permissions (the owner
            // change may clear some). Set-user-ID and set-group-ID bits are
            // not carried over to a file written anew.
            struct stat fresh {};
            if (fstatat(staging_, temporary.c_str(), &fresh, 0) == 0 &&
                (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
                fchownat(staging_, temporary.c_str(), old.st_uid, old.st_gid, 0) != 0) {
                fchownat(staging_, temporary.c_str(), static_cast<uid_t>(-1), old.st_gid, 0);
            }
            if (fchmodat(staging_, temporary.c_str(), old.st_mode & 0777, 0) != 0) failure = errno;
        }
        // What a later failure would need to put back: the replaced file,
        // held under a second name (or, where the file system or the
        // system's rules refuse the link, moved there for the moment). The
        // last file needs none: nothing can fail after it.
        if (failure == 0 && existed && index + 1 < count) {
            const std::string backup = backupName(index);
            if (linkat(directory_, name, staging_, backup.c_str(), 0) == 0) {
                backups[index] = Backup::linked;
            } else if (renameat(directory_, name, staging_, backup.c_str()) == 0) {
                backups[index] = Backup::movedAside;
            } else {
                failure = errno;
            }
        }
        if (failure == 0 && renameat(staging_, temporary.c_str(), directory_, name) != 0)
            failure = errno;
        if (failure != 0) {
            error = cannotWrite(index, failure);
            // This file first: still in place if it was linked, back in
            // place if it was moved aside.
            if (backups[index] == Backup::linked) unlinkat(staging_, backupName(index).c_str(), 0);
            if (backups[index] == Backup::movedAside)
                renameat(staging_, backupName(index).c_str(), directory_, name);
            rollBack(index, backups);
            discard();
            return false;
        }
    }
    for (std::size_t index = 0; index < count; ++index) {
        if (backups[index] != Backup::none) unlinkat(staging_, backupName(index).c_str(), 0);
    }
    // Every short name has been moved: nothing is left to remove.
    started_ = 0;
    discard();
    return true;
}

void OutputFiles::discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (crashCleanupSet_) {
        crashCleanup.staging.store(-1);
        crashCleanup.directory.store(-1);
        crashCleanup.started.store(0);
        crashCleanup.taken.store(false);
        crashCleanupSet_ = false;
    }
    if (staging_ >= 0) {
        // A replaced file that could not be put back stays in the private
        // directory, which then stays too: better than lost.
        for (std::size_t index = 0; index < started_; ++index)
            unlinkat(staging_, shortName(index).c_str(), 0);
        unlinkat(staging_, probeName, 0);
        close(staging_);
        staging_ = -1;
    }
    if (directory_ >= 0) {
        if (!stagingName_.empty()) unlinkat(directory_, stagingName_.c_str(), AT_REMOVEDIR);
        close(directory_);
        directory_ = -1;
    }
    stagingName_.clear();
    started_ = 0;
    paths_.clear();
    names_.clear();
}

void removeOutputsAtOnce() { removeOutputsFromHandler(); }

void removeOutputsOnCrash() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t alternate{};
        alternate.ss_sp = alternateStack;
        alternate.ss_size = sizeof alternateStack;
        sigaltstack(&alternate, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        sigaction(fatalSignals[i], &action, &previousActions[i]);
    }
}
