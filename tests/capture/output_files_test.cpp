// A capture's output files: what is refused before the first frame, that
// the files appear all together or not at all, what a replaced file keeps,
// that the process's umask is left alone, and that a crash leaves nothing.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "capture/output_files.h"

// Every umask() call in this program comes here, and is counted: reading
// the umask by setting it, even for a moment, changes the mode of files
// that other threads (the GL driver's) create meanwhile.
std::atomic<int> umaskCalls{0};
// Defining umask with C linkage here makes every call to umask in this program, the library's and
// the driver's included, reach this function first. Each call is counted and then passed straight
// to the kernel, so the mask still changes as the caller asked. Calling the library's umask from
// here instead would land back in this function.
extern "C" mode_t umask(mode_t mask) noexcept {
    ++umaskCalls;
    return static_cast<mode_t>(syscall(SYS_umask, mask));
}

namespace {

// Sets the mask through the kernel directly, so that the test's own changes are not counted in
// umaskCalls.
mode_t setUmask(mode_t mask) { return static_cast<mode_t>(syscall(SYS_umask, mask)); }

// A fresh directory for one case, removed with all it holds.
class Scratch {
public:
    // mkdtemp fills in the XXXXXX in place; path_ is set only when the directory was made.
    Scratch() {
        std::string pattern = ::testing::TempDir() + "/output-files-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Scratch() {
        // Only a directory that was actually made is removed; an empty path_ means there is
        // nothing to clean up.
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Every entry, hidden ones too.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        DIR* directory = opendir(path_.c_str());
        if (directory == nullptr) return names;
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            // Only "." and ".." are dropped; names starting with a dot are kept, which lets the
            // tests see the hidden entry an OutputFiles makes.
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(directory);
        return names;
    }

private:
    // Stays empty when mkdtemp failed; every test asserts on this before using the directory.
    std::string path_;
};

void writeFile(const std::string& path, const std::string& content) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller reads the file.
    std::ofstream(path) << content;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream content;
    // Reads the whole file through its buffer; a file that cannot be opened gives an empty string.
    content << file.rdbuf();
    return content.str();
}

// Writes `contents[i]` to file i and publishes them.
bool writeAll(OutputFiles& outputs, const std::vector<std::string>& contents, std::string& error) {
    // Each file is started, written and finished before the next one is started, in index order.
    // The first failure stops the loop, leaving the message in `error`. The stream is never closed
    // here.
    for (std::size_t i = 0; i < contents.size(); ++i) {
        std::FILE* stream = outputs.start(i, error);
        if (stream == nullptr) return false;
        std::fputs(contents[i].c_str(), stream);
        if (!outputs.finish(error)) return false;
    }
    return true;
}

