#pragma once
// Where a capture's pictures go, and how they get there whole.
//
// A capture writes its files into a private hidden directory of its own,
// made beside them (".drape-capture-XXXXXX", mode 0700), under short names,
// and moves them to their real names only once the last frame is written:
// a failed, interrupted or crashed capture leaves no file, complete or
// half-written, and a capture of several pictures publishes all of them or,
// undoing what it had moved, none. The short names inside keep the final
// names free to be as long as the file system allows.
//
// Every reason a path could not be written that can be known before the
// first frame is found before it: a missing or unwritable directory, a name
// too long, a directory or another user's file in a sticky directory where
// the file should go, a disk already full.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The frames a capture writes: every `every`-th frame and the last one;
// only the last when `every` is 0. Frames count from 1.
std::vector<int> framesToWrite(int frames, int every);

// "shots/drape.png" and 120 give "shots/drape-000120.png".
std::string numberedPath(const std::string& path, int frame);

// Whether the system keeps `file`, an entry of `directory`, from being
// replaced or removed by `user`: in a directory with the sticky bit (as
// /tmp) only the file's owner, the directory's owner or a user who may
// override file ownership (CAP_FOWNER, as root) may.
bool stickyDirectoryKeepsFile(const struct stat& directory, const struct stat& file, uid_t user,
                              bool overridesOwnership);

// A capture's output files, all in one directory, from the check before the
// first frame to their publication. Destroying it unpublished removes
// everything it made.
class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();

    // Checks that every one of `paths` (none a directory, all in the same
    // one) can be written, makes the private directory and writes a little
    // there to see that the disk has room. False with `error` naming the
    // path and the reason, having made nothing.
    bool prepare(const std::vector<std::string>& paths, std::string& error);

    // Starts writing file `index`, under its short name; one file is open at
    // a time. The stream is valid until finish() or discard().
    std::FILE* start(std::size_t index, std::string& error);
    // Flushes and closes the open file; false on a write error.
    bool finish(std::string& error);

    // Gives every file its final name, keeping the mode (and the owner and
    // group, where allowed) of a file it replaces; a file already there is
    // replaced, not written into. On a failure the files already moved are
    // taken back and those they replaced put back: false with `error`, and
    // the directory as it was.
    bool publish(std::string& error);

    // Closes and removes everything made.
    void discard();

    const std::string& path(std::size_t index) const { return paths_[index]; }

private:
    // How publish() holds on to a file it replaces, until all are in place.
    enum class Backup { none, linked, movedAside };

    std::string cannotWrite(std::size_t index, int error) const;
    // Takes back the first `published` files: those that replaced one put
    // it back, the others are removed (a file only the last could replace
    // has no backup, and is never taken back).
    void rollBack(std::size_t published, const std::vector<Backup>& backups);

    std::vector<std::string> paths_;
    std::vector<std::string> names_;  // the final names, within the directory
    int directory_ = -1;              // the paths' directory (O_PATH)
    int staging_ = -1;                // the private one inside it (O_PATH)
    std::string stagingName_;
    std::size_t started_ = 0;  // short names "0" ... started_ - 1 may exist
    std::FILE* stream_ = nullptr;
    std::size_t streamIndex_ = 0;
    bool crashCleanupSet_ = false;
};

// From now on a fatal signal (SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE: a
// crash, in the GL driver most likely) first removes the files of the
// OutputFiles prepared at the time, then ends the process as it would have
// ended without this. Call before any thread starts.
void removeOutputsOnCrash();

// Removes the files of the OutputFiles prepared at the time, from a signal
// handler: async-signal-safe, for a signal that ends the process at once.
void removeOutputsAtOnce();