// The table shows a file is kept only when all four hold: the directory is sticky, the directory
// is not the user's, the file is not the user's, and the user does not override. Each case breaks
// exactly one of these, except the two cases where the file is kept.
TEST(StickyDirectory, OnlyTheOwnersOrAnOverridingUserMayReplaceAFile) {
    constexpr uid_t user = 1000;
    constexpr uid_t other = 2000;
    struct Case {
        const char* what;
        mode_t directoryMode;
        uid_t directoryOwner;
        uid_t fileOwner;
        bool overrides;
        bool kept;
    };
    const Case cases[] = {
        {"another user's file, no sticky bit", 0777, 0, other, false, false},
        {"another user's file in /tmp", 01777, 0, other, false, true},
        {"root's file in /tmp", 01777, 0, 0, false, true},
        {"the user's own file in /tmp", 01777, 0, user, false, false},
        {"another user's file in the user's own sticky directory", 01777, user, other, false,
         false},
        {"another user's file in /tmp, the user overriding ownership", 01777, 0, other, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat directory {};
        // The file-type bits make the record a directory; every field not set here is zero.
        directory.st_mode = S_IFDIR | c.directoryMode;
        directory.st_uid = c.directoryOwner;
        struct stat file {};
        file.st_mode = S_IFREG | 0644;
        file.st_uid = c.fileOwner;
        EXPECT_EQ(stickyDirectoryKeepsFile(directory, file, user, c.overrides), c.kept);
    }
}

TEST(OutputFiles, WhatCannotBeWrittenIsRefusedBeforeAnythingIsMade) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    writeFile(scratch / "plain", "a file, not a directory");
    // A directory at the second path shows that a refusal on a later path leaves the earlier,
    // valid path uncreated too.
    ASSERT_EQ(mkdir((scratch / "b.png").c_str(), 0755), 0);
    // With NAME_MAX 255, `longest` is 251 x's, so longest + ".png" is exactly 255 bytes and
    // longest + "x.png" is 256, one over the limit.
    const long nameMax = pathconf(scratch.path().c_str(), _PC_NAME_MAX);
    // Keeps nameMax - 4 from going below zero once it becomes a size_t.
    ASSERT_GT(nameMax, 4);
    const std::string longest(static_cast<std::size_t>(nameMax) - 4, 'x');
    struct Case {
        std::vector<std::string> paths;
        std::string error;
    };
    const Case cases[] = {
        {{scratch / "missing/a.png"},
         "cannot write " + (scratch / "missing/a.png") + ": No such file or directory"},
        {{scratch / "plain/a.png"},
         "cannot write " + (scratch / "plain/a.png") + ": Not a directory"},
        {{scratch / "a.png", scratch / "b.png"},
         "cannot write " + (scratch / "b.png") + ": it is a directory"},
        {{scratch / (longest + "x.png")},
         "cannot write " + (scratch / (longest + "x.png")) + ": File name too long"},
        {{scratch / (longest + ".png"), scratch / (longest + "x.png")},
         "cannot write " + (scratch / (longest + "x.png")) + ": File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        OutputFiles outputs;
        std::string error;
        EXPECT_FALSE(outputs.prepare(c.paths, error));
        EXPECT_EQ(error, c.error);
        // After each refusal, only the two entries the test made itself are there.
        EXPECT_EQ(scratch.entries(), (std::set<std::string>{"plain", "b.png"}));
    }
    // The longest name the file system allows is not refused.
    OutputFiles outputs;
    std::string error;
    // The same name that came first in the last refused case is accepted when it stands alone.
    EXPECT_TRUE(outputs.prepare({scratch / (longest + ".png")}, error)) << error;
}

TEST(OutputFiles, NothingHasItsFinalNameBeforePublicationAndAllDoAfterIt) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    writeFile(scratch / "b.png", "old b");
    const std::vector<std::string> paths = {scratch / "a.png", scratch / "b.png",
                                            scratch / "c.png"};
    OutputFiles outputs;
    std::string error;
    ASSERT_TRUE(outputs.prepare(paths, error)) << error;
    ASSERT_TRUE(writeAll(outputs, {"new a", "new b", "new c"}, error)) << error;
    // Only one hidden entry of its own beside what was there.
    const std::set<std::string> during = scratch.entries();
    // Two entries means a.png and c.png do not exist yet, and all three new contents sit under a
    // single entry whose name starts with a dot.
    ASSERT_EQ(during.size(), 2U);
    EXPECT_EQ(during.count("b.png"), 1U);
    EXPECT_EQ(readFile(scratch / "b.png"), "old b");
    for (const std::string& name : during)
        EXPECT_TRUE(name == "b.png" || name.starts_with(".")) << name;

    ASSERT_TRUE(outputs.publish(error)) << error;
    // The hidden entry is gone once publication succeeds.
    EXPECT_EQ(scratch.entries(), (std::set<std::string>{"a.png", "b.png", "c.png"}));
    EXPECT_EQ(readFile(scratch / "a.png"), "new a");
    EXPECT_EQ(readFile(scratch / "b.png"), "new b");
    EXPECT_EQ(readFile(scratch / "c.png"), "new c");
}

TEST(OutputFiles, AFailedPublicationLeavesTheDirectoryAsItWas) {
    // What was at each of four paths before (absent, a file's content, or a
    // symbolic link), and which path becomes a directory after the check.
    struct Case {
        // Keys are path indices 0 to 3: `files` gives a file's old content, `links` a symbolic
        // link's target, and `blocked` the path made into a directory after every file is written.
        std::map<int, std::string> files;
        std::map<int, std::string> links;
        int blocked;
    };
    const Case cases[] = {
        // clang-format off
        {{}, {}, 0},
        {{}, {}, 3},
        {{{0, "old 0"}, {2, "old 2"}}, {}, 3},
        {{{1, "old 1"}}, {{0, "elsewhere"}}, 2},
        {{{0, "old 0"}, {1, "old 1"}, {3, "old 3"}}, {}, 2},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        Scratch scratch;
        ASSERT_FALSE(scratch.path().empty());
        std::vector<std::string> paths;
        for (int i = 0; i < 4; ++i) paths.push_back(scratch / ("n-" + std::to_string(i) + ".png"));
        std::set<std::string> before;
        for (const auto& [i, content] : c.files) {
            writeFile(paths[static_cast<std::size_t>(i)], content);
            before.insert("n-" + std::to_string(i) + ".png");
        }
        for (const auto& [i, target] : c.links) {
            // "elsewhere" does not exist, so this is a dangling link; the test later checks that
            // the link itself survives.
            ASSERT_EQ(symlink(target.c_str(), paths[static_cast<std::size_t>(i)].c_str()), 0);
            before.insert("n-" + std::to_string(i) + ".png");
        }

        OutputFiles outputs;
        std::string error;
        ASSERT_TRUE(outputs.prepare(paths, error)) << error;
        ASSERT_TRUE(writeAll(outputs, {"new 0", "new 1", "new 2", "new 3"}, error)) << error;
        const std::string& blocked = paths[static_cast<std::size_t>(c.blocked)];
        // Removes whatever the case put at this path (nothing, if it was absent), so that mkdir
        // can put a directory there that prepare never saw.
        std::remove(blocked.c_str());
        ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
        // The new directory is expected to stay, so it counts as part of the directory as it was.
        before.insert("n-" + std::to_string(c.blocked) + ".png");

        EXPECT_FALSE(outputs.publish(error));
        // This text is strerror(EISDIR) from the publication step, unlike prepare's own "it is a
        // directory".
        EXPECT_EQ(error, "cannot write " + blocked + ": Is a directory");
        // Equality shows that no hidden entry is left and that no path absent before now exists,
        // including paths whose index comes before the blocked one.
        EXPECT_EQ(scratch.entries(), before);
        for (const auto& [i, content] : c.files) {
            // The blocked path's old content was removed by the test itself, so it is not checked.
            if (i != c.blocked) {
                EXPECT_EQ(readFile(paths[static_cast<std::size_t>(i)]), content);
            }
        }
        for (const auto& [i, target] : c.links) {
            char read[PATH_MAX] = {};
            // readlink does not add a terminating NUL; reading at most size - 1 bytes into a
            // zeroed buffer keeps one there.
            EXPECT_EQ(readlink(paths[static_cast<std::size_t>(i)].c_str(), read, sizeof read - 1),
                      static_cast<ssize_t>(target.size()));
            EXPECT_EQ(std::string(read), target);
        }
    }
}

TEST(OutputFiles, AReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file another owner to replace";
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string path = scratch / "a.png";
    writeFile(path, "old");
    // The owner and group need not exist as users; they only differ from root's own.
    ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    OutputFiles outputs;
    std::string error;
    ASSERT_TRUE(outputs.prepare({path}, error)) << error;
    ASSERT_TRUE(writeAll(outputs, {"new"}, error)) << error;
    ASSERT_TRUE(outputs.publish(error)) << error;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 1234U);
    EXPECT_EQ(status.st_gid, 5678U);
    // The old file's owner, group and mode are carried over to its replacement, rather than the
    // defaults of a newly made file.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(readFile(path), "new");
}

TEST(OutputFiles, NewFilesGetTheUmaskWhichIsNeverChanged) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        Scratch scratch;
        ASSERT_FALSE(scratch.path().empty());
        const mode_t saved = setUmask(mask);
        // Reset after setting the mask, so only calls made by prepare, writing, publication and
        // the destructor are counted.
        umaskCalls = 0;
        {
            OutputFiles outputs;
            std::string error;
            EXPECT_TRUE(outputs.prepare({scratch / "a.png", scratch / "b.png"}, error)) << error;
            EXPECT_TRUE(writeAll(outputs, {"a", "b"}, error)) << error;
            EXPECT_TRUE(outputs.publish(error)) << error;
        }
        EXPECT_EQ(umaskCalls, 0);
        // Restored before the checks, because a failed ASSERT below would return with the test's
        // mask still set.
        setUmask(saved);
        for (const char* name : {"a.png", "b.png"}) {
            struct stat status {};
            ASSERT_EQ(stat((scratch / name).c_str(), &status), 0);
            // A new file gets 0666 less the mask: 027 gives 0640, 077 gives 0600, and 0 gives
            // 0666.
            EXPECT_EQ(status.st_mode & 07777, 0666U & ~mask) << name;
        }
    }
}

TEST(OutputFiles, DiscardingRemovesEverythingMade) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    writeFile(scratch / "b.png", "old b");
    {
        OutputFiles outputs;
        std::string error;
        ASSERT_TRUE(
            outputs.prepare({scratch / "a.png", scratch / "b.png", scratch / "c.png"}, error))
            << error;
        // Only two contents are given, so a.png and b.png are finished and c.png has not been
        // started.
        ASSERT_TRUE(writeAll(outputs, {"a", "b"}, error)) << error;
        // The third still open, half-written, when it goes.
        std::FILE* stream = outputs.start(2, error);
        ASSERT_NE(stream, nullptr) << error;
        std::fputs("half", stream);
    }
    EXPECT_EQ(scratch.entries(), (std::set<std::string>{"b.png"}));
    EXPECT_EQ(readFile(scratch / "b.png"), "old b");
}

// Not a tail call: every level keeps its frame until the stack runs out.
int deeper(volatile char* above, int depth) {
    // Each level holds a 1 KiB volatile frame, so no level can be shrunk or left out.
    volatile char frame[1024];
    // Each frame reads the frame of the level that called it, so every frame is used.
    frame[0] = static_cast<char>(above != nullptr ? above[0] + 1 : 0);
    // Stops the depth counter before it could overflow; the stack is expected to run out first.
    if (depth == INT_MAX) return frame[0];
    return deeper(frame, depth + 1) + frame[1023];
}

// Prepares three files, writes two and the start of the third, then dies
// as `crash` makes it.
template <typename Crash>
void crashWhileWriting(const Scratch& scratch, Crash crash) {
    // Called first in the death-test child, before any file is prepared.
    removeOutputsOnCrash();
    OutputFiles outputs;
    std::string error;
    // Exit codes 3, 4 and 5 tell which step failed, and 6 that the crash returned. endedBy rejects
    // each of these plain exits.
    if (!outputs.prepare({scratch / "a.png", scratch / "b.png", scratch / "c.png"}, error))
        std::_Exit(3);
    if (!writeAll(outputs, {"a", "b"}, error)) std::_Exit(4);
    std::FILE* stream = outputs.start(2, error);
    if (stream == nullptr) std::_Exit(5);
    std::fputs("half", stream);
    // Flushed, so that "half" is in the file on disk when the crash comes and the removal is of a
    // file with content.
    std::fflush(stream);
    crash();
    std::_Exit(6);
}

// Ended by `signalNumber`, as the crash would have ended it. The address
// sanitizer's handlers, which the capture's hands the signal on to, end it
// by an abort of their own after their report.
std::function<bool(int)> endedBy(int signalNumber) {
#if defined(__SANITIZE_ADDRESS__)
    (void)signalNumber;
    // Under the sanitizer the process ends by its abort, not by the original signal, so any signal
    // is accepted.
    return [](int status) { return WIFSIGNALED(status); };
#else
    // Checks that the child was ended by exactly this signal.
    return ::testing::KilledBySignal(signalNumber);
#endif
}

TEST(OutputFilesDeathTest, ACrashRemovesTheFilesStartedAndEndsByItsSignal) {
    {
        SCOPED_TRACE("abort");
        Scratch scratch;
        ASSERT_FALSE(scratch.path().empty());
        // An empty directory means the finished files, the half-written one and the hidden entry
        // are all gone.
        EXPECT_EXIT(crashWhileWriting(scratch, [] { std::abort(); }), endedBy(SIGABRT), "");
        EXPECT_EQ(scratch.entries(), std::set<std::string>{});
    }
    for (const int fatal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) {
        SCOPED_TRACE(fatal);
        Scratch scratch;
        ASSERT_FALSE(scratch.path().empty());
        // raise delivers the signal to this same thread, as a real fault would.
        EXPECT_EXIT(crashWhileWriting(scratch, [fatal] { std::raise(fatal); }), endedBy(fatal), "");
        EXPECT_EQ(scratch.entries(), std::set<std::string>{});
    }
    {
        // No stack left for the handler but the one set aside for it.
        SCOPED_TRACE("stack overflow");
        Scratch scratch;
        ASSERT_FALSE(scratch.path().empty());
        EXPECT_EXIT(crashWhileWriting(scratch, [] { deeper(nullptr, 0); }), endedBy(SIGSEGV), "");
        EXPECT_EQ(scratch.entries(), std::set<std::string>{});
    }
}

}  // namespace
